// Landings under random pilot scripts, winds and approaches, from fixed start
// values: none may crash, put a non-finite number in its trace, or end without a
// grade or a time-out. SHUTTLE_CHAOS_COUNT sets how many (100 by default).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "engine/core/Log.h"

namespace {

using namespace app;

// Unset gives 100. Text that atoi reads as zero or a negative number also gives 100, so "abc", "0"
// and "-5" cannot turn the test into an empty loop, while "25" gives 25.
int ChaosCount() {
    const char* text = std::getenv("SHUTTLE_CHAOS_COUNT");
    const int n = text ? std::atoi(text) : 100;
    return n > 0 ? n : 100;
}

// A pilot who moves the stick and the trigger at random moments and presses
// random buttons.
InputScript RandomScript(std::mt19937& random) {
    // The script is built as JSON text so that it goes through ParseInputScript. Each gap is at
    // least half a second, so times rise strictly from 0 and the loop ends once t reaches 900
    // seconds.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), positive(0.0f, 1.0f), gap(0.5f, 25.0f);
    std::uniform_int_distribution<int> button(0, 5), count(0, 2);
    std::string text = "[";
    double t = 0.0;
    for (int i = 0; t < 900.0; ++i) {
        if (i > 0) text += ",";
        text += "{\"time\": " + std::to_string(t) + ", \"stickX\": " + std::to_string(unit(random) * 0.5f) +
                ", \"stickY\": " + std::to_string(unit(random) * 0.5f) +
                ", \"trigger\": " + std::to_string(positive(random)) + ", \"buttons\": [";
        const int held = count(random);
        // The draws are independent, so the same button may be listed twice in one entry.
        for (int b = 0; b < held; ++b)
            text += std::string(b ? "," : "") + "\"Button" + std::to_string(button(random)) + "\"";
        text += "]}";
        t += gap(random);
    }
    return ParseInputScript(text + "]");
}

TEST(ChaosLandings, EveryLandingEndsWithAGradeOrATimeOutAndAFiniteTrace) {
    engine::Log::SetStderr(false);
    const int n = ChaosCount();
    int graded = 0;
    for (int i = 0; i < n; ++i) {
        // Seeding from the index alone makes landing i the same whatever the count, so a failure
        // seen in a long run can be repeated with a count just above its index.
        std::mt19937 random(static_cast<unsigned>(1000 + i));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        LandingOptions o;
        // Site, approach and turn are read off the index like digits, so their combinations repeat
        // after 36 landings. Landing 14 has site 14 % 3 = 2, approach 4 % 3 = 1 and turns[1] = 180
        // degrees, on the left side.
        o.site = static_cast<Site>(i % 3);
        o.approach = static_cast<ApproachKind>((i / 3) % 3);
        const float turns[] = {90.0f, 180.0f, 270.0f, 360.0f};
        o.turnAngle = turns[(i / 9) % 4];
        o.rightSide = (i % 2) == 1;
        o.windSpeed = 40.0f * unit(random);
        o.windDirection = 360.0f * unit(random);
        o.gust = 20.0f * unit(random);
        o.turbulence = 5.0f * unit(random);
        o.randomStart = static_cast<unsigned>(i + 1);
        // Drawn after the wind values, so a change to RandomScript leaves this landing's wind as
        // it was.
        if (i % 4 != 0) o.script = RandomScript(random);  // every fourth lands on autoland
        const LandingResult r = FlyLanding(o, {});
        SCOPED_TRACE("landing " + std::to_string(i));
        // EXPECT rather than ASSERT lets the remaining landings fly after a failure.
        EXPECT_TRUE(r.setupError.empty()) << r.setupError;
        EXPECT_FALSE(r.nonFinite) << r.message;
        EXPECT_TRUE(r.finished || r.timedOut);
        if (r.finished) ++graded;
        for (const TraceRow& row : r.trace) {
            const float values[] = {row.time,    row.x,    row.y,          row.z,         row.roll,         row.pitch,
                                    row.heading, row.keas, row.altitudeFt, row.elevonDeg, row.speedbrakeDeg};
            bool finite = true;
            for (const float v : values) finite = finite && std::isfinite(v);
            if (!finite) {
                ADD_FAILURE() << "non-finite trace row at " << row.time;
                // One bad row is enough; stopping here gives a single report per landing.
                break;
            }
        }
    }
    // A time-out passes the test, so the count of finished landings is recorded to show how many
    // got that far.
    RecordProperty("graded", graded);
}

}  // namespace
