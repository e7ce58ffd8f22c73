// The orbiter's aerodynamic asset: loading, its surface set, and the whole vehicle it
// makes at approach conditions (Mach 0.45 at sea level, free air).
#include "flight/aero/AeroModel.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

using engine::Vector3;

namespace {

const std::filesystem::path kAssetsRoot = std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets";

const AeroModel& Model() {
    static const AeroModel model(AeroModel::DefaultPath(kAssetsRoot));
    return model;
}

constexpr float kSref = 249.9f, kMac = 12.06f, kSpan = 23.79f;
constexpr float kBaseDragCoefficient = 21.0f * 0.33f / kSref;
constexpr float kSpeed = 0.45f * 340.294f, kRho = 1.225f;

struct Coefficients {
    float CL, CD, CY, Cm, Cn, Cl;  // Cm nose up, Cn nose right, Cl right wing down
};

// The surface set driven the way the flight control drives it: left elevons
// elevon + aileron, right elevons elevon - aileron, rudder halves speedbrake - rudder
// and -rudder - speedbrake.
class Vehicle {
public:
    Vehicle() : surfaces_(Model().CreateSurfaces()), groups_(surfaces_) {}

    void Controls(float elevon, float aileron = 0.0f, float rudder = 0.0f, float speedbrake = 0.0f) {
        groups_.LeftInnerElevon.SetDeflection(elevon + aileron);
        groups_.LeftOuterElevon.SetDeflection(elevon + aileron);
        groups_.RightInnerElevon.SetDeflection(elevon - aileron);
        groups_.RightOuterElevon.SetDeflection(elevon - aileron);
        groups_.LeftRudder.SetDeflection(speedbrake - rudder);
        groups_.RightRudder.SetDeflection(-rudder - speedbrake);
    }

    Coefficients At(float alphaDeg, float betaDeg = 0.0f) const {
        const float a = alphaDeg * engine::Mathf::Deg2Rad, b = betaDeg * engine::Mathf::Deg2Rad;
        const Vector3 u(-kSpeed * std::sin(b), kSpeed * std::sin(a) * std::cos(b), -kSpeed * std::cos(a) * std::cos(b));
        ForceAndMoment sum = ForceAndMoment::Zero;
        float alpha = 0.0f;
        for (const auto& s : surfaces_) sum = sum + s->ComputeForces(u, 100.0f, kRho, {1, 0, 0}, alpha);
        const float q = 0.5f * kRho * kSpeed * kSpeed;
        const Vector3 liftDir(0.0f, std::cos(a), std::sin(a));
        return {Vector3::Dot(sum.Force, liftDir) / (q * kSref),
                Vector3::Dot(sum.Force, u.normalized()) / (q * kSref),
                sum.Force.x / (q * kSref),
                -sum.Moment.x / (q * kSref * kMac),
                sum.Moment.y / (q * kSref * kSpan),
                -sum.Moment.z / (q * kSref * kSpan)};
    }

    // Elevon deflection that zeroes the pitching moment (bisection over the actuator travel).
    float Trim(float alphaDeg, float speedbrake = 0.0f) {
        float lo = -33.0f, hi = 18.0f;
        Controls(lo, 0, 0, speedbrake);
        const bool loPositive = At(alphaDeg).Cm > 0.0f;
        for (int i = 0; i < 40; ++i) {
            const float mid = 0.5f * (lo + hi);
            Controls(mid, 0, 0, speedbrake);
            ((At(alphaDeg).Cm > 0.0f) == loPositive ? lo : hi) = mid;
        }
        return 0.5f * (lo + hi);
    }

    std::vector<std::shared_ptr<AeroSurface>> surfaces_;
    ControlSurfaceGroups groups_;
};

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("aero-test-" + std::to_string(::getpid()) + "-" + name);
}

