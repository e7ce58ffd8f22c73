// The developer console's command processor and the application's shared line log.
//
// The line log keeps the last 20 lines appended by anyone (the singleton base writes there too);
// every line also goes to the engine's log. A console runs only commands registered with it by
// name: a typed line is split into words, the first word (lower-cased) picks the registration
// and the remaining words are handed to its handler as plain strings. Nothing typed reaches a
// shell or the file system.
//
// Used from the main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Event.h"

namespace ZELT::Utility {

// A command's callback: the words that followed the command name.
using CommandHandler = std::function<void(const std::vector<std::string>& args)>;
// Raised with the new snapshot of the line log, oldest line first.
using LogChangedHandler = engine::Delegate<const std::vector<std::string>&>;
// Raised with the visibility a command asks for.
using VisibilityChangedHandler = engine::Delegate<bool>;

class ConsoleController {
public:
    static constexpr std::size_t scrollbackSize = 20;
    static constexpr const char* repeatCmdName = "!!";

    struct CommandRegistration {
        std::string command;
        CommandHandler handler;
        std::string help;
    };

    // Registers "help", "hide" and "!!", in that order.
    ConsoleController();
    ConsoleController(const ConsoleController&) = delete;
    ConsoleController& operator=(const ConsoleController&) = delete;

    // ---- the shared line log ----
    // Writes the line to the engine's log, keeps it in the scrollback (the oldest line goes
    // once 20 are held), refreshes log() and raises logChanged.
    static void AppendLogLine(std::string_view line);
    // Snapshot of the scrollback, oldest first; nullptr before the first line.
    static const std::vector<std::string>* log();
    static engine::Event<const std::vector<std::string>&> logChanged;

    // ---- this console ----
    engine::Event<bool> visibilityChanged;

    // Adds a registration under the name. A name that is already registered keeps its first
    // registration; the second is refused with a line in the log.
    void RegisterCommand(std::string command, CommandHandler handler, std::string help);
    // Runs one typed line and records it in the history (see the source for the steps).
    void RunCommandString(std::string_view commandString);
    // Splits a line into words: spaces outside double quotes separate words, double quotes are
    // removed, empty words are dropped; tabs are ordinary characters.
    static std::vector<std::string> ParseArguments(std::string_view commandString);
    // Calls the registered handler of the name with the arguments.
    void RunCommand(std::string_view command, const std::vector<std::string>& args);

    // The built-in commands.
    void Help(const std::vector<std::string>& args);
    void Hide(const std::vector<std::string>& args);
    void RepeatCommand(const std::vector<std::string>& args);

    // Lines run so far, oldest first, as typed.
    const std::vector<std::string>& commandHistory() const { return commandHistory_; }
    // Registrations in registration order.
    const std::vector<CommandRegistration>& commands() const { return commands_; }
    const CommandRegistration* FindCommand(std::string_view command) const;

private:
    std::vector<std::string> commandHistory_;
    std::vector<CommandRegistration> commands_;
};

}  // namespace ZELT::Utility
