// The real file layer of the platform the tests run on, against files in a scratch folder. The
// Windows cases run the Win32 calls themselves (under Wine in the Linux build of the project).
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/path_syntax.h"
#include "platform/replacement_file.h"
#include "platform/replacement_name.h"
#include "real_file_system.h"
#include "scratch_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace csv2kvn {
namespace {

namespace fs = std::filesystem;

class RealFileSystemTest : public ::testing::Test {
 protected:
  // A path in the scratch folder, in the file system's bytes.
  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  void Plant(const std::string& path, const std::string& content) const {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int EntryCount() const { return static_cast<int>(scratch_.Entries().size()); }

  std::string ReadAll(const std::string& path) {
    FileHandle file;
    EXPECT_EQ(file_system_.OpenForReading(csv2kvn::Path(path), &file), error::kSuccess);
    EXPECT_EQ(file_system_.SizeHint(file), fs::file_size(path));
    std::string content;
    char buffer[7];  // small, so the content comes in several reads
    std::size_t count;
    while (file_system_.Read(file, buffer, sizeof buffer, &count) == error::kSuccess && count > 0) {
      content.append(buffer, count);
    }
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file_system_.Close(file), error::kSuccess);
    return content;
  }

  // Writes `content` as the replacement of `path` and moves it into place.
  void Replace(const std::string& path, const std::string& content) {
    csv2kvn::Path temp;
    FileHandle file;
    ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(path), &temp, &file), error::kSuccess);
    EXPECT_EQ(FolderPart(temp.bytes(), NativePathSyntax()), FolderPart(path, NativePathSyntax()));
    const bool in_place = temp == csv2kvn::Path(path);
    EXPECT_EQ(file_system_.Write(file, content.data(), content.size()), error::kSuccess);
    if (in_place) {
      EXPECT_EQ(file_system_.SetLength(file, content.size()), error::kSuccess);
    }
    EXPECT_EQ(file_system_.Sync(file), error::kSuccess);
    EXPECT_EQ(file_system_.Close(file), error::kSuccess);
    if (!in_place) {
      EXPECT_EQ(file_system_.RenameOver(temp, csv2kvn::Path(path)), error::kSuccess);
    }
    EXPECT_EQ(file_system_.SyncFolderOf(csv2kvn::Path(path)), error::kSuccess);
  }

  testing::ScratchFolder scratch_;
  FileSystem& file_system_ = RealFileSystem();
};

TEST_F(RealFileSystemTest, ReadsEveryByteAndEndsWithAnEmptyRead) {
  const std::string bytes("a\r\nb\0\x1A\x95\x5C\xFF tail", 13);
  Plant(Path("in.csv"), bytes);
  EXPECT_EQ(ReadAll(Path("in.csv")), bytes);
}

TEST_F(RealFileSystemTest, OnlyTheMappingFileSystemMapsARegularFile) {
  const std::string bytes = "a,b\r\n1,2\r\n";
  Plant(Path("in.csv"), bytes);
  for (FileSystem* file_system : {&RealFileSystem(), &RealFileSystemWithoutMapping()}) {
    FileHandle file;
    ASSERT_EQ(file_system->OpenForReading(csv2kvn::Path(Path("in.csv")), &file), error::kSuccess);
    const std::unique_ptr<MappedFile> mapped = file_system->MapForReading(file);
#ifdef _WIN32
    EXPECT_EQ(mapped, nullptr);  // Windows reads every file
#else
    if (file_system == &RealFileSystem()) {
      ASSERT_NE(mapped, nullptr);
      EXPECT_EQ(mapped->Bytes(), bytes);
    } else {
      EXPECT_EQ(mapped, nullptr);
    }
#endif
    EXPECT_EQ(file_system->Close(file), error::kSuccess);
  }
}

TEST_F(RealFileSystemTest, OpeningForReadingFailsWithTheSystemsCodes) {
  fs::create_directory(scratch_.path() / "sub");
  const struct {
    std::string path;
    ErrorCode code;
  } cases[] = {
      {Path("missing.csv"), error::kFileNotFound},
      {Path("no_folder") + "/x.csv", error::kPathNotFound},
      {Path("sub"), error::kAccessDenied},  // a folder is no file
  };
  for (const auto& c : cases) {
    FileHandle file;
    EXPECT_EQ(file_system_.OpenForReading(csv2kvn::Path(c.path), &file), c.code) << c.path;
  }
}

