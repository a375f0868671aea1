/*
 * Checks how ReplacementFile puts a file in place: appended bytes pass through a buffer into a
 * temporary file in the target's folder, which takes the target's name at Commit. Tests of names
 * and links use the real file system in a scratch folder, while tests of writes and their order
 * read the log kept over the fake one. The inner braces end the object's life before the results
 * are checked.
 */
#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "platform/file_system.h"
#include "real_file_system.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace csv2kvn {
namespace {

TEST(ReplacementFileTest, ReplacementAppearsOnlyOnCommit) {
  testing::ScratchFolder scratch;
  FileSystem& fs = RealFileSystem();
  scratch.Write("temp.kvn", "old content");
  {
    ReplacementFile file(fs, Path(scratch.Path("temp.kvn")), 0, {},
                         4);  // a tiny buffer: many writes
    file.Append("new content, longer");
    EXPECT_EQ(scratch.Read("temp.kvn"), "old content");
    file.Commit();
  }
  EXPECT_EQ(scratch.Read("temp.kvn"), "new content, longer");
  {
    ReplacementFile file(fs, Path(scratch.Path("temp.kvn")), 0, {});
    file.Append("abandoned");
  }  // gone before Commit: the earlier file stays, no temporary file is left
  EXPECT_EQ(scratch.Read("temp.kvn"), "new content, longer");
  EXPECT_EQ(scratch.Entries(), std::set<std::string>{"temp.kvn"});
}

TEST(ReplacementFileTest, WritesEachFullBufferAsItFills) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  std::string content;
  {
    ReplacementFile file(fs, Path("temp.kvn"), 0, {}, 5);  // a tiny buffer: a write every few bytes
    for (int k = 0; k < 20; ++k) {
      content += "record " + std::to_string(k) + ";";
      file.Append("record " + std::to_string(k) + ";");
    }
    file.Commit();
  }
  EXPECT_EQ(files.files["temp.kvn"], content);
  EXPECT_EQ(files.files.size(), 1u);
  // Ten records of 9 bytes and ten of 10 make 190 bytes. The loose bound leaves open how a record
  // is cut into writes, but holding everything back until Commit would fail.
  EXPECT_GT(std::count(fs.log().begin(), fs.log().end(), FsOp::kWrite), 5);
}

TEST(ReplacementFileTest, SyncsTheDataBeforeTheMoveAndTheFolderAfterIt) {
  FakeFileSystem files;
  FaultInjectingFileSystem fs(files);
  {
    ReplacementFile file(fs, Path("temp.kvn"), 0, {});
    file.Append("content");
    file.Commit();
  }
  // A rename before the sync could, after a crash, leave the target's name on data that never
  // reached the disk; without the folder's sync the rename itself could be lost.
  EXPECT_EQ(fs.log(),
            (std::vector<FsOp>{FsOp::kCreateReplacement, FsOp::kRemoveLeftovers, FsOp::kWrite,
                               FsOp::kSync, FsOp::kClose, FsOp::kRenameOver, FsOp::kSyncFolderOf}));
}

TEST(ReplacementFileTest, TwoAtOnceInOneFolderKeepEachOthersTemporaryFile) {
  testing::ScratchFolder scratch;
  FileSystem& fs = RealFileSystem();
  ReplacementFile first(fs, Path(scratch.Path("a.kvn")), 0, {});
  first.Append("first");
  // a.kvn does not exist before its Commit, so the single entry is the temporary file, whatever
  // its name.
  const std::set<std::string> first_temp = scratch.Entries();
  ASSERT_EQ(first_temp.size(), 1u);
  {
    ReplacementFile second(fs, Path(scratch.Path("b.kvn")), 0, {});  // sweeps the folder
    second.Append("second");
    EXPECT_EQ(scratch.Entries().count(*first_temp.begin()), 1u);
    second.Commit();
  }
  first.Commit();
  EXPECT_EQ(scratch.Entries(), (std::set<std::string>{"a.kvn", "b.kvn"}));
  EXPECT_EQ(scratch.Read("a.kvn"), "first");
  EXPECT_EQ(scratch.Read("b.kvn"), "second");
}

#ifndef _WIN32
TEST(ReplacementFileTest, PlantedLinkIsReplacedNotFollowed) {
  testing::ScratchFolder scratch;
  scratch.Write("victim", "keep me");
  ASSERT_EQ(symlink(scratch.Path("victim").c_str(), scratch.Path("temp.kvn").c_str()), 0);
  {
    ReplacementFile file(RealFileSystem(), Path(scratch.Path("temp.kvn")), 0, {});
    file.Append("export");
    file.Commit();
  }
  EXPECT_EQ(scratch.Read("victim"), "keep me");
  EXPECT_EQ(scratch.Read("temp.kvn"), "export");
  struct stat info;
  // stat would follow a surviving link to victim and report a regular file there too; lstat looks
  // at the name itself.
  ASSERT_EQ(lstat(scratch.Path("temp.kvn").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}
#endif

}  // namespace
}  // namespace csv2kvn
