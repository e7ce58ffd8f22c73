/*
 * Drives four independent landing effects, each a component that sets itself up in Start or
 * OnEnable and shares no state with the others. The vortex force is rebuilt every frame from time
 * and noise. The chute shadow runs as a routine that opens and then shudders, while Update watches
 * for the button that attaches it to the chute. The terrain work happens once in Start, and the
 * wheel check turns continuous ground contact into single events. Handles are looked up again at
 * each use and tested for null, so a missing object skips that effect.
 */
#include "landing/SceneryEffects.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "shell/ScriptableEvent.h"

using engine::Mathf;

// ---------------------------------------------------------------- WingtipVortexTurbulence

void WingtipVortexTurbulence::Start() {
    if (!particleSystem.get()) particleSystem = engine::Handle(object().GetComponent<engine::ParticleSystem>());
    // The field is rescaled in place, so from here on it holds thousandths of the configured
    // value: 1.0 becomes 0.001. Update relies on the scaled value.
    frequency = frequency / 1000.0f;
    // Update moves key 0 and does nothing on an empty curve, so the keys must exist before the
    // first frame. The key at 0.1 stays at zero, so the force falls away early in a particle's
    // life.
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.1f, 0.0f);
    if (engine::ParticleSystem* ps = particleSystem.get()) {
        auto& force = ps->forceOverLifetime();
        force.enabled = true;
        force.x = engine::MinMaxCurve(1.0f, frequency);
        force.y = engine::MinMaxCurve(1.0f, frequency);
    }
    // The random noise row and phase keep several emitters from drifting in step.
    randYpos = engine::Random::Range(0.0f, 1.0f);
    randStartPos = engine::Random::Range(0.0f, Mathf::PI);
    engine::Log::Message(engine::ToString(randStartPos));
}

void WingtipVortexTurbulence::Update() {
    const float t = KORV::KorvTime::SimulatedTime();
    // Squaring keeps the multiplier from going negative and exaggerates the peaks. With scale 2,
    // noise 0.5 and strength 100, s is 100 and finalScale is 10000.
    const float s = scale * Mathf::PerlinNoise(t * noiseScale, randYpos) * noiseStrength;
    finalScale = s * s;
    engine::ParticleSystem* ps = particleSystem.get();
    if (!ps || curve.length() == 0) return;
    auto& force = ps->forceOverLifetime();
    // Assigning into the module's curves reuses their key storage.
    const auto setAxis = [&](engine::MinMaxCurve& axis, float wave) {
        // key and curve are scratch members, rewritten for x and then again for y. With a wave of
        // 1, a start phase of 3 and a frequency of 0.001, the key's value is 0.004.
        key = engine::Keyframe(0.0f, (wave + randStartPos) * frequency);
        curve.MoveKey(0, key);
        axis.mode = engine::MinMaxCurve::Mode::Curve;
        axis.curve = curve;
        axis.curveMultiplier = finalScale;
    };
    // Sine and cosine put the two axes a quarter turn apart. amplitude divides the time, so it
    // sets the speed of the wave: at 0.1 a full turn takes about 0.63 s.
    setAxis(force.x, std::sin(t / amplitude));
    setAxis(force.y, std::cos(t / amplitude));
}

void WingtipVortexTurbulence::RemapReferences(const engine::RemapTable& table) { table.Remap(particleSystem); }

// ---------------------------------------------------------------- ChuteBlobShadowHelper

void ChuteBlobShadowHelper::SetAspect(float a) {
    if (engine::Projector* p = shadowProjector.get()) p->SetAspectRatio(a);
}

// Enabling restarts the whole sequence from a zero aspect. OnDisable has to stop the routines
// because Shudder loops without end.
void ChuteBlobShadowHelper::OnEnable() { StartRoutine(Open()); }

void ChuteBlobShadowHelper::OnDisable() { StopAllRoutines(); }

