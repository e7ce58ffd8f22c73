/*
 * Turns the command line into a subcommand run and its outcome into an exit code. RunCommandLine
 * registers the subcommands and parses; parsing calls the chosen callback, and a nonzero result
 * travels back as CLI::RuntimeError. A landing goes through fixed stages: raw options are checked
 * and converted, output folders are made, the flight is flown, and then its results are written
 * and reported. Bad options are refused before any folder is made.
 */
#include "app/Commands.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/CatalogueCommand.h"
#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "app/RunCommand.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace app {

namespace {

// Holds the values as the parser delivers them. Texts such as site, approach and side are not
// checked until ToOptions; fromReplay is not passed on to it, because RunLand branches off before
// the conversion.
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
    std::string persistent;
};

// The range checks of the option parser let NaN through (every comparison with it is false).
void RequireFinite(const char* option, double value) {
    if (!std::isfinite(value)) throw std::runtime_error(std::string(option) + " must be a finite number");
}

// Throws at the first value it refuses, and RunLand turns that into a message and exit code 2. It
// makes no folders, so a refusal here needs no undoing.
LandingOptions ToOptions(const LandArgs& a) {
    RequireFinite("--turn", a.turn);
    RequireFinite("--wind", a.wind);
    RequireFinite("--wind-direction", a.windDirection);
    RequireFinite("--gust", a.gust);
    RequireFinite("--turbulence", a.turbulence);
    RequireFinite("--max-seconds", a.maxSeconds);
    LandingOptions o;
    o.site = ParseSite(a.site);
    o.approach = ParseApproach(a.approach);
    // Exact float comparison works because these four whole numbers are represented exactly. The
    // other approaches are not held to them, only to a finite value.
    if (o.approach == ApproachKind::Cone &&
        !(a.turn == 90.0f || a.turn == 180.0f || a.turn == 270.0f || a.turn == 360.0f))
        throw std::runtime_error("--turn must be 90, 180, 270 or 360 degrees");
    o.turnAngle = a.turn;
    if (a.side != "left" && a.side != "right") throw std::runtime_error("--side must be left or right");
    o.rightSide = a.side == "right";
    o.windDirection = a.windDirection;
    o.windSpeed = a.wind;
    o.gust = a.gust;
    o.turbulence = a.turbulence;
    o.randomStart = a.randomStart;
    // Without a script the optional stays empty, which LandingDriver takes as a request for full
    // autoland.
    if (!a.script.empty()) o.script = LoadInputScript(a.script);
    o.outputDir = a.out;
    o.writeTrace = a.trace;
    o.writeReplay = a.replay;
    o.hudPngDir = a.hudPng;
    o.cockpitPngDir = a.cockpitPng;
    o.maxSeconds = a.maxSeconds;
    o.quiet = a.quiet;
    o.persistentDir = a.persistent;
    return o;
}

// Makes the output folders before the flight. On a failure the folders made here are
// removed again, so that a refused command leaves nothing behind.
bool MakeOutputFolders(const LandingOptions& options) {
    // Filled across all four options, parents before children. Undoing walks it backwards, since a
    // folder can only be removed once it is empty; one that has gained other content stays, and
    // that error is ignored.
    std::vector<std::filesystem::path> made;
    const auto undo = [&] {
        std::error_code ignored;
        for (auto it = made.rbegin(); it != made.rend(); ++it) std::filesystem::remove(*it, ignored);
    };
    const std::pair<const char*, const std::string*> folders[] = {{"--out", &options.outputDir},
                                                                  {"--hud-png", &options.hudPngDir},
                                                                  {"--cockpit-png", &options.cockpitPngDir},
                                                                  {"--persistent", &options.persistentDir}};
    for (const auto& [option, dir] : folders) {
        if (dir->empty()) continue;
        std::error_code ec;
        // Every missing folder on the way, outermost first, so that it can be undone.
        std::vector<std::filesystem::path> missing;
        // For /a/b/c with only /a present, this collects /a/b/c and then /a/b, and stops at /a.
        for (std::filesystem::path p = std::filesystem::absolute(*dir, ec).lexically_normal(); !ec && !p.empty();
             p = p.parent_path()) {
            std::error_code statusError;
            // symlink_status does not follow links, so a dangling link counts as present and is
            // not listed as a folder to undo. The comparison with the parent ends the walk at the
            // root, which is its own parent.
            if (std::filesystem::symlink_status(p, statusError).type() != std::filesystem::file_type::not_found ||
                p == p.parent_path())
                break;
            missing.push_back(p);
        }
        std::filesystem::create_directories(*dir, ec);
        // Runs before the error check, so that folders made by a partly failed call are recorded
        // and undone as well.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            if (std::filesystem::is_directory(*it)) made.push_back(*it);
        if (ec || !std::filesystem::is_directory(*dir)) {
            std::fprintf(stderr, "shuttle land: %s %s: cannot make the folder: %s\n", option, dir->c_str(),
                         ec ? ec.message().c_str() : "a file of that name is in the way");
            undo();
            return false;
        }
        // Creating a file in a folder needs both write and search permission. This also covers
        // folders that existed before, where nothing had to be created.
        if (::access(dir->c_str(), W_OK | X_OK) != 0) {
            std::fprintf(stderr, "shuttle land: %s %s: the folder is not writable: %s\n", option, dir->c_str(),
                         std::strerror(errno));
            undo();
            return false;
        }
    }
    return true;
}

