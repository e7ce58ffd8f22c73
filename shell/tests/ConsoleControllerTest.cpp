// The console's line log, argument parsing, command dispatch, history and repeat.
#include "shell/ConsoleController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using Strings = std::vector<std::string>;
using ZELT::Utility::ConsoleController;

// The console lines written while a capture lived.
Strings Lines(const LogCapture& log) {
    // Keeps the text of each entry in the order written and drops its level, so that whole
    // transcripts can be compared with one list.
    Strings out;
    for (const auto& e : log.Entries()) out.push_back(e.text);
    return out;
}

TEST(ConsoleController, ParseArguments) {
    struct Case {
        const char* line;
        Strings words;
    };
    // Spaces separate words, and a run of them counts as one. A quote only switches grouping on or
    // off and is not kept, so a"b c"d is the single word ab cd, and an unclosed quote takes the
    // rest of the line with its double spaces. A tab is an ordinary character. An empty pair of
    // quotes gives no word at all.
    const Case cases[] = {
        {"help", {"help"}},
        {"say \"hello world\"  now", {"say", "hello world", "now"}},
        {"  lead   and trail  ", {"lead", "and", "trail"}},
        {"open \"rest of  the line", {"open", "rest of  the line"}},
        {"a\"b c\"d", {"ab cd"}},
        {"tab\tstays", {"tab\tstays"}},
        {"\"\" x", {"x"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The brackets in the failure text make leading, trailing and blank input visible.
        EXPECT_EQ(ConsoleController::ParseArguments(c.line), c.words) << "[" << c.line << "]";
    }
}

TEST(ConsoleController, ScrollbackKeepsTheLastTwentyLinesOldestFirst) {
    std::vector<Strings> seen;
    // The handler is kept in a variable because Remove needs the same one that was added. The log
    // and its event are shared by the whole process, and the handler refers to a local list, so it
    // must be removed before the test ends.
    const auto delegate = ZELT::Utility::LogChangedHandler([&](const Strings& lines) { seen.push_back(lines); });
    ConsoleController::logChanged.Add(delegate);
    for (int i = 1; i <= 21; ++i) ConsoleController::AppendLogLine("line " + std::to_string(i));
    ConsoleController::logChanged.Remove(delegate);

    // The log is reached through a pointer, so it is checked before it is dereferenced.
    ASSERT_NE(ConsoleController::log(), nullptr);
    Strings expected;
    for (int i = 2; i <= 21; ++i) expected.push_back("line " + std::to_string(i));
    EXPECT_EQ(*ConsoleController::log(), expected);
    ASSERT_EQ(seen.size(), 21u) << "raised once per line";
    EXPECT_EQ(seen.back(), expected);
    // Each call hands over the whole log, not only the new line. Index 19 is the state after the
    // twentieth line: exactly full, whatever the log held before.
    EXPECT_EQ(seen[19].size(), 20u);
    EXPECT_EQ(seen[19].back(), "line 20");
}

TEST(ConsoleController, LinesAlsoGoToTheEngineLog) {
    LogCapture log;
    ConsoleController::AppendLogLine("to both");
    EXPECT_TRUE(log.Contains("to both"));
    EXPECT_EQ(ConsoleController::log()->back(), "to both");
}

TEST(ConsoleController, RunsRegisteredCommandsByLowerCasedNameWithStringArguments) {
    ConsoleController console;
    std::vector<Strings> calls;
    console.RegisterCommand(
        "echo", [&](const Strings& args) { calls.push_back(args); }, "Echo.");
    // Names are stored as given, but a typed name is lower-cased before the lookup. A command
    // registered with a capital can therefore not be reached, as the entry for shout below shows.
    console.RegisterCommand(
        "Shout", [&](const Strings& args) { calls.push_back(args); }, "Never reached.");
    console.RegisterCommand("broken", nullptr, "No handler.");

    // The capture starts after the registrations, so it holds only what the commands write.
    LogCapture log;
    console.RunCommandString("ECHO one \"two three\"");
    console.RunCommandString("echo");
    console.RunCommandString("Shout loud");
    console.RunCommandString("broken");
    console.RunCommandString("rm -rf /");
    console.RunCommandString("   ");

    // Only the two echo lines reach a handler. The arguments exclude the command word itself, so a
    // bare echo passes an empty list and not a null one.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Strings{"one", "two three"}));
    EXPECT_EQ(calls[1], Strings{});
    // Each line is first echoed as typed after a dollar sign, then followed by its error if there
    // is one. Errors name the lower-cased command word, except for the blank line, which has no
    // word and is quoted whole.
    EXPECT_EQ(Lines(log), (Strings{
                              "$ ECHO one \"two three\"",
                              "$ echo",
                              "$ Shout loud",
                              "Unknown command 'shout', type 'help' for list.",
                              "$ broken",
                              "Unable to process command 'broken', handler was null.",
                              "$ rm -rf /",
                              "Unknown command 'rm', type 'help' for list.",
                              "$    ",
                              "Unable to process command '   '",
                          }));
    // Every line with a word is recorded as typed, known or not; the blank line is not.
    EXPECT_EQ(console.commandHistory(),
              (Strings{"ECHO one \"two three\"", "echo", "Shout loud", "broken", "rm -rf /"}));
}

TEST(ConsoleController, HelpListsCommandsInRegistrationOrder) {
    ConsoleController console;
    console.RegisterCommand(
        "fps", [](const Strings&) {}, "Show the frame rate.");
    LogCapture log;
    // Help is found in spite of the capitals and ignores its argument. The three built-in commands
    // are registered on construction, so they come before fps.
    console.RunCommandString("HELP me");
    EXPECT_EQ(Lines(log), (Strings{"$ HELP me", "help: Print this help.", "hide: Hide the console.",
                                   "!!: Repeat last command.", "fps: Show the frame rate."}));
}

TEST(ConsoleController, RegisteringANameTwiceKeepsTheFirstAndSaysSo) {
    ConsoleController console;
    int first = 0;
    int second = 0;
    console.RegisterCommand(
        "go", [&](const Strings&) { ++first; }, "First.");
    LogCapture log;
    console.RegisterCommand(
        "go", [&](const Strings&) { ++second; }, "Second.");
    // Built-in commands are protected by the same rule, so help cannot be replaced either.
    console.RegisterCommand(
        "help", [&](const Strings&) { ++second; }, "Replaced help.");
    EXPECT_TRUE(log.Contains("Command 'go' is already registered; the first registration is kept."));
    EXPECT_TRUE(log.Contains("Command 'help' is already registered; the first registration is kept."));
    console.RunCommandString("go");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    ASSERT_NE(console.FindCommand("go"), nullptr);
    EXPECT_EQ(console.FindCommand("go")->help, "First.");
    // Three built-in commands and go make four; neither refused registration adds an entry.
    EXPECT_EQ(console.commands().size(), 4u);
}

TEST(ConsoleController, HideAsksForTheConsoleToBeHidden) {
    ConsoleController console;
    std::vector<bool> asked;
    console.visibilityChanged.Add([&](bool v) { asked.push_back(v); });
    console.RunCommandString("hide");
    // The whole list is compared, so the request must come exactly once and with the value false.
    EXPECT_EQ(asked, std::vector<bool>{false});
}

TEST(ConsoleController, RepeatRunsTheNewestOtherCommandAgain) {
    {
        ConsoleController console;
        LogCapture log;
        // With nothing to repeat the command only echoes itself, without an error, and is still
        // recorded.
        console.RunCommandString("!!");
        EXPECT_EQ(Lines(log), Strings{"$ !!"}) << "nothing to repeat at first";
        EXPECT_EQ(console.commandHistory(), Strings{"!!"});
    }
    {
        ConsoleController console;
        int runs = 0;
        console.RegisterCommand(
            "count", [&](const Strings&) { ++runs; }, "Count.");
        console.RunCommandString("help");
        console.RunCommandString("!!");
        // The repeated line runs, and is recorded, inside the repeat. The second help therefore
        // stands before the !! that caused it.
        EXPECT_EQ(console.commandHistory(), (Strings{"help", "help", "!!"}));
        console.RunCommandString("count");
        console.RunCommandString("!!");
        // The newest entry is now !! itself, so this repeat has to step over it to reach count.
        // That makes three runs: one typed and two repeated.
        console.RunCommandString("!!");
        EXPECT_EQ(runs, 3);
    }
}

TEST(ConsoleController, RepeatNeverRunsItselfAgain) {
    // Entries that name the repeat command with arguments, spaces or quotes would, run again,
    // repeat themselves without end; the repeat passes over them to the newest real command.
    ConsoleController console;
    int runs = 0;
    console.RegisterCommand(
        "count", [&](const Strings&) { ++runs; }, "Count.");
    console.RunCommandString("count");
    // All four lines parse to the command word !!, with an argument, leading spaces, quotes or
    // nothing added. Each must run count once more, giving 1 + 4 = 5.
    for (const char* line : {"!! again", "  !!", "\"!!\"", "!!"}) console.RunCommandString(line);
    EXPECT_EQ(runs, 5);

    // A history made up only of repeats must end the search quietly: each line is echoed and
    // nothing runs.
    ConsoleController onlyRepeats;
    LogCapture log;
    onlyRepeats.RunCommandString("!! x");
    onlyRepeats.RunCommandString("!!");
    EXPECT_EQ(Lines(log), (Strings{"$ !! x", "$ !!"}));
}

}  // namespace
