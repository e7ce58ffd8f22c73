// The cockpit reading a vehicle through ICockpitVehicle: the displays and the
// callouts take what the vehicle gathers, and let go of it once it is destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/AnalogInstruments.h"
#include "cockpit/AudioController.h"
#include "cockpit/CockpitVehicle.h"
#include "cockpit/HudBehaviour.h"
#include "cockpit/tests/AudioTestSupport.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace {

using KORV::HudBehaviour;

// A vehicle whose gathered records the test writes.
class FakeVehicle : public engine::Component, public KORV::ICockpitVehicle {
public:
    // Both bases expect a life token, and this answers with the component's, so a handle held
    // through ICockpitVehicle ends when the component is destroyed. The qualified name matters: a
    // bare lifeToken() would call this override again without end.
    const std::shared_ptr<engine::detail::LifeToken>& lifeToken() const override {
        return engine::Component::lifeToken();
    }
    KORV::Audio::AudioSourcesBehaviour* AudioSources() const override { return audio; }
    // The read is counted before the ready check, so refused reads count too. On a refusal out is
    // left untouched.
    bool GatherHudInput(HudBehaviour::HudInput& out) const override {
        ++hudReads;
        if (!ready) return false;
        out = hud;
        return true;
    }
    // Counts and refuses in the same way as GatherHudInput.
    bool GatherCalloutInputs(KORV::CalloutInputs& out) const override {
        ++calloutReads;
        if (!ready) return false;
        out = callouts;
        return true;
    }
    KORV::Instruments::PrimaryFlightDisplay CollectPrimaryFlightDisplay() const override { return pfd; }
    // The pointer leads into this component, so it must not be kept past the component's life.
    // Null stands for "no runway now".
    const engine::Matrix4x4* RunwayMatrixInverse() const override { return ready ? &runway : nullptr; }

    // Gates the two gather calls and the runway matrix. The flight display and the audio sources
    // are handed out whatever its value.
    bool ready = true;
    HudBehaviour::HudInput hud;
    KORV::CalloutInputs callouts;
    KORV::Instruments::PrimaryFlightDisplay pfd;
    engine::Matrix4x4 runway = engine::Matrix4x4::identity();
    KORV::Audio::AudioSourcesBehaviour* audio = nullptr;
    // Mutable because the gather methods that count are const.
    mutable int hudReads = 0;
    mutable int calloutReads = 0;
};

TEST(CockpitVehicle, DisplaysReadTheVehicleAndLetGoOfItOnceDestroyed) {
    engine::World world;
    engine::Object& vehicleObject = world.CreateObject("Vehicle");
    FakeVehicle& vehicle = vehicleObject.AddComponent<FakeVehicle>();
    engine::Object& eye = world.CreateObject("Eye");
    HudBehaviour& hud = world.CreateObject("HUD", &eye.transform()).AddComponent<HudBehaviour>();
    auto& analog = world.CreateObject("AnalogRenderer").AddComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();

    hud.SetOrbiter(&vehicle);
    EXPECT_EQ(hud.Orbiter(), &vehicle);
    vehicle.hud.AltitudeFt = 12345.0f;
    vehicle.hud.DeltaTime = 1.0f / 180.0f;
    hud.UpdateConfig();
    EXPECT_EQ(vehicle.hudReads, 1);
    EXPECT_EQ(hud.Config().altitude, 12345.0f);
    engine::Matrix4x4 runwayToHud;
    EXPECT_TRUE(hud.RunwayToHud(runwayToHud));

    // A vehicle that cannot gather leaves the record as it was.
    vehicle.ready = false;
    // A new value makes a wrong read visible: had the record been refilled, the altitude would now
    // be 99 and not 12345.
    vehicle.hud.AltitudeFt = 99.0f;
    hud.UpdateConfig();
    EXPECT_EQ(hud.Config().altitude, 12345.0f);
    EXPECT_FALSE(hud.RunwayToHud(runwayToHud));
    vehicle.ready = true;

    analog.Orbiter = &vehicle;
    // With animation off, a single Advance is expected to bring Current to exactly 222.
    analog.Animate = false;
    vehicle.pfd.KEAS = 222.0f;
    analog.Advance(0.1f);
    EXPECT_EQ(analog.Current.KEAS, 222.0f);

    // The reference named vehicle dangles from here on, so the rest of the test may only touch the
    // two displays.
    world.DestroyImmediate(vehicleObject);
    EXPECT_EQ(hud.Orbiter(), nullptr);
    EXPECT_EQ(analog.Orbiter.get(), nullptr);
    hud.UpdateConfig();  // nothing to read: no crash, the record stays
    EXPECT_EQ(hud.Config().altitude, 12345.0f);
    EXPECT_FALSE(hud.RunwayToHud(runwayToHud));
    // With its vehicle gone the instrument keeps its last reading, 222, and does not fall back to
    // zero.
    analog.Advance(0.1f);
    EXPECT_EQ(analog.Current.KEAS, 222.0f);
}

TEST(CockpitVehicle, TheCalloutsPlayOnTheVehiclesSourcesFromItsGatheredInputs) {
    KORV::Audio::testing::AudioScene scene;
    engine::Object& vehicleObject = scene.world.CreateObject("Vehicle");
    FakeVehicle& vehicle = vehicleObject.AddComponent<FakeVehicle>();
    // Must be set before the controller is built, because the constructor throws when the vehicle
    // has no sources.
    vehicle.audio = scene.audio;
    KORV::AudioController controller(vehicle);
    EXPECT_TRUE(scene.audio->SourceAirframeWindOutside->mute());

    vehicle.callouts.TaemPhase = KORV::TAEM_PHASE::PREFNL;
    vehicle.callouts.AltitudeFt = 950.0f;
    vehicle.callouts.NavigationAltitudeFt = 950.0f;
    vehicle.callouts.EquivalentAirspeedKts = 210.0f;
    vehicle.ready = false;
    // The controller asks once, is refused and must leave the radio silent, although the inputs
    // for a callout are already filled in.
    controller.Update();
    EXPECT_EQ(vehicle.calloutReads, 1);
    EXPECT_TRUE(KORV::Audio::testing::Playing(scene.radio()).empty());
    vehicle.ready = true;
    controller.Update();
    // The whole list is compared, so at 950 ft H1000 must be the only clip on the radio.
    EXPECT_EQ(KORV::Audio::testing::Playing(scene.radio()), std::vector<std::string>{"H1000"});

    // A vehicle without audio sources is refused.
    vehicle.audio = nullptr;
    EXPECT_THROW(KORV::AudioController refused(vehicle), std::invalid_argument);
}

}  // namespace
