/*
 * Checks the default export path, the initial folder and the application title against literal
 * bytes, under both Windows and POSIX syntax. The Windows cases use 0x95 0x5C, one code page 932
 * character whose trailing byte equals a backslash. A scan by single bytes would take that byte
 * for a delimiter and fail here.
 */
#include "job/working_paths.h"

#include <gtest/gtest.h>

#include "platform/path_syntax.h"

namespace csv2kvn {
namespace {

TEST(WorkingPathsTest, ExportFileInKelvaneBesideTheProgram) {
  const WorkingPaths windows = MakeWorkingPaths("C:\\\x95\x5c\\csv2kvn.exe", kCp932WindowsSyntax);
  EXPECT_EQ(windows.program_folder.bytes(), "C:\\\x95\x5c\\");
  EXPECT_EQ(windows.export_folder.bytes(), "C:\\\x95\x5c\\kelvane\\");
  EXPECT_EQ(windows.export_path.bytes(), "C:\\\x95\x5c\\kelvane\\temp.kvn");

  const WorkingPaths posix = MakeWorkingPaths("/opt/csv2kvn/csv2kvn", kPosixSyntax);
  EXPECT_EQ(posix.export_path.bytes(), "/opt/csv2kvn/kelvane/temp.kvn");
}

TEST(InitialFolderTest, DropsTheFinalDelimiterButNotOfARoot) {
  EXPECT_EQ(InitialFolder("C:\\app\\kelvane\\", kCp932WindowsSyntax), "C:\\app\\kelvane");
  // Without its backslash, "C:" would mean the drive's current folder, not its root.
  EXPECT_EQ(InitialFolder("C:\\", kCp932WindowsSyntax), "C:\\");
  EXPECT_EQ(InitialFolder("\\", kCp932WindowsSyntax), "\\");
  // The last 0x5C belongs to the character, so nothing is dropped; the next case adds a real
  // delimiter, which goes.
  EXPECT_EQ(InitialFolder("C:\\\x95\x5c", kCp932WindowsSyntax), "C:\\\x95\x5c");
  EXPECT_EQ(InitialFolder("C:\\\x95\x5c\\", kCp932WindowsSyntax), "C:\\\x95\x5c");
  EXPECT_EQ(InitialFolder("/opt/kelvane/", kPosixSyntax), "/opt/kelvane");
  EXPECT_EQ(InitialFolder("/", kPosixSyntax), "/");
}

TEST(ApplicationTitleTest, NameBeforeTheFirstDotInLowerCaseAfterItsFirstByte) {
  EXPECT_EQ(ApplicationTitle("C:\\X\\ABC.EXE", kCp932WindowsSyntax), "Abc");
  // The first byte is kept, not capitalized.
  EXPECT_EQ(ApplicationTitle("C:\\tools\\csv2kvn.exe", kCp932WindowsSyntax), "csv2kvn");
  EXPECT_EQ(ApplicationTitle("C:\\tools\\My.Tool.exe", kCp932WindowsSyntax), "My");
  EXPECT_EQ(ApplicationTitle("C:\\\x95\x5c\\CSV.exe", kCp932WindowsSyntax), "Csv");
  // ア is 0x83 0x41: its trailing byte is no capital A.
  EXPECT_EQ(ApplicationTitle("C:\\a\\X\x83\x41Y.exe", kCp932WindowsSyntax), "X\x83\x41y");
  // With no dot, the whole file name is the title.
  EXPECT_EQ(ApplicationTitle("/opt/bin/CSV2KVN", kPosixSyntax), "Csv2kvn");
}

}  // namespace
}  // namespace csv2kvn
