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

// The model knows no window, editor or session: it names none of the types through which the
// shell reaches the user. What it may include is the layer check's business (scripts/layercheck).
std::vector<std::string> WindowNames(const fs::path& folder) {
  static const std::regex name(
      R"(\b(Context|Session|IMessageService|MessageService|Message|Show|IViewHooks|ViewHooks)\b)");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (std::regex_search(line, m, name))
        found.push_back(entry.path().filename().string() + ":" + std::to_string(n) + ": names " +
                        m[1].str());
    }
  }
  return found;
}

TEST(ModelLayer, TheModelFolderNamesNoWindow) {
  EXPECT_EQ(WindowNames(fs::path(KES_SOURCE_DIR) / "src/core/model"), std::vector<std::string>{});
}

TEST(ModelLayer, TheCheckFindsWhatReachesUp) {
  struct Case {
    const char* line;
    std::vector<std::string> found;  // empty when the line is allowed
  };
  const Case cases[] = {
      {"#include \"model/clsPart.h\"", {}},
      {"// Contextual help is not the context.", {}},
      {"#include \"app/Session.h\"", {"names Session"}},
      {"#include \"platform/MessageService.h\"", {"names MessageService"}},
      {"class Context;", {"names Context"}},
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
    EXPECT_EQ(WindowNames(folder), expected) << c.line;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kes::test
