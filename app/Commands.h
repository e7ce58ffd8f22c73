// Subcommands of the shuttle executable.
#pragma once

#include <CLI/CLI.hpp>

namespace app {

// Exit codes of the executable.
constexpr int kExitOk = 0;            // done; for a landing: graded
constexpr int kExitNotFinished = 1;   // the landing did not end within the time limit
constexpr int kExitBadInput = 2;      // a bad option, input file or asset; nothing written
constexpr int kExitOutputFailed = 3;  // the run went on but an output (trace, replay, picture) failed
constexpr int kExitNonFinite = 4;     // the flight's state stopped being a number: flight ended

// Adds every subcommand to the command line parser.
void RegisterCommands(CLI::App& cli);

// Parses the command line and runs the subcommand: the parser's own failures are bad
// input (exit 2) like every other bad option; help prints and exits 0.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace app
