// Subcommands of the shuttle executable.
#pragma once

#include <CLI/CLI.hpp>

namespace app {

// Adds every subcommand to the command line parser.
void RegisterCommands(CLI::App& cli);

}  // namespace app
