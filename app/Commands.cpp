#include "app/Commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/CatalogueCommand.h"
#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "app/RunCommand.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace app {

namespace {

struct LandArgs {
    std::string site = "kennedy";
    std::string approach = "cone";
    float turn = 270.0f;
    std::string side = "left";
    float windDirection = 0.0f;
    float wind = 0.0f;
    float gust = 0.0f;
    float turbulence = 0.0f;
    unsigned randomStart = 1;
    std::string script;
    std::string out;
    bool trace = false;
    bool replay = false;
    std::string hudPng;
    std::string cockpitPng;
    double maxSeconds = 900.0;
    bool quiet = false;
    std::string fromReplay;
};

LandingOptions ToOptions(const LandArgs& a) {
    LandingOptions o;
    o.site = ParseSite(a.site);
    o.approach = ParseApproach(a.approach);
    if (o.approach == ApproachKind::Cone && !(a.turn == 90.0f || a.turn == 180.0f || a.turn == 270.0f || a.turn == 360.0f))
        throw std::runtime_error("--turn must be 90, 180, 270 or 360 degrees");
    o.turnAngle = a.turn;
    if (a.side != "left" && a.side != "right") throw std::runtime_error("--side must be left or right");
    o.rightSide = a.side == "right";
    o.windDirection = a.windDirection;
    o.windSpeed = a.wind;
    o.gust = a.gust;
    o.turbulence = a.turbulence;
    o.randomStart = a.randomStart;
    if (!a.script.empty()) o.script = LoadInputScript(a.script);
    o.outputDir = a.out;
    o.writeTrace = a.trace;
    o.writeReplay = a.replay;
    o.hudPngDir = a.hudPng;
    o.cockpitPngDir = a.cockpitPng;
    o.maxSeconds = a.maxSeconds;
    o.quiet = a.quiet;
    return o;
}

int RunLandFromReplay(const LandArgs& args) {
    if (args.quiet) engine::Log::SetStderr(false);
    const ReplayFileResult result = PlayReplayFile(args.fromReplay, args.randomStart, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (result.exitCode == 2) std::fprintf(stderr, "shuttle land: %s\n", result.error.c_str());
    return result.exitCode;
}

int RunLand(const LandArgs& args) {
    if (!args.fromReplay.empty()) return RunLandFromReplay(args);
    LandingOptions options;
    try {
        options = ToOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shuttle land: %s\n", e.what());
        return 2;
    }
    if ((options.writeTrace || options.writeReplay) && options.outputDir.empty()) {
        std::fprintf(stderr, "shuttle land: --trace and --replay need --out DIR\n");
        return 2;
    }
    if (options.quiet) engine::Log::SetStderr(false);
    const LandingResult result = FlyLanding(options, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!options.outputDir.empty()) {
        try {
            std::filesystem::create_directories(options.outputDir);
            if (options.writeTrace)
                engine::WriteFileAtomically(std::filesystem::path(options.outputDir) / "trace.csv", TraceCsv(result.trace));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "shuttle land: cannot write the output: %s\n", e.what());
            return 1;
        }
    }
    std::printf("simulated %.1f s in %.2f s of wall time (%.0f times real time)\n", result.endTime, result.wallSeconds,
                result.wallSeconds > 0.0 ? result.endTime / result.wallSeconds : 0.0);
    return result.finished ? 0 : 1;
}

}  // namespace

void RegisterCommands(CLI::App& cli) {
    auto* smoke = cli.add_subcommand("smoke", "Checks that the engine core runs");
    smoke->callback([] {
        const engine::Vector3 v = engine::Quaternion::Euler(90, 0, 0) * engine::Vector3::forward();
        std::printf("shuttle smoke: Euler(90,0,0) * forward = (%.3f, %.3f, %.3f)\n", v.x, v.y, v.z);
    });

    auto args = std::make_shared<LandArgs>();
    auto* land = cli.add_subcommand("land", "Flies a headless landing from the approach start to wheel stop");
    land->add_option("--site", args->site, "kennedy, edwards or whitesands")->capture_default_str();
    land->add_option("--approach", args->approach, "cone, short or straight-in")->capture_default_str();
    land->add_option("--turn", args->turn, "degrees around the cone: 90, 180, 270 or 360")->capture_default_str();
    land->add_option("--side", args->side, "side of the cone: left or right")->capture_default_str();
    land->add_option("--wind", args->wind, "wind speed, knots")->check(CLI::Range(0.0f, 100.0f));
    land->add_option("--wind-direction", args->windDirection, "wind direction, degrees")->check(CLI::Range(0.0f, 360.0f));
    land->add_option("--gust", args->gust, "gust, knots")->check(CLI::Range(0.0f, 100.0f));
    land->add_option("--turbulence", args->turbulence, "turbulence intensity")->check(CLI::Range(0.0f, 10.0f));
    land->add_option("--random-start", args->randomStart, "start value of the random generator: the same value flies the same flight")->capture_default_str();
    land->add_option("--script", args->script, "pilot input script (JSON); without it the flight is a full autoland");
    land->add_option("--out", args->out, "output folder");
    land->add_flag("--trace", args->trace, "write trace.csv into the output folder");
    land->add_flag("--replay", args->replay,
                   "play the replay back after the flight, check it, and write replay.json.gz into the output folder");
    land->add_option("--hud-png", args->hudPng, "write head-up display pictures (PNG) into DIR at each phase change, touchdown and wheel stop");
    land->add_option("--cockpit-png", args->cockpitPng, "write multifunction display and analog instrument pictures (PNG) into DIR at the same moments");
    land->add_option("--max-seconds", args->maxSeconds, "simulated time limit")->check(CLI::Range(1.0, 3600.0));
    land->add_flag("--quiet", args->quiet, "no log lines, only the flight's own lines");
    land->add_option("--from-replay", args->fromReplay,
                     "play a saved replay file (.gz or plain JSON) through the landing scene and check its poses");
    land->callback([args] {
        const int code = RunLand(*args);
        if (code != 0) throw CLI::RuntimeError(code);
    });

    AddCatalogueCommand(cli);
    RegisterRunCommand(cli);
}

}  // namespace app
