/*
 * Checks how PrimaryFlightDisplay is written to JSON and read back: which members appear and in
 * what order, what happens to a text that is absent, empty or of the wrong type, and how texts
 * read from JSON are stored. Records go through engine::ToJson or engine::WriteJson on the way out
 * and engine::ReadJson on the way in. The text members DAP and Throttle get the closest look,
 * because null, an empty string and a string with a NUL inside must stay distinct.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/DisplayText.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/data/Json.h"

using engine::Json;
using KORV::DisplayText;
using KORV::Instruments::PrimaryFlightDisplay;

TEST(PrimaryFlightDisplayJsonTest, MembersInReplayFileOrder) {
    const Json j = engine::ToJson(PrimaryFlightDisplay{});
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    const std::vector<std::string> expected = {"Heading",
                                               "Pitch",
                                               "Roll",
                                               "AdfHeading",
                                               "AdfOffset",
                                               "Velocity",
                                               "Alpha",
                                               "Altitude",
                                               "VerticalSpeed",
                                               "Acceleration",
                                               "DeltaIncline",
                                               "XTrack",
                                               "DAP",
                                               "Throttle",
                                               "KEAS",
                                               "Beta",
                                               "glideslopeError",
                                               "groundtrackError",
                                               "bankError",
                                               "AltASL",
                                               "AltitudeDot",
                                               "AltitudeDoubleDot",
                                               "Mach"};
    // Comparing whole vectors makes a missing, extra, renamed or moved key fail the test.
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(j["DAP"].is_null());
    EXPECT_TRUE(j["Throttle"].is_null());
    // A zero Mach must still be written as a floating-point number, not as the integer 0.
    EXPECT_TRUE(j["Mach"].is_number_float());
}

TEST(PrimaryFlightDisplayJsonTest, RoundTripKeepsTextsAndNoText) {
    PrimaryFlightDisplay r;
    r.Heading = 271.5f;
    r.Alpha = 9.75f;
    // 0.45 has no exact binary form, so the exact comparison below also needs the writer to put
    // out enough digits to recover the same float.
    r.Mach = 0.45f;
    r.bankError = -0.125f;
    r.Throttle = "AUTO";  // DAP stays without text
    const std::string text = engine::WriteJson(r);
    EXPECT_NE(text.find(R"("DAP":null,"Throttle":"AUTO")"), std::string::npos) << text;
    const auto back = engine::ReadJson<PrimaryFlightDisplay>(text);
    EXPECT_EQ(back, r);
    EXPECT_FALSE(back.DAP.HasValue());
    EXPECT_EQ(back.Throttle.view(), "AUTO");

    // An empty text is a text, distinct from no text.
    const auto empty = engine::ReadJson<PrimaryFlightDisplay>(R"({"DAP":""})");
    EXPECT_TRUE(empty.DAP.HasValue());
    EXPECT_EQ(empty.DAP.view(), "");
    EXPECT_NE(empty.DAP, DisplayText());
}

TEST(PrimaryFlightDisplayJsonTest, BadTextsAreErrorsWithTheirPlace) {
    for (const char* text : {R"({"DAP":5})", R"({"DAP":["AUTO"]})", R"({"DAP":{}})"}) {
        try {
            (void)engine::ReadJson<PrimaryFlightDisplay>(text, "replay.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("DAP"), std::string::npos) << e.what();
        }
    }
}

TEST(PrimaryFlightDisplayJsonTest, TextsReadFromFilesAreKeptOnceAndShared) {
    const auto first = engine::ReadJson<PrimaryFlightDisplay>(R"({"DAP":"CSS","Throttle":"MAN"})");
    const auto second = engine::ReadJson<PrimaryFlightDisplay>(R"({"DAP":"CSS"})");
    EXPECT_EQ(first.DAP, second.DAP);
    // Equal contents could still sit in two copies; comparing the data pointers shows that both
    // records refer to the same characters.
    EXPECT_EQ(first.DAP.view().data(), second.DAP.view().data());  // one kept copy
    EXPECT_EQ(first.Throttle.view(), "MAN");
    // Characters after a NUL are kept too.
    const auto withNul = engine::ReadJson<PrimaryFlightDisplay>(R"({"DAP":"A\u0000B"})");
    // The length 3 is given because a string_view made from the bare literal would end at the NUL
    // and hold just A.
    EXPECT_EQ(withNul.DAP.view(), std::string_view("A\0B", 3));
    // A kept text equals the same literal.
    EXPECT_EQ(DisplayText::Intern("AUTO"), DisplayText("AUTO"));
    // AUT is the start of AUTO, so a comparison that ignored the lengths would take them for
    // equal.
    EXPECT_NE(DisplayText::Intern("AUTO"), DisplayText("AUT"));
}
