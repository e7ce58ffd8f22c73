/*
 * Turns short JSON texts into input scripts and names into sites and approaches, and checks both
 * the values that come out and the refusals. A script is a list of timed steps, and At(t) answers
 * from the last step at or before t. Bad input is expected to throw std::runtime_error, with a
 * message that names the fault.
 */
#include "app/LandingOptions.h"

#include <gtest/gtest.h>

using namespace app;

TEST(InputScript, ParsesStepsAndHoldsValuesUntilTheNextStep) {
    const InputScript s = ParseInputScript(
        R"([{"time": 0, "stickY": 0.5}, {"time": 2.5, "trigger": 1, "buttons": ["Button3", "Button2"]}])");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.At(0.0).stickY, 0.5f);
    EXPECT_EQ(s.At(2.4).stickY, 0.5f);
    EXPECT_EQ(s.At(2.5).trigger, 1.0f);
    // Past the last step its values still hold, and the buttons keep the order of the text: 3
    // before 2.
    EXPECT_EQ(s.At(100.0).buttons, (std::vector<int>{3, 2}));
}

TEST(InputScript, RejectsMalformedScriptsNamingTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Equal times are refused as well as falling ones: the pair 1 and 1 must fail.
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"{}", "JSON array"},
        {"[]", "no steps"},
        {R"([{"stickX": 0}])", "entry 0: missing numeric \"time\""},
        {R"([{"time": 1}, {"time": 1}])", "entry 1: times must increase"},
        {R"([{"time": 0, "stickX": 1.5}])", "\"stickX\" = 1.5 is outside"},
        {R"([{"time": 0, "trigger": -0.1}])", "\"trigger\""},
        {R"([{"time": 0, "buttons": ["Button9"]}])", "unknown button"},
        {R"([{"time": 0, "rudder": 1}])", "unknown key \"rudder\""},
        {R"([{"time": -1}])", "finite and >= 0"},
    };
    for (const auto& c : cases) {
        try {
            ParseInputScript(c.text);
            // Reached only when the parser returned without throwing.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(LandingOptions, SitesAndApproachesByName) {
    EXPECT_EQ(ParseSite("edwards"), Site::Edwards);
    EXPECT_EQ(ParseApproach("straight-in"), ApproachKind::StraightIn);
    EXPECT_THROW(ParseSite("moon"), std::runtime_error);
    EXPECT_THROW(ParseApproach("loop"), std::runtime_error);
    EXPECT_STREQ(GetSiteInfo(Site::WhiteSands).sceneryName, "WhiteSandsSpaceHarbor");
}
