// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/failure_text.h"
#include "app/working_paths.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "export/conversion.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"
#include "terminal_text.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* stream) {
  std::fputs(
      "usage: csv2kvn-batch SOURCE.csv [EXPORT.kvn]\n"
      "\n"
      "Converts the CSV file SOURCE.csv (code page 932 text) into a fixed-width record file.\n"
      "EXPORT.kvn defaults to kelvane/temp.kvn in the folder of this program; its folder must\n"
      "exist. A failed conversion leaves an earlier export file as it was.\n"
      "\n"
      "options:\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n"
      "\n"
      "exit status: 0 converted, 1 the conversion failed (message on stderr), 2 wrong usage\n",
      stream);
}

int ReportFailure(const csv2kvn::Failure& failure) {
  std::fputs("csv2kvn-batch: ", stderr);
  csv2kvn::WriteCp932Text(stderr, csv2kvn::ReportText(failure.message()));
  if (const auto* io = dynamic_cast<const csv2kvn::IoFailure*>(&failure)) {
    std::fprintf(stderr, " (code %u)", static_cast<unsigned>(io->code()));
  }
  std::fputc('\n', stderr);
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  std::string operands[2];
  int count = 0;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && arg == "--help") {
      PrintUsage(stdout);
      return 0;
    }
    if (!options_done && arg == "--version") {
      std::printf("csv2kvn-batch %s\n", CSV2KVN_VERSION);
      return 0;
    }
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (!options_done && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "csv2kvn-batch: unknown option %s\n", argv[i]);
      PrintUsage(stderr);
      return kExitUsage;
    }
    if (count == 2) {
      std::fputs("csv2kvn-batch: too many arguments\n", stderr);
      PrintUsage(stderr);
      return kExitUsage;
    }
    operands[count++] = std::string(arg);
  }
  if (count == 0) {
    PrintUsage(stderr);
    return kExitUsage;
  }

  const csv2kvn::PathSyntax& syntax = csv2kvn::NativePathSyntax();
  std::string export_path = operands[1];
  if (count < 2) {
    const std::string program = csv2kvn::ProgramFilePath();
    if (program.empty()) {
      std::fputs("csv2kvn-batch: cannot tell where this program is; give EXPORT.kvn\n", stderr);
      return kExitFailure;
    }
    export_path = csv2kvn::MakeWorkingPaths(program, syntax).export_path;
  }

  try {
    csv2kvn::LineTable table;
    csv2kvn::ConvertCsvFile(csv2kvn::RealFileSystem(), operands[0], export_path, syntax, table);
  } catch (const csv2kvn::Failure& failure) {
    return ReportFailure(failure);
  } catch (const std::bad_alloc&) {
    std::fputs("csv2kvn-batch: out of memory\n", stderr);
    return kExitFailure;
  }
  return 0;
}
