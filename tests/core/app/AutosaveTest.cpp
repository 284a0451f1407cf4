/*
 * Exercises autosaving and recovery with real files in a temporary folder. Submit hands over a
 * description of the circuit, and Wait must come before the file, the write count or the last
 * error is looked at. FindOrphanedAutosaves then offers files whose instance ended without
 * cleaning up, and each returned object keeps its file from being offered elsewhere while it
 * lives. Because a normal exit removes the file, the tests use a child process to leave one
 * behind.
 */
#include "app/Autosave.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fileformat/CircuitModelIO.h"
#include "fileformat/CircuitSource.h"

namespace kes::test {
namespace {

namespace fs = std::filesystem;

class AutosaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("kes-autosave-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    ASSERT_TRUE(circuit.Parts.AddNew("R", false, 0, 200, 200));
    ASSERT_TRUE(circuit.Parts.AddNew("C", false, 0, 300, 200));
  }
  void TearDown() override {
    std::error_code ec;
    // Deleting needs the owner's rights on the folder. The error code keeps a folder that does not
    // exist from throwing here.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder);
  }

  // An instance that autosaves and then dies without cleaning up, as after a crash.
  void CrashedInstance(const std::string& origin) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The object is never deleted, and _exit runs no destructors, so the autosave stays on disk.
      // Wait has to finish first, or the child could end before the write.
      auto* saver = new Autosaver(folder);
      saver->Submit(DescribeCircuit(circuit), origin);
      saver->Wait();
      ::_exit(saver->WriteCount() == 1 ? 0 : 1);
    }
    int status = 0;
    // Waiting makes sure the instance has really ended before a test looks for orphans. Status 0
    // means that exactly one write was counted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  fs::path folder;
  Circuit circuit;
};

TEST_F(AutosaveTest, AWrittenSnapshotReadsBackAndGoesWithARemoveOrACleanExit) {
  // Declared outside the block so that the path can still be checked after the saver is destroyed.
  fs::path file;
  {
    Autosaver saver(folder);
    ASSERT_EQ(saver.Problem(), "");
    file = saver.File();
    saver.Submit(DescribeCircuit(circuit), "/work/divider.kcir");
    saver.Wait();
    EXPECT_EQ(saver.LastError(), "");
    EXPECT_EQ(saver.WriteCount(), 1u);
    auto loaded = LoadCircuitFile(file.string());
    // The error text is fetched only when the assertion fails; on success the variant holds a
    // circuit, and this std::get would throw.
    ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded)) << std::get<std::string>(loaded);
    EXPECT_EQ(DescribeCircuit(*std::get<LoadedCircuit>(loaded).circuit), DescribeCircuit(circuit));
    // A running instance's autosave is nobody's to recover, not even its own.
    EXPECT_TRUE(FindOrphanedAutosaves(folder).empty());
    saver.Remove();
    EXPECT_FALSE(fs::exists(file));
    // Remove does not end autosaving: the next Submit writes the same file again.
    saver.Submit(DescribeCircuit(circuit), "");
    saver.Wait();
    EXPECT_TRUE(fs::exists(file));
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(FindOrphanedAutosaves(folder).empty());
  // An empty folder shows that a clean exit leaves no helper files behind either.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AutosaveTest, TwoInstancesWriteFilesOfTheirOwn) {
  Autosaver first(folder);
  Autosaver second(folder);
  EXPECT_NE(first.File(), second.File());
  first.Submit(DescribeCircuit(circuit), "");
  // The second instance saves an empty circuit, so finding two parts in the first file proves that
  // it was not overwritten.
  second.Submit(CircuitDescription{}, "");
  first.Wait();
  second.Wait();
  auto loaded = LoadCircuitFile(first.File().string());
  ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded));
  EXPECT_EQ(std::get<LoadedCircuit>(loaded).circuit->Parts.Count(), 2);
}