void ExpectLoadFails(const nlohmann::json& doc, const std::string& message) {
    const auto path = TempFile(message.substr(0, 12) + ".json");
    std::ofstream(path) << doc.dump();
    try {
        AeroModel m(path);
        ADD_FAILURE() << "loaded despite: " << message;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
}

}  // namespace

TEST(AeroModel, AssetGivesFiveFullTablesAndTheSurfaceSetInOrder) {
    const AeroModel& m = Model();
    const auto surfaces = m.CreateSurfaces();
    ASSERT_EQ(surfaces.size(), 57u);
    const char* names[] = {"leftRudder",      "rightRudder",      "leftInnerElevon",
                           "leftOuterElevon", "rightInnerElevon", "rightOuterElevon"};
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const AeroSurface& s = *surfaces[i];
        EXPECT_EQ(s.Name, i < 6 ? names[i] : "");
        const AeroTable* want = i < 2 ? m.RudderTable.get() : (i < 6 ? m.ElevonTable.get() : m.PanelTable.get());
        EXPECT_EQ(s.mComponentTable.get(), want) << i;  // shared, not copied
        EXPECT_EQ(s.mSupersonicTable.get(), m.SupersonicTable.get());
        EXPECT_EQ(s.mHypersonicTable.get(), m.HypersonicTable.get());
        EXPECT_TRUE(s.Active);
        EXPECT_EQ(s.mDeflection, 0.0f);
    }
    // A second call builds new surfaces.
    EXPECT_NE(m.CreateSurfaces()[0].get(), surfaces[0].get());
    // Each control group of the orbiter holds exactly one surface.
    const ControlSurfaceGroups g(surfaces);
    for (const ControlSurfaceGroup* grp : {&g.LeftRudder, &g.RightRudder, &g.LeftInnerElevon, &g.LeftOuterElevon,
                                           &g.RightInnerElevon, &g.RightOuterElevon})
        EXPECT_EQ(grp->mSurfaces.size(), 1u);
}

TEST(AeroModel, WingtipSurfacesAreTheOutermostWingPanels) {
    const auto surfaces = Model().CreateSurfaces();
    // As the orbiter picks them: strictly beyond the extremes seen so far, from 0.
    const AeroSurface *left = nullptr, *right = nullptr;
    float minX = 0.0f, maxX = 0.0f;
    for (const auto& s : surfaces) {
        if (s->CentreOfPressure.x < minX) {
            minX = s->CentreOfPressure.x;
            left = s.get();
        }
        if (s->CentreOfPressure.x > maxX) {
            maxX = s->CentreOfPressure.x;
            right = s.get();
        }
    }
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->Name, "");
    EXPECT_EQ(right->Name, "");
    EXPECT_NEAR(minX, -11.75f, 0.1f);  // 23.79 m span
    EXPECT_NEAR(maxX, 11.75f, 0.1f);
}

