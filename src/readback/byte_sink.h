// Where the readers' output goes: a terminal, a pager, a file or a string in the tests.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn::readback {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Takes whole lines, so that a sink may convert them one at a time.
  virtual void Write(std::string_view bytes) = 0;
};

/// Collects everything written, for tests and the fuzzer.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace csv2kvn::readback
