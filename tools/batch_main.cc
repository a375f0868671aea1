// csv2kvn-batch: the desktop program's conversion without its dialog, for scripts and tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "csv/line_table.h"
#include "job/conversion.h"
#include "job/report.h"
#include "job/texts.h"
#include "job/working_paths.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/path_syntax.h"
#include "platform/program_file.h"
#include "platform/text.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* stream) { std::fputs(csv2kvn::texts::kBatchUsage.data(), stream); }

int ReportFailure(const csv2kvn::Failure& failure) {
  std::fputs("csv2kvn-batch: ", stderr);
  csv2kvn::WriteCp932Text(stderr, csv2kvn::ReportText(csv2kvn::FailureMessage(failure)));
  if (const auto* io = dynamic_cast<const csv2kvn::IoFailure*>(&failure)) {
    std::fprintf(stderr, " (code %u)", static_cast<unsigned>(io->code()));
  }
  std::fputc('\n', stderr);
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  csv2kvn::InstallInterruptCleanup();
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
      std::fprintf(stderr, "csv2kvn-batch: %s %s\n", csv2kvn::texts::kBatchUnknownOption.data(),
                   argv[i]);
      PrintUsage(stderr);
      return kExitUsage;
    }
    if (count == 2) {
      std::fprintf(stderr, "csv2kvn-batch: %s\n", csv2kvn::texts::kBatchTooManyOperands.data());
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
      std::fprintf(stderr, "csv2kvn-batch: %s\n", csv2kvn::texts::kBatchNoProgramFolder.data());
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
    std::fprintf(stderr, "csv2kvn-batch: %s\n", csv2kvn::texts::kBatchOutOfMemory.data());
    return kExitFailure;
  } catch (...) {
    std::fputs("csv2kvn-batch: ", stderr);
    csv2kvn::WriteCp932Text(stderr, csv2kvn::ReportText(csv2kvn::CurrentFailureMessage()));
    std::fputc('\n', stderr);
    return kExitFailure;
  }
  return 0;
}