TEST(AeroModel, TablesAreSmoothAcrossTheBandSeamsAndCloseTheCircle) {
    const AeroModel& m = Model();
    for (const AeroTable* t : {m.RudderTable.get(), m.SupersonicTable.get(), m.HypersonicTable.get(),
                               m.ElevonTable.get(), m.PanelTable.get()}) {
        EXPECT_NEAR(t->Entry(0).Lift, t->Entry(720).Lift, 1e-6f);
        EXPECT_NEAR(t->Entry(0).Drag, t->Entry(720).Drag, 1e-6f);
        EXPECT_NEAR(t->Entry(0).Moment, t->Entry(720).Moment, 1e-6f);
        // No entry jumps: per degree, coefficients change by less than 0.3 (the steepest
        // place is the rudder halves' stall beyond 60 deg).
        for (int i = 0; i < 720; ++i) {
            const float step = AeroTable::AngleAt(i + 1) - AeroTable::AngleAt(i);
            EXPECT_LT(std::fabs(t->Entry(i + 1).Lift - t->Entry(i).Lift) / step, 0.3f) << i;
            EXPECT_LT(std::fabs(t->Entry(i + 1).Drag - t->Entry(i).Drag) / step, 0.3f) << i;
            EXPECT_LT(std::fabs(t->Entry(i + 1).Moment - t->Entry(i).Moment) / step, 0.3f) << i;
        }
        // The slope just inside and just outside each seam agree (same curve sampled).
        for (int seam : {160, 560}) {
            const float fine =
                seam == 160 ? (t->Entry(170).Lift - t->Entry(160).Lift) : (t->Entry(560).Lift - t->Entry(550).Lift);
            const float coarse =
                seam == 160 ? (t->Entry(160).Lift - t->Entry(159).Lift) : (t->Entry(561).Lift - t->Entry(560).Lift);
            EXPECT_NEAR(fine, coarse, 0.02f) << seam;
        }
    }
    // Thin-airfoil behaviour of the panels: zero lift and moment at 0, odd in the angle.
    const AeroTable& p = *m.PanelTable;
    EXPECT_NEAR(p.Evaluate(0.0f).Lift, 0.0f, 1e-6f);
    EXPECT_NEAR(p.Evaluate(7.3f).Lift, -p.Evaluate(-7.3f).Lift, 1e-5f);
    EXPECT_NEAR(p.Evaluate(120.0f).Moment, -p.Evaluate(-120.0f).Moment, 1e-5f);
    EXPECT_GT(p.Evaluate(90.0f).Drag, 1.0f);    // flat plate broadside
    EXPECT_LT(p.Evaluate(90.0f).Moment, 0.0f);  // pushing at mid chord, behind the quarter chord
}

TEST(AeroModel, DefaultPathPrefersTheEnvironment) {
    const char* old = std::getenv("SHUTTLE_ASSETS_DIR");
    const std::string saved = old ? old : "";
    ::unsetenv("SHUTTLE_ASSETS_DIR");
    EXPECT_EQ(AeroModel::DefaultPath("/some/root"), std::filesystem::path("/some/root/aero/orbiter.json"));
    ::setenv("SHUTTLE_ASSETS_DIR", "/env/root", 1);
    EXPECT_EQ(AeroModel::DefaultPath("/some/root"), std::filesystem::path("/env/root/aero/orbiter.json"));
    if (old)
        ::setenv("SHUTTLE_ASSETS_DIR", saved.c_str(), 1);
    else
        ::unsetenv("SHUTTLE_ASSETS_DIR");
}

TEST(AeroModel, BrokenAssetsFailWithTheirPathAndTheProblem) {
    try {
        AeroModel m(TempFile("missing.json"));
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
    }
    std::ifstream in(AeroModel::DefaultPath(kAssetsRoot));
    const nlohmann::json good = nlohmann::json::parse(in);

    nlohmann::json doc = good;
    doc["tables"]["ElevonTable"].erase(doc["tables"]["ElevonTable"].begin());
    ExpectLoadFails(doc, "table ElevonTable does not have 721 rows");
    doc = good;
    doc["tables"]["PanelTable"][300][0] = 3.0;
    ExpectLoadFails(doc, "PanelTable[300] is at 3");
    doc = good;
    doc["tables"]["RudderTable"][10][2] = "x";
    ExpectLoadFails(doc, "RudderTable[10] is not a number");
    doc = good;
    doc["surfaces"].erase(doc["surfaces"].begin() + 20);
    ExpectLoadFails(doc, "does not have 57");
    doc = good;
    std::swap(doc["surfaces"][2], doc["surfaces"][4]);
    ExpectLoadFails(doc, "surfaces[2] must be named \"leftInnerElevon\"");
    doc = good;
    doc["surfaces"][30]["area"] = -1.0;
    ExpectLoadFails(doc, "surfaces[30] needs a positive");
    doc = good;
    doc["surfaces"][40]["normal"] = {0.0, 2.0, 0.0};
    ExpectLoadFails(doc, "must be unit vectors");
    const auto path = TempFile("garbage.json");
    std::ofstream(path) << "{ not json";
    EXPECT_THROW(AeroModel m(path), std::runtime_error);
    std::filesystem::remove(path);
}

