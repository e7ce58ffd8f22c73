/*
 * Small scene components driven by engine callbacks: bodies that are frozen, released or pushed by
 * a blast, health and the triggers that change it, spawners, toggles, a canvas fade and terrain
 * placement. Many settings are read when a callback runs, so they must be in place by then. The
 * projectile parts work together: a trigger contact may change the Health found above the
 * collider, then ReleaseAndEnd frees the LingeringGO debris and ends the projectile. Waits and
 * fades run as routines started on the component.
 */
#include "shell/SceneBehaviours.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

using engine::Time;

namespace ZELT::PhysicsFX {

void RigidbodyActivator::Awake() {
    allRbs.clear();
    for (engine::Rigidbody* rb : object().GetComponentsInChildren<engine::Rigidbody>(true)) allRbs.push_back(rb);
    ResetRigidbodies();
}

namespace {
// Walks depth first and stores local poses, so a later restore fits wherever the root has moved
// to. The root itself is left out, and an inactive child is skipped with everything below it.
void StoreBelow(engine::Transform& t, std::vector<RigidbodyActivator::StoredTransformVars>& out) {
    for (engine::Transform* child : t.children()) {
        if (!child->object().activeInHierarchy()) continue;
        out.push_back({child, child->localPosition(), child->localRotation()});
        StoreBelow(*child, out);
    }
}
}  // namespace

// Freezes the bodies before any part is moved, so that physics does not act on them during the
// restore. When startValues is empty, as on the first call from Awake, the present pose is
// recorded; later calls put the recorded pose back.
void RigidbodyActivator::ResetRigidbodies() {
    for (const auto& rb : allRbs)
        if (rb) rb->SetIsKinematic(true);
    if (!startValues.empty()) {
        for (const StoredTransformVars& v : startValues) {
            // The part may have been destroyed since its pose was recorded.
            if (!v.t) continue;
            v.t->SetLocalPosition(v.pos);
            v.t->SetLocalRotation(v.rot);
        }
    } else {
        StoreBelow(transform(), startValues);
    }
}

void RigidbodyActivator::EnableRigidbodies(float delay) {
    Invoke(&RigidbodyActivator::EnableRigidbodiesAfterDelay, delay);
}

void RigidbodyActivator::EnableRigidbodiesAfterDelay() {
    for (const auto& rb : allRbs)
        if (rb) rb->SetIsKinematic(false);
}

void RigidbodyExplosion::TriggerExplosion() {
    const engine::Vector3 centre = transform().position();
    const std::vector<engine::Collider*> hits = engine::Physics::OverlapSphere(centre, radius);
    engine::Log::Message(std::to_string(hits.size()));
    for (engine::Collider* c : hits)
        if (engine::Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(force, centre, radius, 0.0f);
}

}  // namespace ZELT::PhysicsFX

void ImpartImpulse::Start() {
    // The impulse is given in the object's own space and turned into world space here. As a
    // velocity change it does not depend on the body's mass.
    if (auto* rb = object().GetComponent<engine::Rigidbody>())
        rb->AddForce(transform().TransformVector(impulse), engine::ForceMode::VelocityChange);
}

// ---- Health ----

void Health::Start() {
    // With no root set, death destroys this object.
    if (!rootToKill) rootToKill = &object();
    healthValue_ = startingHealth;
}

void Health::ChangeHealth(float amountToChange) {
    // Clamping makes the test for exactly zero below work: 20 with a change of -50 gives 0, not
    // -30, and leads to Die. Healing stops at startingHealth.
    healthValue_ = std::clamp(healthValue_ + amountToChange, 0.0f, startingHealth);
    if (healthValue_ == 0.0f) Die();
}

void Health::Die() {
    if (engine::Object* root = rootToKill.get()) world().Destroy(*root);
}

// Takes off exactly what is left, so the end goes through ChangeHealth and Die like any other
// death.
void Health::SelfDestruct() { ChangeHealth(-healthValue_); }

void LingeringGO::Awake() { object().SetActive(false); }

void LingeringGO::Activate() {
    object().SetActive(true);
    // Leaves the parent so that the debris is not destroyed together with it.
    transform().SetParent(nullptr, true);
    StartRoutine(Linger());
}

engine::Routine LingeringGO::Linger() {
    co_await engine::WaitSeconds{timeToLive};
    world().Destroy(object());
}

namespace {

const int kTransparentFXLayer = engine::LayerMask::NameToLayer("TransparentFX");

bool OnPlayerLayer(const engine::Object& o) { return o.layer() == engine::LayerMask::NameToLayer("Player"); }

// Releases the debris below the projectile and ends the projectile.
void ReleaseAndEnd(engine::Component& self) {
    // Debris must be freed before the object ends, or it would go with it. The search includes
    // inactive objects because LingeringGO switches itself off in Awake.
    for (LingeringGO* debris : self.object().GetComponentsInChildren<LingeringGO>(true)) debris->Activate();
    // A projectile with its own Health ends through Die, which destroys rootToKill; that can be an
    // object other than this one.
    if (Health* own = self.object().GetComponent<Health>())
        own->SelfDestruct();
    else
        self.world().Destroy(self.object());
}

}  // namespace

void ChangeHealth::OnTriggerEnter(engine::Collider* other) {
    // Limits the projectile to one hit: without the flag, another collider entered before the
    // object is gone would be charged too.
    if (m_HasHit || !other) return;
    engine::Object& hit = other->object();
    if (hit.layer() == kTransparentFXLayer) return;
    Health* health = hit.GetComponentInParent<Health>();
    // Must come before the test for missing health: with onlyHitPlayer set, the projectile passes
    // through anything else, while without it an object that has no Health ends the projectile at
    // once.
    if (onlyHitPlayer && !OnPlayerLayer(hit)) return;
    if (!health) {
        world().Destroy(object());
        return;
    }
    health->ChangeHealth(amountToChange);
    m_HasHit = true;
    ReleaseAndEnd(*this);
}

void HurtOnTriggerEntry::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    Health* health = other->object().GetComponentInParent<Health>();
    // Not used up by a hit: each entry applies the amount again. Colliders on the player layer are
    // spared.
    if (health && !OnPlayerLayer(other->object())) health->ChangeHealth(amountToChange);
}

