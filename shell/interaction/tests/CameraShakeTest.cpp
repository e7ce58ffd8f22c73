// The blast shake: refused requests, the shake's bounds and rattle, its end, and the stop raised by
// the in-game menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Curve.h"
#include "engine/runtime/World.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/CameraShakeController.h"

namespace {

using engine::Vector3;

// The audio system is built on world and so declared after it. The tests watch the parent of the
// camera, since that is the transform the controller is given to move.
struct ShakeWorld : ::testing::Test {
    engine::World world;
    engine::AudioSystem audio{world};
    ZELT::ApplicationControl::ApplicationController* controller = nullptr;
    engine::Object* parent = nullptr;
    engine::AudioSource* rattle = nullptr;
    ZELT::FX::CameraShakeController* shake = nullptr;

    ShakeWorld() {
        controller = &world.CreateObject("App").AddComponent<ZELT::ApplicationControl::ApplicationController>();
        parent = &world.CreateObject("CameraParent");
        world.CreateObject("Camera", &parent->transform());
        engine::Object& sound = world.CreateObject("Rattle");
        rattle = &sound.AddComponent<engine::AudioSource>();
        rattle->SetPlayOnAwake(false);
        shake = &world.CreateObject("Shake").AddComponent<ZELT::FX::CameraShakeController>();
        shake->cameraParent = &parent->transform();
        shake->rattleSoundSource = rattle;
        shake->shakeAudio.clips = {engine::AudioClip::WithLength("rattle", 30.0)};
        // The falloff runs straight from 1 at the start to 0 at the end, so the strength left can
        // be worked out from the elapsed share of the duration.
        shake->bombBlastShakeFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        // One frame lets the components start before a test asks for a shake.
        world.RunFrame();
    }
    float Offset() const { return parent->transform().localPosition().magnitude(); }
};

TEST_F(ShakeWorld, ShakesWithinTheFalloffThenComesToRest) {
    shake->BombShake(0.0f, 1.0f);
    shake->BombShake(-1.0f, 1.0f);
    // Both refusals are checked together: 0 is the boundary and -1 lies below it.
    EXPECT_FALSE(shake->shaking) << "factors not above 0 are refused";

    shake->BombShake(0.5f, 1.0f);
    EXPECT_TRUE(shake->shaking);
    EXPECT_GT(Offset(), 0.0f) << "the first step runs in the frame of the request";
    EXPECT_TRUE(rattle->isPlaying());
    EXPECT_EQ(rattle->clip()->name(), "rattle");
    shake->BombShake(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(shake->shakeFactor, 0.5f) << "a request during a shake is dropped";

    float largest = 0.0f;
    // A frame is about 1/90 s, so 88 frames cover 0.978 s of the 1 s shake: it is still running,
    // with about 0.022 of the falloff left. The three frames after the loop carry it past the end.
    for (int frame = 0; frame < 88; ++frame) {
        world.RunFrame();
        ASSERT_TRUE(shake->shaking) << frame;
        EXPECT_LE(Offset(), 0.5f * shake->currentShakeF + 1e-6f) << frame;
        // With factor 0.5 the volume is 50 times the falloff, capped at 1; it stays at full until
        // the falloff drops below 0.02.
        EXPECT_FLOAT_EQ(rattle->volume(), std::min(1.0f, shake->currentShakeF * 0.5f * 100.0f)) << frame;
        largest = std::max(largest, Offset());
    }
    EXPECT_GT(largest, 0.1f);
    EXPECT_LT(shake->currentShakeF, 0.03f) << "the falloff nears its end";
    world.RunFrames(3);
    EXPECT_FALSE(shake->shaking);
    // The comparison is exact: the end must put the parent back at zero, not merely close to it.
    EXPECT_EQ(Offset(), 0.0f);
    EXPECT_EQ(rattle->volume(), 0.0f);
}

TEST_F(ShakeWorld, TheInGameMenuStopsTheShakeAndANewOneStartsAgain) {
    ASSERT_EQ(ZELT::ApplicationControl::ApplicationController::OnIngameMenuShown(), &controller->m_OnIngameMenuShown);
    // A shake of 5 s is nowhere near its end after 10 frames, so the stop can only come from the
    // event.
    shake->BombShake(1.0f, 5.0f);
    world.RunFrames(10);
    ASSERT_GT(Offset(), 0.0f);
    controller->m_OnIngameMenuShown.Raise();
    // No frame runs between the raise and these checks, so the stop has to happen inside the event
    // call.
    EXPECT_FALSE(shake->shaking);
    EXPECT_EQ(Offset(), 0.0f);
    EXPECT_EQ(rattle->volume(), 0.0f);
    world.RunFrames(10);
    EXPECT_EQ(Offset(), 0.0f) << "the shake routine was stopped";

    shake->BombShake(1.0f, 5.0f);
    EXPECT_TRUE(shake->shaking);
    world.RunFrame();
    EXPECT_GT(Offset(), 0.0f);
}

}  // namespace
