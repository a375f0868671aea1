// The real POSIX file layer, in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"

namespace csv2kvn {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts in an empty folder of its
// own and can judge leftovers by what the folder holds.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char templ[] = "/tmp/kvn-fs-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& content) {
    // The unnamed stream closes at the end of this statement, so the content is in the file before
    // Put returns.
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Get(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // Tells empty (0) from not empty (1) and is no count: three files also give 1. The -A lists dot
  // names too, so a hidden temporary file shows.
  int Entries() {
    return std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 0").c_str()) == 0 ? 0 : 1;
  }

  FileSystem& fs_ = RealFileSystem();
  std::string dir_;
};

TEST_F(PosixFileSystemTest, OpenFailuresInTheWindowsErrorSpace) {
  FileHandle file;
  EXPECT_EQ(fs_.OpenForReading(Path("none.csv"), &file), error::kFileNotFound);
  EXPECT_EQ(fs_.OpenForReading(Path("nowhere/none.csv"), &file), error::kPathNotFound);
  mkdir(Path("folder").c_str(), 0755);
  // On POSIX a read-only open() of a folder succeeds, so this code cannot come from open() alone.
  EXPECT_EQ(fs_.OpenForReading(Path("folder"), &file), error::kAccessDenied);
  Put("plain", "x");
  EXPECT_EQ(fs_.OpenForReading(Path("plain/x.csv"), &file), error::kPathNotFound);
}

TEST_F(PosixFileSystemTest, ReadsWholeWithSizeHint) {
  Put("in.csv", "a\r\nb");
  FileHandle file;
  ASSERT_EQ(fs_.OpenForReading(Path("in.csv"), &file), error::kSuccess);
  EXPECT_EQ(fs_.SizeHint(file), 4u);
  char buffer[16];
  std::size_t count = 0;
  ASSERT_EQ(fs_.Read(file, buffer, sizeof buffer, &count), error::kSuccess);
  EXPECT_EQ(std::string(buffer, count), "a\r\nb");
  // The end of the file is a successful read of 0 bytes, not an error.
  ASSERT_EQ(fs_.Read(file, buffer, sizeof buffer, &count), error::kSuccess);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(fs_.Close(file), error::kSuccess);
}

TEST_F(PosixFileSystemTest, ReplacementAppearsOnlyOnCommit) {
  Put("temp.kvn", "old content");
  {
    ReplacementFile file(fs_, Path("temp.kvn"), 4);  // a tiny buffer: many writes
    file.Append("new content, longer");
    // The 19 bytes appended exceed the 4-byte buffer, yet the target still has its earlier content
    // until Commit.
    EXPECT_EQ(Get("temp.kvn"), "old content");
    file.Commit();
  }
  EXPECT_EQ(Get("temp.kvn"), "new content, longer");
  {
    ReplacementFile file(fs_, Path("temp.kvn"));
    file.Append("abandoned");
  }  // gone before Commit: the earlier file stays, no temporary file is left
  EXPECT_EQ(Get("temp.kvn"), "new content, longer");
  // With the export itself deleted, anything still in the folder would be a leftover temporary
  // file.
  EXPECT_EQ(fs_.Delete(Path("temp.kvn")), error::kSuccess);
  EXPECT_EQ(Entries(), 0);
}

TEST_F(PosixFileSystemTest, ReplacementCreationFailures) {
  std::string temp;
  FileHandle file;
  EXPECT_EQ(fs_.CreateReplacement(Path("kelvane/temp.kvn"), &temp, &file), error::kPathNotFound);
  if (geteuid() != 0) {  // root writes through permission bits
    Put("temp.kvn", "read-only");
    // A rename needs write permission on the folder, not on the file it replaces, so a rename
    // alone would not be stopped by this mode.
    chmod(Path("temp.kvn").c_str(), 0444);
    EXPECT_EQ(fs_.CreateReplacement(Path("temp.kvn"), &temp, &file), error::kAccessDenied);
  }
}

TEST_F(PosixFileSystemTest, PlantedLinkIsReplacedNotFollowed) {
  Put("victim", "keep me");
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("temp.kvn").c_str()), 0);
  {
    ReplacementFile file(fs_, Path("temp.kvn"));
    file.Append("export");
    file.Commit();
  }
  EXPECT_EQ(Get("victim"), "keep me");
  EXPECT_EQ(Get("temp.kvn"), "export");
  struct stat info;
  // lstat looks at the name itself; stat would follow a remaining link to the victim and report a
  // regular file.
  ASSERT_EQ(lstat(Path("temp.kvn").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(PosixFileSystemTest, DeleteReportsAMissingFile) {
  EXPECT_EQ(fs_.Delete(Path("none")), error::kFileNotFound);
  EXPECT_EQ(fs_.Delete(Path("nowhere/none")), error::kPathNotFound);
}

}  // namespace
}  // namespace csv2kvn
