/*
 * Opens and saves circuit files on the real file system and checks the document's path, its
 * modified state and the errors returned as text. Opening gives either a document or an error
 * string; saving gives an empty string on success. The failure test provokes refusals through a
 * missing folder, a file size limit and folder permissions, and expects document and old file to
 * be untouched after each. The last two tests cover window titles and numbered text marks, without
 * files.
 */
#include "app/DocumentFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/FileAccess.h"
#include "fileformat/CircuitModelIO.h"

namespace kes::test {
namespace {

namespace fs = std::filesystem;

// The folder name holds the process id and the test's name, so tests running in parallel processes
// do not share files.
class DocumentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("kes-docfiles-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed may have left a folder behind under a reused process id; its files would
    // spoil tests that expect them to be missing.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // One test takes away write permission on the folder. It has to be given back first, or an
    // ordinary user could not delete the files inside.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  static fs::path Example(const char* name) { return fs::path(KES_SOURCE_DIR) / "examples" / name; }

  fs::path folder;
};

TEST_F(DocumentFilesTest, ACircuitFileOpensCleanWithItsPathAndANetlistOpensUntitled) {
  auto kcir = OpenDocumentFile(Example("divider.kcir").string());
  ASSERT_TRUE(std::holds_alternative<OpenedDocument>(kcir)) << std::get<std::string>(kcir);
  const SchematicDocument& file = *std::get<OpenedDocument>(kcir).document;
  EXPECT_EQ(file.Path(), Example("divider.kcir"));
  EXPECT_FALSE(file.IsModified());
  EXPECT_FALSE(file.CanUndo());
  EXPECT_GT(file.Schematic().Parts.Count(), 0);

  auto netlist = OpenDocumentFile(Example("divider.cir").string());
  ASSERT_TRUE(std::holds_alternative<OpenedDocument>(netlist)) << std::get<std::string>(netlist);
  const OpenedDocument& imported = std::get<OpenedDocument>(netlist);
  // Saving an import must ask for a circuit file's name rather than write over the netlist.
  EXPECT_TRUE(imported.document->Path().empty());
  EXPECT_FALSE(imported.document->IsModified());
  // The imported netlist must describe the same circuit as a circuit file stored beside it, so a
  // change to the import or to either example shows up here.
  EXPECT_EQ(DescribeCircuit(imported.document->Schematic()),
            DescribeCircuit(
                std::get<OpenedDocument>(OpenDocumentFile(Example("divider-netlist.kcir").string()))
                    .document->Schematic()));
}

TEST_F(DocumentFilesTest, AnUnreadableFileGivesTheLoadersOneLineError) {
  const fs::path notCircuit = folder / "notes.kcir";
  std::ofstream(notCircuit) << "{ \"this is\": \"not a circuit\" }";
  // Three kinds of failure: readable JSON that is no circuit, a file that does not exist, and a
  // folder in place of a file.
  for (const fs::path& path : {notCircuit, folder / "missing.kcir", folder}) {
    auto opened = OpenDocumentFile(path.string());
    ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << path;
    const std::string& error = std::get<std::string>(opened);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the path.
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(DocumentFilesTest, SavingTakesThePathAndMarksCleanAndReadsBackTheSame) {
  SchematicDocument document;
  ASSERT_TRUE(document.Schematic().Parts.AddNew("R", false, 0, 200, 200));
  // The commit makes the added part a recorded change, so the document has something to save
  // before the clean state is checked.
  ASSERT_TRUE(document.Commit("Add R0"));
  const fs::path target = folder / "one.kcir";
  EXPECT_EQ(SaveDocument(document, target), "");
  EXPECT_EQ(document.Path(), target);
  EXPECT_FALSE(document.IsModified());
  auto reread = OpenDocumentFile(target.string());
  ASSERT_TRUE(std::holds_alternative<OpenedDocument>(reread));
  EXPECT_EQ(DescribeCircuit(std::get<OpenedDocument>(reread).document->Schematic()),
            DescribeCircuit(document.Schematic()));
}

// Writes beyond `bytes` fail as on a full disk, for whoever runs the test (root included).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the save can report.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit saved_{};
  void (*oldSignal_)(int) = nullptr;
};

TEST_F(DocumentFilesTest, AFailedSaveKeepsTheDocumentModifiedAndTheOldFileIntact) {
  const fs::path target = folder / "kept.kcir";
  std::ofstream(target) << "old contents";
  SchematicDocument document;
  // The document's own path differs from the ones tried, so a failed save that took over the new
  // path would be noticed.
  document.SetPath(folder / "elsewhere.kcir");
  ASSERT_TRUE(document.Schematic().Parts.AddNew("R", false, 0, 200, 200));
  ASSERT_TRUE(document.Commit("Add R0"));
  auto expectRefused = [&](const fs::path& path) {
    const std::string error = SaveDocument(document, path);
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.Path(), folder / "elsewhere.kcir");
    EXPECT_EQ(ReadWholeFile(target.string()).text, "old contents");
  };
  expectRefused(folder / "gone" / "new.kcir");
  {
    // The old file's 12 bytes fit within 16, but the circuit's text does not. The inner block ends
    // the limit before the next case, which would otherwise fail for the wrong reason.
    const FileSizeLimit diskFull(16);
    expectRefused(target);
  }
  // Root passes over permission bits, so this case would not be refused for it.
  if (::geteuid() != 0) {
    // Without write permission on the folder no entry can be created or renamed in it, although
    // the old file itself stays writable. The save must be refused here too.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    expectRefused(target);
  }
}

TEST(DocumentTitleTest, NameOrUntitledWithTheModifiedMark) {
  SchematicDocument document;
  EXPECT_EQ(DocumentWindowTitle(document, "Untitled", "Kestrelion"), "Untitled[*] - Kestrelion");
  document.SetPath("/home/ada/circuits/divider.kcir");
  EXPECT_EQ(DocumentWindowTitle(document, "Untitled", "Kestrelion"),
            "divider.kcir[*] - Kestrelion");
  // A name that holds the mark itself must not be taken for it.
  document.SetPath("/tmp/a[*]b.kcir");
  // A mark within the file name is doubled, while the one that follows the name stays single.
  EXPECT_EQ(DocumentWindowTitle(document, "Untitled", "K"), "a[*][*]b.kcir[*] - K");
}

TEST(FillTextTest, ReplacesEachNumberedMarkOnce) {
  EXPECT_EQ(FillText("%1 of %2", {"a", "b"}), "a of b");
  // A value is not read again for marks: a file named "%2" stays.
  EXPECT_EQ(FillText("%1 at %2", {"%2.kcir", "noon"}), "%2.kcir at noon");
  // With one value given, "%3" has nothing to take and stays, as does a percent sign with no
  // number after it.
  EXPECT_EQ(FillText("100% and %3", {"x"}), "100% and %3");
}

}  // namespace
}  // namespace kes::test
