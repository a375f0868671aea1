// kvn_bench_batch_lifted: csv2kvn-batch's run with the line limit lifted, to time files of more
// lines than the model holds. Only the benchmark builds it. Above 65530 lines the header's
// 16-bit record count wraps in its output: it is for timing only.
#include <memory>

#include "batch_run.h"
#include "csv/model_limits.h"
#include "platform/arguments.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
  csv2kvn::InstallInterruptCleanup("kvn_bench_batch_lifted: the CSV file was cut while read\n");
  const std::unique_ptr<csv2kvn::FileSystem> file_system = csv2kvn::MakeRealFileSystem();
  return csv2kvn::RunBatch(csv2kvn::ProgramArguments(argc, argv), *file_system,
                           {.max_lines = 1 << 20});
}
