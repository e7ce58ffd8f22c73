/*
 * Requires one subcommand; a parse error or help request returns through CLI11_PARSE.
 */
#include <CLI/CLI.hpp>

#include "app/Commands.h"

int main(int argc, char** argv) {
    CLI::App cli{"shuttle: space-shuttle flight and experience simulation, headless"};
    cli.require_subcommand(1);
    app::RegisterCommands(cli);
    CLI11_PARSE(cli, argc, argv);
    return 0;
}