TEST_F(RealFileSystemTest, ReplacementCreatesOrReplacesWholeAndLeavesNoTemporaryFile) {
  const std::string path = Path("temp.kvn");
  Replace(path, "first content, the longer one");
  EXPECT_EQ(Content(path), "first content, the longer one");
  Replace(path, std::string("new\0", 4));
  EXPECT_EQ(Content(path), std::string("new\0", 4));
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(RealFileSystemTest, TheTemporaryFileIsOfTheReplacementPattern) {
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("temp.kvn")), &temp, &file),
            error::kSuccess);
  const std::string name(FileNamePart(temp.bytes(), NativePathSyntax()));
#ifdef _WIN32
  EXPECT_TRUE(IsReplacementName(name, kWindowsReplacementName)) << name;
#else
  EXPECT_TRUE(IsReplacementName(name, kPosixReplacementName)) << name;
#endif
  EXPECT_EQ(file_system_.Close(file), error::kSuccess);
  EXPECT_EQ(file_system_.Delete(temp), error::kSuccess);
}

TEST_F(RealFileSystemTest, RemovingLeftoversNeverTakesAFileOfAnotherName) {
  // Names near the pattern, of both platforms, and files in it that are no regular files.
  const char* kept[] = {
      "temp.kvn",        "notes.tmp",  ".~kvnabc12.tmp", ".~kvnabc1234.tmp",    "x.~kvnabc123.tmp",
      ".~kvnABC123.tmp", "~kvnab.tmp", "~kvnabcde.tmp",  "temp.kvn.abc123.tmp", ".~kvnabc123.tmpx"};
  for (const char* name : kept) Plant(Path(name), "someone's");
  fs::create_directory(Path(".~kvnfolder.tmp"));
  fs::create_directory(Path("~kvnfold.tmp"));
  EXPECT_EQ(file_system_.RemoveLeftovers(csv2kvn::Path(Path("temp.kvn")), {}), error::kSuccess);
  for (const char* name : kept) EXPECT_EQ(Content(Path(name)), "someone's") << name;
  EXPECT_TRUE(fs::is_directory(Path(".~kvnfolder.tmp")));
  EXPECT_TRUE(fs::is_directory(Path("~kvnfold.tmp")));
}

TEST_F(RealFileSystemTest, ReplacementInAMissingFolderFailsWithPathNotFound) {
  csv2kvn::Path temp;
  FileHandle file;
  EXPECT_EQ(
      file_system_.CreateReplacement(csv2kvn::Path(Path("kelvane") + "/temp.kvn"), &temp, &file),
      error::kPathNotFound);
  EXPECT_EQ(EntryCount(), 0);
}

TEST_F(RealFileSystemTest, DeleteRemovesAFileAndReportsAMissingOne) {
  Plant(Path("temp.kvn"), "x");
  EXPECT_EQ(file_system_.Delete(csv2kvn::Path(Path("temp.kvn"))), error::kSuccess);
  EXPECT_FALSE(fs::exists(Path("temp.kvn")));
  EXPECT_EQ(file_system_.Delete(csv2kvn::Path(Path("temp.kvn"))), error::kFileNotFound);
}

#ifdef _WIN32

// A handle as another program would hold the file: open for writing, letting others read.
class HeldForWriting {
 public:
  explicit HeldForWriting(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldForWriting() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(RealFileSystemTest, FilesHeldOpenForWritingAreSharingViolations) {
  Plant(Path("in.csv"), "a,b\r\n");
  Plant(Path("temp.kvn"), "earlier");
  HeldForWriting csv(Path("in.csv"));
  HeldForWriting export_file(Path("temp.kvn"));
  ASSERT_TRUE(csv.held() && export_file.held());

  FileHandle file;
  csv2kvn::Path temp;
  EXPECT_EQ(file_system_.OpenForReading(csv2kvn::Path(Path("in.csv")), &file),
            error::kSharingViolation);
  EXPECT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("temp.kvn")), &temp, &file),
            error::kSharingViolation);
  EXPECT_EQ(Content(Path("temp.kvn")), "earlier");
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(RealFileSystemTest, AReadOnlyExportFileIsAccessDenied) {
  const std::string path = Path("temp.kvn");
  Plant(path, "earlier");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this user may write read-only files (Wine as root)";
  }
  csv2kvn::Path temp;
  FileHandle file;
  EXPECT_EQ(file_system_.CreateReplacement(csv2kvn::Path(path), &temp, &file),
            error::kAccessDenied);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Content(path), "earlier");
}

