#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/SimplexNoise.h"
#include "flight/records/VehicleRecords.h"

namespace {

constexpr float Knots = 1.9438444f;  // knots per m/s

KORV::WindParameters Wind(float direction, float speed, float gust, float turbulence = 0.0f) {
    KORV::WindParameters w;
    w.Direction = direction;
    w.Speed = speed;
    w.Gust = gust;
    w.Turbulence = turbulence;
    return w;
}

float Strength(engine::Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

const AirData SeaLevel;

}  // namespace

// A steady wind blows from its direction (wandering a little with the
// direction noise) at its speed converted to m/s.
TEST(WindTest, SteadyWindBlowsFromItsDirection) {
    for (float direction : {0.0f, 90.0f, 225.0f}) {
        for (float t : {0.0f, 3.7f, 41.0f, 250.0f}) {
            const engine::Vector3 w = SeaLevel.GetWind(Wind(direction, 10.0f, 0.0f), t, 150.0f, 1000.0f);
            EXPECT_EQ(w.y, 0.0f);
            EXPECT_NEAR(Strength(w), 10.0f / Knots, 1e-4f);
            const float b = direction * engine::Mathf::Deg2Rad + SimplexNoise::Noise1(0.1f * t) * 0.4f * 0.5f;
            EXPECT_NEAR(w.x, -10.0f / Knots * std::sin(b), 1e-4f) << direction << " " << t;
            EXPECT_NEAR(w.z, -10.0f / Knots * std::cos(b), 1e-4f) << direction << " " << t;
        }
    }
    // Direction 0 blows from +z towards -z.
    const engine::Vector3 north = SeaLevel.GetWind(Wind(0.0f, 10.0f, 0.0f), 0.0f, 150.0f, 1000.0f);
    EXPECT_LT(north.z, -5.0f);
}

// The gust adds between none and all of its speed, and the strength changes
// with time.
TEST(WindTest, GustBreathesBetweenSpeedAndSpeedPlusGust) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float s =
            Strength(SeaLevel.GetWind(Wind(45.0f, 10.0f, 10.0f), 0.05f * static_cast<float>(i), 200.0f, 5000.0f));
        lo = std::fmin(lo, s);
        hi = std::fmax(hi, s);
    }
    EXPECT_GE(lo, 10.0f / Knots - 1e-4f);
    EXPECT_LE(hi, 20.0f / Knots + 1e-4f);
    EXPECT_GT(hi - lo, 3.0f / Knots);
}

// Speed cap: nothing at 40 m/s or less, then at most half the speed minus 20.
TEST(WindTest, VehicleSpeedCapsTheWind) {
    for (float v : {0.0f, 10.0f, 39.9f, 40.0f}) {
        const engine::Vector3 w = SeaLevel.GetWind(Wind(30.0f, 80.0f, 30.0f), 12.0f, v, 2000.0f);
        EXPECT_EQ(w.x, 0.0f) << v;
        EXPECT_EQ(w.z, 0.0f) << v;
    }
    EXPECT_NEAR(Strength(SeaLevel.GetWind(Wind(30.0f, 80.0f, 30.0f), 12.0f, 50.0f, 2000.0f)), 5.0f, 1e-4f);
    EXPECT_NEAR(Strength(SeaLevel.GetWind(Wind(30.0f, 80.0f, 30.0f), 12.0f, 60.0f, 2000.0f)), 10.0f, 1e-4f);
}

