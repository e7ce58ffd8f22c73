/*
 * Pins down the start values of the vehicle's plain records, the folding of a rotation into
 * attitude angles, and the way an approach preset is copied and stored as JSON. A preset holds its
 * wind and autopilot settings through pointers, so copies of it share them, while its data form
 * holds them by value. Data goes from preset to data form and back, and the scenery travels as a
 * template name that has to be registered before it can be found.
 */
#include "flight/records/VehicleRecords.h"

#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"

using namespace KORV;

TEST(VehicleRecords, FreshRecordsHaveTheirStartValues) {
    const InputChannels in;
    EXPECT_EQ(in.ActiveHydraulicsSystems, 3);
    EXPECT_EQ(
        in.Roll + in.Pitch + in.Yaw + in.Rudder + in.Speedbrake + in.WheelbrakeLeft + in.WheelbrakeRight + in.Nosewheel,
        0.0f);
    EXPECT_FALSE(in.ArmGear || in.DeployGear || in.ArmChute || in.DeployChute || in.JettisonChute);
    // Both pointers start out null, so code that reads the channels has to allow for a missing
    // autopilot or wind.
    EXPECT_EQ(in.AutoPilot, nullptr);
    EXPECT_EQ(in.Wind, nullptr);

    // Each automatic aid is on by default, and only the full autoland has to be asked for.
    const AutoPilotConfiguration ap;
    EXPECT_FALSE(ap.FullAutoland);
    EXPECT_TRUE(ap.ArmGear && ap.DeployGear && ap.ArmChute && ap.JettisonChute && ap.Wheelbrakes && ap.Speedbrake &&
                ap.StabilityAugmentation);
    EXPECT_EQ(ap.DeployChute, AutoPilotConfiguration::CHUTE_AUTO_MODE::NOMINAL_DEPLOY);
}

// Angles come back from the rotation as 0 to 360. Roll and pitch are folded around zero with the
// sign turned, so 350 becomes 10 and 10 becomes -10, while the heading keeps its range and 270
// stays 270.
TEST(VehicleRecords, FromRotationFoldsRollAndPitch) {
    struct Case {
        engine::Vector3 euler;
        float roll, pitch, heading;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 0},    {{0, 0, 350}, 10, 0, 0},     {{0, 0, 10}, -10, 0, 0},
        {{350, 0, 0}, 0, 10, 0}, {{20, 270, 0}, 0, -20, 270},
    };
    for (const auto& c : cases) {
        const AttitudeDirection a = AttitudeDirection::FromRotation(engine::Quaternion::Euler(c.euler));
        // The angles pass through a quaternion and back, so they match only to within rounding.
        EXPECT_NEAR(a.roll, c.roll, 1e-3f);
        EXPECT_NEAR(a.pitch, c.pitch, 1e-3f);
        EXPECT_NEAR(a.heading, c.heading, 1e-3f);
    }
}

