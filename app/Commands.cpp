#include "app/Commands.h"

#include <cstdio>

#include "engine/core/Math.h"

namespace app {

void RegisterCommands(CLI::App& cli) {
    auto* smoke = cli.add_subcommand("smoke", "Checks that the engine core runs");
    smoke->callback([] {
        const engine::Vector3 v = engine::Quaternion::Euler(90, 0, 0) * engine::Vector3::forward();
        std::printf("shuttle smoke: Euler(90,0,0) * forward = (%.3f, %.3f, %.3f)\n", v.x, v.y, v.z);
    });
}

}  // namespace app
