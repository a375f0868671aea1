// `kvn check`: an export file's structure from its first byte to its last, in one pass.
#pragma once

#include <optional>

#include "readback/chunk_reader.h"
#include "readback/inconsistency.h"

namespace csv2kvn::readback {

struct CheckOutcome {
  /// A read that failed, which ends the check; success otherwise.
  ErrorCode read_error = error::kSuccess;
  /// The first inconsistency, by offset; none for a sound file.
  std::optional<Inconsistency> inconsistency;
};

/// CheckExport: reads the file through `reader` to its end and checks the header and its fields,
/// every record's kind, flag, trailer and fill bytes, the separator records, the format record's
/// widths against the record length, the record count against the records, and the closing
/// record. Record bodies of the heading and body records may hold any bytes.
CheckOutcome CheckExport(ChunkReader& reader);

}  // namespace csv2kvn::readback