TEST(VehicleRecords, PresetDataIsACopyWithTheFileKeyOrder) {
    engine::World world;
    // Registered before Get asks for it by name; the same name later appears as SceneryName.
    engine::Templates::Register("Kennedy", [](engine::World&, engine::Object&) {});
    ApproachPreset preset;
    preset.Scenery = &engine::Templates::Get(world, "Kennedy");
    preset.HacTurnAngle = 270.0f;
    preset.Wind->Speed = 15.0f;
    ApproachPreset::ApproachPresetData data = preset.Data();
    // Changes the data form only; the two checks below would fail if Data handed out the preset's
    // own records.
    data.Wind.Speed = 99.0f;
    data.AutoPilotConfig.FullAutoland = true;
    EXPECT_EQ(preset.Wind->Speed, 15.0f);
    EXPECT_FALSE(preset.AutoPilotConfig->FullAutoland);

    const Json j = data;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The order matters here, not just the set of keys. Sorted keys would begin with
    // AutoPilotConfig, so this also holds the JSON type to keeping the order of insertion.
    const std::vector<std::string> expected{"SceneryName",  "RunwayIndex",
                                            "HacSide",      "FlightdeckPanelLayout",
                                            "HacTurnAngle", "VisualizeApproachCorridor",
                                            "Wind",         "AutoPilotConfig"};
    EXPECT_EQ(keys, expected);
    // The enum is stored as its number, so renumbering its values would change the meaning of
    // saved presets.
    EXPECT_EQ(j["AutoPilotConfig"]["DeployChute"], 1);
    const auto back = j.get<ApproachPreset::ApproachPresetData>();
    EXPECT_EQ(back.Wind.Speed, 99.0f);
    EXPECT_EQ(back.SceneryName, "Kennedy");

    // Out of range and wrong types are errors; missing members keep their defaults.
    Json bad = j;
    // A number of the right type is still refused when it is out of range.
    bad["HacSide"] = 7;
    EXPECT_THROW(bad.get<ApproachPreset::ApproachPresetData>(), engine::JsonError);
    // Restored from the good copy each time, so that each check meets exactly one bad value.
    bad = j;
    bad["AutoPilotConfig"]["DeployChute"] = 3;
    EXPECT_THROW(bad.get<ApproachPreset::ApproachPresetData>(), engine::JsonError);
    bad = j;
    bad["Wind"]["Gust"] = "strong";
    EXPECT_THROW(bad.get<ApproachPreset::ApproachPresetData>(), engine::JsonError);
    Json partial = j;
    // One whole record and one nested member are missing. The wind falls back to 0 rather than the
    // 99 set earlier, and ArmGear to true, while FullAutoland keeps the value from the JSON.
    partial.erase("Wind");
    partial["AutoPilotConfig"].erase("ArmGear");
    const auto filled = partial.get<ApproachPreset::ApproachPresetData>();
    EXPECT_EQ(filled.Wind.Speed, 0.0f);
    EXPECT_TRUE(filled.AutoPilotConfig.ArmGear);
    EXPECT_TRUE(filled.AutoPilotConfig.FullAutoland);
}

TEST(VehicleRecords, PresetCopiesShareTheirRecordsAndSetDataMakesNewOnes) {
    ApproachPreset preset;
    const ApproachPreset copy = preset;
    // Compares the pointers, not the contents: changing the wind through one preset also changes
    // it for the copy.
    EXPECT_EQ(copy.Wind, preset.Wind);
    EXPECT_EQ(copy.AutoPilotConfig, preset.AutoPilotConfig);

    ApproachPreset::ApproachPresetData data;
    data.Wind.Direction = 40.0f;
    data.AutoPilotConfig.Speedbrake = false;
    // Keeps the earlier pointer for comparison. SetData puts new records in place instead of
    // writing into the shared ones, so other copies keep their values.
    const auto oldWind = preset.Wind;
    preset.SetData(data);
    EXPECT_NE(preset.Wind, oldWind);
    EXPECT_EQ(preset.Wind->Direction, 40.0f);
    EXPECT_FALSE(preset.AutoPilotConfig->Speedbrake);
    // SetData took a copy, so later edits to the data don't reach the preset.
    data.Wind.Direction = 1.0f;
    EXPECT_EQ(preset.Wind->Direction, 40.0f);

    // A preset read from its data form resolves the scenery by template name.
    engine::World world;
    engine::Templates::Register("EdwardsAirforceBase Day", [](engine::World&, engine::Object&) {});
    const auto read = engine::ReadJson<ApproachPreset>(
        R"({"SceneryName":"EdwardsAirforceBase Day","RunwayIndex":1,"Wind":{"Speed":8.0}})");
    ASSERT_TRUE(read.Scenery);
    EXPECT_EQ(read.Scenery->name(), "EdwardsAirforceBase Day");
    EXPECT_TRUE(read.Scenery->IsTemplate());
    // Must be the very object that Get returns, not a second one with the same name.
    EXPECT_EQ(read.Scenery.get(), &engine::Templates::Get(world, "EdwardsAirforceBase Day"));
    // An unknown name leaves the scenery empty and raises no error, so callers have to check the
    // handle before using it.
    data.SceneryName = "Nowhere";
    preset.SetData(data);
    EXPECT_FALSE(preset.Scenery);
    EXPECT_EQ(read.RunwayIndex, 1);
    ASSERT_NE(read.Wind, nullptr);
    EXPECT_EQ(read.Wind->Speed, 8.0f);
    // A fraction is refused for an integer member, not cut down to 1.
    EXPECT_THROW(engine::ReadJson<ApproachPreset>(R"({"RunwayIndex":1.5})"), engine::JsonError);
}
