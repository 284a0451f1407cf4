// The generated scripts of circuits holding hostile values, run in GNU Octave with its symbolic
// package, whose parser evaluates what it reads: nothing may be created. Skipped where Octave or
// the package is not installed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnalysisFixture.h"
#include "HostileValues.h"

namespace kes {
namespace {

namespace fs = std::filesystem;
using test::AnalysisBench;

// A current source feeding R0, with a formula current source across them.
struct Circuit {
  AnalysisBench b;
  clsPart* r0;
  clsPart* dcs;
  Circuit() {
    clsPart& i = b.Add("IDC");
    clsPart& r = b.Add("R");
    clsPart& s = b.Add("DCS");
    clsPart& g = b.Add("GND");
    b.Net({&b.Pin(i, "+"), &b.Pin(r, "+"), &b.Pin(s, "-")});
    b.Net({&b.Pin(i, "-"), &b.Pin(r, "-"), &b.Pin(s, "+"), &b.Pin(g, "G")});
    r0 = &r;
    dcs = &s;
  }
};

// Every line of the script in a try block of its own: a statement that the engine refuses does
// not keep a later one, and a payload in it, from being read.
std::string EachLineTried(const std::string& code) {
  std::string out;
  std::istringstream lines(code);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == "clear all") continue;
    out += "try\n" + line + "\ncatch\nend\n";
  }
  return out;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScriptInOctave, NoHostileValueRunsInTheSymbolicEngine) {
  if (std::system("command -v octave >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU Octave is not installed (apt-get install octave octave-symbolic)";
  }
  const fs::path dir = fs::temp_directory_path() / ("kes_octave_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  std::string script = "pkg load symbolic\ndisp('kes-ready')\n";
  for (const test::HostileValue& hostile : test::HostileValues()) {
    for (int mode : {0, 1}) {
      for (bool numeric : {false, true}) {
        for (const bool inFormula : {false, true}) {
          Circuit c;
          if (inFormula) {
            c.b.SetValue(*c.dcs, "formula", hostile.text);
          } else {
            c.b.SetValue(*c.r0, "resistance", hostile.text);
          }
          const AnalysisResult r = c.b.Run(mode, numeric);
          EXPECT_TRUE(r.stopped) << hostile.text;
          script += EachLineTried(r.code);
        }
      }
    }
  }
  // The harness sees an attack: the script of the same circuit with a safe resistance, then
  // that script with the value pasted into its equations as a writer without the grammar did.
  Circuit safe;
  const AnalysisResult r = safe.b.Run(0, true);
  ASSERT_FALSE(r.stopped) << r.stopMessage.text;
  const std::string law = ")/1000";
  const std::size_t at = r.code.find(law);
  ASSERT_NE(at, std::string::npos) << r.code;
  std::string pasted = r.code;
  pasted.replace(at, law.size(), ")/1000+0*__import__(\"os\").system(\"touch kes_control\") #");
  script += EachLineTried(r.code) + "disp('kes-safe-ran')\n" + EachLineTried(pasted) +
            "disp('kes-done')\n";
  {
    std::ofstream out(dir / "hostile.m");
    out << script;
  }
  const std::string command = "cd '" + dir.string() +
                              "' && timeout 600 octave --no-gui --no-window-system --quiet "
                              "hostile.m >output.txt 2>&1";
  [[maybe_unused]] const int status = std::system(command.c_str());
  const std::string output = Read(dir / "output.txt");
  if (output.find("kes-ready") == std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "Octave's symbolic package does not load (apt-get install octave-symbolic): "
                 << output.substr(0, 300);
  }
  EXPECT_NE(output.find("kes-done"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(dir / "kes_made")) << "a hostile value ran in the engine";
  EXPECT_TRUE(fs::exists(dir / "kes_control"))
      << "the pasted value did not run: this harness cannot see an attack here\n"
      << output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kes
