/*
 * Turns typed lines into calls on registered handlers and keeps a bounded log of input and
 * replies. A line is echoed, split into words, matched by its lower-cased first word and run, then
 * added to the history that the repeat command searches backwards. The log lines sit in one static
 * store, so controllers share them.
 */
#include "shell/ConsoleController.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

namespace ZELT::Utility {

namespace {

struct LineLog {
    std::deque<std::string> scrollback;
    std::optional<std::vector<std::string>> snapshot;
};

LineLog& Lines() {
    // Built on first use, so a line logged while other static objects are being initialised still
    // finds it.
    static LineLog lines;
    return lines;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The command name a line would run, or "" for a line without words.
std::string CommandNameOf(std::string_view line) {
    std::vector<std::string> words = ConsoleController::ParseArguments(line);
    return words.empty() ? std::string() : ToLower(words.front());
}

}  // namespace

engine::Event<const std::vector<std::string>&> ConsoleController::logChanged;

ConsoleController::ConsoleController() {
    // These handlers capture this, so a copied controller's handlers would still call the
    // original. Registering here also claims the names, since later duplicates are refused.
    RegisterCommand(
        "help", [this](const std::vector<std::string>& a) { Help(a); }, "Print this help.");
    RegisterCommand(
        "hide", [this](const std::vector<std::string>& a) { Hide(a); }, "Hide the console.");
    RegisterCommand(
        repeatCmdName, [this](const std::vector<std::string>& a) { RepeatCommand(a); }, "Repeat last command.");
}

void ConsoleController::AppendLogLine(std::string_view line) {
    engine::Log::Message(line);
    LineLog& lines = Lines();
    if (lines.scrollback.size() >= scrollbackSize) lines.scrollback.pop_front();
    lines.scrollback.emplace_back(line);
    // Rebuilt for each line, so references into the vector returned by log() do not outlive the
    // next append.
    lines.snapshot.emplace(lines.scrollback.begin(), lines.scrollback.end());
    // Raised with a copy, so a listener that appends a line itself does not see its
    // argument change under it.
    if (!logChanged.empty()) {
        const std::vector<std::string> current = *lines.snapshot;
        logChanged.Raise(current);
    }
}

const std::vector<std::string>* ConsoleController::log() {
    const LineLog& lines = Lines();
    // Null until the first line has been logged.
    return lines.snapshot ? &*lines.snapshot : nullptr;
}

const ConsoleController::CommandRegistration* ConsoleController::FindCommand(std::string_view command) const {
    for (const CommandRegistration& r : commands_) {
        // The match is exact and typed names arrive in lower case, so a command must be registered
        // in lower case to be reached from a typed line. The returned pointer may dangle once
        // another command is registered.
        if (r.command == command) return &r;
    }
    return nullptr;
}

void ConsoleController::RegisterCommand(std::string command, CommandHandler handler, std::string help) {
    if (FindCommand(command) != nullptr) {
        AppendLogLine("Command '" + command + "' is already registered; the first registration is kept.");
        return;
    }
    commands_.push_back({std::move(command), std::move(handler), std::move(help)});
}

void ConsoleController::RunCommandString(std::string_view commandString) {
    AppendLogLine("$ " + std::string(commandString));
    std::vector<std::string> words = ParseArguments(commandString);
    if (words.empty()) {
        AppendLogLine("Unable to process command '" + std::string(commandString) + "'");
        return;
    }
    const std::string name = ToLower(words.front());
    const std::vector<std::string> args(words.begin() + 1, words.end());
    RunCommand(name, args);
    // Added after the run, so a repeat sees only earlier lines. With help as the last entry, a
    // repeat runs help, which records help again, and then records itself. Unknown commands are
    // kept too; lines without words are not.
    commandHistory_.emplace_back(commandString);
}

std::vector<std::string> ConsoleController::ParseArguments(std::string_view commandString) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false;
    for (char c : commandString) {
        // Quotes are dropped and only switch splitting on or off: say "a b" c gives the words say,
        // a b and c. An unclosed quote runs to the end of the line, and an empty pair on its own
        // yields no word.
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

void ConsoleController::RunCommand(std::string_view command, const std::vector<std::string>& args) {
    const CommandRegistration* r = FindCommand(command);
    if (r == nullptr) {
        AppendLogLine("Unknown command '" + std::string(command) + "', type 'help' for list.");
        return;
    }
    if (!r->handler) {
        AppendLogLine("Unable to process command '" + std::string(command) + "', handler was null.");
        return;
    }
    // The handler may register further commands; keep it alive and independent of the table.
    CommandHandler handler = r->handler;
    handler(args);
}

void ConsoleController::Help(const std::vector<std::string>& args) {
    (void)args;
    // A copy, since a line appended here may reach a listener that registers a command.
    const std::vector<CommandRegistration> commands = commands_;
    for (const CommandRegistration& r : commands) AppendLogLine(r.command + ": " + r.help);
}

void ConsoleController::Hide(const std::vector<std::string>& args) {
    (void)args;
    // This only announces the change; the hiding itself is left to listeners.
    visibilityChanged.Raise(false);
}

void ConsoleController::RepeatCommand(const std::vector<std::string>& args) {
    (void)args;
    // Every entry that would run the repeat command itself ("!!", "!! x", " !!", "\"!!\"") is
    // passed over, so a repeat never runs itself again.
    for (auto it = commandHistory_.rbegin(); it != commandHistory_.rend(); ++it) {
        if (CommandNameOf(*it) == repeatCmdName) continue;
        const std::string line = *it;  // the history grows while the line runs
        RunCommandString(line);
        return;
    }
}

}  // namespace ZELT::Utility