// Uses only the replay path, the random start and quiet; the other landing options are neither
// checked nor applied on this path.
int RunLandFromReplay(const LandArgs& args) {
    if (args.quiet) engine::Log::SetStderr(false);
    const ReplayFileResult result = PlayReplayFile(args.fromReplay, args.randomStart, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    // The error text is printed for code 2 only; other codes are passed on without a message from
    // here.
    if (result.exitCode == 2) std::fprintf(stderr, "shuttle land: %s\n", result.error.c_str());
    return result.exitCode;
}

// Later failures may replace the exit code of the flight, so the order of the checks after
// FlyLanding decides which code the caller sees.
int RunLand(const LandArgs& args) {
    if (!args.fromReplay.empty()) return RunLandFromReplay(args);
    LandingOptions options;
    try {
        options = ToOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shuttle land: %s\n", e.what());
        return kExitBadInput;
    }
    // Tested before MakeOutputFolders, so that a refusal leaves no folder behind.
    if ((options.writeTrace || options.writeReplay) && options.outputDir.empty()) {
        std::fprintf(stderr, "shuttle land: --trace and --replay need --out DIR\n");
        return kExitBadInput;
    }
    if (!MakeOutputFolders(options)) return kExitBadInput;
    // -1 means that no sink was added, and SinkRemover then does nothing.
    int quietSink = -1;
    if (options.quiet) {
        // Quiet drops the log's messages, not its warnings and errors.
        engine::Log::SetStderr(false);
        quietSink = engine::Log::AddSink([](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Message) return;
            std::fprintf(stderr, "%s%s\n",
                         e.level == engine::LogLevel::Warning ? "warning: " : "error: ", e.text.c_str());
        });
    }
    // Removes the sink on every way out of the function, including the early return for a setup
    // error.
    struct SinkRemover {
        int id;
        ~SinkRemover() {
            if (id >= 0) engine::Log::RemoveSink(id);
        }
    } removeSink{quietSink};
    // Lines are flushed one by one, so that progress is visible during the flight even when the
    // output goes to a pipe.
    const LandingResult result = FlyLanding(options, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!result.setupError.empty()) {
        std::fprintf(stderr, "shuttle land: the flight cannot start: %s\n", result.setupError.c_str());
        return kExitBadInput;
    }
    // A state that is not finite takes precedence over both outcomes of this line.
    int code = result.finished ? kExitOk : kExitNotFinished;
    if (result.nonFinite) code = kExitNonFinite;
    // A trace that cannot be written sets code 3 whatever the flight's outcome was.
    if (!options.outputDir.empty() && options.writeTrace) {
        try {
            engine::WriteFileAtomically(std::filesystem::path(options.outputDir) / "trace.csv", TraceCsv(result.trace));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "shuttle land: cannot write the output: %s\n", e.what());
            code = kExitOutputFailed;
        }
    }
    // Nothing is written here: the flight has already dealt with the replay, and this only reports
    // its error.
    if (options.writeReplay && !result.replayError.empty()) {
        std::fprintf(stderr, "shuttle land: --replay: %s\n", result.replayError.c_str());
        code = kExitOutputFailed;
    }
    if (result.pictureFailures > 0) {
        std::fprintf(stderr, "shuttle land: %d picture(s) could not be written\n", result.pictureFailures);
        // Failed pictures change the code only of an otherwise good run. A landing that ran out of
        // time stays at 1 with missing pictures, but becomes 3 with a failed trace or replay.
        if (code == kExitOk) code = kExitOutputFailed;
    }
    // 300 simulated seconds in 2 s of wall time print as 150 times real time; a wall time of zero
    // prints 0 instead of dividing by it.
    std::printf("simulated %.1f s in %.2f s of wall time (%.0f times real time)\n", result.endTime, result.wallSeconds,
                result.wallSeconds > 0.0 ? result.endTime / result.wallSeconds : 0.0);
    return code;
}

}  // namespace