// Code page 932 only: a folder named 表 ends in the byte 0x5C, which is no delimiter there.
TEST_F(RealFileSystemTest, ReplacementBesideAFolderNameEndingInTheByte5C) {
  if (GetACP() != 932) GTEST_SKIP() << "the system code page is not 932";
  for (int byte = 0; byte < 256; ++byte) {
    ASSERT_EQ(NativePathSyntax().is_lead_byte(byte), IsCp932LeadByte(byte)) << byte;
  }
  const std::string folder = Path("\x95\x5C");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string path = folder + "\\temp.kvn";
  Replace(path, "content");
  EXPECT_EQ(Content(path), "content");
  EXPECT_EQ(EntryCount(), 1);
}

// A viewer holds the export open for reading, letting others read and write it but not
// replace it: the move is refused, and the export is written in place instead.
TEST_F(RealFileSystemTest, AnExportHeldByAViewerIsWrittenInPlace) {
  const std::string path = Path("temp.kvn");
  Plant(path, "earlier, and longer than the new content");
  const HANDLE viewer = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  Replace(path, "new content");
  CloseHandle(viewer);
  EXPECT_EQ(Content(path), "new content");
  EXPECT_EQ(EntryCount(), 1);
}

// The same viewer on an export with a second name (a hard link): writing in place would change
// the other name's file too, so the export is refused (access denied) and both names keep it.
TEST_F(RealFileSystemTest, AnExportHeldByAViewerWithASecondLinkIsRefused) {
  const std::string path = Path("temp.kvn");
  const std::string other = Path("other.kvn");
  Plant(path, "earlier");
  ASSERT_TRUE(CreateHardLinkA(other.c_str(), path.c_str(), nullptr));
  const HANDLE viewer = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  csv2kvn::Path temp;
  FileHandle file;
  EXPECT_EQ(file_system_.CreateReplacement(csv2kvn::Path(path), &temp, &file),
            error::kAccessDenied);
  CloseHandle(viewer);
  EXPECT_EQ(Content(path), "earlier");
  EXPECT_EQ(Content(other), "earlier");
  EXPECT_EQ(EntryCount(), 2);
}

// The same viewer on a nearly full disk (a small tmpfs that the Wine suite mounts and names in
// KVN_SMALL_DISK): the room for the new export is taken before the earlier one is overwritten,
// so the disk's refusal (112) comes first, not the move's, and the earlier export stays whole.
TEST_F(RealFileSystemTest, AnExportHeldByAViewerOnAFullDiskIsRefusedWhole) {
  const char* small_disk = std::getenv("KVN_SMALL_DISK");
  if (!small_disk) GTEST_SKIP() << "no small disk (KVN_SMALL_DISK) to fill";
  const std::string folder = small_disk;
  const std::string path = folder + "\\temp.kvn";
  const std::string filler = folder + "\\filler";
  Plant(path, "earlier export");
  const HANDLE viewer = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  {
    const HANDLE fill = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(fill, INVALID_HANDLE_VALUE);
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(fill, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written > 0) {
    }
    CloseHandle(fill);
  }
  try {
    ReplacementFile file(file_system_, csv2kvn::Path(path), 1 << 20, {});
    file.Append(std::string(1 << 20, 'n'));
    file.Commit();
    ADD_FAILURE() << "the export was written on a full disk";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), error::kDiskFull);
    EXPECT_EQ(failure.operation(), FileOperation::kWrite);
  }
  CloseHandle(viewer);
  EXPECT_EQ(Content(path), "earlier export");
  DeleteFileA(filler.c_str());
  DeleteFileA(path.c_str());
}

#else  // POSIX

