/*
 * Runs a camera shake as a routine that each frame jitters the camera parent's local position and
 * sets the rattle's volume from the same falloff value. BombShake stores the strength and length
 * the routine reads, and both the routine and StopBombShake finish through Rest. Start hooks
 * StopBombShake to the in-game menu event and OnDestroy unhooks it.
 */
#include "shell/interaction/CameraShakeController.h"

#include "engine/core/Random.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "shell/interaction/ApplicationController.h"

namespace ZELT::FX {

void CameraShakeController::Start() {
    if (engine::Event<>* shown = ApplicationControl::ApplicationController::OnIngameMenuShown()) {
        shown->Add(this, &CameraShakeController::StopBombShake);
        subscribed_ = true;
    }
}

void CameraShakeController::OnDestroy() {
    if (!subscribed_) return;
    if (engine::Event<>* shown = ApplicationControl::ApplicationController::OnIngameMenuShown())
        shown->Remove(this, &CameraShakeController::StopBombShake);
    subscribed_ = false;
}

void CameraShakeController::BombShake(float explosionShakeFactor, float time) {
    // The negated comparison also rejects NaN, which a test for <= 0 would let through.
    if (!(explosionShakeFactor > 0.0f) || shaking) return;
    shakeFactor = explosionShakeFactor;
    shakeLength = time;
    shake_ = StartRoutine(Shake());
}

void CameraShakeController::Rest() {
    if (engine::AudioSource* rattle = rattleSoundSource.get()) rattle->SetVolume(0.0f);
    if (engine::Transform* parent = cameraParent.get()) parent->SetLocalPosition(engine::Vector3{});
}

void CameraShakeController::StopBombShake() {
    Rest();
    StopRoutine(shake_);
    shake_ = {};
    // Stopping the routine skips its own closing lines, so without this reset later BombShake
    // calls would be dropped.
    shaking = false;
}

engine::Routine CameraShakeController::Shake() {
    shaking = true;
    float t = 0.0f;
    engine::AudioSource* rattle = rattleSoundSource.get();
    // Rest only mutes the rattle, so one still playing from an earlier shake keeps its clip and
    // the loop raises its volume again.
    if (rattle != nullptr && !rattle->isPlaying() && rattle->object().activeInHierarchy()) {
        rattle->SetClip(shakeAudio.GetRandomClip());
        rattle->SetVolume(shakeFactor * 10000.0f);
        rattle->Play();
    }
    while (t < shakeLength) {
        t += engine::Time::deltaTime();
        // The time is advanced first, so the last pass can read the curve just past 1: with length
        // 2, t = 1.99 and a 0.02 s frame give 1.005.
        currentShakeF = bombBlastShakeFalloff.Evaluate(t / shakeLength);
        const float strength = shakeFactor * currentShakeF;
        if (engine::Transform* parent = cameraParent.get())
            parent->SetLocalPosition(engine::Random::insideUnitSphere() * strength);
        if (engine::AudioSource* source = rattleSoundSource.get()) source->SetVolume(strength * 100.0f);
        co_await engine::NextFrame{};
    }
    Rest();
    shaking = false;
}

}  // namespace ZELT::FX
