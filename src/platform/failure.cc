/*
 * Turns a failed file operation into an exception whose description joins the operation's word,
 * the path and the numeric code.
 */
#include "platform/failure.h"

namespace csv2kvn {
namespace {

const char* OperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kCreate:
      return "create";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kSync:
      return "sync";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kDelete:
      return "delete";
    case FileOperation::kOverwrite:
      return "overwrite";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace

// The base is built before the members, so path is read for the text before it is moved: code 5 on
// opening a.csv gives "open 'a.csv': code 5".
IoFailure::IoFailure(ErrorCode code, FileOperation operation, Path path)
    : Failure(std::string(OperationName(operation)) + " '" + path.bytes() + "': code " +
              std::to_string(code)),
      code_(code),
      operation_(operation),
      path_(std::move(path)) {}

}  // namespace csv2kvn