// Whole-vehicle checks at approach conditions against the generator's targets, chosen on
// flown landings (tools/aerogen/README.md, "Flown targets"); beside each, the published figure:
// lift slope 5.31 per radian (the fit CL = (-0.053 + 2.73 a - 1.55 a^2) K^(-1.01 + 1.1 a)
// gives 2.75: the fixed flare law turns pitch into a flatter path only as fast as the lift
// grows with the angle); static margin 0.0835 (the published pitching moments give
// 0.014-0.036 per unit normal force: a stiffer vehicle keeps the short approach's flare from
// oscillating); elevon power 0.0088 per degree (0.01); maximum lift-to-drag ratio 5.09 clean
// with the base drag (~4.5); speed brake +0.030 fully open (+0.0344).
constexpr float kLiftAboveFit = 5.31f / 2.75f;
TEST(AeroModelVehicle, LiftCurveAndTrimmedLiftFollowTheScaledPublishedFit) {
    Vehicle v;
    v.Controls(0.0f);
    const float slope = (v.At(5.5f).CL - v.At(4.5f).CL) / (1.0f * engine::Mathf::Deg2Rad);
    EXPECT_NEAR(slope, 5.31f, 0.05f);
    EXPECT_NEAR(v.At(0.0f).CL, 0.0f, 0.005f);
    struct Point {
        float alpha, cl;
    };
    for (const Point& p : {Point{5.0f, 0.18f}, Point{7.0f, 0.26f}, Point{10.0f, 0.40f}}) {
        const float e = v.Trim(p.alpha);
        v.Controls(e);
        // Within 15 % of the fit scaled by the slope ratio (the asset lifts from 0 at 0 deg,
        // the fit from -0.053, so the scaled fit runs a little low).
        EXPECT_NEAR(v.At(p.alpha).CL / (p.cl * kLiftAboveFit), 1.0f, 0.15f) << p.alpha;
    }
}

TEST(AeroModelVehicle, StaticallyStableInPitchAndTrimmableOverTheApproach) {
    Vehicle v;
    v.Controls(0.0f);
    // The nose-down moment grows with the angle up to beyond touchdown (~13 deg); the
    // margin fades with the angle (lift tilting forward below the centre of mass).
    for (float a = -4.0f; a <= 15.0f; a += 1.0f) {
        const Coefficients lo = v.At(a - 0.5f), hi = v.At(a + 0.5f);
        EXPECT_LT(hi.Cm - lo.Cm, 0.0f) << a;
    }
    const Coefficients lo = v.At(8.5f), hi = v.At(9.5f);
    EXPECT_NEAR(-(hi.Cm - lo.Cm) / (hi.CL - lo.CL), 0.0835f, 0.003f);
    // Trim stays inside the elevon travel (-33..18) from the outer glideslope to beyond
    // touchdown, speed brake closed and half open, with 3 deg left for control.
    for (float sb : {0.0f, 24.65f}) {
        for (float a = 3.0f; a <= 14.0f; a += 1.0f) {
            const float e = v.Trim(a, sb);
            EXPECT_GT(e, -10.0f) << a;
            EXPECT_LT(e, 15.0f) << a;
        }
    }
}

TEST(AeroModelVehicle, ElevonPowerIsAboutOneHundredthPerDegree) {
    Vehicle v;
    // Positive deflection raises the trailing edge: nose up (the pitch law's sense).
    for (float e : {-10.0f, 0.0f, 10.0f}) {
        v.Controls(e - 1.0f);
        const Coefficients down = v.At(6.0f);
        v.Controls(e + 1.0f);
        const Coefficients up = v.At(6.0f);
        EXPECT_NEAR((up.Cm - down.Cm) / 2.0f, 0.0088f, 0.0012f) << e;
        EXPECT_LT(up.CL, down.CL);  // raising the trailing edges sheds lift
    }
}

