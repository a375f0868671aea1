#include "batch_into.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command_line.h"
#include "export/export_file.h"  // SourceStem
#include "job/texts.h"
#include "platform/error_codes.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "platform/standard_input.h"
#include "platform/threads.h"

namespace csv2kvn {
namespace {

// `name` in `folder`, a separator between them unless the folder ends in one.
std::string InFolder(const std::string& folder, const std::string& name, const PathSyntax& syntax) {
  const bool ends = FolderPartLength(folder, syntax) == folder.size();
  return ends ? folder + name : folder + syntax.separator + name;
}

// A key that two export paths share where they name one file: on Windows case is no
// difference (for the letters of ASCII at least).
std::string ExportKey(const Path& path) {
  std::string key = path.bytes();
#ifdef _WIN32
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
#endif
  return key;
}

// The conversions of -t FOLDER: each source to FOLDER/STEM.kvn, or its refusal in
// *outcomes: no name for its export, or an export another source has taken.
std::vector<std::optional<Job>> PlanInto(const Invocation& invocation, Language language,
                                         std::vector<Outcome>* outcomes) {
  const PathSyntax& syntax = NativePathSyntax();
  std::vector<std::optional<Job>> jobs(invocation.sources.size());
  std::vector<std::pair<std::string, Path>> taken;  // export key, its source
  for (std::size_t i = 0; i < invocation.sources.size(); ++i) {
    const Path& source = invocation.sources[i];
    Job job{.source = source, .export_path = std::nullopt, .options = invocation.options};
    std::string stem;
    if (source.is_standard_stream()) {
      if (!invocation.stem_name) {
        (*outcomes)[i] = Failed(Say(texts::kStandardInputUnnamed, language));
        continue;
      }
      stem = *invocation.stem_name;
    } else {
      job.options.source_stem.reset();  // each file's title has its own name
      stem = std::string(SourceStem(FileNamePart(source.bytes(), syntax)));
      if (stem.empty()) {
        (*outcomes)[i] = Failed(Say(texts::kNoExportName, language, {ShownName(source.bytes())}));
        continue;
      }
    }
    job.export_path = Path(InFolder(invocation.into->bytes(), stem + ".kvn", syntax));
    const std::string key = ExportKey(*job.export_path);
    bool refused = false;
    for (const auto& [earlier_key, earlier] : taken) {
      if (earlier_key != key) continue;
      (*outcomes)[i] = Failed(Say(texts::kSameExport, language,
                                  {ShownName(source.bytes()), ShownName(job.export_path->bytes()),
                                   ShownName(earlier.bytes())}));
      refused = true;
      break;
    }
    if (refused) continue;
    taken.emplace_back(key, source);
    jobs[i] = std::move(job);
  }
  return jobs;
}

// Runs the planned conversions, as many at once as there are processors (each with its share
// of them for its own line work), and tells each one's outcome in the order of the sources
// as soon as those before it are told.
int RunMany(const RunContext& run, const std::vector<std::optional<Job>>& jobs,
            std::vector<Outcome> outcomes) {
  const int count = static_cast<int>(jobs.size());
  const int processors = UsableProcessorCount();
  const int at_once = std::max(1, std::min(processors, count));
  std::mutex mutex;
  std::vector<bool> done(jobs.size(), false);
  int next_job = 0;
  int next_told = 0;
  int status = kExitOk;
  const auto work = [&] {
    const ProcessorShare share(processors / at_once);
    for (;;) {
      int index = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (next_job == count) return;
        index = next_job++;
      }
      const auto i = static_cast<std::size_t>(index);
      Outcome outcome = jobs[i] ? ConvertOne(run, *jobs[i]) : std::move(outcomes[i]);
      const std::lock_guard<std::mutex> lock(mutex);
      outcomes[i] = std::move(outcome);
      done[i] = true;
      while (next_told < count && done[static_cast<std::size_t>(next_told)]) {
        const Outcome& told = outcomes[static_cast<std::size_t>(next_told++)];
        Emit(told);
        status = std::max(status, told.status);
      }
    }
  };
  std::vector<std::thread> threads(static_cast<std::size_t>(at_once - 1));
  for (std::thread& thread : threads) {
    if (!TryStartThread(&thread, work)) break;  // the calling thread does the rest
  }
  work();
  for (std::thread& thread : threads) {
    if (thread.joinable()) thread.join();
  }
  return status;
}

}  // namespace

int RunInto(const RunContext& run) {
  const Path& folder = *run.invocation.into;
  if (folder.empty()) {
    return ReportUsageError("csv2kvn-batch", Say(texts::kEmptyOperand, run.language), run.language);
  }
  // A folder that is not there, or a file, is told once rather than for every source (as cp
  // -t does); every other failure comes with the source it stops.
  FileIdentity identity;
  const ErrorCode found = run.file_system.Identify(folder, &identity);
  if (found == error::kFileNotFound || found == error::kPathNotFound ||
      (found == error::kSuccess && identity.regular)) {
    Tell(Say(texts::kIntoNoFolder, run.language, {ShownName(folder.bytes())}));
    return kExitFailure;
  }
  std::vector<Outcome> outcomes(run.invocation.sources.size());
  const std::vector<std::optional<Job>> jobs = PlanInto(run.invocation, run.language, &outcomes);
  return RunMany(run, jobs, std::move(outcomes));
}

}  // namespace csv2kvn
