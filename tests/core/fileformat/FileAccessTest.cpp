/*
 * Checks reading a whole file under a size limit and replacing a file in one step, against real
 * files on disk. Each test works in its own temporary folder, which the fixture empties before and
 * removes afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fileformat/FileAccess.h"

namespace kes {
namespace {

namespace fs = std::filesystem;

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kes_fileaccess_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off may have left the folder behind; stale files would upset the entry
    // count below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FileAccess, RefusesAFileLargerThanTheLimitAndReadsOneAtIt) {
  // The unnamed stream is closed at the end of the statement, so all 20 bytes are on disk before
  // the read.
  std::ofstream(Path("f")) << std::string(20, 'x');
  FileText big = ReadWholeFile(Path("f"), 19);
  EXPECT_FALSE(big.ok);
  EXPECT_NE(big.error.find("larger than"), std::string::npos);
  FileText fits = ReadWholeFile(Path("f"), 20);
  EXPECT_TRUE(fits.ok);
  EXPECT_EQ(fits.text, std::string(20, 'x'));
}

TEST_F(FileAccess, SaysWhyAFileCannotBeRead) {
  EXPECT_EQ(ReadWholeFile(Path("missing")).error, "No such file or directory");
  EXPECT_EQ(ReadWholeFile(dir_.string()).error, "it is a folder, not a file");
}

TEST_F(FileAccess, ReplacesTheTargetWholeAndLeavesNothingBeside) {
  std::ofstream(Path("c.kcir")) << "old";
  EXPECT_EQ(WriteFileAtomically(Path("c.kcir"), "new text"), "");
  EXPECT_EQ(ReadWholeFile(Path("c.kcir")).text, "new text");
  int entries = 0;
  // A leftover temporary file would make this two.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FileAccess, AFailedSaveKeepsTheOldFile) {
  fs::create_directories(Path("taken"));
  // The file inside makes the folder non-empty and shows afterwards that the failed save left it
  // alone.
  std::ofstream(Path("taken") + "/inner") << "x";
  EXPECT_NE(WriteFileAtomically(Path("taken"), "new"), "");
  EXPECT_NE(WriteFileAtomically(Path("no/such/folder/c.kcir"), "new"), "");
  EXPECT_EQ(ReadWholeFile(Path("taken") + "/inner").text, "x");
}

}  // namespace
}  // namespace kes
