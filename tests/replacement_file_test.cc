#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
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
    ReplacementFile file(fs, scratch.Path("temp.kvn"), 4);  // a tiny buffer: many writes
    file.Append("new content, longer");
    EXPECT_EQ(scratch.Read("temp.kvn"), "old content");
    file.Commit();
  }
  EXPECT_EQ(scratch.Read("temp.kvn"), "new content, longer");
  {
    ReplacementFile file(fs, scratch.Path("temp.kvn"));
    file.Append("abandoned");
  }  // gone before Commit: the earlier file stays, no temporary file is left
  EXPECT_EQ(scratch.Read("temp.kvn"), "new content, longer");
  EXPECT_EQ(scratch.Entries(), std::set<std::string>{"temp.kvn"});
}

#ifndef _WIN32
TEST(ReplacementFileTest, PlantedLinkIsReplacedNotFollowed) {
  testing::ScratchFolder scratch;
  scratch.Write("victim", "keep me");
  ASSERT_EQ(symlink(scratch.Path("victim").c_str(), scratch.Path("temp.kvn").c_str()), 0);
  {
    ReplacementFile file(RealFileSystem(), scratch.Path("temp.kvn"));
    file.Append("export");
    file.Commit();
  }
  EXPECT_EQ(scratch.Read("victim"), "keep me");
  EXPECT_EQ(scratch.Read("temp.kvn"), "export");
  struct stat info;
  ASSERT_EQ(lstat(scratch.Path("temp.kvn").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}
#endif

}  // namespace
}  // namespace csv2kvn