engine::Routine ChuteBlobShadowHelper::Open() {
    SetAspect(0.0f);
    co_await engine::WaitSeconds{chuteDelayTime};
    float t = 0.0f;
    // An open time of zero or less skips the loop, which also avoids dividing by it. With an open
    // time of 2 s, the frame at t = 0.5 samples the curve at 0.25.
    while (t < chuteOpenTime) {
        const float a = curve.Evaluate(t / chuteOpenTime);
        SetAspect(a);
        engine::Projector* p = shadowProjector.get();
        const engine::Transform* from = p1.get();
        const engine::Transform* to = p2.get();
        if (p && from && to)
            p->transform().SetPosition(engine::Vector3::Lerp(from->position(), to->position(), curve.Evaluate(a)));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // This await does not finish by itself; the shudder lasts until the routines are stopped.
    co_await Shudder();
}

engine::Routine ChuteBlobShadowHelper::Shudder() {
    // The aspect left by the opening is taken once as the centre of the shudder. Reading it again
    // in the loop would let the centre wander with the random steps.
    const engine::Projector* start = shadowProjector.get();
    const float base = start ? start->aspectRatio() : 0.0f;
    for (;;) {
        // Moves a fraction of the way to a new random target each frame. At speed 1.5 and a 0.02 s
        // frame that is 3 percent of the gap, so the jitter stays soft.
        if (engine::Projector* p = shadowProjector.get())
            p->SetAspectRatio(Mathf::Lerp(p->aspectRatio(), base + engine::Random::Range(minShudder, maxShudder),
                                          speed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}

void ChuteBlobShadowHelper::FollowChute() {
    engine::Projector* p = shadowProjector.get();
    engine::Transform* c = chute.get();
    if (p && c) p->transform().SetParent(c, true);
}

void ChuteBlobShadowHelper::Update() {
    const engine::Transform* c = chute.get();
    // An inactive chute is ignored, so the button cannot attach the shadow before the chute is
    // active.
    if (!c || !c->object().activeInHierarchy()) return;
    const ZELT::Input::S_InputManager* hub = ZELT::Input::S_InputManager::Instance();
    if (hub && hub->button4) FollowChute();
}

void ChuteBlobShadowHelper::RemapReferences(const engine::RemapTable& table) {
    table.Remap(p1);
    table.Remap(p2);
    table.Remap(chute);
    table.Remap(shadowProjector);
}

// ---------------------------------------------------------------- TerrainNeighbors

void TerrainNeighbors::Start() {
    const auto& children = transform().children();
    // Treats the children as a square grid and takes its side, rounded down: 9 children give 3,
    // and so do 10. Children without a terrain count here too.
    const float g = std::floor(std::sqrt(static_cast<float>(children.size())));
    for (const engine::Transform* child : children) {
        engine::Terrain* terrain = child->object().GetComponent<engine::Terrain>();
        if (!terrain) continue;
        if (!terrain->terrainData) {
            // The tile cannot be sized; the walk ends here, and says so.
            engine::Log::Error("TerrainNeighbors: terrain tile " + child->object().name() +
                               " has no terrain data; the remaining tiles were not walked");
            break;
        }
        // Counts the tiles walked before any stop, on top of the field's starting value;
        // SetTerrainNeighbors sizes its grid from it.
        ++terrainNo;
        // The distance spans four grid widths: tiles 1000 wide in a grid of side 3 get 12000.
        if (setMapDistance) terrain->SetBasemapDistance(terrain->width() * g * 4.0f);
    }
    // Four tiles are the least that make a 2 by 2 grid.
    if (terrainNo > 3) SetTerrainNeighbors();
    if (engine::Terrain* own = object().GetComponent<engine::Terrain>())
        if (own->terrainData) own->SetBasemapDistance(own->width() * 4.0f);
}

void TerrainNeighbors::SetTerrainNeighbors() {
    std::vector<engine::Terrain*> terrains;
    for (const engine::Transform* child : transform().children())
        if (engine::Terrain* terrain = child->object().GetComponent<engine::Terrain>()) terrains.push_back(terrain);
    const auto s = static_cast<size_t>(std::floor(std::sqrt(static_cast<float>(terrainNo))));
    // Marks the tiles of the largest full square, in child order. With 5 tiles s is 2, so the
    // first four are marked and the fifth is left as it was.
    for (size_t i = 0; i < s * s && i < terrains.size(); ++i) terrains[i]->allowAutoConnect = true;
}

// ---------------------------------------------------------------- WheelCollision

void WheelCollision::Start() {
    if (!universalWheel.get()) universalWheel = engine::Handle(object().GetComponent<KORV::UniversalWheel>());
}

void WheelCollision::Update() {
    const KORV::UniversalWheel* wheel = universalWheel.get();
    if (!wheel) return;
    // Losing the ground rearms the detector, so a wheel that bounces raises the event again at the
    // next touch.
    if (!wheel->GetGroundHit(hit)) {
        hitDetected = false;
        return;
    }
    if (hitDetected) return;
    const engine::Transform* ground = hit.transform();
    if (!ground) return;
    const engine::Object& o = ground->object();
    // The flag is set only for these tags. A wheel resting on some other object keeps checking,
    // and still reports when it rolls onto terrain without leaving the ground.
    if (o.CompareTag("Terrain") || o.CompareTag("Water")) {
        hitDetected = true;
        if (wheelContactEvent) wheelContactEvent->InvokeEvent();
    }
}

void WheelCollision::RemapReferences(const engine::RemapTable& table) { table.Remap(universalWheel); }
