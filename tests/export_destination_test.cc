#include "job/export_destination.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_file_system.h"

namespace csv2kvn {
namespace {

constexpr const char* kDefault = "app/kelvane/temp.kvn";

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
        test.named ? std::optional<Path>(Path(*test.named)) : std::nullopt;
    const Destination destination = ChooseDestination(files, named, kDefault);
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
      {"d/a.csv", "d/a.csv", true},      {"d/a.csv", "d/./a.csv", true},
      {"d/a.csv", "d//a.csv", true},     {"d/a.csv", "d/x/../a.csv", true},
      {"d/a.csv", "d/l.csv", true},      {"d/l.csv", "d/a.csv", true},
      {"-", "d/a.csv", true},            {"d/a.csv", "d/b.csv", false},
      {"-", "d/b.csv", false},           {"d/a.csv", "d/missing.kvn", false},
  };
  for (const Case& test : cases) {
    Files files;
    files.standard_input = "d/a.csv";  // as in `csv2kvn-batch - EXPORT < d/a.csv`
    const Destination destination = ChooseDestination(files, Path(test.export_path), kDefault);
    EXPECT_EQ(IsTheSource(files, test.source, destination), test.same)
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
      ChooseDestination(files, Path(named), kDefault);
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

TEST(ExportDestinationTest, StandardOutputIsNeverTheSource) {
  Files files;
  files.standard_input = "d/a.csv";
  EXPECT_FALSE(IsTheSource(files, "-", ChooseDestination(files, Path("-"), kDefault)));
}

}  // namespace
}  // namespace csv2kvn
