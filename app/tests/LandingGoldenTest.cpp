// Whole flights pinned: one fixed landing's trace reduced to a hash, and the
// sign of the wind as the touchdown shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/LandingRunner.h"
#include "engine/core/Log.h"

using namespace app;

namespace {

// The hash of the trace of the landing below, flown on the published data
// (SHUTTLE_DATA_DIR, as ctest sets it). A change that means to alter the flight
// changes it: run the test, check that the new flight is the one wanted
// (./build/app/shuttle land --wind 10 --gust 5 --turbulence 0.5 --random-start 42
// --trace), then copy the hash the failure prints here.
constexpr std::uint64_t kGoldenTraceHash = 0xbeb5d68b212b71f4ULL;

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(v));
    return text;
}

LandingResult Fly(const LandingOptions& options) {
    engine::Log::SetStderr(false);
    LandingResult r = FlyLanding(options, {});
    engine::Log::SetStderr(true);
    return r;
}

}  // namespace

TEST(WholeFlight, TheFixedLandingFliesTheStoredTrace) {
    LandingOptions o;
    o.windSpeed = 10.0f;
    o.gust = 5.0f;
    o.turbulence = 0.5f;
    o.randomStart = 42;
    const LandingResult r = Fly(o);
    ASSERT_TRUE(r.finished);
    ASSERT_GT(r.trace.size(), 2000u);  // the whole approach, every 0.1 s
    const std::uint64_t hash = Fnv1a(TraceCsv(r.trace));
    EXPECT_EQ(Hex(hash), Hex(kGoldenTraceHash))
        << "The fixed landing's trace changed. If the change means to alter the flight, check the new flight "
           "and set kGoldenTraceHash in app/tests/LandingGoldenTest.cpp to "
        << Hex(hash)
        << "; otherwise the change altered the flight by mistake. (The stored hash is of a flight on "
           "the published data: run with SHUTTLE_DATA_DIR set, as ctest does.)";
}

// The runway at the default site runs on heading 150: a steady wind from 150 is
// a headwind, from 330 a tailwind. Autoland flies the airspeed, so the wind
// shows in the groundspeed: a headwind takes from it, a tailwind adds to it.
TEST(WholeFlight, AHeadwindLowersTheTouchdownGroundspeedAndATailwindRaisesIt) {
    const auto groundspeedOverAirspeed = [](float speed, float direction) {
        LandingOptions o;
        o.windSpeed = speed;
        o.windDirection = direction;
        const LandingResult r = Fly(o);
        EXPECT_TRUE(r.mainGearTouchdown) << speed << " kt from " << direction;
        const Score::MaingearTouchdown& t = r.score.MaingearTouchdownDetails;
        return t.Groundspeed - t.Airspeed;
    };
    const float calm = groundspeedOverAirspeed(0.0f, 0.0f);
    const float head = groundspeedOverAirspeed(10.0f, 150.0f);
    const float tail = groundspeedOverAirspeed(10.0f, 330.0f);
    // On the ground the wind is at half strength: 5 kt of the 10.
    EXPECT_LT(head, calm - 3.0f);
    EXPECT_GT(tail, calm + 3.0f);
    EXPECT_LT(head, 0.0f);
}
