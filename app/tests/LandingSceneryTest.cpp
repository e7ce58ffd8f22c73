// The landing scenes' weather and scenery effects, loaded by build index: the cloud object
// goes on a clear landing and stays on a cloudy one, the haze on both views takes the
// scenery's time of day, the vortex template carries its turbulence, the terrain tiles
// connect, and each wheel reports its first touch of the ground once on an autoland.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/scenes/LandingScenery.h"
#include "app/tests/LandingSceneFixture.h"
#include "engine/render/Lighting.h"
#include "engine/render/Terrain.h"
#include "landing/CloudDisplay.h"
#include "landing/PostProcessingHazeEffect.h"
#include "landing/SceneryEffects.h"
#include "shell/EventListener.h"
#include "shell/ScriptableEvent.h"

using namespace app;
using namespace app::testing;

namespace {

// Keeps cloudy and clear opposite to each other and adds cloud settings only for a cloudy landing.
// The runway is always index 0.
std::shared_ptr<Selection> Weather(bool cloudy, const char* scenery) {
    auto s = AutolandSelection(scenery, 0);
    s->cloudy = cloudy;
    s->clear = !cloudy;
    if (cloudy) {
        s->cloudSettings = std::make_shared<VXA::Ground::LandingSelector::CloudSettings>();
        s->cloudSettings->cloudLayerAltitude = 4500.0f;
    }
    return s;
}

// The two cases change weather, site and time of day together: a clear night and a cloudy day.
TEST(LandingScenery, CloudsGoOnAClearLandingAndTheHazeTakesTheSceneryTimeOfDay) {
    const struct {
        bool cloudy;
        int build;
        const char* scenery;
    } cases[] = {{false, kLandingNightBuildIndex, "KennedySpaceCenter Night"},
                 {true, kLandingDayBuildIndex, "EdwardsAirforceBase Day"}};
    for (const auto& c : cases) {
        // Render settings are static. Without a reset, the fog of the night case could still be on
        // when the day case starts.
        engine::RenderSettings::Reset();
        LandingSceneWorld w(Weather(c.cloudy, c.scenery));
        ASSERT_TRUE(w.Load(c.build));
        // Gives the started scene two more frames, so the cloud's removal is complete before the
        // object is looked up.
        w.world.RunFrames(2);
        // Both sides are truth values, so the line must be there on the clear landing and must be
        // absent on the cloudy one.
        EXPECT_EQ(w.LineOf("Destroy CLOUD.") >= 0, !c.cloudy) << c.cloudy;
        engine::Object* cloud = w.world.Find("CLOUD");
        EXPECT_EQ(cloud != nullptr, c.cloudy);
        if (cloud) {
            EXPECT_TRUE(cloud->GetComponent<CloudDisplay>()->_cloudMat);
        }

        const bool night = c.build == kLandingNightBuildIndex;
        // The list is static and shared by all worlds, so a count of exactly two also shows that
        // nothing from the previous case is still registered.
        ASSERT_EQ(PostProcessingHazeEffect::mInstances.size(), 2u);
        for (const PostProcessingHazeEffect* haze : PostProcessingHazeEffect::mInstances) {
            ASSERT_TRUE(haze->mPostprocessingMaterial);
            EXPECT_EQ(haze->mPostprocessingMaterial->shaderName(), night ? "Landing/HazeNight" : "Landing/HazeDay");
        }
        EXPECT_EQ(engine::RenderSettings::fog(), night);

        const OrbiterBehaviour* controller = w.controller();
        ASSERT_TRUE(controller->dayParticleEffects.WingtipVortex);
        EXPECT_TRUE(controller->dayParticleEffects.WingtipVortex->GetComponent<WingtipVortexTurbulence>());
        engine::Object* tiles = w.world.Find("TerrainTiles");
        ASSERT_TRUE(tiles);
        // Nine tiles are expected, and child 8 below is the last of them because children count
        // from 0.
        EXPECT_EQ(tiles->GetComponent<TerrainNeighbors>()->terrainNo, 9);
        EXPECT_TRUE(tiles->transform().GetChild(8).object().GetComponent<engine::Terrain>()->allowAutoConnect);
    }
    engine::RenderSettings::Reset();
}

// Listeners are attached to the three wheel events for a full autoland, and the counts are read
// only after the wheels have stopped, so a repeated report would show.
TEST(LandingScenery, EachWheelReportsItsFirstTouchOfTheGroundOnce) {
    LandingSceneWorld w(Weather(false, "EdwardsAirforceBase Day"));
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    std::array<int, 3> raised{};
    engine::Object& listeners = w.world.CreateObject("WheelListeners");
    std::array<VXA::Events::EventListener*, 3> held{};
    for (int i = 0; i < 3; ++i) {
        held[static_cast<size_t>(i)] = &listeners.AddComponent<VXA::Events::EventListener>();
        // The counter array is captured by reference and the index by value, because i changes
        // with the loop while the listener lives on.
        held[static_cast<size_t>(i)]->response.Add([&raised, i] { ++raised[static_cast<size_t>(i)]; });
        WheelContactEvent(i).RegisterListener(*held[static_cast<size_t>(i)]);
    }
    ASSERT_TRUE(w.world.RunUntil([&] { return w.wheelsStopped; }, 90 * 900));
    // An exact match: a wheel that never reports leaves 0, and one that reports again after a
    // bounce leaves 2.
    EXPECT_EQ(raised, (std::array<int, 3>{1, 1, 1}));
    // The events are reached through a free function and not through this world, so the listeners
    // are taken off before they and the counters go.
    for (int i = 0; i < 3; ++i) WheelContactEvent(i).UnRegisterListener(*held[static_cast<size_t>(i)]);
}

}  // namespace
