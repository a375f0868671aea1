// kvn: reads export files back. `kvn check`, `kvn show`, `kvn csv` and `kvn diff`.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kvn_commands.h"
#include "kvn_console.h"
#include "kvn_display.h"
#include "kvn_texts.h"
#include "platform/text.h"

namespace csv2kvn {

std::optional<std::string> Arguments::Option(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    if (option == name) value = given;
  }
  return value;
}

void Say(std::FILE* stream, const std::string& text) { WriteText(stream, text); }

// The renderer has shown control bytes as "." already; its line ends stay.
void DisplaySink::Write(std::string_view bytes) { WriteText(stream_, Cp932ToUtf8(bytes)); }

std::optional<int> ParseArguments(std::string_view command, const std::vector<std::string>& args,
                                  const std::vector<std::string_view>& known, Arguments* out) {
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
      out->operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    if (arg == "--help") {
      Say(stdout, kvn_texts::HelpOf(command));
      return kExitOk;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    bool is_known = false;
    for (std::string_view option : known) is_known = is_known || option == name;
    if (!is_known) {
      Say(stderr, kvn_texts::UnknownOption(command, arg));
      return kExitUsage;
    }
    if (equals != std::string::npos) {
      out->options.emplace_back(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      out->options.emplace_back(name, args[++i]);
    } else {
      Say(stderr, kvn_texts::UnknownOption(command, arg));
      return kExitUsage;
    }
  }
  return std::nullopt;
}

namespace {

int Run(int argc, char** argv) {
  UseBinaryStandardStreams();
  if (argc < 2) {
    Say(stderr, kvn_texts::MissingCommand());
    return kExitUsage;
  }
  const std::string_view first = argv[1];
  if (first == "--help") {
    Say(stdout, kvn_texts::kProgramHelp);
    return kExitOk;
  }
  if (first == "--version") {
    Say(stdout, kvn_texts::Version(CSV2KVN_VERSION));
    return kExitOk;
  }
  using Command = int (*)(const Arguments&);
  struct Entry {
    std::string_view name;
    Command run;
    std::vector<std::string_view> options;
  };
  static const Entry kCommands[] = {{"check", RunCheck, {}},
                                    {"show", RunShow, {"--records"}},
                                    {"csv", RunCsv, {"--output-encoding"}},
                                    {"diff", RunDiff, {}}};
  for (const Entry& entry : kCommands) {
    if (entry.name != first) continue;
    Arguments args;
    if (auto done = ParseArguments(entry.name, std::vector<std::string>(argv + 2, argv + argc),
                                   entry.options, &args)) {
      return *done;
    }
    return entry.run(args);
  }
  if (!first.empty() && first[0] == '-') {
    Say(stderr, kvn_texts::UnknownOption("", first));
  } else {
    Say(stderr, kvn_texts::UnknownCommand(first));
  }
  return kExitUsage;
}

}  // namespace
}  // namespace csv2kvn

int main(int argc, char** argv) {
  try {
    return csv2kvn::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    csv2kvn::Say(stderr, csv2kvn::kvn_texts::kOutOfMemory);
    return csv2kvn::kExitFailure;
  }
}