TEST(AeroModelVehicle, LiftToDragMatchesTheCleanGlider) {
    Vehicle v;
    float best = 0.0f;
    for (float a = 4.0f; a <= 16.0f; a += 0.5f) {
        v.Controls(v.Trim(a));
        const Coefficients c = v.At(a);
        best = std::max(best, c.CL / (c.CD + kBaseDragCoefficient));
    }
    EXPECT_NEAR(best, 5.09f, 0.05f);  // the generator's TARGET_LD_MAX
    // On the outer glideslope (CL 0.23 at 300 KEAS, about 2.9 deg) the clean vehicle glides
    // flatter than 20 deg, and the speed brake opened fully makes it steeper: the automation
    // can hold the path.
    v.Controls(v.Trim(2.9f));
    const Coefficients clean = v.At(2.9f);
    EXPECT_NEAR(clean.CL, 0.23f, 0.03f);
    EXPECT_GT(clean.CL / (clean.CD + kBaseDragCoefficient), 1.0f / std::tan(20.0f * engine::Mathf::Deg2Rad));
    v.Controls(v.Trim(2.9f, 49.3f), 0, 0, 49.3f);
    const Coefficients braked = v.At(2.9f);
    EXPECT_LT(braked.CL / (braked.CD + kBaseDragCoefficient), 1.0f / std::tan(20.0f * engine::Mathf::Deg2Rad));
}

TEST(AeroModelVehicle, SpeedBrakeDragGrowsWithOpeningToItsTargetIncrement) {
    Vehicle v;
    v.Controls(0.0f);
    const float clean = v.At(5.0f).CD;
    float last = 0.0f;
    for (float sb = 5.0f; sb <= 49.3f; sb += 5.0f) {
        v.Controls(0.0f, 0.0f, 0.0f, sb);
        const float d = v.At(5.0f).CD - clean;
        EXPECT_GT(d, last) << sb;
        last = d;
    }
    v.Controls(0.0f, 0.0f, 0.0f, 49.3f);
    const Coefficients open = v.At(5.0f);
    EXPECT_NEAR(open.CD - clean, 0.030f, 0.002f);
    EXPECT_NEAR(open.Cn, 0.0f, 1e-5f);  // the halves open symmetrically
    EXPECT_NEAR(open.CY, 0.0f, 1e-5f);
}

TEST(AeroModelVehicle, RollAndYawControlsAndStabilityHaveTheSensesTheControlLawsNeed) {
    Vehicle v;
    v.Controls(0.0f);
    const Coefficients base = v.At(5.0f);
    EXPECT_NEAR(base.Cl, 0.0f, 1e-5f);
    EXPECT_NEAR(base.Cn, 0.0f, 1e-5f);
    // Roll command: +10 x command to the left elevon actuator, -10 x to the right; a
    // positive command must roll the right wing down.
    v.Controls(0.0f, 1.0f);
    const Coefficients roll = v.At(5.0f);
    EXPECT_GT(roll.Cl, 0.002f);
    // Rudder command: both halves at -rudder; positive must yaw the nose right.
    v.Controls(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(v.At(5.0f).Cn, 0.0016f, 0.0002f);
    // With the speed brake half open the rudder still works the same way.
    v.Controls(0.0f, 0.0f, 5.0f, 24.65f);
    const float withBrake = v.At(5.0f).Cn;
    v.Controls(0.0f, 0.0f, 0.0f, 24.65f);
    EXPECT_GT(withBrake - v.At(5.0f).Cn, 0.004f);
    // Sideslip (air from the right): the nose turns into it and the right wing rises.
    v.Controls(0.0f);
    const Coefficients slip = v.At(5.0f, 2.0f);
    EXPECT_NEAR(slip.Cn / 2.0f, 0.0015f, 0.0003f);
    EXPECT_LT(slip.Cl, 0.0f);
    EXPECT_LT(slip.CY, 0.0f);
}
