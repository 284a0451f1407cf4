// Inputs at the limits: huge files, huge lines, hostile nesting, numbers of a thousand digits.
// Each is refused with a short message naming where, or read as it should be, in bounded time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"
#include "fileformat/SpiceNetlist.h"
#include "localisation/LangFiles.h"
#include "localisation/LangTexts.h"

namespace kes::test {
namespace {

namespace fs = std::filesystem;

// A message the user can read: it names the place and does not quote a whole hostile input.
void ExpectShortError(const std::string& error, const std::string& naming) {
  EXPECT_NE(error.find(naming), std::string::npos) << error.substr(0, 400);
  EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
}

std::string LoadError(const std::string& path, const std::string& text) {
  auto loaded = LoadCircuitFromText(path, text);
  if (auto* error = std::get_if<std::string>(&loaded)) return *error;
  return {};
}

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/kes-limits-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

TEST(InputLimits, FiftyMegabyteNetlistIsRefusedBySize) {
  TempFolder dir;
  const fs::path file = dir / "huge.cir";
  {
    std::ofstream out(file, std::ios::binary);
    const std::string line = "R1 a 0 1k\n";
    out << "huge\n";
    for (std::size_t written = 0; written < 50u * 1024 * 1024; written += line.size()) out << line;
  }
  auto loaded = LoadCircuitFile(file.string());
  auto* error = std::get_if<std::string>(&loaded);
  ASSERT_NE(error, nullptr);
  ExpectShortError(*error, "MB");
}

TEST(InputLimits, NetlistOfTooManyElementsIsRefusedAtTheLineBeyondTheLimit) {
  std::string text = "many\n";
  for (int i = 0; i < 12; ++i) text += "R" + std::to_string(i) + " a 0 1\n";
  auto parsed = ParseSpiceNetlist(text, 10);
  auto* error = std::get_if<SpiceError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 12);
  EXPECT_NE(error->what.find("more than 10 elements"), std::string::npos) << error->what;
  EXPECT_TRUE(std::holds_alternative<SpiceNetlist>(ParseSpiceNetlist(text, 12)));
}

TEST(InputLimits, LineOfAMillionCharactersInANetlist) {
  const std::string huge(1000000, 'x');
  // A comment is read and left alone; an element is refused with a shortened quote.
  EXPECT_EQ(LoadError("c.cir", "t\n* " + huge + "\nV1 a 0 1\nR1 a 0 1k\n.end\n"), "");
  ExpectShortError(LoadError("e.cir", "t\nV1 a 0 1\nR1 a 0 1k " + huge + "\n.end\n"), "line 3:");
  // A name of a million letters may be kept or refused, but never quoted whole.
  const std::string name = LoadError("n.cir", "t\nV1 a 0 1\nR" + huge + " a 0 1k\n.end\n");
  if (!name.empty()) ExpectShortError(name, "line 3:");
}

TEST(InputLimits, LineOfAMillionCharactersInACircuitFile) {
  const std::string text =
      "{\"format\": \"kestrelion-circuit\", \"version\": 1, \"parts\": [{\"name\": \"" +
      std::string(1000000, 'R') + "\"}], \"nodes\": []}";
  ExpectShortError(LoadError("long.kcir", text), "/parts/0");
}

TEST(InputLimits, LineOfAMillionCharactersInTheLanguageFile) {
  LangTexts texts;
  texts.LoadFromLines({"[MainForm_Title]", "fr=" + std::string(1000000, 'a'), "en=Title"}, "en");
  EXPECT_EQ(texts.GetLangText("MainForm_Title"), "Title");
  texts.LoadFromLines({"[" + std::string(1000000, 'k') + "]", "en=x"}, "en");
  EXPECT_EQ(texts.Count(), 1u);
}

TEST(InputLimits, DeeplyNestedJsonIsRefusedWithoutRecursing) {
  for (const std::string& open : {std::string("["), std::string("{\"a\":")}) {
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += open;
    ExpectShortError(LoadError("deep.kcir", text), "line 1");
  }
}

TEST(InputLimits, ValueOfAThousandDigits) {
  const std::string digits = "1" + std::string(999, '7');
  // In a netlist the value is a number the program cannot hold: refused at its line.
  ExpectShortError(LoadError("v.cir", "t\nV1 a 0 1\nR1 a 0 " + digits + "\n.end\n"), "line 3:");

  EXPECT_EQ(LoadError("w.cir", "t\nV1 a 0 1\nR1 a 0 0." + digits + "\nR2 a 0 1\n.end\n"), "");

  // In a circuit file it is a value text, as typed: the analysis uses it or refuses it.
  std::ifstream in(std::string(KES_SOURCE_DIR) + "/examples/divider.kcir");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string resistance = "\"value\": \"1000\"";
  const std::size_t at = text.find(resistance);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, resistance.size(), "\"value\": \"" + digits + "\"");
  auto loaded = LoadCircuitFromText("d.kcir", text);
  auto* circuit = std::get_if<LoadedCircuit>(&loaded);
  ASSERT_NE(circuit, nullptr) << std::get<std::string>(loaded).substr(0, 300);
  Session ctx(std::move(circuit->circuit));
  for (int mode : {0, 1}) {
    for (bool numeric : {false, true}) {
      ctx.Mode = static_cast<AnalysisMode>(mode);
      ctx.Options.NumericResults = numeric;
      const AnalysisResult result = ExtractEquations(ctx);
      if (result.stopped) {
        EXPECT_FALSE(result.stopMessage.text.empty());
      } else {
        EXPECT_FALSE(result.equations.empty());
      }
    }
  }
}

}  // namespace
}  // namespace kes::test
