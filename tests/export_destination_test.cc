#include "job/export_destination.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_file_system.h"

namespace csv2kvn {
namespace {

constexpr const char* kDefault = "app/kelvane/temp.kvn";

// A path as the command line gives it: "-" is a standard stream.
Path Given(const std::string& word) { return word == "-" ? Path::StandardStream() : Path(word); }

struct Files : FakeFileSystem {
  Files() {
    folders = {"d", "d/x", "app", "app/kelvane", "d/out"};
    files["d/a.csv"] = "a\r\n";
    files["d/b.csv"] = "b\r\n";
    links["d/l.csv"] = "a.csv";
    links["d/far.kvn"] = "/elsewhere/real.kvn";
    streams["d/pipe"] = "";
  }
};

TEST(ExportDestinationTest, EachNamedPathStandsForItsKind) {
  struct Case {
    std::optional<std::string> named;
    Destination::Kind kind;
    std::string path;
  };
  const Case cases[] = {
      {std::nullopt, Destination::Kind::kReplace, kDefault},
      {"-", Destination::Kind::kStandardOutput, "-"},
      {"d/pipe", Destination::Kind::kStream, "d/pipe"},
      {"d/new.kvn", Destination::Kind::kReplace, "d/new.kvn"},
      // A link the user names is followed: its target is replaced, the link stays a link.
      {"d/far.kvn", Destination::Kind::kReplace, "/elsewhere/real.kvn"},
      // A folder is replaced as a file would be, which then fails with "access denied".
      {"d/out", Destination::Kind::kReplace, "d/out"},
  };
  for (const Case& test : cases) {
    Files files;
    const std::optional<Path> named =
        test.named ? std::optional<Path>(Given(*test.named)) : std::nullopt;
    const Destination destination = ChooseDestination(files, named, Path(kDefault));
    EXPECT_EQ(destination.kind, test.kind) << test.named.value_or("(none)");
    EXPECT_EQ(destination.path.bytes(), test.path) << test.named.value_or("(none)");
  }
}

// The source is never overwritten by its own export, however the two are spelled.
TEST(ExportDestinationTest, TheSourceIsRecognisedInEverySpelling) {
  struct Case {
    std::string source;
    std::string export_path;
    bool same;
  };
  const Case cases[] = {
      {"d/a.csv", "d/a.csv", true},  {"d/a.csv", "d/./a.csv", true},
      {"d/a.csv", "d//a.csv", true}, {"d/a.csv", "d/x/../a.csv", true},
      {"d/a.csv", "d/l.csv", true},  {"d/l.csv", "d/a.csv", true},
      {"-", "d/a.csv", true},        {"d/a.csv", "d/b.csv", false},
      {"-", "d/b.csv", false},       {"d/a.csv", "d/missing.kvn", false},
  };
  for (const Case& test : cases) {
    Files files;
    files.standard_input = "d/a.csv";  // as in `csv2kvn-batch - EXPORT < d/a.csv`
    const Destination destination =
        ChooseDestination(files, Path(test.export_path), Path(kDefault));
    EXPECT_EQ(IsTheSource(files, Given(test.source), destination), test.same)
        << test.source << " -> " << test.export_path;
  }
}

// In a folder that others may write, another user's link is never followed: it could send the
// export into any file the user may write.
TEST(ExportDestinationTest, AnotherUsersLinkIsRefusedAndNamed) {
  Files files;
  files.links["d/shared.kvn"] = "/home/victim/secret.txt";
  files.foreign_links["d/shared.kvn"] = "mallory";
  files.links["d/mine.kvn"] = "shared.kvn";  // the user's own link, to the foreign one
  for (const char* named : {"d/shared.kvn", "d/mine.kvn"}) {
    try {
      ChooseDestination(files, Path(named), Path(kDefault));
      ADD_FAILURE() << named << " was followed";
    } catch (const ForeignLinkFailure& failure) {
      EXPECT_EQ(failure.link().bytes(), "d/shared.kvn") << named;
      EXPECT_EQ(failure.owner(), "mallory") << named;
    }
  }
  // The program's own export path is replaced whatever stands there, as the desktop does.
  EXPECT_EQ(ChooseDestination(files, std::nullopt, Path("d/shared.kvn")).path.bytes(),
            "d/shared.kvn");
}

// Only what a conversion wrote, or nothing, is replaced: a second CSV file of a glob, or any
// other file that is no export, is refused before anything is written.
TEST(ExportDestinationTest, OnlyAnExportIsReplaced) {
  const std::string export_head("\x1c\x00\x04\x00\x03\x00", 6);
  struct Case {
    std::optional<std::string> named;
    std::optional<std::string> content;  // of the file at the named path, if one is made
    bool refused;
  };
  const Case cases[] = {
      {"d/b.csv", std::nullopt, true},              // a CSV file of the folder
      {"d/e.kvn", "", false},                       // empty
      {"d/e.kvn", export_head, false},              // an earlier export
      {"d/e.kvn", export_head.substr(0, 3), true},  // cut before the mark ends
      {"d/e.kvn", "x", true},
      {"d/e.kvn", std::string("ab\x04", 3) + "x", true},  // the mark, then not its zero byte
      {"d/new.kvn", std::nullopt, false},                 // nothing there yet
      {"d/missing/new.kvn", std::nullopt, false},  // the replacement says the folder is missing
      {"d/l.csv", std::nullopt, true},             // a link to a CSV file: its target is judged
      {"d/pipe", std::nullopt, false},             // a stream is written, never replaced
      {"-", std::nullopt, false},
      {"d/out", std::nullopt, false},       // a folder: the replacement refuses it as a folder
      {std::nullopt, std::nullopt, false},  // the program's own default, whatever is there
  };
  for (const Case& test : cases) {
    Files files;
    files.files[kDefault] = "a CSV file, say";
    if (test.content) files.files[*test.named] = *test.content;
    const std::optional<Path> named =
        test.named ? std::optional<Path>(Given(*test.named)) : std::nullopt;
    const Destination destination = ChooseDestination(files, named, Path(kDefault));
    const std::string label =
        test.named.value_or("(none)") + " holding " + test.content.value_or("(as it is)");
    try {
      RefuseUnlessExport(files, destination);
      EXPECT_FALSE(test.refused) << label;
    } catch (const NotAnExportFailure& failure) {
      EXPECT_TRUE(test.refused) << label;
      EXPECT_EQ(failure.path().bytes(), destination.path.bytes()) << label;
    }
    EXPECT_EQ(files.open_files(), 0) << label;
  }
}

// A file that cannot be read cannot be told to be an export: the failure to open it is said.
TEST(ExportDestinationTest, AnUnreadableFileIsNotTakenForAnExport) {
  Files files;
  files.held_open.insert("d/b.csv");
  try {
    RefuseUnlessExport(files, ChooseDestination(files, Path("d/b.csv"), Path(kDefault)));
    ADD_FAILURE() << "replaced unread";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), error::kSharingViolation);
    EXPECT_EQ(failure.operation(), FileOperation::kOpen);
  }
}

TEST(ExportDestinationTest, StandardOutputIsNeverTheSource) {
  Files files;
  files.standard_input = "d/a.csv";
  const Path standard = Path::StandardStream();
  EXPECT_FALSE(IsTheSource(files, standard, ChooseDestination(files, standard, Path(kDefault))));
}

// A file that happens to be called "-" is a file like any other: only the command line's
// standard stream stands for standard input and output.
TEST(ExportDestinationTest, AFileCalledDashIsNoStandardStream) {
  Files files;
  files.standard_input = "d/a.csv";
  files.files["-"] = "";
  const Destination destination = ChooseDestination(files, Path("-"), Path(kDefault));
  EXPECT_EQ(destination.kind, Destination::Kind::kReplace);
  EXPECT_EQ(destination.path, Path("-"));
  EXPECT_FALSE(IsTheSource(files, Path::StandardStream(), destination));
  EXPECT_TRUE(IsTheSource(files, Path("-"), destination));
}

}  // namespace
}  // namespace csv2kvn
