// The physics world of the current World (World::Current()): settings, the
// explicit step, ray casts and overlap queries, and the layer collision matrix.
//
// Each World has its own physics world, made when first needed, with the
// start-up settings: gravity (0, -9.81, 0), automatic stepping on, queries hit
// triggers. With automatic stepping on, the world takes one step of the fixed
// step in every physics step of the loop, after every component's FixedUpdate.
// The layer names and the collision matrix are project-wide.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    // A ray of infinite length is cast this far (metres).
    static constexpr float kMaxRayDistance = 1.0e6f;

    static Vector3 gravity();
    // Finite values only; others are refused with a warning.
    static void SetGravity(Vector3 g);
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // What QueryTriggerInteraction::UseGlobal means.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Exactly one step of `step` seconds (no sub-steps): transforms moved by code
    // are taken in, forces act, bodies move, transforms follow, forces are
    // cleared, then trigger and collision hooks run. `step` must be positive and
    // finite (else an error is logged and nothing happens). Refused while a step
    // is running (from a contact hook).
    static void Simulate(float step);
    // Takes in transforms moved by code now (queries and steps do it themselves).
    static void SyncTransforms();

    // The nearest hit along the ray within maxDistance on the layers of the mask.
    // A zero or non-finite direction, or a maxDistance that is not positive,
    // finds nothing. Rays starting inside a collider do not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets (one hit each, its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The collision matrix (symmetric; every pair collides at start-up). It
    // applies to contacts and triggers; queries use their layer mask.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that collide with `layer`, as a mask.
    static int GetLayerCollisionMask(int layer);
    // Every pair collides again.
    static void ResetLayerCollisionMatrix();
};

}  // namespace engine
