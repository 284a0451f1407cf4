#pragma once

// Runs ngspice in batch mode on a netlist, for the tests that compare against it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "analysis/ExpressionEvaluator.h"

namespace kes {

inline bool HaveNgspice() {
  return std::system("command -v ngspice >/dev/null 2>&1") == 0;
}

inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines "name = re[,im]" that ngspice prints for the control lines, by the lower-case name
// of each net or branch.
inline std::map<std::string, Complex> RunNgspiceControl(const std::string& netlist,
                                                        const std::string& control) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kes_spice_" + std::to_string(getpid()) + ".cir");
  std::string body = netlist;
  const std::size_t end = body.rfind(".end");
  if (end != std::string::npos) body.erase(end);
  std::ofstream(file) << body << ".control\n" << control << "\n.endc\n.end\n";
  std::map<std::string, Complex> values;
  FILE* pipe = popen(("ngspice -b " + file.string() + " 2>/dev/null").c_str(), "r");
  if (!pipe) return values;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    char name[128];
    double re = 0, im = 0;
    const int read = std::sscanf(line, "%127s = %lf,%lf", name, &re, &im);
    if (read >= 2) values[name] = {re, read == 3 ? im : 0.0};
  }
  pclose(pipe);
  std::filesystem::remove(file);
  return values;
}

// Every value of one analysis point ("op", "ac lin 1 f f", ...).
inline std::map<std::string, Complex> RunNgspice(const std::string& netlist,
                                                 const std::string& analysis) {
  return RunNgspiceControl(netlist, analysis + "\nprint all");
}

}  // namespace kes
