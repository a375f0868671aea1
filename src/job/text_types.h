// The kinds of text in the catalogue (job/texts.h, kvn/kvn_texts.h), and the fillers of their
// numbered placeholders %1 to %9, which each language orders as its words need.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/user_language.h"

namespace csv2kvn {

/// One of the product's texts: its code page 932 bytes, and the same text readable, in UTF-8.
struct Cp932Text {
  std::string_view readable;
  std::string_view cp932;
};

/// A message of the command-line tools, in English and in Japanese.
struct ToolText {
  std::string_view en;
  Cp932Text ja;
};

/// `pattern` with each placeholder %N (1 to 9) replaced by the Nth of `values`, and each choice
/// "{N:one|other}" by "one" when the Nth value is "1", else by "other" (English counts: "1 line",
/// "2 lines"). A placeholder or choice without a value stays as it is.
std::string Substitute(std::string_view pattern, std::span<const std::string> values);

/// `text` in `language`, in the encoding of the system's paths and messages (Cp932ToNative),
/// its placeholders unfilled.
std::string Pattern(const ToolText& text, Language language);

/// `text`'s bytes with each placeholder %N replaced by the Nth of `numbers` in decimal.
std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers);

/// `text` in `language`, in the encoding of the system's paths and messages (Cp932ToNative),
/// with each placeholder %N replaced by the Nth of `values`, which are in that encoding.
std::string Say(const ToolText& text, Language language,
                std::initializer_list<std::string_view> values = {});

}  // namespace csv2kvn
