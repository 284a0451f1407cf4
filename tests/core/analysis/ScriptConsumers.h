#pragma once

// Runs generated scripts in their real consumers: GNU Octave with its symbolic package, and
// Python 3 with SymPy. Each batch starts its consumer once, since Octave's start and its link
// to SymPy cost seconds; every case runs on its own, so that one failing case cannot hide the
// others. A consumer that is not installed gives nothing, for the caller to skip.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kes::test {

// One script with the checks to run after it, each a condition in the consumer's syntax.
struct ConsumerCase {
  std::string label;  // letters, digits and "_" only
  std::string script;
  std::vector<std::string> checks;
};

// Per case: what it printed, and whether each check held ('1'), failed ('0') or did not run.
struct ConsumerOutcome {
  std::string printed;
  std::string checks;
};

class ScriptConsumers {
 public:
  // Nothing when Octave or its symbolic package is missing.
  static std::optional<std::map<std::string, ConsumerOutcome>> RunOctave(
      const std::vector<ConsumerCase>& cases) {
    if (std::system("command -v octave >/dev/null 2>&1") != 0) return std::nullopt;
    // The package loads, and its link to SymPy answers.
    std::string program = "try\npkg load symbolic\nsym(1);\ndisp('kes-symbolic')\ncatch\nend\n";
    for (const ConsumerCase& c : cases) {
      program += "disp('kes-case " + c.label + "')\ntry\n" + c.script + "\n";
      for (const std::string& check : c.checks)
        program += "printf('kes-check %d\\n', logical(" + check + "));\n";
      program += "catch kes_error\ndisp(['kes-error ' kes_error.message])\nend\n";
    }
    const std::optional<std::string> out = Run("cases.m", program,
                                               "octave --no-gui --no-window-system --quiet "
                                               "cases.m");
    if (!out || out->find("kes-symbolic") == std::string::npos) return std::nullopt;
    return Split(*out, "1");
  }

  // Nothing when python3 or SymPy is missing.
  static std::optional<std::map<std::string, ConsumerOutcome>> RunPython(
      const std::vector<ConsumerCase>& cases) {
    if (std::system("python3 -c 'import sympy' >/dev/null 2>&1") != 0) return std::nullopt;
    std::string program =
        "import sys, traceback\n"
        "cases = []\n";
    for (const ConsumerCase& c : cases) {
      std::string checks;
      for (const std::string& check : c.checks)
        checks += "print('kes-check', bool(" + check + "))\n";
      program += "cases.append((" + Quoted(c.label) + ", " + Quoted(c.script) + ", " +
                 Quoted(checks) + "))\n";
    }
    program +=
        "for label, script, checks in cases:\n"
        "    print('kes-case ' + label, flush=True)\n"
        "    space = {}\n"
        "    try:\n"
        "        exec(compile(script, label, 'exec'), space)\n"
        "        exec(checks, space)\n"
        "    except Exception:\n"
        "        print('kes-error ' + traceback.format_exc().replace('\\n', ' '))\n";
    const std::optional<std::string> out = Run("cases.py", program, "python3 cases.py");
    if (!out) return std::nullopt;
    return Split(*out, "True");
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
      if (c == '\\' || c == '\'') {
        out += '\\';
        out += c;
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else {
        out += c;
      }
    }
    return out + "'";
  }

  static std::optional<std::string> Run(const std::string& file, const std::string& program,
                                        const std::string& command) {
    namespace fs = std::filesystem;
    static int runs = 0;
    const fs::path dir = fs::temp_directory_path() / ("kes_consumer_" + std::to_string(getpid()) +
                                                      "_" + std::to_string(runs++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / file) << program;
    const std::string line =
        "cd '" + dir.string() + "' && timeout 600 " + command + " >output.txt 2>&1";
    [[maybe_unused]] const int status = std::system(line.c_str());
    std::ifstream in(dir / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(dir);
    return text.str();
  }

  static std::map<std::string, ConsumerOutcome> Split(const std::string& out,
                                                      const std::string& held) {
    std::map<std::string, ConsumerOutcome> cases;
    ConsumerOutcome* current = nullptr;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.starts_with("kes-case ")) {
        current = &cases[line.substr(9)];
      } else if (current && line.starts_with("kes-check ")) {
        current->checks += line.substr(10) == held ? '1' : '0';
      } else if (current) {
        current->printed += line + "\n";
      }
    }
    return cases;
  }
};

}  // namespace kes::test
