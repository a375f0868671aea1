// An export file opened for show, csv and diff: the file, its reader and its first records, with
// the message when it cannot be read as an export file.
#pragma once

#include <optional>
#include <string>

#include "kvn_commands.h"
#include "kvn_input.h"
#include "kvn_texts.h"
#include "readback/chunk_reader.h"
#include "readback/export_records.h"

namespace csv2kvn {

class OpenedExport {
 public:
  explicit OpenedExport(const std::string& path) : path_(path), file_(path) {
    if (file_.open_code()) {
      message_ = kvn_texts::CannotOpen(path, file_.open_code());
      return;
    }
    reader_.emplace(InputFileSystem(), file_.handle());
    records_.emplace(*reader_);
    switch (records_->Open()) {
      case readback::ReadStatus::kFailed:
        message_ = kvn_texts::CannotRead(path, records_->error());
        break;
      case readback::ReadStatus::kCut:
        message_ = kvn_texts::NotAnExport(path, records_->cut_record(), records_->cut_offset());
        break;
      default:
        break;
    }
  }

  /// Whether the header and the first two records were read; else message() says why.
  bool ok() const { return message_.empty(); }
  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }
  readback::ExportRecords& records() { return *records_; }

  /// The message for how the reading that `status` ended went wrong, or "" when it went well.
  std::string Problem(readback::ReadStatus status) const {
    if (status == readback::ReadStatus::kFailed)
      return kvn_texts::CannotRead(path_, records_->error());
    if (status == readback::ReadStatus::kCut) {
      return kvn_texts::EndsInside(path_, records_->cut_record(), records_->cut_offset());
    }
    return {};
  }

 private:
  std::string path_;
  InputFile file_;
  std::optional<readback::ChunkReader> reader_;
  std::optional<readback::ExportRecords> records_;
  std::string message_;
};

}  // namespace csv2kvn
