// What a conversion tells about its source, in every program that names the file (the batch
// tool and the page): a message of the file, its warnings and the hint of a refused first line.
#pragma once

#include <string>
#include <string_view>

#include "csv/model_limits.h"
#include "job/input_checks.h"
#include "platform/path.h"
#include "platform/user_language.h"

namespace csv2kvn {

/// "'a.csv': TEXT": a message about the file `path`.
std::string OfFile(const Path& path, std::string_view text, Language language);

/// The warning `warning` of the source `source`, as OfFile says it.
std::string WarningOfFile(const Path& source, InputWarning warning, Language language);

/// For a refusal of line 1 for its length, of a source whose first bytes `head` (up to its
/// 0x1A) end lines in LF alone: the hint that says so; empty otherwise, and when LF already ends
/// lines (`lf_ends_lines`).
std::string LineEndHint(const ModelLimitFailure& failure, std::string_view head, bool lf_ends_lines,
                        Language language);

}  // namespace csv2kvn
