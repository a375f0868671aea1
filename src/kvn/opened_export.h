// An export file opened for show, csv and diff: the file, its reader and its first records, with
// the message when it cannot be read as an export file.
#pragma once

#include <optional>
#include <string>

#include "job/report.h"
#include "kvn/input_file.h"
#include "kvn/kvn_report.h"
#include "readback/chunk_reader.h"
#include "readback/export_records.h"

namespace csv2kvn {

class OpenedExport {
 public:
  OpenedExport(FileSystem& files, const Path& path, Language language)
      : path_(path), language_(language), file_(files, path) {
    if (file_.open_code()) {
      message_ =
          DescribeFailure(IoFailure(file_.open_code(), FileOperation::kOpen, path), language);
      return;
    }
    reader_.emplace(files, file_.handle());
    records_.emplace(*reader_);
    switch (records_->Open()) {
      case readback::ReadStatus::kFailed:
        message_ = ReadFailure();
        break;
      case readback::ReadStatus::kCut:
        message_ =
            NotAnExport(path_.bytes(), records_->cut_record(), records_->cut_offset(), language_);
        break;
      case readback::ReadStatus::kRefused:
        message_ = SizeRefusal(path_.bytes(), *records_->refusal(), language_);
        break;
      default:
        break;
    }
  }

  /// Whether the header and the first two records were read; else message() says why.
  /// path() is the file's name as messages show it.
  bool ok() const { return message_.empty(); }
  const std::string& message() const { return message_; }
  const std::string& path() const { return path_.bytes(); }
  readback::ExportRecords& records() { return *records_; }
  /// Whether the file can be read again from its start: a regular file named, not a stream.
  bool rereadable() const { return reader_ && reader_->known_size() > 0; }

  /// The message for how the reading that `status` ended went wrong, or "" when it went well.
  std::string Problem(readback::ReadStatus status) const {
    if (status == readback::ReadStatus::kFailed) return ReadFailure();
    if (status == readback::ReadStatus::kCut) {
      return EndsInside(path_.bytes(), records_->cut_record(), records_->cut_offset(), language_);
    }
    return {};
  }

 private:
  std::string ReadFailure() const {
    return DescribeFailure(IoFailure(records_->error(), FileOperation::kRead, path_), language_);
  }

  Path path_;
  Language language_;
  InputFile file_;
  std::optional<readback::ChunkReader> reader_;
  std::optional<readback::ExportRecords> records_;
  std::string message_;
};

}  // namespace csv2kvn