TEST_F(RealFileSystemTest, TheReplacedFileKeepsItsPermissionBits) {
  for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0664}}) {
    const std::string path = Path("temp.kvn");
    Plant(path, "earlier");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    Replace(path, "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode) << std::oct << mode;
  }
  // A new file gets what a plain creation gives under the umask.
  const mode_t mask = umask(0027);
  Replace(Path("new.kvn"), "new");
  umask(mask);
  struct stat info;
  ASSERT_EQ(stat(Path("new.kvn").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, mode_t{0640});
}

TEST_F(RealFileSystemTest, PathsThroughAFileAreNotFound) {
  Plant(Path("plain"), "x");
  FileHandle file;
  EXPECT_EQ(file_system_.OpenForReading(csv2kvn::Path(Path("plain") + "/x.csv"), &file),
            error::kPathNotFound);
  EXPECT_EQ(file_system_.Delete(csv2kvn::Path(Path("nowhere") + "/none")), error::kPathNotFound);
}

TEST_F(RealFileSystemTest, AReadOnlyExportFileIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
  const std::string path = Path("temp.kvn");
  Plant(path, "read-only");
  chmod(path.c_str(), 0444);
  csv2kvn::Path temp;
  FileHandle file;
  EXPECT_EQ(file_system_.CreateReplacement(csv2kvn::Path(path), &temp, &file),
            error::kAccessDenied);
  EXPECT_EQ(Content(path), "read-only");
}

#endif  // _WIN32

#ifndef _WIN32
TEST_F(RealFileSystemTest, SyncingAMissingFolderIsPathNotFound) {
  EXPECT_EQ(file_system_.SyncFolderOf(csv2kvn::Path(Path("kelvane") + "/temp.kvn")),
            error::kPathNotFound);
  EXPECT_EQ(file_system_.SyncFolderOf(csv2kvn::Path("temp.kvn")),
            error::kSuccess);  // the current folder
}

TEST_F(RealFileSystemTest, RemovesTheLeftoversOfKilledRunsAndNoLiveOnes) {
  Plant(Path(".~kvnabc123.tmp"), "a killed run's");
  Plant(Path(".~kvn000000.tmp"), "another killed run's");
  // A file of the pattern that a process holds locked, as a live run does.
  Plant(Path(".~kvnheld00.tmp"), "a live run's");
  const int holder = open(Path(".~kvnheld00.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  // A link of the pattern to someone's file: neither the link nor its file goes.
  Plant(Path("victim"), "someone's");
  ASSERT_EQ(symlink(Path("victim").c_str(), Path(".~kvnlink00.tmp").c_str()), 0);
  // This process's own replacement in the making, closed but not yet moved.
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("temp.kvn")), &temp, &file),
            error::kSuccess);
  ASSERT_EQ(file_system_.Close(file), error::kSuccess);

  EXPECT_EQ(file_system_.RemoveLeftovers(csv2kvn::Path(Path("temp.kvn")), {}), error::kSuccess);
  EXPECT_EQ(scratch_.Entries(),
            (std::set<std::string>{".~kvnheld00.tmp", ".~kvnlink00.tmp", "victim",
                                   std::string(FileNamePart(temp.bytes(), NativePathSyntax()))}));
  EXPECT_EQ(Content(Path("victim")), "someone's");
  EXPECT_EQ(file_system_.RenameOver(temp, csv2kvn::Path(Path("temp.kvn"))), error::kSuccess);

  close(holder);  // the holder ends: its file is a leftover now
  EXPECT_EQ(file_system_.RemoveLeftovers(csv2kvn::Path(Path("temp.kvn")), {}), error::kSuccess);
  EXPECT_EQ(scratch_.Entries(), (std::set<std::string>{".~kvnlink00.tmp", "temp.kvn", "victim"}));
}

