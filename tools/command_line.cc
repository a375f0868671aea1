#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>

#include "job/texts.h"
#include "platform/path.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// getopt_long's value of the option `index` of a spec: above every letter.
constexpr int kLongValue = 0x100;

// The options of `spec` whose long name begins with `given` ("--verb"): the one named so
// exactly, else every one it abbreviates.
std::vector<const OptionSpec*> Matching(const CommandSpec& spec, std::string_view given) {
  std::vector<const OptionSpec*> found;
  for (const OptionSpec& option : spec.options) {
    if (option.name == given) return {&option};
    if (option.name.starts_with(given)) found.push_back(&option);
  }
  return found;
}

const OptionSpec* ByLetter(const CommandSpec& spec, int letter) {
  for (const OptionSpec& option : spec.options) {
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// The words of a mistake that getopt_long found in the long option `arg` ("--name[=value]").
std::string LongOptionMistake(const CommandSpec& spec, std::string_view arg, Language language) {
  const std::size_t equals = arg.find('=');
  const std::string name(arg.substr(0, equals));
  const std::vector<const OptionSpec*> found = Matching(spec, name);
  if (found.empty()) return Say(texts::kUnknownOption, language, {ShownName(name)});
  if (found.size() > 1) {
    std::string names;
    for (const OptionSpec* option : found)
      names += (names.empty() ? "" : ", ") + std::string(option->name);
    return Say(texts::kAmbiguousOption, language, {ShownName(name), names});
  }
  const std::string full(found.front()->name);
  if (found.front()->takes_value) return Say(texts::kMissingValue, language, {full});
  return Say(texts::kUnwantedValue, language, {full});
}

std::string AcceptedValues(const OptionSpec& option) {
  std::string list;
  for (std::string_view value : option.accepted) {
    list += (list.empty() ? "" : ", ") + std::string(value);
  }
  return list;
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  for (const auto& [option, value] : options) {
    if (option == name) return true;
  }
  return false;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [option, value] : options) {
    if (option == name) found = value;
  }
  return found;
}

namespace {

// The arguments as getopt_long takes them: it reorders the array it is given (options first),
// so it gets copies of the arguments' bytes, behind a program name; an operand is then found
// again by the copy it points to.
struct GetoptArguments {
  explicit GetoptArguments(const std::vector<Path>& args) {
    words.reserve(args.size() + 1);
    words.push_back("program");
    for (const Path& arg : args) words.push_back(arg.bytes());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
  }
  int Count() const { return static_cast<int>(argv.size()) - 1; }

  std::vector<std::string> words;
  std::vector<char*> argv;
};

// The spec as getopt_long reads it: the letters ("+" to stop at the first operand, ":" so
// that a missing value is told apart from an unknown option) and the long options.
struct GetoptTables {
  explicit GetoptTables(const CommandSpec& spec) {
    letters = spec.options_first ? "+:" : ":";
    for (std::size_t i = 0; i < spec.options.size(); ++i) {
      const OptionSpec& option = spec.options[i];
      // getopt_long takes the long names without their "--", as C strings.
      longs.push_back({option.name.data() + 2, option.takes_value ? required_argument : no_argument,
                       nullptr, kLongValue + static_cast<int>(i)});
      if (option.letter != 0) {
        letters += option.letter;
        if (option.takes_value) letters += ':';
      }
    }
    longs.push_back({nullptr, 0, nullptr, 0});
  }

  std::string letters;
  std::vector<option> longs;
};

// The words of the mistake getopt_long just found: a letter's comes in optopt, a long
// option's not at all (0) or as its value; that option is the word before optind then.
std::string GetoptMistake(const CommandSpec& spec, const GetoptArguments& args, Language language) {
  if (optopt > 0 && optopt < kLongValue) {
    const std::string given = std::string("-") + static_cast<char>(optopt);
    const OptionSpec* known = ByLetter(spec, optopt);
    if (known && known->takes_value) return Say(texts::kMissingValue, language, {ShownName(given)});
    return Say(texts::kUnknownOption, language, {ShownName(given)});
  }
  return LongOptionMistake(spec, args.argv[static_cast<std::size_t>(optind - 1)], language);
}

std::optional<std::string> CheckValue(const OptionSpec& option, const std::string& value,
                                      Language language) {
  if (option.accepted.empty()) return std::nullopt;
  for (std::string_view candidate : option.accepted) {
    if (candidate == value) return std::nullopt;
  }
  return Say(texts::kBadOptionValue, language,
             {ShownName(value), std::string(option.name), AcceptedValues(option)});
}

// Reads the options into out->options; gives the first mistake. *stands_alone tells whether
// one of them leaves the operands unchecked.
std::optional<std::string> ReadOptions(GetoptArguments& args, const CommandSpec& spec,
                                       Language language, CommandLine* out, bool* stands_alone) {
  const GetoptTables tables(spec);
  opterr = 0;  // the mistakes are said here, in the user's language
  optind = 0;  // 0: a full start, also after an earlier parse
  for (;;) {
    const int found = getopt_long(args.Count(), args.argv.data(), tables.letters.c_str(),
                                  tables.longs.data(), nullptr);
    if (found == -1) return std::nullopt;
    const OptionSpec* option = nullptr;
    if (found >= kLongValue) {
      option = &spec.options[static_cast<std::size_t>(found - kLongValue)];
    } else if (found != '?' && found != ':') {
      option = ByLetter(spec, found);
    }
    if (option == nullptr) return GetoptMistake(spec, args, language);
    std::string value = option->takes_value && optarg ? optarg : "";
    if (auto mistake = CheckValue(*option, value, language)) return mistake;
    *stands_alone = *stands_alone || option->stands_alone;
    out->options.emplace_back(std::string(option->name), std::move(value));
  }
}

// The operands left after the options (from optind on), as the system gave them; the word
// "-" is a standard stream.
void CollectOperands(const GetoptArguments& args, const std::vector<Path>& given,
                     CommandLine* out) {
  for (int i = optind; i < args.Count(); ++i) {
    const char* word = args.argv[static_cast<std::size_t>(i)];
    for (std::size_t k = 1; k < args.words.size(); ++k) {
      if (args.words[k].data() != word) continue;
      out->operands.push_back(args.words[k] == kStandardStreamName ? Path::StandardStream()
                                                                   : given[k - 1]);
    }
  }
}

std::optional<std::string> CheckOperands(const CommandSpec& spec, const std::vector<Path>& operands,
                                         Language language) {
  const std::size_t given = operands.size();
  if (given < spec.required) {
    std::string missing;
    for (std::size_t i = given; i < spec.required; ++i) {
      missing += (missing.empty() ? "" : " ") + std::string(spec.operands[i]);
    }
    return Say(texts::kMissingOperand, language, {missing});
  }
  if (given > spec.operands.size() && !spec.last_repeats) {
    return Say(texts::kTooManyOperands, language,
               {ShownName(operands[spec.operands.size()].bytes())});
  }
  if (spec.options_first) return std::nullopt;
  for (const Path& operand : operands) {
    if (operand.empty()) return Say(texts::kEmptyOperand, language);
  }
  return std::nullopt;
}

// The left part of an option's help line: "  -v, --verbose", "      --stem=NAME".
std::string OptionForms(const OptionSpec& option) {
  std::string forms = option.letter != 0 ? std::string("  -") + option.letter + ", " : "      ";
  forms += option.name;
  if (option.takes_value) forms += "=" + std::string(option.value.empty() ? "VALUE" : option.value);
  return forms;
}

// `words` wrapped at `width` columns, every line after the first indented by `indent`.
std::string Wrapped(std::string_view words, std::size_t indent, std::size_t width) {
  std::string text;
  std::size_t column = indent;
  bool first = true;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    if (!first && column + 1 + word.size() > width) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    first = false;
  }
  return text;
}

}  // namespace

