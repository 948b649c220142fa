/*
 * Turns a CLI11 parse failure into a message of two lines: what is wrong, and which command to ask
 * for help. The kind of failure comes from the dynamic type of the error. The argument at fault
 * comes from the state the parse left in the app or, where that does not tell, from CLI11's own
 * English text. When neither gives a name, a general message is used, so the caller gets an answer
 * for each kind of error.
 */
#include "cli/usage_errors.h"

#include <string_view>
#include <vector>

#include "base/message_text.h"
#include "cli/messages.h"

namespace travesa::cli {
namespace {

// The command the line named last: a chosen subcommand, or the main one.
const CLI::App& ChosenCommand(const CLI::App& app) {
  // Without arguments get_subcommands() lists those met in the parse, not those defined, so the
  // walk stops at the deepest command given.
  const CLI::App* command = &app;
  while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
  return *command;
}

// Names are put in front while climbing to the root: "table" under a main command "app" gives "app
// table".
std::string CommandPath(const CLI::App& command) {
  std::string path = command.get_name();
  for (const CLI::App* parent = command.get_parent(); parent != nullptr; parent = parent->get_parent())
    path = parent->get_name() + " " + path;
  return path;
}

// Takes options in the order they were added; null when each required one was given.
const CLI::Option* FirstMissing(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options())
    if (option->get_required() && option->count() == 0) return option;
  return nullptr;
}

// The argument CLI11's own text is about: the option of the command (or of
// its parents) with the longest name that the text holds.
const CLI::Option* Mentioned(const CLI::App& command, std::string_view text) {
  const CLI::Option* found = nullptr;
  for (const CLI::App* app = &command; app != nullptr; app = app->get_parent()) {
    for (const CLI::Option* option : app->get_options()) {
      const std::string name = option->get_name();
      // The longest name wins because a short one can be part of it: a text about "--json-file"
      // also holds "--json". On equal length the first found stays, so the command's own option
      // goes before a parent's.
      if ((found == nullptr || name.size() > found->get_name().size()) &&
          text.find(name) != std::string_view::npos)
        found = option;
    }
  }
  return found;
}

std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}

// CLI11 writes "A excludes B" and "A requires B"; the two names, or
// nothing when the text is another.
std::vector<std::string> Pair(std::string_view text, std::string_view word) {
  // With " excludes " as the word, "--a excludes --b" gives "--a" and "--b"; the blanks belong to
  // the word and stay out of the names.
  const auto at = text.find(word);
  if (at == std::string_view::npos) return {};
  return {std::string(text.substr(0, at)), std::string(text.substr(at + word.size()))};
}

std::string Described(const CLI::App& app, const CLI::ParseError& error) {
  const CLI::App& command = ChosenCommand(app);
  const std::string_view text = error.what();
  // CLI11 uses this error for a missing option and for a missing subcommand, so the options are
  // looked at first and the subcommand only when none is missing.
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (const CLI::Option* missing = FirstMissing(command))
      return base::WithName(messages::kUsageMissing, missing->get_name());
    if (command.get_require_subcommand_min() > 0) return messages::kUsageNoCommand;
  } else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // The argument true collects leftovers from the subcommands as well.
    return base::WithName(messages::kUsageUnexpected, Joined(app.remaining(true)));
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (const CLI::Option* option = Mentioned(command, text)) {
      // The same error covers too many and too few values. An option that takes one value and
      // holds two has 2 > 1, too many; otherwise a value is lacking.
      const bool too_many = option->count() > static_cast<std::size_t>(option->get_items_expected_max());
      return base::WithName(too_many ? messages::kUsageTooMany : messages::kUsageNoValue, option->get_name());
    }
  } else if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr ||
             dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    if (const CLI::Option* option = Mentioned(command, text))
      return base::WithName(messages::kUsageBadValue, option->get_name());
  } else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    if (const auto names = Pair(text, " excludes "); !names.empty())
      return base::WithNames(messages::kUsageExcludes, {names[0], names[1]});
  } else if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
    if (const auto names = Pair(text, " requires "); !names.empty())
      return base::WithNames(messages::kUsageNeeds, {names[0], names[1]});
  }
  // Also reached from the branches above when no argument could be named.
  return messages::kUsageInvalid;
}

}  // namespace

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
  return Described(app, error) + "\n" + base::WithName(messages::kUsageHelp, CommandPath(ChosenCommand(app)));
}

}  // namespace travesa::cli