TEST_F(AutosaveTest, ACrashedInstancesAutosaveIsOfferedUntilOpenedAndDiscarded) {
  CrashedInstance("/work/divider.kcir");
  // A live instance shares the folder with the crashed one, and only the crashed one's file may be
  // offered.
  Autosaver running(folder);
  {
    // The block ends the life of these objects and so releases their hold on the file. Opening
    // alone does not delete it.
    std::vector<OrphanedAutosave> orphans = FindOrphanedAutosaves(folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].OriginPath(), "/work/divider.kcir");
    EXPECT_FALSE(orphans[0].WrittenAt().empty());
    // While one start is offering it, another does not.
    EXPECT_TRUE(FindOrphanedAutosaves(folder).empty());

    auto opened = orphans[0].Open("Recover");
    ASSERT_TRUE(std::holds_alternative<OpenedDocument>(opened)) << std::get<std::string>(opened);
    SchematicDocument& document = *std::get<OpenedDocument>(opened).document;
    EXPECT_EQ(DescribeCircuit(document.Schematic()), DescribeCircuit(circuit));
    // The recovered circuit opens as a modified document under its origin path, with an undo step
    // that carries the label passed to Open.
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.UndoLabel(), "Recover");
    EXPECT_EQ(document.Path(), "/work/divider.kcir");
  }
  // Kept for later: offered again at the next start.
  std::vector<OrphanedAutosave> again = FindOrphanedAutosaves(folder);
  ASSERT_EQ(again.size(), 1u);
  const fs::path file = again[0].File();
  again[0].Discard();
  EXPECT_FALSE(fs::exists(file));
  // The objects are released before the last search, so an empty result means that the file is
  // gone and not merely held.
  again.clear();
  EXPECT_TRUE(FindOrphanedAutosaves(folder).empty());
}

TEST_F(AutosaveTest, ADamagedAutosaveGivesAnErrorNamingIt) {
  CrashedInstance("");
  std::vector<OrphanedAutosave> orphans = FindOrphanedAutosaves(folder);
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].OriginPath(), "");
  // The temporary stream closes at the end of this statement, so the cut-off text is on disk
  // before Open reads it.
  std::ofstream(orphans[0].File(), std::ios::trunc) << "{\"parts\": 3";
  auto opened = orphans[0].Open("Recover");
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  // Searching backwards from position 0 can match only at the start, so the message must begin
  // with the file's path.
  EXPECT_EQ(std::get<std::string>(opened).rfind(orphans[0].File().string() + ": ", 0), 0u);
}

TEST_F(AutosaveTest, AFolderThatCannotBeWrittenIsReportedUntilAWriteSucceeds) {
  fs::create_directories(folder);
  std::ofstream(folder / "plain") << "a file";
  // A regular file stands where a folder is needed, so the path cannot be created. The constructor
  // reports this through Problem, and Submit and Wait must still return.
  Autosaver impossible(folder / "plain" / "autosave");
  EXPECT_NE(impossible.Problem(), "");
  impossible.Submit(DescribeCircuit(circuit), "");
  impossible.Wait();

  const fs::path inner = folder / "inner";
  Autosaver saver(inner);
  ASSERT_EQ(saver.Problem(), "");
  // The folder gone under a running instance (a cleaned-up home, say).
  fs::remove_all(inner);
  saver.Submit(DescribeCircuit(circuit), "");
  saver.Wait();
  // A failed write sets the error and is not counted. Once the folder is back, the next success
  // clears the error and brings the count to 1.
  EXPECT_NE(saver.LastError(), "");
  EXPECT_EQ(saver.WriteCount(), 0u);
  fs::create_directories(inner);
  saver.Submit(DescribeCircuit(circuit), "");
  saver.Wait();
  EXPECT_EQ(saver.LastError(), "");
  EXPECT_EQ(saver.WriteCount(), 1u);
}

}  // namespace
}  // namespace kes::test