void DetachLingeringGOsOnTrigger::OnTriggerEnter(engine::Collider* other) {
    if (m_HasHit || !other) return;
    if (other->object().layer() == kTransparentFXLayer) return;
    if (onlyHitPlayer && !OnPlayerLayer(other->object())) return;
    m_HasHit = true;
    ReleaseAndEnd(*this);
}

void DestroyGameObject::GameObjectDestroy(engine::Object* target) {
    if (target) world().Destroy(*target);
}

void ProximityTrigger::Awake() {
    // The collider is built from radius here, so a later change of radius does not reach it.
    auto& sphere = object().AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
}

void ProximityTrigger::OnTriggerEnter(engine::Collider*) {
    // Fires once. An entry while the component is disabled does not use it up.
    if (entered || !isActiveAndEnabled()) return;
    for (const auto& o : _objects2Activate)
        if (o) o->SetActive(true);
    for (const auto& o : _objects2Kill)
        if (o) o->SetActive(false);
    entered = true;
}

void SpawnInCube::Spawn(int numberToSpawn, const engine::Object* template_) {
    engine::Transform* area = cubeSpawnArea.get();
    if (!template_ || !area) return;
    const engine::Vector3 s = area->localScale();
    for (int i = 0; i < numberToSpawn; ++i) {
        const engine::Vector3 r{engine::Random::Range(-s.x, s.x), engine::Random::Range(-s.y, s.y),
                                engine::Random::Range(-s.z, s.z)};
        // The draw spans the full scale both ways and is then halved: a scale of 4 gives -4 to 4,
        // then -2 to 2, the extent of a unit cube at that scale. Rotating last turns the box with
        // the area.
        const engine::Vector3 offset = area->rotation() * (r * 0.5f);
        world().Instantiate(*template_, area->position() + offset, area->rotation());
    }
}

void SpawnPrefab::RegisterResource(const std::string& name, engine::Object& template_) {
    resources_[name] = &template_;
}

void SpawnPrefab::ClearResources() { resources_.clear(); }

void SpawnPrefab::Start() { StartRoutine(SpawnRoutine()); }

engine::Routine SpawnPrefab::SpawnRoutine() {
    co_await engine::NextFrame{};
    // The load completes in the following frame, as a load on a worker would at the earliest.
    co_await engine::NextFrame{};
    const auto it = resources_.find(resourceName);
    // An unregistered name and a template that no longer exists both end as null and share the
    // error below.
    engine::Object* found = it == resources_.end() ? nullptr : it->second.get();
    if (!found) {
        engine::Log::Error("SpawnPrefab: \"" + resourceName + "\" is not a loadable object; nothing spawned");
        co_return;
    }
    world().Instantiate(*found, engine::Vector3{}, engine::Quaternion::identity(), &transform());
}

