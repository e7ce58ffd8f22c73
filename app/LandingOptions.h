// Options of `shuttle land` and the pilot input script it can fly instead of autoland.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Site { Kennedy, Edwards, WhiteSands };
enum class ApproachKind { Cone, Short, StraightIn };

struct SiteInfo {
    const char* key;          // option value
    const char* sceneryName;  // name of the landing-site object
    float latitude;           // degrees north
    float longitude;          // degrees east
    float elevationM;         // runway elevation, metres
    float runwayHeadingDeg;   // runway direction in the world, degrees
};
const SiteInfo& GetSiteInfo(Site site);

// One step of a pilot input script: values hold from `time` until the next step.
struct InputStep {
    double time = 0.0;         // simulated seconds from the start of the flight
    float stickX = 0.0f;       // -1..1, roll (and yaw)
    float stickY = 0.0f;       // -1..1, forward positive
    float trigger = 0.0f;      // 0..1, speedbrake and wheel brakes
    std::vector<int> buttons;  // held buttons, 0..5 (Button0..Button5)
};

struct InputScript {
    std::vector<InputStep> steps;
    // The step in force at time t (the first step before its time). Going on from
    // the step found last, so a flight asking in time order walks the script once.
    const InputStep& At(double t) const;

private:
    mutable size_t mCursor = 0;
};

// Largest input script file read, and most button names in one step (six buttons).
constexpr size_t kMaxInputScriptBytes = size_t{64} << 20;
constexpr size_t kMaxButtonsPerStep = 6;

// Parses a script: a JSON array of objects with "time" and any of "stickX",
// "stickY", "trigger", "buttons" (names "Button0".."Button5"). Times must be
// finite and strictly increasing, values in range. Throws std::runtime_error
// with a message naming the entry and the problem.
InputScript ParseInputScript(const std::string& jsonText);
InputScript LoadInputScript(const std::string& path);

struct LandingOptions {
    Site site = Site::Kennedy;
    ApproachKind approach = ApproachKind::Cone;
    float turnAngle = 270.0f;  // degrees around the cone
    bool rightSide = false;
    float windDirection = 0.0f;  // degrees, where the wind blows from
    float windSpeed = 0.0f;      // knots
    float gust = 0.0f;           // knots
    float turbulence = 0.0f;
    unsigned randomStart = 1;           // start value of the random generator
    std::optional<InputScript> script;  // none: full autoland
    std::string outputDir;              // empty: write nothing
    bool writeReplay = false;
    std::string hudPngDir;      // head-up display pictures at phase changes, touchdown, wheel stop
    std::string cockpitPngDir;  // multifunction display and analog faces at the same moments
    bool writeTrace = false;
    double maxSeconds = 900.0;  // simulated time limit
    bool quiet = false;
    // The persistent data folder the landing's best score and stored replay go to; empty: the
    // folder already in use.
    std::string persistentDir;
};

Site ParseSite(const std::string& text);
ApproachKind ParseApproach(const std::string& text);

}  // namespace app