// Height shaping: half on the ground, full from 100 ft, the gust down to a
// quarter from 30,000 ft, faded to half at 55,000 ft and gone above 60,000 ft.
TEST(WindTest, AltitudeShapesTheWind) {
    const auto wind = Wind(120.0f, 12.0f, 8.0f);
    const float t = 17.3f;
    auto at = [&](float a) { return Strength(SeaLevel.GetWind(wind, t, 1000.0f, a)); };
    EXPECT_NEAR(at(0.0f), 0.5f * at(100.0f), 1e-5f);
    EXPECT_NEAR(at(50.0f), 0.75f * at(100.0f), 1e-5f);
    EXPECT_FLOAT_EQ(at(100.0f), at(1000.0f));
    EXPECT_NEAR(at(55000.0f), 0.5f * at(50000.0f), 1e-5f);
    EXPECT_GT(at(60000.0f - 1.0f), 0.0f);
    for (float a : {60000.5f, 70000.0f, 1e7f, std::numeric_limits<float>::infinity()}) EXPECT_EQ(at(a), 0.0f) << a;

    // Gust only: a quarter of it from 30,000 ft, all of it up to 15,000 ft.
    const auto gust = Wind(120.0f, 0.0f, 20.0f);
    const float g15 = Strength(SeaLevel.GetWind(gust, t, 1000.0f, 15000.0f));
    EXPECT_FLOAT_EQ(Strength(SeaLevel.GetWind(gust, t, 1000.0f, 5000.0f)), g15);
    EXPECT_NEAR(Strength(SeaLevel.GetWind(gust, t, 1000.0f, 30000.0f)), 0.25f * g15, 1e-5f);
    EXPECT_NEAR(Strength(SeaLevel.GetWind(gust, t, 1000.0f, 22500.0f)), 0.625f * g15, 1e-5f);
}

// The settings are equivalent airspeed: thinner air gives a stronger true wind.
TEST(WindTest, ThinAirStrengthensTheTrueWind) {
    const AirData thin(AirData::SeaLevelDensity / 4.0f, 30000.0f, 230.0f);
    const auto wind = Wind(200.0f, 10.0f, 0.0f);
    EXPECT_NEAR(Strength(thin.GetWind(wind, 5.0f, 300.0f, 1000.0f)),
                2.0f * Strength(SeaLevel.GetWind(wind, 5.0f, 300.0f, 1000.0f)), 1e-4f);
}

// Bad settings or arguments never give NaN, a wind above the speed cap or a
// reversed cap; the turbulence setting plays no part here.
TEST(WindTest, BadInputsGiveFiniteCappedWind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        KORV::WindParameters wind;
        float t, v, a;
        const AirData* air;
    };
    const AirData vacuum(0.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {Wind(nan, 10.0f, 5.0f), 1.0f, 150.0f, 1000.0f, &SeaLevel},
        {Wind(inf, inf, inf, inf), 1.0f, 150.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, -inf, nan, nan), 1.0f, 150.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, -50.0f, -20.0f, -5.0f), 1.0f, 150.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, 1e30f, 1e30f), 1.0f, 150.0f, 60000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), nan, 150.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), inf, 150.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, nan, 1000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, inf, 1000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, -300.0f, 1000.0f, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, 150.0f, nan, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, 150.0f, -inf, &SeaLevel},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, 150.0f, -1e6f, &SeaLevel},
        {Wind(10.0f, 0.0f, 0.0f), 1.0f, 150.0f, 1000.0f, &vacuum},
        {Wind(10.0f, 10.0f, 5.0f), 1.0f, 150.0f, 1000.0f, &vacuum},
    };
    for (const Case& c : cases) {
        const engine::Vector3 w = c.air->GetWind(c.wind, c.t, c.v, c.a);
        EXPECT_TRUE(w.IsFinite()) << c.t << " " << c.v << " " << c.a;
        EXPECT_EQ(w.y, 0.0f);
        const float cap = std::isfinite(c.v) ? std::fmax(0.0f, 0.5f * c.v - 20.0f) : 0.0f;
        EXPECT_LE(Strength(w), cap + 1e-4f) << c.t << " " << c.v << " " << c.a;
    }
    const auto calm = Wind(10.0f, 10.0f, 5.0f, 0.0f);
    for (float turbulence : {-5.0f, nan, 3.0f}) {
        const auto w = Wind(10.0f, 10.0f, 5.0f, turbulence);
        EXPECT_EQ(SeaLevel.GetWind(w, 2.0f, 150.0f, 1000.0f), SeaLevel.GetWind(calm, 2.0f, 150.0f, 1000.0f));
    }
}
