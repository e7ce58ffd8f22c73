// Small effects of the landing scenery: the drifting force of the wingtip-vortex particles
// (WingtipVortexTurbulence), the drag chute's blob shadow (ChuteBlobShadowHelper), the
// terrain tiles of a landing site (TerrainNeighbors) and the first touch of a wheel on
// terrain or water (WheelCollision).
#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {
class ParticleSystem;
class Projector;
class Transform;
}  // namespace engine

namespace KORV {
class UniversalWheel;
}  // namespace KORV

namespace VXA::Events {
class ScriptableEvent;
}  // namespace VXA::Events

class WingtipVortexTurbulence : public engine::Component {
public:
    float scale = 2.0f;
    float amplitude = 0.1f;
    float frequency = 1.0f;
    float noiseScale = 1.0f;
    float noiseStrength = 100.0f;
    engine::Handle<engine::ParticleSystem> particleSystem;
    float finalScale = 0.0f;
    float randYpos = 0.0f;
    float randStartPos = 0.0f;
    engine::AnimationCurve curve;
    engine::Keyframe key;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

class ChuteBlobShadowHelper : public engine::Component {
public:
    engine::Handle<engine::Transform> p1, p2, chute;
    engine::Handle<engine::Projector> shadowProjector;
    float chuteDelayTime = 0.0f;  // seconds
    float chuteOpenTime = 0.0f;   // seconds
    engine::AnimationCurve curve;
    float speed = 1.5f;
    float minShudder = -0.2f;
    float maxShudder = 0.2f;

    // Makes the shadow a child of the chute, keeping its world placement.
    void FollowChute();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine Open();
    engine::Routine Shudder();
    void SetAspect(float a);
};

class TerrainNeighbors : public engine::Component {
public:
    bool setMapDistance = true;
    int terrainNo = 0;

    void SetTerrainNeighbors();
    void Start() override;
};

class WheelCollision : public engine::Component {
public:
    VXA::Events::ScriptableEvent* wheelContactEvent = nullptr;
    engine::Handle<KORV::UniversalWheel> universalWheel;
    engine::RaycastHit hit;
    bool hitDetected = false;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};
