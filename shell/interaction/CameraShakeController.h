// A camera shake with a rattle sound, for blasts: BombShake shakes the camera's parent inside a
// sphere of shakeFactor metres, weighted by the falloff curve over the shake's progress, for
// shakeLength seconds of scaled time, with the rattle's volume following. One shake at a time:
// requests during a shake, and requests of a factor not above 0, are dropped. Showing the
// in-game menu stops the shake (StopBombShake), returning the camera to rest.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Curve.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "shell/RandomSound.h"

namespace ZELT::FX {

class CameraShakeController : public engine::Component {
public:
    float shakeFactor = 1.0f;
    float shakeLength = 2.0f;
    ZELT::Data::RandomSound shakeAudio;
    engine::AnimationCurve bombBlastShakeFalloff;
    engine::Handle<engine::Transform> cameraParent;
    engine::Handle<engine::AudioSource> rattleSoundSource;
    float currentShakeF = 0.0f;
    bool shaking = false;

    void BombShake(float explosionShakeFactor, float time);
    void StopBombShake();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Shake();
    void Rest();

    engine::RoutineHandle shake_;
    bool subscribed_ = false;
};

}  // namespace ZELT::FX