void RegisterCommands(CLI::App& cli) {
    auto* smoke = cli.add_subcommand("smoke", "Checks that the engine core runs");
    smoke->callback([] {
        const engine::Vector3 v = engine::Quaternion::Euler(90, 0, 0) * engine::Vector3::forward();
        std::printf("shuttle smoke: Euler(90,0,0) * forward = (%.3f, %.3f, %.3f)\n", v.x, v.y, v.z);
    });

    // Shared with the callback below, which runs during parsing, when this function has already
    // returned.
    auto args = std::make_shared<LandArgs>();
    auto* land = cli.add_subcommand("land", "Flies a headless landing from the approach start to wheel stop");
    land->add_option("--site", args->site, "kennedy, edwards or whitesands")->capture_default_str();
    land->add_option("--approach", args->approach, "cone, short or straight-in")->capture_default_str();
    land->add_option("--turn", args->turn, "degrees around the cone: 90, 180, 270 or 360")->capture_default_str();
    land->add_option("--side", args->side, "side of the cone: left or right")->capture_default_str();
    // A value outside the range is refused during parsing, so RunLand is not called for it.
    land->add_option("--wind", args->wind, "wind speed, knots")->check(CLI::Range(0.0f, 100.0f));
    land->add_option("--wind-direction", args->windDirection, "wind direction, degrees")
        ->check(CLI::Range(0.0f, 360.0f));
    land->add_option("--gust", args->gust, "gust, knots")->check(CLI::Range(0.0f, 100.0f));
    land->add_option("--turbulence", args->turbulence, "turbulence intensity")->check(CLI::Range(0.0f, 10.0f));
    land->add_option("--random-start", args->randomStart,
                     "start value of the random generator: the same value flies the same flight")
        ->capture_default_str();
    land->add_option("--script", args->script, "pilot input script (JSON); without it the flight is a full autoland");
    land->add_option("--out", args->out, "output folder");
    land->add_flag("--trace", args->trace, "write trace.csv into the output folder");
    land->add_flag("--replay", args->replay,
                   "play the replay back after the flight, check it, and write replay.json.gz into the output folder");
    land->add_option("--hud-png", args->hudPng,
                     "write head-up display pictures (PNG) into DIR at each phase change, touchdown and wheel stop");
    land->add_option("--cockpit-png", args->cockpitPng,
                     "write multifunction display and analog instrument pictures (PNG) into DIR at the same moments");
    land->add_option("--max-seconds", args->maxSeconds, "simulated time limit")->check(CLI::Range(1.0, 3600.0));
    land->add_flag("--quiet", args->quiet, "no log lines, only the flight's own lines");
    land->add_option("--persistent", args->persistent,
                     "the persistent data folder (best scores, stored replays); default as for the game");
    land->add_option("--from-replay", args->fromReplay,
                     "play a saved replay file (.gz or plain JSON) through the landing scene and check its poses");
    land->callback([args] {
        const int code = RunLand(*args);
        // A callback has no return value, so the code leaves as an exception, which RunCommandLine
        // catches. Zero returns normally.
        if (code != 0) throw CLI::RuntimeError(code);
    });

    AddCatalogueCommand(cli);
    RegisterRunCommand(cli);
}

int RunCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"shuttle: space-shuttle flight and experience simulation, headless"};
    cli.require_subcommand(1);
    RegisterCommands(cli);
    // "--out=" with nothing after the sign would take the next argument as its value
    // (a folder named "--trace"): an empty value is refused.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Whatever follows a bare "--" is positional, so it may end in '='.
        if (arg == "--") break;
        // In "--out=" the first '=' is at index 5 of 6 characters, so it is refused. In "--out=a="
        // the first '=' is not the last character, so a value that ends in '=' passes.
        if (arg.size() > 3 && arg.substr(0, 2) == "--" && arg.back() == '=' && arg.find('=') == arg.size() - 1) {
            std::fprintf(stderr, "%.*s needs a value after '='\n", static_cast<int>(arg.size() - 1), arg.data());
            return kExitBadInput;
        }
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        // This handler has to come first: RuntimeError derives from ParseError, and the handler
        // below would replace the subcommand's code.
        return e.get_exit_code();  // the subcommand's own outcome
    } catch (const CLI::ParseError& e) {
        const int printed = cli.exit(e);  // prints help, or the parser's message
        // The parser has many failure codes of its own; they are all folded into one here, and
        // only a help request counts as success.
        return printed == 0 ? kExitOk : kExitBadInput;
    }
    return kExitOk;
}

}  // namespace app
