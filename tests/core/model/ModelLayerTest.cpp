#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kes::test {
namespace {

namespace fs = std::filesystem;

// The model knows no window, editor or session: it includes only its own folder and the
// standard library, and names none of the types through which the shell reaches the user.
std::vector<std::string> LayerViolations(const fs::path& folder) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]*)")re");
  static const std::regex name(
      R"(\b(Session|Session|IMessageService|MessageService|Message|Show|IViewHooks|ViewHooks)\b)");
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      std::string where = entry.path().filename().string() + ":" + std::to_string(n) + ": ";
      if (std::regex_search(line, m, include) && m[1].str().rfind("model/", 0) != 0 &&
          m[1].str().rfind("base/", 0) != 0)
        found.push_back(where + "includes " + m[1].str());
      if (std::regex_search(line, m, name)) found.push_back(where + "names " + m[1].str());
    }
  }
  return found;
}

TEST(ModelLayer, TheModelFolderIncludesOnlyItselfAndNamesNoWindow) {
  EXPECT_EQ(LayerViolations(fs::path(KES_SOURCE_DIR) / "src/core/model"),
            std::vector<std::string>{});
}

TEST(ModelLayer, TheCheckFindsWhatReachesUp) {
  struct Case {
    const char* line;
    std::vector<std::string> found;  // empty when the line is allowed
  };
  const Case cases[] = {
      {"#include \"model/clsPart.h\"", {}},
      {"#include <vector>", {}},
      {"// Contextual help is not the context.", {}},
      {"#include \"app/Session.h\"", {"includes app/Session.h", "names Session"}},
      {"  #  include \"editor/EditorState.h\"", {"includes editor/EditorState.h"}},
      {"#include \"analysis/SEquations.h\"", {"includes analysis/SEquations.h"}},
      {"#include \"drawing/CanvasView.h\"", {"includes drawing/CanvasView.h"}},
      {"#include \"fileformat/CircuitJson.h\"", {"includes fileformat/CircuitJson.h"}},
      {"#include \"platform/MessageService.h\"",
       {"includes platform/MessageService.h", "names MessageService"}},
      {"class Session;", {"names Session"}},
      {"  ctx.Show(m);", {"names Show"}},
      {"IViewHooks& view;", {"names IViewHooks"}},
  };
  // Unique, as another build may run the same check at the same time.
  const fs::path folder =
      fs::temp_directory_path() /
      ("kes-model-layer-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "clsThing.cpp") << "#include \"model/clsThing.h\"\n" << c.line << "\n";
    std::vector<std::string> expected;
    for (const std::string& f : c.found) expected.push_back("clsThing.cpp:2: " + f);
    EXPECT_EQ(LayerViolations(folder), expected) << c.line;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kes::test
