/*
 * Exercises reading whole files and replacing them atomically on a real file system, using POSIX
 * calls for FIFOs, ownership, modes and limits. Each test works in a folder of its own and
 * compares the complete error text or the resulting bytes. After a write it often lists the folder
 * as well, since a temporary file left behind is a failure even when the target is right. Cases
 * that change the process's user or limits run in a forked child, which reports through its exit
 * code.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/FileAccess.h"

namespace kes {
namespace {

namespace fs = std::filesystem;

class FileAccess : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kes_fileaccess_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and test name can repeat between runs, so leftovers of an interrupted run are
    // cleared first.
    fs::remove_all(dir_);
    // A parameterised test's name contains a slash, as in
    // ReplacesOnlyRegularFilesFollowingLinks/Fifo, so the path has more than one new level and
    // needs create_directories.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Every name in the folder tree, so that a temporary file left anywhere shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      names.push_back(e.path().lexically_relative(dir_).string());
    // Directory iteration has no set order, so the names are sorted to make them comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

fs::perms Permissions(const std::string& path) {
  // This follows symbolic links and gives the mode of the file at their end.
  return fs::status(path).permissions();
}

TEST_F(FileAccess, RefusesAFileLargerThanTheLimitAndReadsOneAtIt) {
  std::ofstream(Path("f")) << std::string(20, 'x');
  // The limit is inclusive: 20 bytes are refused at 19 and read at 20.
  FileText big = ReadWholeFile(Path("f"), 19);
  EXPECT_FALSE(big.ok);
  EXPECT_NE(big.error.find("larger than"), std::string::npos);
  FileText fits = ReadWholeFile(Path("f"), 20);
  EXPECT_TRUE(fits.ok);
  EXPECT_EQ(fits.text, std::string(20, 'x'));
}

TEST_F(FileAccess, SaysWhyAFileCannotBeRead) {
  // Opening a FIFO for reading would wait for a writer; this test must end either way.
  alarm(60);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(Path("missing")).error, "No such file or directory");
  EXPECT_EQ(ReadWholeFile(dir_.string()).error, "it is a folder, not a file");
  EXPECT_EQ(ReadRegularFile(Path("fifo"), 10).error,
            "it is a FIFO (named pipe), not a regular file");
  EXPECT_EQ(ReadRegularFile("/dev/null", 10).error, "it is a device, not a regular file");
  EXPECT_EQ(ReadRegularFile(dir_.string(), 10).error, "it is a folder, not a file");
  EXPECT_EQ(ReadRegularFile(Path("missing"), 10).error, "No such file or directory");
  // A circuit may come through a pipe or from a device.
  EXPECT_TRUE(ReadWholeFile("/dev/null").ok);
  // The pending alarm is cancelled, or its signal would end the process during a later test.
  alarm(0);
}

TEST_F(FileAccess, ReplacesTheTargetWholeAndLeavesNothingBeside) {
  std::ofstream(Path("c.kcir")) << "old";
  EXPECT_EQ(WriteFileAtomically(Path("c.kcir"), "new text"), "");
  EXPECT_EQ(ReadWholeFile(Path("c.kcir")).text, "new text");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FileAccess, AFailedSaveKeepsTheOldFile) {
  fs::create_directories(Path("taken"));
  // The inner file keeps the folder from being empty and shows afterwards that the failed write
  // did not touch it.
  std::ofstream(Path("taken") + "/inner") << "x";
  EXPECT_NE(WriteFileAtomically(Path("taken"), "new"), "");
  EXPECT_NE(WriteFileAtomically(Path("no/such/folder/c.kcir"), "new"), "");
  EXPECT_EQ(ReadWholeFile(Path("taken") + "/inner").text, "x");
}

// One row of the target table: make prepares the folder, then the test writes to "t" and compares
// the error, the place of the new bytes and all remaining names.
struct TargetCase {
  const char* name;
  std::function<void(const FileAccess&)> make;  // what lies at "t" before the write
  std::string error;                            // empty when the write succeeds
  const char* written;                          // where the new bytes end up, when it does
  std::vector<std::string> names;               // the folder afterwards
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class TargetKinds : public FileAccess, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetKinds, ReplacesOnlyRegularFilesFollowingLinks) {
  const TargetCase& c = GetParam();
  c.make(*this);
  EXPECT_EQ(WriteFileAtomically(Path("t"), "new"), c.error);
  if (c.error.empty()) {
    EXPECT_EQ(ReadWholeFile(Path(c.written)).text, "new");
  }
  // The names are compared after failures too, so a refused target must still be there and nothing
  // may have been added.
  EXPECT_EQ(Names(), c.names);
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetKinds,
    ::testing::Values(
        TargetCase{
            "RegularFile", [](const FileAccess& f) { Write(f.Path("t"), "old"); }, "", "t", {"t"}},
        TargetCase{"MissingFile", [](const FileAccess&) {}, "", "t", {"t"}},
        TargetCase{"Symlink",
                   [](const FileAccess& f) {
                     Write(f.Path("real"), "old");
                     // The link holds the relative name "real". It must still be listed
                     // afterwards, with the new text in the file it leads to.
                     fs::create_symlink("real", f.Path("t"));
                   },
                   "",
                   "real",
                   {"real", "t"}},
        TargetCase{"DanglingSymlink",
                   [](const FileAccess& f) { fs::create_symlink("made", f.Path("t")); },
                   "",
                   "made",
                   {"made", "t"}},
        // Each relative link is read from the folder that holds it.
        TargetCase{"LinkChainAcrossFolders",
                   [](const FileAccess& f) {
                     fs::create_directories(f.Path("sub"));
                     Write(f.Path("sub/real"), "old");
                     fs::create_symlink("sub/next", f.Path("t"));
                     // The path is t to sub/next to sub/real. Read from the top folder instead,
                     // this "real" would create a new file there and leave sub/real old.
                     fs::create_symlink("real", f.Path("sub/next"));
                   },
                   "",
                   "sub/real",
                   {"sub", "sub/next", "sub/real", "t"}},
        TargetCase{"LinkLoop",
                   [](const FileAccess& f) {
                     // The two links name each other, so following them never reaches a file and
                     // the write has to give up with an error.
                     fs::create_symlink("u", f.Path("t"));
                     fs::create_symlink("t", f.Path("u"));
                   },
                   "too many levels of symbolic links",
                   "",
                   {"t", "u"}},
        TargetCase{"Fifo",
                   [](const FileAccess& f) { mkfifo(f.Path("t").c_str(), 0600); },
                   "it is a FIFO (named pipe), not a regular file",
                   "",
                   {"t"}},
        TargetCase{"Folder",
                   [](const FileAccess& f) { fs::create_directories(f.Path("t")); },
                   "it is a folder",
                   "",
                   {"t"}},
        TargetCase{"LinkToADevice",
                   [](const FileAccess& f) { fs::create_symlink("/dev/null", f.Path("t")); },
                   "it is a device, not a regular file",
                   "",
                   {"t"}}),
    [](const ::testing::TestParamInfo<TargetCase>& row) { return std::string(row.param.name); });

TEST_F(FileAccess, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualMode) {
  Write(Path("old"), "old");
  // This is mode 0641. The execute bit for others is one that the umask below would remove, so it
  // survives only if the old mode is carried over explicitly.
  fs::permissions(Path("old"), fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_exec);
  // A new file starts from 0666, and the umask 027 takes away group write and everything for
  // others, which leaves 0640.
  const mode_t previous = umask(027);
  EXPECT_EQ(WriteFileAtomically(Path("old"), "new"), "");
  EXPECT_EQ(WriteFileAtomically(Path("new"), "new"), "");
  // The umask belongs to the whole process, so it is put back before the checks.
  umask(previous);
  EXPECT_EQ(Permissions(Path("old")), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::others_exec);
  EXPECT_EQ(Permissions(Path("new")),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileAccess, TheSuperuserKeepsTheOwnerOfAReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  Write(Path("t"), "old");
  // Any owner other than the superuser will do: a file newly created by this process would belong
  // to user 0, so 65534 afterwards means that the ownership was carried over.
  ASSERT_EQ(chown(Path("t").c_str(), 65534, 65534), 0);
  EXPECT_EQ(WriteFileAtomically(Path("t"), "new"), "");
  struct stat status {};
  ASSERT_EQ(stat(Path("t").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
}

TEST_F(FileAccess, ATargetNameOfTheLongestLengthIsWrittenAndReplaced) {
  // A name of NAME_MAX bytes leaves no room for a suffix, so a temporary name made by lengthening
  // the target's would be refused by the system. The second write covers the case where the target
  // already exists.
  const std::string name(NAME_MAX, 'n');
  EXPECT_EQ(WriteFileAtomically(Path(name), "first"), "");
  EXPECT_EQ(WriteFileAtomically(Path(name), "second"), "");
  EXPECT_EQ(ReadWholeFile(Path(name)).text, "second");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// Run in a child, so that the superuser can take the rights of an ordinary user for it.
TEST_F(FileAccess, AFolderWithoutWritePermissionKeepsTheOldFile) {
  fs::create_directories(Path("ro"));
  Write(Path("ro/t"), "old");
  // Mode 0505 lets others list and enter the folder but create nothing in it.
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit code 2 tells a failure to drop rights from code 1, a wrong error text.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string error = WriteFileAtomically(Path("ro/t"), "new");
    // _exit ends the child at once, so it runs neither TearDown on the shared folder nor the rest
    // of the test program.
    _exit(error == "cannot create a file in its folder: Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Write permission must be back before TearDown, since an ordinary user cannot remove entries
  // from a read-only folder.
  fs::permissions(Path("ro"), fs::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(Path("ro/t")).text, "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ro", "ro/t"}));
}

// Past the file-size limit the write fails midway: the old file must stay whole and the
// temporary file must go. The limit is set in a child so that it binds nothing else.
TEST_F(FileAccess, AWriteCutShortByTheFileSizeLimitKeepsTheOldFileAndLeavesNoTemporary) {
  Write(Path("t"), "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process. Ignored, it lets the write fail with EFBIG, which
    // is the "File too large" expected below.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The text is 1048576 bytes against a limit of 4096, so the first part can be written before
    // the limit stops the rest.
    const std::string error = WriteFileAtomically(Path("t"), std::string(1 << 20, 'x'));
    _exit(error == "cannot write the file: File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(Path("t")).text, "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"t"});
}

}  // namespace
}  // namespace kes
