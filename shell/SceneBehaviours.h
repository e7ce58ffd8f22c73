// Small reusable scene components: bodies held until released, an explosion, a launch impulse,
// health with projectiles, hurting triggers and lingering debris, a proximity trigger, spawners,
// toggles, per-headset hiding, a canvas fade-in, a terrain sizer and a few data-only markers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace ZELT::PhysicsFX {

// Holds every body below the object kinematic until released; a reset puts the parts back.
class RigidbodyActivator : public engine::Component {
public:
    struct StoredTransformVars {
        engine::Handle<engine::Transform> t;
        engine::Vector3 pos{};
        engine::Quaternion rot = engine::Quaternion::identity();
    };

    std::vector<engine::Handle<engine::Rigidbody>> allRbs;
    std::vector<StoredTransformVars> startValues;

    void Awake() override;
    void ResetRigidbodies();
    void EnableRigidbodies(float delay);
    void EnableRigidbodiesAfterDelay();
};

class RigidbodyExplosion : public engine::Component {
public:
    float radius = 10.0f;
    float force = 1.0f;

    // Logs the number of colliders found, then pushes each collider's body once per collider.
    void TriggerExplosion();
};

}  // namespace ZELT::PhysicsFX

// Before the first frame, the impulse (local axes, scale included) as a change of velocity.
class ImpartImpulse : public engine::Component {
public:
    engine::Vector3 impulse{};

    void Start() override;
};

class Health : public engine::Component {
public:
    float startingHealth = 1.0f;
    engine::Handle<engine::Object> rootToKill;

    void Start() override;
    // healthValue + amount clamped to 0..startingHealth; exactly 0 dies.
    virtual void ChangeHealth(float amountToChange);
    virtual void Die();
    void SelfDestruct();
    bool IsFullHealth() const { return healthValue_ == startingHealth; }
    float healthValue() const { return healthValue_; }

private:
    float healthValue_ = 0.0f;
};

// Debris hidden under a projectile until the hit releases it into the world for timeToLive.
class LingeringGO : public engine::Component {
public:
    float timeToLive = 1.0f;

    void Awake() override;
    void Activate();

private:
    engine::Routine Linger();
};

// A projectile that changes the health of what it hits, once.
class ChangeHealth : public engine::Component {
public:
    float amountToChange = 0.0f;
    bool onlyHitPlayer = false;
    bool m_HasHit = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

class HurtOnTriggerEntry : public engine::Component {
public:
    float amountToChange = -1.0f;

    void OnTriggerEnter(engine::Collider* other) override;
};

class DetachLingeringGOsOnTrigger : public engine::Component {
public:
    bool onlyHitPlayer = false;
    bool m_HasHit = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

class DestroyGameObject : public engine::Component {
public:
    void GameObjectDestroy(engine::Object* target);
};

// Activates and deactivates objects the first time anything enters its sphere.
class ProximityTrigger : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> _objects2Activate;
    std::vector<engine::Handle<engine::Object>> _objects2Kill;
    bool entered = false;
    float radius = 1.0f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class SpawnInCube : public engine::Component {
public:
    engine::Handle<engine::Transform> cubeSpawnArea;

    void Spawn(int numberToSpawn, const engine::Object* template_);
};

// Makes one copy of a named object resource under itself, a frame after it starts. Object
// resources are registered by name (RegisterResource); a name that is not one logs and makes
// nothing.
class SpawnPrefab : public engine::Component {
public:
    std::string resourceName;

    static void RegisterResource(const std::string& name, engine::Object& template_);
    static void ClearResources();

    void Start() override;

private:
    engine::Routine SpawnRoutine();
    inline static std::map<std::string, engine::Handle<engine::Object>, std::less<>> resources_;
};

class PrefabSpawner : public engine::Component {
public:
    engine::Handle<engine::Object> ObjectToSpawn;
    float TimeBetweenSpawns = 1.0f;
    float SpawnRadius = 10.0f;
    float nextSpawnTime = 0.0f;

    void Start() override;
    void LateUpdate() override;
};

class ToggleGameObject : public engine::Component {
public:
    float coolOffTime = 0.5f;

    void Toggle(engine::Object* target);
    // Flips the text's enabled flag, then ignores calls for coolOffTime of scaled time.
    void ToggleComponent(engine::ui::Text* text);

private:
    engine::Routine CoolOff();
    engine::RoutineHandle toggle_;
};

class ToggleChildObject : public engine::Component {
public:
    void ToggleChild(bool enable);
};

// Hide by the loaded headset device's name compared with "daydream".
class HideIfDaydream : public engine::Component {
public:
    void Start() override;
};

class HideIfNotDaydream : public engine::Component {
public:
    void Start() override;
};

// The name of the loaded headset device; set by the application (empty without one).
std::string LoadedXRDeviceName();
void SetLoadedXRDeviceNameSource(std::function<std::string()> source);

// Fades a canvas group in along a curve each time it is enabled.
class FadeAlphaOverTime : public engine::Component {
public:
    float fadeAlphaTime = 1.0f;
    engine::AnimationCurve fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Handle<engine::ui::CanvasGroup> canvasCanvas;

    void Awake() override;
    void OnEnable() override;
    void StartFade(float time);

private:
    engine::Routine Fade(float T);
};

// Sizes the terrain on its object and centres it on the origin.
class FixTerrainSize : public engine::Component {
public:
    engine::Vector2 area{};
    float height = 0.0f;
    float heightOffset = 0.0f;

    void Awake() override;
};

class DeveloperNote : public engine::Component {
public:
    std::string note;
};

class FloorOffset : public engine::Component {};
class GlobalSnowIntegration : public engine::Component {};

namespace ZELT::Editor::Tools {
// Removes itself at creation: it marks objects for offline light baking only.
class LightMapStatic : public engine::Component {
public:
    void Awake() override;
};
}  // namespace ZELT::Editor::Tools

class TMPMessageSource : public engine::Component {
public:
    engine::Handle<engine::ui::Text> label;

    void Set(const std::string& message);
    void Clear();
};
