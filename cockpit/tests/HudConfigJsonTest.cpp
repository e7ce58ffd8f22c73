/*
 * Checks how a HUD record turns into JSON and back. The cases cover the key order, the encoding of
 * each kind of member, a full trip through text, and the errors raised for malformed input. ToJson
 * and FromJson work on a Json tree, while WriteJson and ReadJson go all the way to text, so a
 * failure in the text tests alone points at printing or parsing. The tests share no state; their
 * records come from Sample, from the defaults or from literal text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/HudBehaviour.h"
#include "engine/data/Json.h"

using engine::Json;
using engine::Vector2;
using KORV::HudBehaviour;
using Visibility = HudBehaviour::ElementVisibility;

namespace {

// Gives the numeric members differing values, so a number stored under another member's key shows
// up in a comparison. Visibilities not set here stay OFF, which EncodingOfEachKind uses through
// showHorizon for mode 0.
HudBehaviour::HudConfig Sample() {
    HudBehaviour::HudConfig c;
    c.showBoresight = Visibility::on;
    c.showGuidance = Visibility::flash;
    c.showGearStatus = Visibility::flash;
    c.pitch = -11.5f;
    c.roll = 0.1f;
    c.velocityVector = Vector2{12.25f, -699.9093f};
    c.taemPhase = "PREFNL";
    c.gearStatus = "/GR//";
    c.velocityVectorIsCaged = 0.35f;
    c.speedbrakeCommand = 0.65f;
    c.speedbrakeActual = 0.6f;
    c.altitude = 4321.5f;
    c.altitudeIsRadar = true;
    c.rolloutSpeedIsGroundSpeed = false;
    c.airspeed = 285.0f;
    c.groundspeed = 301.25f;
    c.flareAngle = -0.3490659f;
    c.guidance = Vector2{-160.0f, 40.0f};
    c.normalAcceleration = 1.02f;
    c.glideslopeIndicator = -0.75f;
    return c;
}

}  // namespace

// Relies on the Json object iterating in insertion order; a sorted one would begin with airspeed.
// Adding, renaming or moving a member of the record means changing this list too, since both names
// and positions are compared.
TEST(HudConfigJsonTest, MembersInReplayFileOrder) {
    const Json j = engine::ToJson(HudBehaviour::HudConfig{});
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    const std::vector<std::string> expected = {"showBoresight",
                                               "showHorizon",
                                               "showPitchScales",
                                               "showRunwayOverlay",
                                               "showTaemPhase",
                                               "showCss",
                                               "showAirspeedTape",
                                               "showAltitudeTape",
                                               "showDigitalAirspeed",
                                               "showDigitalAltitude",
                                               "showRolloutSpeed",
                                               "showFlareIndicator",
                                               "showOGSIndicator",
                                               "showGuidance",
                                               "showNormalAcceleration",
                                               "showGearStatus",
                                               "showVelocityVector",
                                               "showSpeedbrake",
                                               "showGlideslopeIndicator",
                                               "pitch",
                                               "roll",
                                               "velocityVector",
                                               "taemPhase",
                                               "gearStatus",
                                               "velocityVectorIsCaged",
                                               "speedbrakeCommand",
                                               "speedbrakeActual",
                                               "altitude",
                                               "altitudeIsRadar",
                                               "rolloutSpeedIsGroundSpeed",
                                               "airspeed",
                                               "groundspeed",
                                               "flareAngle",
                                               "guidance",
                                               "normalAcceleration",
                                               "glideslopeIndicator"};
    EXPECT_EQ(keys, expected);
}

TEST(HudConfigJsonTest, EncodingOfEachKind) {
    const Json j = engine::ToJson(Sample());
    // A visibility is stored as an object holding the mode number, OFF 0, ON 1 and FLASH 2, so the
    // text keeps the mode and not the blink state of the moment.
    EXPECT_EQ(engine::DumpJson(j["showBoresight"]), R"({"_mode":1})");
    EXPECT_EQ(engine::DumpJson(j["showGuidance"]), R"({"_mode":2})");
    EXPECT_EQ(engine::DumpJson(j["showHorizon"]), R"({"_mode":0})");
    // Compared as text because the digits matter: the float must print in its short form, not with
    // the extra digits it gains when widened to double.
    EXPECT_EQ(engine::DumpJson(j["velocityVector"]), R"({"x":12.25,"y":-699.9093})");
    EXPECT_EQ(j["taemPhase"], "PREFNL");
    EXPECT_EQ(j["gearStatus"], "/GR//");
    EXPECT_EQ(j["altitudeIsRadar"], true);
    EXPECT_TRUE(j["pitch"].is_number_float());
    // No text at all is null; the defaults round-trip as no text, not as "".
    const Json empty = engine::ToJson(HudBehaviour::HudConfig{});
    EXPECT_TRUE(empty["taemPhase"].is_null());
    EXPECT_TRUE(empty["gearStatus"].is_null());
    // FromJson has to turn null back into a text without a value, or HasValue would be true here.
    const auto back = engine::FromJson<HudBehaviour::HudConfig>(empty);
    EXPECT_FALSE(back.taemPhase.HasValue());
    EXPECT_EQ(back, HudBehaviour::HudConfig{});
}

TEST(HudConfigJsonTest, RoundTripThroughText) {
    const HudBehaviour::HudConfig c = Sample();
    const std::string text = engine::WriteJson(c);
    const auto back = engine::ReadJson<HudBehaviour::HudConfig>(text);
    EXPECT_EQ(back, c);
    EXPECT_EQ(back.taemPhase.view(), "PREFNL");
    // Writing the record that was read back must give the same text again, so repeated loading and
    // saving does not drift.
    EXPECT_EQ(engine::WriteJson(back), text);
}

TEST(HudConfigJsonTest, BadMembersAreErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    // Two bad mode values, one out of range and one not an integer, then a wrong type for a
    // visibility, a text and a vector component. The place is a dotted path, so an error in a
    // nested value must name the inner key, as in velocityVector.x.
    const Case cases[] = {
        {R"({"showCss":{"_mode":3}})", "showCss._mode"},
        {R"({"showCss":{"_mode":1.0}})", "showCss._mode"},
        {R"({"showCss":true})", "showCss"},
        {R"({"taemPhase":7})", "taemPhase"},
        {R"({"velocityVector":{"x":"1"}})", "velocityVector.x"},
    };
    for (const Case& k : cases) {
        try {
            (void)engine::ReadJson<HudBehaviour::HudConfig>(k.text, "replay.json");
            // Reached only if ReadJson returns without throwing. ADD_FAILURE does not end the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << k.text;
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(k.place), std::string::npos) << e.what();
        }
    }
    // Missing members keep their defaults; unknown ones are ignored.
    const auto partial = engine::ReadJson<HudBehaviour::HudConfig>(R"({"altitude":1500.5,"extra":1})");
    EXPECT_FLOAT_EQ(partial.altitude, 1500.5f);
    EXPECT_EQ(partial.showBoresight, Visibility::off);
}
