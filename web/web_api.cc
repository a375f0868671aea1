// The core's C interface for the page's worker (worker.js): files are put into the page's
// memory, converted, checked, shown and compared there, and each answer comes back as JSON text
// that stays valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "memory_file_system.h"
#include "page_texts.h"
#include "platform/web_language.h"
#include "web_conversion.h"
#include "web_reading.h"

namespace {

csv2kvn::web::MemoryFileSystem& Files() {
  static csv2kvn::web::MemoryFileSystem files;
  return files;
}

const char* Answer(std::string json) {
  static std::string answer;
  answer = std::move(json);
  return answer.c_str();
}

csv2kvn::Language LanguageOf(int japanese) {
  const csv2kvn::Language language =
      japanese ? csv2kvn::Language::kJapanese : csv2kvn::Language::kEnglish;
  csv2kvn::SetPageLanguage(language);
  return language;
}

}  // namespace

extern "C" {

/// Room for a file of `size` bytes named `name` (UTF-8), replacing one of that name, for the
/// caller to fill; null when memory cannot hold it.
EMSCRIPTEN_KEEPALIVE char* kvn_allot(const char* name, std::uint32_t size) {
  try {
    return Files().Allot(csv2kvn::Path(name), size);
  } catch (const std::exception&) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE void kvn_forget(const char* name) { Files().Forget(csv2kvn::Path(name)); }

/// The bytes of the file `name`, and their count; null and 0 when there is none.
EMSCRIPTEN_KEEPALIVE const char* kvn_file_data(const char* name) {
  const std::string* content = Files().Content(csv2kvn::Path(name));
  return content ? content->data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t kvn_file_size(const char* name) {
  const std::string* content = Files().Content(csv2kvn::Path(name));
  return content ? static_cast<std::uint32_t>(content->size()) : 0;
}

/// Converts the CSV file `source` into the export file `export_name`, as csv2kvn-batch does
/// with --input-encoding=utf-8 when `from_utf8` and --line-ends=any when `lf_ends`.
EMSCRIPTEN_KEEPALIVE const char* kvn_convert(const char* source, const char* export_name,
                                             int from_utf8, int lf_ends, int japanese) {
  const csv2kvn::Path source_path(source);
  const csv2kvn::Path export_path(export_name);
  csv2kvn::web::PageConversion conversion{.source = source_path, .export_path = export_path};
  conversion.transform.from_utf8 = from_utf8 != 0;
  conversion.transform.lf_ends_lines = lf_ends != 0;
  conversion.language = LanguageOf(japanese);
  return Answer(csv2kvn::web::ConvertInPage(Files(), conversion));
}

/// The page's own words (page_texts.h).
EMSCRIPTEN_KEEPALIVE const char* kvn_page_texts(int japanese) {
  return Answer(csv2kvn::web::PageTexts(LanguageOf(japanese)));
}

EMSCRIPTEN_KEEPALIVE const char* kvn_check(const char* name, int japanese) {
  return Answer(csv2kvn::web::CheckInPage(Files(), csv2kvn::Path(name), LanguageOf(japanese)));
}

EMSCRIPTEN_KEEPALIVE const char* kvn_show(const char* name, std::uint32_t max_rows, int japanese) {
  return Answer(
      csv2kvn::web::ShowInPage(Files(), csv2kvn::Path(name), max_rows, LanguageOf(japanese)));
}

EMSCRIPTEN_KEEPALIVE const char* kvn_diff(const char* a, const char* b, int japanese) {
  return Answer(
      csv2kvn::web::DiffInPage(Files(), csv2kvn::Path(a), csv2kvn::Path(b), LanguageOf(japanese)));
}

}  // extern "C"