// The temporary file is private while it is written (another user of the folder could read
// it otherwise), and gets the export's mode only as it is moved into place.
TEST_F(RealFileSystemTest, TheTemporaryFileIsPrivateUntilItsMove) {
  const mode_t mask = umask(022);
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("temp.kvn")), &temp, &file),
            error::kSuccess);
  ASSERT_EQ(file_system_.Write(file, "new", 3), error::kSuccess);
  ASSERT_EQ(file_system_.Close(file), error::kSuccess);
  struct stat info;
  ASSERT_EQ(stat(temp.bytes().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, mode_t{0600});
  EXPECT_EQ(file_system_.RenameOver(temp, csv2kvn::Path(Path("temp.kvn"))), error::kSuccess);
  ASSERT_EQ(stat(Path("temp.kvn").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, mode_t{0644});
  umask(mask);
}

// The export's folder is held from the replacement's creation on: a folder renamed away and
// another put under its name meanwhile get nothing, the move goes into the folder held, and
// the sync of the folder now at the path fails rather than pass for that one.
TEST_F(RealFileSystemTest, TheReplacementStaysInTheFolderItWasMadeIn) {
  ASSERT_EQ(mkdir(Path("out").c_str(), 0755), 0);
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("out/temp.kvn")), &temp, &file),
            error::kSuccess);
  ASSERT_EQ(file_system_.Write(file, "new", 3), error::kSuccess);
  ASSERT_EQ(file_system_.Close(file), error::kSuccess);
  ASSERT_EQ(rename(Path("out").c_str(), Path("held").c_str()), 0);
  ASSERT_EQ(mkdir(Path("out").c_str(), 0755), 0);
  EXPECT_EQ(file_system_.RenameOver(temp, csv2kvn::Path(Path("out/temp.kvn"))), error::kSuccess);
  EXPECT_EQ(Content(Path("held/temp.kvn")), "new");
  EXPECT_TRUE(fs::is_empty(Path("out")));
  EXPECT_NE(file_system_.SyncFolderOf(csv2kvn::Path(Path("out/temp.kvn"))), error::kSuccess);
}

// The replacement's removal after a failure is of its own file in its own folder, wherever the
// folder went meanwhile.
TEST_F(RealFileSystemTest, ADeletedReplacementGoesFromTheFolderItWasMadeIn) {
  ASSERT_EQ(mkdir(Path("out").c_str(), 0755), 0);
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("out/temp.kvn")), &temp, &file),
            error::kSuccess);
  ASSERT_EQ(file_system_.Close(file), error::kSuccess);
  ASSERT_EQ(rename(Path("out").c_str(), Path("held").c_str()), 0);
  ASSERT_EQ(mkdir(Path("out").c_str(), 0755), 0);
  const std::string name(FileNamePart(temp.bytes(), NativePathSyntax()));
  Plant(Path("out/" + name), "someone else's");
  EXPECT_EQ(file_system_.Delete(temp), error::kSuccess);
  EXPECT_TRUE(fs::is_empty(Path("held")));
  EXPECT_EQ(Content(Path("out/" + name)), "someone else's");
}

// Another user of the folder puts a file of theirs under the temporary name before the move:
// the name then holds a file the program did not write, and the move says so.
TEST_F(RealFileSystemTest, AMoveOfAnotherFileUnderTheTemporaryNameFails) {
  Plant(Path("temp.kvn"), "earlier");
  csv2kvn::Path temp;
  FileHandle file;
  ASSERT_EQ(file_system_.CreateReplacement(csv2kvn::Path(Path("temp.kvn")), &temp, &file),
            error::kSuccess);
  ASSERT_EQ(file_system_.Write(file, "new", 3), error::kSuccess);
  ASSERT_EQ(file_system_.Close(file), error::kSuccess);
  Plant(Path("hostile"), "someone else's");
  ASSERT_EQ(rename(Path("hostile").c_str(), temp.bytes().c_str()), 0);
  EXPECT_EQ(file_system_.RenameOver(temp, csv2kvn::Path(Path("temp.kvn"))), error::kFileChanged);
}

// Only the program's own leftovers go: a file of the pattern is taken when it is empty or
// begins as the program's files begin, and never when it is a second name of another file.
TEST_F(RealFileSystemTest, RemovesOnlyLeftoversThatLookLikeItsOwn) {
  const ContentMark mark{2, std::string_view("\x04\x00", 2)};
  Plant(Path(".~kvnempty0.tmp"), "");
  Plant(Path(".~kvnbegun0.tmp"), std::string("\x1c\x00\x04\x00 and the rest", 18));
  Plant(Path(".~kvnother0.tmp"), "someone's notes");
  Plant(Path(".~kvnshrt00.tmp"), "\x1c");
  Plant(Path("document"), std::string("\x1c\x00\x04\x00 looks like ours", 21));
  ASSERT_EQ(link(Path("document").c_str(), Path(".~kvnhard00.tmp").c_str()), 0);
  EXPECT_EQ(file_system_.RemoveLeftovers(csv2kvn::Path(Path("temp.kvn")), mark), error::kSuccess);
  EXPECT_EQ(scratch_.Entries(), (std::set<std::string>{".~kvnother0.tmp", ".~kvnshrt00.tmp",

                                                       ".~kvnhard00.tmp", "document"}));
}
#endif

}  // namespace
}  // namespace csv2kvn
