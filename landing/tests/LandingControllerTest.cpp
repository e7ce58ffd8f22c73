// The scene controller's pure rules and the developer input override.
#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "landing/InputChannelOverride.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"

// Checks the scene controller's static rules with plain values and its construction defaults on a
// single component, with no frame run. The rules depend on their arguments alone, so their tests
// need no world. The persistent landing settings are shared static state, which the construction
// test sets before creating the component and clears afterwards.
TEST(OrbiterBehaviourRules, VortexAlphaNeedsBothAirflowAndAngleOfAttack) {
    struct Row {
        float aoa, speed, alpha;
    };
    // The rows fit two clamped ramps whose product is doubled: the angle's size from 2.5 to 3.5
    // degrees and the speed from 100 to 150 m/s.
    const Row rows[] = {
        {10.0f, 100.0f, 0.0f},                         // at 100 m/s: invisible
        {2.5f, 200.0f, 0.0f},                          // at 2.5 degrees: invisible
        {-2.5f, 200.0f, 0.0f},                         // the angle counts by its size
        {3.5f, 125.0f, 1.0f},                          // product 0.5 gives 1
        {-3.5f, 125.0f, 1.0f}, {10.0f, 300.0f, 2.0f},  // both factors full
        {3.0f, 112.5f, 0.25f},                         // 0.5 x 0.25 x 2
    };
    for (const Row& r : rows)
        EXPECT_NEAR(OrbiterBehaviour::VortexAlpha(r.aoa, r.speed), r.alpha, 1e-5f)
            << r.aoa << " deg " << r.speed << " m/s";
}

TEST(OrbiterBehaviourRules, SiteNamesComeFromTheKeyBeforeTheFirstBlank) {
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("KennedySpaceCenter Day", ""), "Kennedy SC");
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("EdwardsAirforceBase Night", ""), "Edwards AFB");
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("WhiteSandsSpaceHarbor Day", ""), "White Sands");
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("WhiteSandsSpaceHarbor", ""), "White Sands");
    // With no blank the whole key is compared, and this one matches no site, so the second
    // argument comes back unchanged. An empty key ends the same way.
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("KennedySpaceCenterDay", "kept"), "kept");
    EXPECT_EQ(OrbiterBehaviour::SiteNameOf("", "kept"), "kept");
}

TEST(OrbiterBehaviourRules, ConstructionValuesAndTheSelectionTakenThen) {
    auto held = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
    VXA::Ground::PersistentLandingSettings::SetLandingSettings(held);
    engine::World world;
    auto& c = world.CreateObject("Orbiter", engine::kTemplateScene).AddComponent<OrbiterBehaviour>();
    // Cleared before the check, so AutoSettings can return the selection just because the
    // component took hold of it when it was constructed.
    VXA::Ground::PersistentLandingSettings::SetLandingSettings(nullptr);
    EXPECT_EQ(c.AutoSettings(), held);
    EXPECT_EQ(c.Year, 2011);
    EXPECT_EQ(c.Month, 7);
    EXPECT_EQ(c.Day, 21);
    EXPECT_EQ(c.Hour, 12);
    EXPECT_FLOAT_EQ(c.CameraShakeAmount, 0.00125f);
    EXPECT_TRUE(c.KillGlideCorridorWhenClose && c.PlayIngameMusic);
    EXPECT_EQ(c.nextSceneIndex, VXA::SceneLoaderBase::SceneIndex::MainMenu);
    EXPECT_EQ(c.m_LandingState, OrbiterBehaviour::LandingState::Glide);
    EXPECT_EQ(c.executionOrder(), KORV::StepOrder::Driver);
    // The input range comes first, then the output range, then the value: 2.5 is a quarter of the
    // way from 0 to 10, and a quarter of the way from 100 to 200 is 125.
    EXPECT_FLOAT_EQ(OrbiterBehaviour::ConvertRange(0.0f, 10.0f, 100.0f, 200.0f, 2.5f), 125.0f);
}
