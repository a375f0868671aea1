#include "command_line.h"

#include <getopt.h>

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

std::optional<std::string> ParseCommandLine(const std::vector<Path>& args,
                                            const CommandSpec& spec, Language language,
                                            CommandLine* out) {
  // getopt_long reorders the array it is given (options first), so it gets copies of the
  // arguments' bytes; an operand is then found again by the copy it points to.
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back("program");
  for (const Path& arg : args) words.push_back(arg.bytes());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // ':' first: a missing value is told apart from an unknown option.
  std::string letters = ":";
  std::vector<option> longs;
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

  bool stands_alone = false;
  opterr = 0;  // the mistakes are said here, in the user's language
  optind = 0;  // 0: a full start, also after an earlier parse
  const int argc = static_cast<int>(argv.size()) - 1;
  for (;;) {
    const int found = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr);
    if (found == -1) break;
    const OptionSpec* option = nullptr;
    if (found >= kLongValue) {
      option = &spec.options[static_cast<std::size_t>(found - kLongValue)];
    } else if (found != '?' && found != ':') {
      option = ByLetter(spec, found);
    }
    if (option == nullptr) {
      // A mistake: getopt_long gives a letter's in optopt, a long option's not at all (0) or as
      // its value; that option is the word before optind then.
      if (optopt > 0 && optopt < kLongValue) {
        const std::string given = std::string("-") + static_cast<char>(optopt);
        const OptionSpec* known = ByLetter(spec, optopt);
        if (known && known->takes_value) {
          return Say(texts::kMissingValue, language, {ShownName(given)});
        }
        return Say(texts::kUnknownOption, language, {ShownName(given)});
      }
      return LongOptionMistake(spec, argv[static_cast<std::size_t>(optind - 1)], language);
    }
    std::string value = option->takes_value && optarg ? optarg : "";
    if (!option->accepted.empty()) {
      bool accepted = false;
      for (std::string_view candidate : option->accepted) accepted = accepted || candidate == value;
      if (!accepted) {
        return Say(texts::kBadOptionValue, language,
                   {ShownName(value), std::string(option->name), AcceptedValues(*option)});
      }
    }
    stands_alone = stands_alone || option->stands_alone;
    out->options.emplace_back(std::string(option->name), std::move(value));
  }
  for (int i = optind; i < argc; ++i) {
    const char* word = argv[static_cast<std::size_t>(i)];
    for (std::size_t k = 1; k < words.size(); ++k) {
      if (words[k].data() == word) out->operands.push_back(args[k - 1]);
    }
  }

  if (stands_alone) return std::nullopt;
  const std::size_t given = out->operands.size();
  if (given < spec.required) {
    std::string missing;
    for (std::size_t i = given; i < spec.required; ++i) {
      missing += (missing.empty() ? "" : " ") + std::string(spec.operands[i]);
    }
    return Say(texts::kMissingOperand, language, {missing});
  }
  if (given > spec.operands.size() && !spec.last_repeats) {
    return Say(texts::kTooManyOperands, language,
               {ShownName(out->operands[spec.operands.size()].bytes())});
  }
  for (const Path& operand : out->operands) {
    if (operand.empty()) return Say(texts::kEmptyOperand, language);
  }
  return std::nullopt;
}

int ReportUsageError(std::string_view program, std::string_view text, Language language) {
  const std::string name(program);
  WriteNativeText(stderr, name + ": " + std::string(text) + "\n");
  WriteNativeText(stderr, Say(texts::kTryHelp, language, {name}) + "\n");
  return kExitUsage;
}

}  // namespace csv2kvn
