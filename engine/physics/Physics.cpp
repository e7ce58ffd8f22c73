/*
 * Forwards the static Physics interface to the physics scene of the current world. Reads and
 * queries use Current, which does not create a scene, and fall back to defaults or empty results
 * when there is none. The setters and Simulate use CurrentOrMake, since they need a scene to store
 * into or to step; they have no effect without a current world. The remaining code here finds the
 * object or transform behind a hit or a collision.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {

// Answers gravity() while the world has no scene yet, so that reading the setting does not create
// one.
const Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

bool HitTriggers(const detail::PhysicsScene& scene, QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    // Reached for UseGlobal; the scene's own switch is read at the time of the query, so changing
    // it affects the next query.
    return scene.queriesHitTriggers;
}

}  // namespace

Transform* RaycastHit::transform() const {
    // The collider is held by a handle, so a hit kept after the collider is gone gives nullptr
    // here.
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

Object* Collision::object() const {
    // The body's object comes first: for a collider on a child of a Rigidbody this returns the
    // body's object and not the child.
    if (Rigidbody* r = rigidbody.get()) return &r->object();
    if (Collider* c = collider.get()) return &c->object();
    return nullptr;
}

Transform* Collision::transform() const {
    Object* o = object();
    return o ? &o->transform() : nullptr;
}

Vector3 Physics::gravity() {
    const detail::PhysicsScene* s = detail::PhysicsScene::Current();
    return s ? s->gravity : kDefaultGravity;
}

void Physics::SetGravity(Vector3 g) {
    if (!g.IsFinite()) {
        Log::Warning("Physics.gravity: refused a value that is not finite");
        return;
    }
    // Gravity goes through a scene method because Bullet keeps its own copy; the two switches
    // below are plain fields that are read when needed.
    if (detail::PhysicsScene* s = detail::PhysicsScene::CurrentOrMake()) s->SetGravity(g);
}

bool Physics::autoSimulation() {
    const detail::PhysicsScene* s = detail::PhysicsScene::Current();
    return s ? s->autoSimulation : true;
}

void Physics::SetAutoSimulation(bool on) {
    if (detail::PhysicsScene* s = detail::PhysicsScene::CurrentOrMake()) s->autoSimulation = on;
}

bool Physics::queriesHitTriggers() {
    const detail::PhysicsScene* s = detail::PhysicsScene::Current();
    return s ? s->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (detail::PhysicsScene* s = detail::PhysicsScene::CurrentOrMake()) s->queriesHitTriggers = on;
}

void Physics::Simulate(float step) {
    detail::PhysicsScene* s = detail::PhysicsScene::CurrentOrMake();
    if (s == nullptr) {
        Log::Error("Physics.Simulate: there is no world");
        return;
    }
    s->Step(step);
}

void Physics::SyncTransforms() {
    // Passing true also compares colliders below a body with their stored place relative to it.
    if (detail::PhysicsScene* s = detail::PhysicsScene::Current()) s->Sync(true);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    detail::PhysicsScene* s = detail::PhysicsScene::Current();
    // The null test must stay first, since HitTriggers dereferences the scene. On a miss, hit
    // keeps its former contents.
    return s != nullptr && s->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*s, triggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    detail::PhysicsScene* s = detail::PhysicsScene::Current();
    // The null result pointer tells the scene to skip filling in a hit.
    return s != nullptr && s->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*s, triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    detail::PhysicsScene* s = detail::PhysicsScene::Current();
    if (s == nullptr) return {};
    return s->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(*s, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    detail::PhysicsScene* s = detail::PhysicsScene::Current();
    if (s == nullptr) return {};
    return s->OverlapSphere(position, radius, layerMask, HitTriggers(*s, triggers));
}

}  // namespace engine
