// `shuttle catalogue`: the star catalogue's tools (generate a stand-in, write labels, import a
// catalogue into "persistHYG.dat", check a persisted file).
#pragma once

#include <CLI/CLI.hpp>

namespace app {

// Adds the `catalogue` subcommand. A subcommand that fails throws CLI::RuntimeError with its exit
// code: 2 for bad input (nothing is written then), 1 when an output cannot be written.
void AddCatalogueCommand(CLI::App& cli);

}  // namespace app