void PrefabSpawner::Start() { nextSpawnTime = Time::time() + TimeBetweenSpawns; }

void PrefabSpawner::LateUpdate() {
    if (Time::time() <= nextSpawnTime) return;
    if (engine::Object* o = ObjectToSpawn.get()) {
        const engine::Vector3 u = engine::Random::insideUnitSphere();
        // Dropping u.y flattens the random point, so spawns stay at this object's height and
        // within SpawnRadius.
        world().Instantiate(*o, transform().position() + engine::Vector3{u.x, 0.0f, u.z} * SpawnRadius,
                            engine::Quaternion::identity());
    }
    // Counted from now, not from the time that was due, so a long frame leads to one spawn and not
    // a burst.
    nextSpawnTime = Time::time() + TimeBetweenSpawns;
}

void ToggleGameObject::Toggle(engine::Object* target) {
    if (target) target->SetActive(!target->activeSelf());
}

void ToggleGameObject::ToggleComponent(engine::ui::Text* text) {
    if (toggle_.IsRunning()) return;
    if (text) text->SetEnabled(!text->enabled());
    // The running routine is the lock: CoolOff only waits, and calls made meanwhile are ignored.
    toggle_ = StartRoutine(CoolOff());
}

engine::Routine ToggleGameObject::CoolOff() { co_await engine::WaitSeconds{coolOffTime}; }

void ToggleChildObject::ToggleChild(bool enable) {
    if (transform().childCount() == 0) {
        engine::Log::Warning("ToggleChildObject: " + name() + " has no child to toggle");
        return;
    }
    transform().GetChild(0).object().SetActive(enable);
    engine::Log::Message("Disabling Child Object");
}

namespace {
std::function<std::string()>& DeviceNameSource() {
    // A local static is built on first use, so it is ready even for a call made during static
    // initialisation.
    static std::function<std::string()> source;
    return source;
}
}  // namespace

std::string LoadedXRDeviceName() { return DeviceNameSource() ? DeviceNameSource()() : std::string(); }
void SetLoadedXRDeviceNameSource(std::function<std::string()> source) { DeviceNameSource() = std::move(source); }

void HideIfDaydream::Start() {
    if (LoadedXRDeviceName() == "daydream") object().SetActive(false);
}

void HideIfNotDaydream::Start() {
    if (LoadedXRDeviceName() != "daydream") object().SetActive(false);
}

void FadeAlphaOverTime::Awake() {
    // Resolved at creation, so that the first enable (which comes before the first frame)
    // already finds the group.
    if (!canvasCanvas) canvasCanvas = object().GetComponent<engine::ui::CanvasGroup>();
    if (canvasCanvas) canvasCanvas->SetAlpha(0.0f);
}

void FadeAlphaOverTime::OnEnable() {
    if (canvasCanvas) canvasCanvas->SetAlpha(0.0f);
    StartFade(fadeAlphaTime);
}

void FadeAlphaOverTime::StartFade(float time) { StartRoutine(Fade(time)); }

engine::Routine FadeAlphaOverTime::Fade(float T) {
    float t = 0.0f;
    // A T of 0 or less skips the loop, and with it the division, and goes straight to full alpha.
    while (t < T) {
        if (canvasCanvas) canvasCanvas->SetAlpha(fadeCurve.Evaluate(t / T));
        co_await engine::NextFrame{};
        // At scale 0 the fade runs on unscaled time and still finishes in a paused game. At scale
        // 0.5 a fade of 2 s takes 4 real seconds.
        t += Time::timeScale() == 0.0f ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    if (canvasCanvas) canvasCanvas->SetAlpha(1.0f);
}

void FixTerrainSize::Awake() {
    auto* terrain = object().GetComponent<engine::Terrain>();
    if (terrain && terrain->terrainData) {
        terrain->terrainData->SetSize({area.x, height, area.y});
        terrain->terrainData->SetThickness(10.0f);
    }
    // Centres the area on the world origin: an area of 100 by 60 puts the object at x = -50, z =
    // -30.
    transform().SetPosition({-0.5f * area.x, heightOffset, -0.5f * area.y});
}

namespace ZELT::Editor::Tools {
// Removes only this component; the object it sits on stays.
void LightMapStatic::Awake() { world().Destroy(*this); }
}  // namespace ZELT::Editor::Tools

void TMPMessageSource::Set(const std::string& message) {
    if (label) label->SetText(message);
}

void TMPMessageSource::Clear() {
    if (label) label->SetText("");
}