std::optional<std::string> ParseCommandLine(const std::vector<Path>& args, const CommandSpec& spec,
                                            Language language, CommandLine* out) {
  GetoptArguments words(args);
  bool stands_alone = false;
  if (auto mistake = ReadOptions(words, spec, language, out, &stands_alone)) return mistake;
  CollectOperands(words, args, out);
  if (stands_alone) return std::nullopt;
  return CheckOperands(spec, out->operands, language);
}

std::string OptionsHelp(std::span<const OptionSpec> options) {
  constexpr std::size_t kWidth = 90;  // the width of the helps' prose
  std::size_t column = 0;
  for (const OptionSpec& option : options) {
    column = std::max(column, OptionForms(option).size() + 2);
  }
  std::string help;
  for (const OptionSpec& option : options) {
    std::string forms = OptionForms(option);
    forms.resize(column, ' ');
    help += forms + Wrapped(option.help, column, kWidth) + "\n";
  }
  return help;
}

int ReportUsageError(std::string_view program, std::string_view text, Language language) {
  const std::string name(program);
  WriteNativeText(stderr, name + ": " + std::string(text) + "\n");
  WriteNativeText(stderr, Say(texts::kTryHelp, language, {name}) + "\n");
  return kExitUsage;
}

namespace {

std::string& ProgramName() {
  static std::string name = "csv2kvn";
  return name;
}

}  // namespace

void NameProgram(std::string_view program) { ProgramName() = std::string(program); }

void Tell(std::string_view text) {
  // One write of the whole line: the C library locks the stream for each call.
  WriteNativeText(stderr, ProgramName() + ": " + std::string(text) + "\n");
}

}  // namespace csv2kvn
