// Internal: the Bullet world behind one engine World, and the live state of
// its bodies and colliders. Not for use outside engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Handle.h"

namespace engine {
class World;
class Object;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BodyState;
struct ColliderState;
class PhysicsScene;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a Bullet collision object stands for; its user pointer.
struct ObjectTag {
    BodyState* body = nullptr;          // the body it moves with (compound or satellite)
    ColliderState* collider = nullptr;  // the one collider of a static or satellite object
    bool compound = false;              // the body's own compound object
    bool trigger = false;
    bool dynamic = false;      // the compound of a non-kinematic body
    uint32_t layerBits = 0;    // layers of the colliders it holds
    uint32_t collideMask = 0;  // layers those collide with
    uint64_t key = 0;          // identity of this side of a contact
};

struct ColliderState {
    Collider* collider = nullptr;
    PhysicsScene* scene = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh data referenced by a triangle-mesh shape.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Own collision object: static colliders and the satellites of a body
    // (triggers, and planes and meshes of a kinematic body).
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    BodyState* body = nullptr;  // attached body, nullptr when static
    int childIndex = -1;        // index in the body's compound
    bool excluded = false;      // a plane or mesh on a dynamic body: left out
    bool warnedExcluded = false;
    btTransform local = btTransform::getIdentity();  // shape frame relative to the body
    // What `local` was last found from: no transform between the collider and the
    // body changed its local pose after frameStamp (Transform::LocalChangeCounter),
    // with this collider centre and body centre of mass.
    uint64_t frameStamp = 0;
    Vector3 frameCenter{};
    Vector3 frameCenterOfMass{};
    Vector3 shapeScale{1.0f, 1.0f, 1.0f};  // scale the shape was built with
    bool shapeDirty = true;
    Matrix4x4 seenMatrix = Matrix4x4::zero();
    const Transform* seenParent = nullptr;
    int seenLayer = -1;
};

struct BodyState {
    Rigidbody* body = nullptr;
    PhysicsScene* scene = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    ObjectTag tag;
    std::vector<ColliderState*> children;  // by compound child index
    std::vector<ColliderState*> satellites;
    std::vector<ColliderState*> attached;  // every collider of the body, registration order
    Vector3 autoInertia{1.0f, 1.0f, 1.0f};
    Vector3 seenScale{1.0f, 1.0f, 1.0f};
    Matrix4x4 seenMatrix = Matrix4x4::zero();
    bool compoundDirty = true;
};

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of a world: Find returns nullptr when none was made, Get makes one.
    static PhysicsScene* Find(const World& world);
    static PhysicsScene& Get(World& world);
    static PhysicsScene* Current();
    static PhysicsScene* CurrentOrMake();

    // ---- Settings ----
    Vector3 gravity = {0.0f, -9.81f, 0.0f};
    bool autoSimulation = true;
    bool queriesHitTriggers = true;
    void SetGravity(Vector3 g);

    // ---- Registration (from the components' enable and disable hooks) ----
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    // A collider's shape or trigger flag changed.
    void ColliderChanged(Collider& c);
    // Mass, inertia, gravity, kinematic flag, constraints or centre of mass changed.
    void BodyPropertiesChanged(Rigidbody& b);
    // The body's transform was set through the body.
    void BodyMoved(Rigidbody& b);
    // The body frame follows the new centre of mass; the body keeps its motion.
    void CenterOfMassChanged(Rigidbody& b);

    // ---- Stepping and queries ----
    // Takes in transforms, layers and shapes changed by code. `full` also checks
    // the colliders below a body for moves relative to it (done before steps).
    void Sync(bool full);
    void Step(float dt);
    bool stepping() const { return stepping_; }
    // No body or collider came or went, and the collider kept its parent, since
    // attachments were last worked out.
    bool AttachmentSettled(const ColliderState& s) const;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       bool hitTriggers);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers);

    // Which collider of the object a contact or hit index refers to.
    static ColliderState* ColliderOf(const ObjectTag& tag, int index);

    BodyState* StateOf(const Rigidbody& b) const { return b.state_.get(); }
    ColliderState* StateOf(const Collider& c) const { return c.state_.get(); }
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    // How many times bodies were rebuilt (their Bullet object and compound made anew).
    int64_t bodyRebuilds() const { return bodyRebuilds_; }

private:
    struct PairKey {
        uint64_t a = 0, b = 0;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    // One side of a contact as its receivers see it.
    struct Side {
        std::vector<Handle<Object>> receivers;
        Handle<Collider> collider;
        Handle<Rigidbody> rigidbody;
    };
    struct CollisionRecord {
        Side sideA, sideB;
        std::vector<ContactPoint> contactsA;  // seen from A; B's are mirrored
    };
    struct TriggerRecord {
        Side sideA, sideB;  // A: the trigger
    };

    void ResolveAttachments();
    ColliderState& MakeState(Collider& c);
    void BuildShape(ColliderState& s, Vector3 scale);
    void MakeStaticObject(ColliderState& s);
    void DropObject(ColliderState& s);
    void DetachFromBody(ColliderState& s);
    void RebuildBody(BodyState& b);
    void RemoveBodyObjects(BodyState& b);
    void ApplyMassProperties(BodyState& b);
    void RefreshTag(ObjectTag& tag, const std::vector<ColliderState*>& colliders);
    void Reinsert(btCollisionObject* o, bool rigid);
    void SyncBody(BodyState& b, bool full);
    void SyncStatic(ColliderState& s);
    void PlaceSatellites(BodyState& b);
    btTransform ComTransform(const Rigidbody& body) const;
    btTransform ShapeFrame(const Collider& c) const;
    // The collider's shape frame relative to the body's centre-of-mass frame,
    // and the scale of the collider's shape.
    btTransform RelativeFrame(const Collider& c, const Rigidbody& body, Vector3* scale) const;
    // Records that the collider's `local` matches its hierarchy now.
    static void StampFrame(ColliderState& s, const Rigidbody& body);
    // True when nothing RelativeFrame reads changed since the stamp.
    static bool FrameUnchanged(const ColliderState& s, const Rigidbody& body);
    void WriteBackTransforms();
    void GatherContacts(std::map<PairKey, CollisionRecord>& collisions, std::map<PairKey, TriggerRecord>& triggers);
    Side MakeSide(const ObjectTag& tag, ColliderState* collider);
    void DeliverEvents(std::map<PairKey, CollisionRecord> collisions, std::map<PairKey, TriggerRecord> triggers);
    void ForgetPairs(uint64_t key);

    World* world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<BodyState>> bodies_;  // registration order
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    uint64_t nextSerial_ = 1;
    bool topologyDirty_ = true;
    uint64_t matrixVersion_ = 0;
    bool stepping_ = false;
    int64_t bodyRebuilds_ = 0;

    std::map<PairKey, CollisionRecord> collisions_;
    std::map<PairKey, TriggerRecord> triggers_;
};

}  // namespace engine::detail
