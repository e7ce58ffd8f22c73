/*
 * Mirrors the enabled colliders and rigidbodies of one world into a Bullet dynamics world, and
 * turns its results into transforms, contact hooks and query answers. Registration and many
 * changes just set dirty flags; Sync acts on them by attaching colliders to bodies, rebuilding
 * compounds and moving static objects. Step runs Sync, applies the gathered forces, lets Bullet
 * advance, writes transforms back, and then compares the touching pairs with those of the previous
 * step to raise enter and exit hooks. Queries run Sync first too. Bullet objects refer back to
 * body and collider states through raw pointers, so a state must outlive its objects.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace engine::detail {

namespace {

// Contacts closer than this count as touching (metres).
constexpr float kContactOffset = 0.01f;
// Friction of every collider; Bullet multiplies the two sides' values, so two
// colliders together have 0.6.
const float kFriction = std::sqrt(0.6f);

// The user pointer leads to the tag inside a BodyState or ColliderState. Those states are
// allocated singly, so the pointer stays valid when the vectors that own them grow. The temporary
// object of an overlap query has no tag and gives nullptr.
const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Exact comparison, without a tolerance: a very slow movement must still count as a change, and an
// untouched matrix compares equal because its floats are the same.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    const float* pa = a.data();
    const float* pb = b.data();
    for (int i = 0; i < 16; ++i) {
        if (pa[i] != pb[i]) return false;
    }
    return true;
}

bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Exact comparison works here because RelativeFrame repeats the same operations on the same local
// poses and so arrives at the same floats.
bool SameTransform(const btTransform& a, const btTransform& b) {
    if (a.getOrigin() != b.getOrigin()) return false;
    for (int i = 0; i < 3; ++i) {
        if (a.getBasis()[i] != b.getBasis()[i]) return false;
    }
    return true;
}

// The product of the local scales up the hierarchy: exact and free of the
// rounding that reading a scale back from a turning world matrix has.
Vector3 ChainScale(const Transform& t) {
    Vector3 s = t.localScale();
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) s = Vector3::Scale(s, p->localScale());
    return s;
}

// Planes and meshes have no centre setting and count as centred on the object's origin.
Vector3 CenterOf(const Collider& c) {
    switch (c.shapeType()) {
        case Collider::Shape::Box: return static_cast<const BoxCollider&>(c).center();
        case Collider::Shape::Sphere: return static_cast<const SphereCollider&>(c).center();
        case Collider::Shape::Capsule: return static_cast<const CapsuleCollider&>(c).center();
        case Collider::Shape::Plane:
        case Collider::Shape::Mesh: break;
    }
    return {};
}

// Both sides may meet: one side moves with a body, at most one is a trigger,
// contacts need a dynamic body unless a trigger is involved, and the layers
// collide.
bool PairAllowed(const ObjectTag& a, const ObjectTag& b) {
    // A body's satellites carry the same body pointer as its compound, so a trigger on a body does
    // not report that body's own colliders.
    if (a.body != nullptr && a.body == b.body) return false;
    if (a.body == nullptr && b.body == nullptr) return false;
    if (a.trigger && b.trigger) return false;
    // Two kinematic bodies have no contacts with each other, but a trigger on one of them still
    // meets the other.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // For a compound these masks are unions over its colliders, so this is a coarse test. With
    // children on layers 0 and 4 the pair passes if either could collide; ChildPairAllowed then
    // decides for the single shapes.
    return (a.layerBits & b.collideMask) != 0 && (b.layerBits & a.collideMask) != 0;
}

// Bullet asks this when two bounding boxes begin to overlap and keeps the answer for as long as
// the pair exists. A change of layer, trigger or kinematic state therefore needs the object to be
// taken out of the world and added again.
class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr) return true;
        return PairAllowed(*a, *b);
    }
};

// The layer matrix for each pair of shapes inside compounds (a body's colliders
// may lie on different layers).
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const ColliderState*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderState*>(s1->getUserPointer());
    // The sphere of an overlap query has no user pointer; letting it through leaves the layer
    // decision to the query's own filter.
    if (c0 == nullptr || c1 == nullptr) return true;
    return LayersCollide(c0->seenLayer, c1->seenLayer);
}

// Drag, the angular-speed limit and frozen axes act on the velocities that the
// solver leaves, just before they move the bodies.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            // Kinematic bodies follow their transforms, so drag and limits must not alter them.
            if (rb->isStaticOrKinematicObject()) continue;
            const ObjectTag* tag = TagOf(rb);
            if (tag == nullptr || tag->body == nullptr) continue;
            const Rigidbody& body = *tag->body->body;
            btVector3 v = rb->getLinearVelocity();
            btVector3 w = rb->getAngularVelocity();
            // With a drag of 2 and a step of 0.02 s the factor is 1 / 1.04, so 10 m/s becomes
            // about 9.62 m/s. The quotient stays positive for large drags, so drag cannot reverse
            // the motion.
            if (body.drag() > 0.0f) v *= 1.0f / (1.0f + dt * body.drag());
            if (body.angularDrag() > 0.0f) w *= 1.0f / (1.0f + dt * body.angularDrag());
            v *= rb->getLinearFactor();
            w *= rb->getAngularFactor();
            const float limit = body.maxAngularVelocity();
            const float speed = w.length();
            // The direction of the spin is kept and its length cut: at a limit of 7, a speed of 14
            // is scaled by 0.5. The test for a positive speed keeps the division defined.
            if (speed > limit && speed > 0.0f) w *= limit / speed;
            rb->setLinearVelocity(v);
            rb->setAngularVelocity(w);
        }
        // The base class moves the bodies by the velocities just stored, so this call has to come
        // last.
        btDiscreteDynamicsWorld::integrateTransforms(dt);
    }
};

// Maps worlds to scenes without owning them; the scene's destructor removes its entry.
struct Registry {
    std::vector<std::pair<const World*, PhysicsScene*>> scenes;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}

template <class T>
void EraseValue(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

// ---- Scene lifetime ----

PhysicsScene::PhysicsScene(World& world) : world_(&world) {
    // These two hooks are global variables of Bullet, shared by all scenes. Each scene installs
    // the same stateless function, so creating a further scene changes nothing for the others.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<OverlapFilter>();
    // Installed before an object enters the world, since pairs are filtered at the moment they are
    // formed.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(ToBt(gravity));
    // Static objects keep their boxes; moved ones are refreshed one by one.
    dynamics_->setForceUpdateAllAabbs(false);
    // Remembering the present version keeps the first Sync from treating the matrix as changed.
    matrixVersion_ = LayerMatrixVersion();
}

// Objects leave the Bullet world while it still exists, and the links in the components are
// cleared, so that a component destroyed after the scene finds a null link and does not call back
// into it.
PhysicsScene::~PhysicsScene() {
    for (auto& b : bodies_) {
        RemoveBodyObjects(*b);
        if (b->rb) dynamics_->removeRigidBody(b->rb.get());
        b->body->state_.set(nullptr);
    }
    for (auto& c : colliders_) {
        DropObject(*c);
        c->collider->state_.set(nullptr);
    }
    bodies_.clear();
    colliders_.clear();
    auto& scenes = TheRegistry().scenes;
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [this](const auto& e) { return e.second == this; }),
                 scenes.end());
}

PhysicsScene* PhysicsScene::Find(const World& world) {
    for (const auto& e : TheRegistry().scenes) {
        if (e.first == &world) return e.second;
    }
    return nullptr;
}

// Returns the world's scene and creates it on first use. The registry entry is a raw pointer;
// ownership lies with the service added below.
PhysicsScene& PhysicsScene::Get(World& world) {
    if (PhysicsScene* s = Find(world)) return *s;
    auto scene = std::make_shared<PhysicsScene>(world);
    PhysicsScene* raw = scene.get();
    TheRegistry().scenes.emplace_back(&world, raw);
    // The world owns the scene through its physics-step service, so the scene
    // lives as long as the world does.
    world.AddFixedStepService([scene] {
        // The switch is read at each fixed step, so automatic stepping can be turned on or off at
        // any time. The captured shared pointer is what keeps the scene alive.
        if (scene->autoSimulation) scene->Step(Time::fixedDeltaTime());
    });
    return *raw;
}

PhysicsScene* PhysicsScene::Current() {
    World* w = World::CurrentOrNull();
    return w ? Find(*w) : nullptr;
}

PhysicsScene* PhysicsScene::CurrentOrMake() {
    World* w = World::CurrentOrNull();
    return w ? &Get(*w) : nullptr;
}

void PhysicsScene::SetGravity(Vector3 g) {
    gravity = g;
    // Bodies with gravity switched off keep their own zero.
    dynamics_->setGravity(ToBt(g));
}

// ---- Registration ----

ColliderState& PhysicsScene::MakeState(Collider& c) {
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->scene = this;
    // Bodies and colliders draw from the same counter, so a serial identifies one of either kind.
    // Pair keys depend on this, because they mix body and collider serials.
    s->serial = nextSerial_++;
    ColliderState& ref = *s;
    colliders_.push_back(std::move(s));
    c.state_.set(&ref);
    return ref;
}

void PhysicsScene::Register(Collider& c) {
    // A second registration is ignored; a duplicate state would put the collider into the
    // simulation twice.
    if (c.state_.get() != nullptr) return;
    ColliderState& s = MakeState(c);
    s.seenParent = c.transform().parent();
    // Attaching waits for the next Sync, so enabling many colliders costs one pass over the
    // hierarchy instead of one per collider.
    topologyDirty_ = true;
}

// Takes a collider out at once, not at the next sync, because its state and shape are freed here.
// The pairs remembered under its serial go too, so those raise no exit hook. Contacts of a
// compound are remembered under the body's serial and stay, so they end in the usual way once the
// bodies no longer touch.
void PhysicsScene::Unregister(Collider& c) {
    ColliderState* s = c.state_.get();
    if (s == nullptr) return;
    ForgetPairs(s->serial);
    if (s->body != nullptr) {
        BodyState& b = *s->body;
        // The collider must be off the attached list before RebuildBody runs, or it would be built
        // into the new compound again.
        EraseValue(b.attached, s);
        DetachFromBody(*s);
        // The compound refers to this collider's shape: rebuild it now.
        RebuildBody(b);
    }
    DropObject(*s);
    c.state_.set(nullptr);
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [s](const std::unique_ptr<ColliderState>& p) { return p.get() == s; }),
                     colliders_.end());
}

void PhysicsScene::Register(Rigidbody& r) {
    if (r.state_.get() != nullptr) return;
    auto b = std::make_unique<BodyState>();
    b->body = &r;
    b->scene = this;
    b->serial = nextSerial_++;
    r.state_.set(b.get());
    bodies_.push_back(std::move(b));
    topologyDirty_ = true;
}

// Takes a body out at once and leaves its colliders registered. They have no body until the next
// Sync, which attaches them to another body further up or makes them static.
void PhysicsScene::Unregister(Rigidbody& r) {
    BodyState* b = r.state_.get();
    if (b == nullptr) return;
    ForgetPairs(b->serial);
    if (b->rb) {
        // The live velocities return to the component before the Bullet body is destroyed;
        // RebuildBody starts from them if the body is registered again.
        r.velocity_ = FromBt(b->rb->getLinearVelocity());
        r.angularVelocity_ = FromBt(b->rb->getAngularVelocity());
    }
    RemoveBodyObjects(*b);
    if (b->rb) dynamics_->removeRigidBody(b->rb.get());
    for (ColliderState* s : b->attached) {
        DetachFromBody(*s);
        s->body = nullptr;
        s->shapeDirty = true;  // rebuilt as a static object by the next sync
    }
    b->attached.clear();
    // The Bullet body goes before the compound, since it holds a raw pointer to that shape.
    b->rb.reset();
    b->compound.reset();
    r.state_.set(nullptr);
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; }),
                  bodies_.end());
    topologyDirty_ = true;
}

void PhysicsScene::ColliderChanged(Collider& c) {
    ColliderState* s = c.state_.get();
    if (s == nullptr) return;
    // Just marks the state, so several setters in a row lead to one rebuild. A collider on a body
    // also marks the body, whose compound holds the shape.
    s->shapeDirty = true;
    if (s->body != nullptr) s->body->compoundDirty = true;
}

// ---- Attachments, shapes and objects ----

void PhysicsScene::ResolveAttachments() {
    topologyDirty_ = false;
    for (auto& sp : colliders_) {
        ColliderState& s = *sp;
        Collider& c = *s.collider;
        s.seenParent = c.transform().parent();
        BodyState* found = nullptr;
        for (const Transform* t = &c.transform(); t != nullptr && found == nullptr; t = t->parent()) {
            for (Rigidbody* r : t->object().GetComponents<Rigidbody>()) {
                if (r->state_.get() != nullptr) {
                    found = r->state_.get();
                    break;
                }
            }
        }
        if (found == s.body) continue;
        if (s.body != nullptr) {
            BodyState& old = *s.body;
            EraseValue(old.attached, &s);
            DetachFromBody(s);
            old.compoundDirty = true;
        }
        // A collider that was static until now has its own Bullet object, which must go before its
        // shape becomes part of a body.
        DropObject(s);
        s.body = found;
        if (found != nullptr) {
            found->attached.push_back(&s);
            found->compoundDirty = true;
        } else {
            s.shapeDirty = true;  // rebuilt as a static object by SyncStatic
        }
    }
    // Keep each body's colliders in registration order (serials grow with it).
    for (auto& b : bodies_) {
        // The order fixes the child indices and the order of mass calculations, so a collider that
        // changes parents back and forth ends up in its old place.
        std::sort(b->attached.begin(), b->attached.end(),
                  [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
    }
}

// Makes the Bullet shape at its final size, with the scale already applied, and records the scale
// so that later syncs can tell whether a rebuild is needed. The shape stays null for a mesh
// without triangles, so callers must test it. The old shape is freed here; whatever Bullet object
// still uses it must already be out of the world.
void PhysicsScene::BuildShape(ColliderState& s, Vector3 scale) {
    // The mesh shape points into meshArray, so it is released first.
    s.shape.reset();
    s.meshArray.reset();
    s.shapeScale = scale;
    s.shapeDirty = false;
    const Vector3 sc = Abs(scale);
    const float maxScale = std::max(sc.x, std::max(sc.y, sc.z));
    Collider& c = *s.collider;
    switch (c.shapeType()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            // Size (2, 1, 4) with scale (1, -2, 0.5) gives half extents (1, 1, 1). Flat boxes get
            // at least 1e-4 per axis, so that no side is zero.
            Vector3 half = Vector3::Scale(Abs(box.size()), sc) * 0.5f;
            half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            // The collision margin lies inside the box and must stay well below its thinnest half
            // extent. A half extent of 0.05 gives 0.0125, while one of 0.16 or more gets the full
            // 0.04.
            shape->setMargin(std::min(0.04f, 0.25f * smallest));
            s.shape = std::move(shape);
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest scale component sets its radius: 0.5
            // under scale (1, 3, 2) becomes 1.5.
            s.shape = std::make_unique<btSphereShape>(std::max(std::fabs(sphere.radius()) * maxScale, 1e-4f));
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.direction();
            const float axisScale = sc[axis];
            // The two axes across the capsule set the radius. For axis 1 these are 2 and 0, since
            // (1 + 1) % 3 is 2 and (1 + 2) % 3 is 0.
            const float radialScale = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            const float radius = std::max(std::fabs(cap.radius()) * radialScale, 1e-4f);
            const float height = std::fabs(cap.height()) * axisScale;
            // Bullet wants the length between the cap centres and not the full height. Height 2
            // with radius 0.5 gives 1; height 0.8 would give -0.2 and becomes 0, which is a
            // sphere.
            const float cylinder = std::max(height - 2.0f * radius, 0.0f);
            if (axis == 0) {
                s.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 2) {
                s.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            break;
        }
        case Collider::Shape::Plane:
            // The normal is the local y axis, and the object's rotation turns it. RayCallback
            // relies on this when it reads the normal from column 1 of the basis.
            s.shape = std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
            break;
        case Collider::Shape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (mesh.triangles().empty()) break;
            s.meshVertices.clear();
            s.meshVertices.reserve(mesh.vertices().size() * 3);
            for (Vector3 v : mesh.vertices()) {
                // Meshes use the signed scale, unlike the other shapes, so a negative scale
                // mirrors the vertices.
                const Vector3 p = Vector3::Scale(v, scale);
                s.meshVertices.push_back(p.x);
                s.meshVertices.push_back(p.y);
                s.meshVertices.push_back(p.z);
            }
            s.meshIndices = mesh.triangles();
            // Bullet does not copy the vertices or indices: part holds raw pointers into the two
            // vectors of this state. They must not be resized while the shape exists, which is why
            // they are filled before their addresses are taken.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
            part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
            part.m_numVertices = static_cast<int>(mesh.vertices().size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
            part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            s.meshArray->addIndexedMesh(part, PHY_INTEGER);
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            break;
        }
    }
    // Lets ChildPairAllowed find the collider, and through it the layer, from a bare shape.
    if (s.shape) s.shape->setUserPointer(&s);
}

// Bullet places a body at its centre of mass and the engine at the object's origin. This goes from
// the transform to Bullet; WriteBackTransforms does the reverse.
btTransform PhysicsScene::ComTransform(const Rigidbody& body) const {
    const Transform& t = body.transform();
    const Quaternion q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * body.centerOfMass()));
}

btTransform PhysicsScene::ShapeFrame(const Collider& c) const {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(CenterOf(c))));
}

// Gives the collider's pose relative to the body's centre of mass and, through scale, the
// collider's full scale. The walk up collects the transforms; the loop then applies them from the
// body downwards.
btTransform PhysicsScene::RelativeFrame(const Collider& c, const Rigidbody& body, Vector3* scale) const {
    // Composed from the local poses between the body and the collider, so that
    // it does not depend on (or round with) where the body is in the world.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = &c.transform(); t != nullptr && t != &body.transform() && n < 64; t = t->parent()) {
        chain[n++] = t;
    }
    Vector3 p{};
    Quaternion q = Quaternion::identity();
    Vector3 sc = ChainScale(body.transform());
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        // Without rotation, a body scale of 2 and a child at (1, 0, 0) with scale 3 give p = (2,
        // 0, 0) and sc = 6. A collider centre of (0, 1, 0) then adds (0, 6, 0), and the centre of
        // mass is subtracted at the end.
        p = p + q * Vector3::Scale(sc, t.localPosition());
        q = q * t.localRotation();
        sc = Vector3::Scale(sc, t.localScale());
    }
    p = p + q * Vector3::Scale(sc, CenterOf(c)) - body.centerOfMass();
    if (scale != nullptr) *scale = sc;
    return btTransform(ToBt(q), ToBt(p));
}

// Records the inputs of a frame that has just been computed or confirmed. Calling it for a frame
// that was not checked would hide a movement from FrameUnchanged.
void PhysicsScene::StampFrame(ColliderState& s, const Rigidbody& body) {
    s.frameStamp = Transform::LocalChangeCounter();
    s.frameCenter = CenterOf(*s.collider);
    s.frameCenterOfMass = body.centerOfMass();
}

// Tells without any matrix work whether the relative frame can still be the stored one. False
// means unknown, not changed: the caller then computes the frame and compares it.
bool PhysicsScene::FrameUnchanged(const ColliderState& s, const Rigidbody& body) {
    // A stamp of zero means that no frame has been recorded.
    if (s.frameStamp == 0) return false;
    if (!SameVector(CenterOf(*s.collider), s.frameCenter) || !SameVector(body.centerOfMass(), s.frameCenterOfMass))
        return false;
    // The same walk as RelativeFrame's.
    int n = 0;
    for (const Transform* t = &s.collider->transform(); t != nullptr && t != &body.transform() && n < 64;
         t = t->parent(), ++n) {
        // A version above the stamp means that this transform's local pose was written after the
        // frame was recorded.
        if (t->localVersion() > s.frameStamp) return false;
    }
    return true;
}

// Joins the layers of the given colliders. For layers 0 and 4, layerBits is 0x11 and collideMask
// holds what either of them collides with. An empty list leaves both at zero, so such a body
// passes no pair and no query.
void PhysicsScene::RefreshTag(ObjectTag& tag, const std::vector<ColliderState*>& colliders) {
    tag.layerBits = 0;
    tag.collideMask = 0;
    for (const ColliderState* s : colliders) {
        const int layer = s->seenLayer;
        tag.layerBits |= static_cast<uint32_t>(LayerMask::LayerBit(layer));
        tag.collideMask |= LayerCollisionRow(layer);
    }
}

// Builds the Bullet object of a collider without a body, replacing an earlier one. The shape is
// reused if neither its settings nor its scale changed, so a change of layer costs just the
// object.
void PhysicsScene::MakeStaticObject(ColliderState& s) {
    DropObject(s);
    Collider& c = *s.collider;
    s.seenLayer = c.object().layer();
    s.seenMatrix = c.transform().localToWorldMatrix();
    const Vector3 scale = ChainScale(c.transform());
    if (s.shapeDirty || !SameVector(s.shapeScale, scale)) BuildShape(s, scale);
    if (!s.shape) return;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(ShapeFrame(c));
    s.object->setFriction(kFriction);
    if (c.isTrigger())
        s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    s.tag = ObjectTag{};
    s.tag.collider = &s;
    s.tag.trigger = c.isTrigger();
    s.tag.key = s.serial;
    RefreshTag(s.tag, {&s});
    // The tag must be complete and linked before the object is added: the broadphase filter reads
    // it during the insertion and lets untagged objects through.
    s.object->setUserPointer(&s.tag);
    dynamics_->addCollisionObject(s.object.get(), -1, -1);
    // A sleeping object is skipped when Bullet refreshes the boxes of active objects, so
    // SyncStatic updates the box itself after a movement.
    s.object->setActivationState(ISLAND_SLEEPING);
}

void PhysicsScene::DropObject(ColliderState& s) {
    if (s.object) {
        dynamics_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

// Removes the collider from the body's satellites and drops its object, but leaves s.body and the
// attached list to the caller. The compound may still refer to the shape until the body is
// rebuilt.
void PhysicsScene::DetachFromBody(ColliderState& s) {
    if (s.body == nullptr) return;
    EraseValue(s.body->satellites, &s);
    s.childIndex = -1;
    DropObject(s);
}

void PhysicsScene::RemoveBodyObjects(BodyState& b) {
    for (ColliderState* s : b.satellites) DropObject(*s);
    b.satellites.clear();
}

// Removing an object discards its cached pairs, and adding it again runs them through the overlap
// filter with the present tags.
void PhysicsScene::Reinsert(btCollisionObject* o, bool rigid) {
    if (rigid) {
        auto* rb = static_cast<btRigidBody*>(o);
        dynamics_->removeRigidBody(rb);
        dynamics_->addRigidBody(rb, -1, -1);
        rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        const int state = o->getActivationState();
        dynamics_->removeCollisionObject(o);
        dynamics_->addCollisionObject(o, -1, -1);
        o->forceActivationState(state);
    }
}

// Copies mass, inertia, gravity and constraints from the component to the Bullet body. It needs
// b.rb, and the compound should be current because the automatic inertia comes from its shapes.
void PhysicsScene::ApplyMassProperties(BodyState& b) {
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    if (!r.inertiaSet_) {
        if (b.compound && b.compound->getNumChildShapes() > 0) {
            btVector3 inertia;
            b.compound->calculateLocalInertia(r.mass(), inertia);
            b.autoInertia = FromBt(inertia);
        } else {
            // A body without compound children has no shape to take an inertia from, and a zero
            // inertia would stop it from turning, so a unit inertia stands in.
            b.autoInertia = {1.0f, 1.0f, 1.0f};
        }
    }
    if (r.isKinematic()) {
        // A mass of zero makes Bullet treat the body as immovable, so contacts do not push a
        // kinematic body.
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        rb.setMassProps(r.mass(), ToBt(r.inertiaTensor()));
    }
    rb.updateInertiaTensor();
    int flags = rb.getFlags();
    if (r.useGravity()) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        rb.setFlags(flags);
        // Set after the mass, because Bullet turns the acceleration into a force with the mass
        // known at that moment.
        rb.setGravity(ToBt(gravity));
    } else {
        flags |= BT_DISABLE_WORLD_GRAVITY;
        rb.setFlags(flags);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const RigidbodyConstraints c = r.constraints();
    // A frozen axis gets factor 0 and a free one 1. With the y position frozen, a velocity of (3,
    // -4, 0) becomes (3, 0, 0) below, so motion gathered before the freeze does not go on.
    const auto keep = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                 keep(RigidbodyConstraints::FreezePositionY),
                                 keep(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                  keep(RigidbodyConstraints::FreezeRotationY),
                                  keep(RigidbodyConstraints::FreezeRotationZ)));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    // Drag is applied by the world's integration (exact 1 / (1 + dt × drag)).
    rb.setDamping(0.0f, 0.0f);
}

// Makes the compound, the satellites and the Bullet body anew from the component and its attached
// colliders, keeping the velocity. Ordinary solid colliders become children of the compound.
// Triggers, and planes or meshes on a kinematic body, become satellites: separate objects that
// follow the body. The body is out of the world from the removal below until the end, as its
// shapes are replaced in between.
void PhysicsScene::RebuildBody(BodyState& b) {
    ++bodyRebuilds_;
    Rigidbody& r = *b.body;
    btVector3 v = ToBt(r.velocity_);
    btVector3 w = ToBt(r.angularVelocity_);
    if (b.rb) {
        // A live Bullet body has the current velocity; the component's values serve the first
        // build after registration.
        v = b.rb->getLinearVelocity();
        w = b.rb->getAngularVelocity();
        dynamics_->removeRigidBody(b.rb.get());
    }
    RemoveBodyObjects(b);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.attached.size()));
    b.children.clear();
    const btTransform com = ComTransform(r);
    b.seenScale = ChainScale(r.transform());
    b.seenMatrix = r.transform().localToWorldMatrix();
    for (ColliderState* s : b.attached) {
        Collider& c = *s->collider;
        s->childIndex = -1;
        s->seenLayer = c.object().layer();
        Vector3 scale;
        s->local = RelativeFrame(c, r, &scale);
        StampFrame(*s, r);
        if (s->shapeDirty || !SameVector(scale, s->shapeScale)) BuildShape(*s, scale);
        if (!s->shape) continue;
        const bool staticOnly = c.shapeType() == Collider::Shape::Plane || c.shapeType() == Collider::Shape::Mesh;
        // Bullet cannot simulate a plane or triangle mesh as a moving dynamic shape. The collider
        // stays attached, so it comes back when the body turns kinematic and is rebuilt.
        if (staticOnly && !r.isKinematic()) {
            s->excluded = true;
            // The flag limits the error to one per registration, as a rebuild may happen often.
            if (!s->warnedExcluded) {
                s->warnedExcluded = true;
                Log::Error("Collider on \"" + c.object().name() +
                           "\" is a plane or triangle mesh on a non-kinematic Rigidbody; it is left out of the "
                           "simulation");
            }
            continue;
        }
        s->excluded = false;
        // The no-contact-response flag belongs to a whole Bullet object, so a trigger inside the
        // compound would switch off the contacts of its solid neighbours.
        if (c.isTrigger() || staticOnly) {
            s->object = std::make_unique<btCollisionObject>();
            s->object->setCollisionShape(s->shape.get());
            int flags = s->object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
            // A new collision object starts as static; a satellite moves with its body and is
            // marked kinematic instead.
            flags &= ~btCollisionObject::CF_STATIC_OBJECT;
            if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            s->object->setCollisionFlags(flags);
            s->object->setFriction(kFriction);
            s->object->setWorldTransform(com * s->local);
            s->tag = ObjectTag{};
            s->tag.body = &b;
            s->tag.collider = s;
            s->tag.trigger = c.isTrigger();
            s->tag.key = s->serial;
            RefreshTag(s->tag, {s});
            s->object->setUserPointer(&s->tag);
            dynamics_->addCollisionObject(s->object.get(), -1, -1);
            // Bullet skips a pair in which both objects are inactive. Static objects sleep, so a
            // satellite must stay active for a trigger to meet them.
            s->object->forceActivationState(DISABLE_DEACTIVATION);
            b.satellites.push_back(s);
        } else {
            // The index is taken before both lists grow together, so children[i] is the collider
            // of compound child i. ColliderOf depends on this match. Skipped colliders take no
            // index.
            s->childIndex = static_cast<int>(b.children.size());
            compound->addChildShape(s->local, s->shape.get());
            b.children.push_back(s);
        }
    }

    b.tag = ObjectTag{};
    b.tag.body = &b;
    b.tag.compound = true;
    b.tag.dynamic = !r.isKinematic();
    // Contacts of a compound are keyed by the body, so two bodies touching through several
    // colliders form one collision.
    b.tag.key = b.serial;
    RefreshTag(b.tag, b.children);

    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, compound.get(), btVector3(1.0f, 1.0f, 1.0f));
        info.m_startWorldTransform = com;
        info.m_friction = kFriction;
        info.m_restitution = 0.0f;
        b.rb = std::make_unique<btRigidBody>(info);
    } else {
        // The body switches to the new compound before the old one is freed by the assignment
        // below.
        b.rb->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);
    btRigidBody& rb = *b.rb;
    rb.setUserPointer(&b.tag);
    int flags = rb.getCollisionFlags();
    if (r.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rb.setCollisionFlags(flags);
    // Runs after the kinematic flag and the compound are in place and before the velocities are
    // set, which are multiplied by the factors it writes.
    ApplyMassProperties(b);
    rb.setCenterOfMassTransform(com);
    if (r.isKinematic()) {
        v.setZero();
        w.setZero();
    }
    rb.setLinearVelocity(v * rb.getLinearFactor());
    rb.setAngularVelocity(w * rb.getAngularFactor());
    rb.setSleepingThresholds(0.0f, 0.0f);
    // Added last, when tag, flags and mass are final, since the filter and Bullet's bookkeeping
    // read them on insertion.
    dynamics_->addRigidBody(&rb, -1, -1);
    rb.setActivationState(DISABLE_DEACTIVATION);
    b.compoundDirty = false;
}

void PhysicsScene::BodyPropertiesChanged(Rigidbody& r) {
    BodyState* b = r.state_.get();
    // Without a Bullet body there is nothing to update; the first RebuildBody reads the
    // properties.
    if (b == nullptr || !b->rb) return;
    const bool kinematicNow = b->rb->isKinematicObject();
    // The flag in Bullet still shows the former state. A switch needs a full rebuild, as it
    // decides whether planes and meshes take part and which pairs are allowed.
    if (kinematicNow != r.isKinematic()) {
        // Becoming kinematic or dynamic leaves the body at rest.
        b->rb->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b->rb->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        RebuildBody(*b);
        return;
    }
    ApplyMassProperties(*b);
}

// Expects the component to hold the new centre already, while the Bullet body still stands at the
// old one. The rebuild is needed because child frames are relative to the centre of mass.
void PhysicsScene::CenterOfMassChanged(Rigidbody& r) {
    BodyState* b = r.state_.get();
    if (b == nullptr) return;
    if (b->rb) {
        // The new centre moves with the velocity of that point of the body.
        const btVector3 oldCom = b->rb->getCenterOfMassPosition();
        const btVector3 newCom = ComTransform(r).getOrigin();
        // With a spin of (0, 0, 2) and the centre moved by (1, 0, 0), the cross product adds (0,
        // 2, 0). The body's motion as a whole is thus unchanged by the choice of centre.
        b->rb->setLinearVelocity(b->rb->getLinearVelocity() + b->rb->getAngularVelocity().cross(newCom - oldCom));
    }
    RebuildBody(*b);
}

void PhysicsScene::BodyMoved(Rigidbody& r) {
    BodyState* b = r.state_.get();
    if (b == nullptr) return;
    // A body that awaits a rebuild is left alone, since RebuildBody reads the transform itself.
    if (b->rb && !b->compoundDirty) {
        const btTransform com = ComTransform(r);
        // Dynamic bodies keep their velocity; kinematic ones are placed (no
        // velocity is made up from the jump).
        b->rb->setCenterOfMassTransform(com);
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms, so both must show the new place.
        if (r.isKinematic()) b->rb->setInterpolationWorldTransform(com);
        // Refreshed at once, so that a query made before the next step finds the body where it is
        // now.
        dynamics_->updateSingleAabb(b->rb.get());
        PlaceSatellites(*b);
    }
    b->seenMatrix = r.transform().localToWorldMatrix();
}

void PhysicsScene::PlaceSatellites(BodyState& b) {
    if (b.satellites.empty()) return;
    const btTransform& com = b.rb->getWorldTransform();
    for (ColliderState* s : b.satellites) {
        // The local frame is relative to the centre of mass, which is also the origin of the
        // body's Bullet transform, so the product is the satellite's world pose.
        s->object->setWorldTransform(com * s->local);
        dynamics_->updateSingleAabb(s->object.get());
    }
}

// ---- Sync ----

bool PhysicsScene::AttachmentSettled(const ColliderState& s) const {
    return !topologyDirty_ && s.collider->transform().parent() == s.seenParent;
}

// Brings the Bullet world up to date with components and transforms. The order matters:
// attachments are settled first, because SyncBody and SyncStatic rely on s->body being right. With
// full set, colliders below a body are also compared with their stored frame; Step and
// SyncTransforms ask for that, queries do not.
void PhysicsScene::Sync(bool full) {
    const uint64_t version = LayerMatrixVersion();
    if (version != matrixVersion_) {
        matrixVersion_ = version;
        // Re-filter every pair: rebuild bodies and re-insert static objects.
        for (auto& b : bodies_) b->compoundDirty = true;
        for (auto& s : colliders_) {
            if (s->body == nullptr && s->object) {
                RefreshTag(s->tag, {s.get()});
                // Tag first, then re-insertion, since the filter reads the new masks while the
                // object is added.
                Reinsert(s->object.get(), false);
            }
        }
    }
    if (!topologyDirty_) {
        for (auto& s : colliders_) {
            if (s->collider->transform().parent() != s->seenParent) {
                topologyDirty_ = true;
                break;
            }
        }
    }
    if (topologyDirty_) ResolveAttachments();
    for (auto& b : bodies_) SyncBody(*b, full);
    for (auto& s : colliders_) {
        if (s->body == nullptr) SyncStatic(*s);
    }
}

// Does the least that suffices for one body: a rebuild if its scale, a layer or a relative frame
// changed or it was marked dirty, a plain move if just its matrix changed, and otherwise nothing.
void PhysicsScene::SyncBody(BodyState& b, bool full) {
    Rigidbody& r = *b.body;
    const Transform& t = r.transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    const bool moved = !SameMatrix(m, b.seenMatrix);
    // The scale is built into the shapes, so a scaled body cannot simply be moved. The scale is
    // looked at just after a matrix change, which saves the walk up the hierarchy for resting
    // bodies.
    if (moved && !SameVector(ChainScale(t), b.seenScale)) b.compoundDirty = true;
    if (!b.compoundDirty) {
        for (const ColliderState* s : b.attached) {
            if (s->collider->object().layer() != s->seenLayer) {
                b.compoundDirty = true;
                break;
            }
        }
    }
    if (full && !b.compoundDirty) {
        // Colliders below the body that moved or scaled relative to it.
        for (ColliderState* s : b.attached) {
            const Collider& c = *s->collider;
            // A collider on the body's own object has no transform between itself and the body
            // that could move. Excluded and shapeless ones have nothing in the simulation to move.
            if (&c.object() == &r.object() || s->excluded || !s->shape) continue;
            // The body's own scale is covered by the check of `moved` above.
            if (FrameUnchanged(*s, r)) continue;
            Vector3 scale;
            const btTransform rel = RelativeFrame(c, r, &scale);
            if (!SameTransform(rel, s->local) || !SameVector(scale, s->shapeScale)) {
                b.compoundDirty = true;
                break;
            }
            // The pose was written but came out the same, so the new stamp lets the next sync skip
            // the computation.
            StampFrame(*s, r);
        }
    }
    if (b.compoundDirty) {
        RebuildBody(b);
        return;
    }
    if (moved) BodyMoved(r);
}

// Updates a collider without a body. Changes of settings, layer or scale make a new object, while
// a pure movement shifts the present one and refreshes its box.
void PhysicsScene::SyncStatic(ColliderState& s) {
    Collider& c = *s.collider;
    const Transform& t = c.transform();
    if (s.shapeDirty || c.object().layer() != s.seenLayer) {
        MakeStaticObject(s);
        return;
    }
    // A mesh without triangles has no object; setting a mesh marks the shape dirty and leads to
    // the branch above.
    if (!s.object) return;
    const Matrix4x4& m = t.localToWorldMatrix();
    if (SameMatrix(m, s.seenMatrix)) return;
    s.seenMatrix = m;
    if (!SameVector(ChainScale(t), s.shapeScale)) {
        s.shapeDirty = true;
        MakeStaticObject(s);
        return;
    }
    s.object->setWorldTransform(ShapeFrame(c));
    dynamics_->updateSingleAabb(s.object.get());
}

// ---- Step ----

void PhysicsScene::Step(float dt) {
    if (stepping_) {
        Log::Error("Physics.Simulate: refused while a physics step is running");
        return;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("Physics.Simulate: the step must be positive and finite (got " + std::to_string(dt) + ")");
        return;
    }
    // Clears the flag on leaving the function by whatever way. It stays set while the hooks run,
    // so a hook that calls Simulate is refused instead of changing the pair maps in mid-delivery.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(stepping_);

    Sync(true);
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        Rigidbody& r = *b.body;
        if (b.rb && !r.isKinematic()) {
            btRigidBody& rb = *b.rb;
            // Accelerations are turned into forces with the mass: 3 m/s² on a 2 kg body adds 6 N.
            // Velocity changes below ignore the mass and are cut by the factors of frozen axes.
            rb.applyCentralForce(ToBt(r.accForce_ + r.accAcceleration_ * r.mass()));
            rb.applyTorque(ToBt(r.accTorque_ + r.WorldInertiaTimes(r.accAngularAcceleration_)));
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(r.accVelocityChange_) * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(r.accAngularVelocityChange_) * rb.getAngularFactor());
        }
        // Cleared for kinematic bodies too, so that forces gathered meanwhile do not act in one
        // burst when the body becomes dynamic.
        r.accForce_ = r.accTorque_ = r.accAcceleration_ = r.accAngularAcceleration_ = Vector3{};
        r.accVelocityChange_ = r.accAngularVelocityChange_ = Vector3{};
    }
    // With zero sub-steps allowed, Bullet advances once by dt itself and does not split or
    // interpolate the time.
    dynamics_->stepSimulation(dt, 0);
    WriteBackTransforms();

    std::map<PairKey, CollisionRecord> collisions;
    std::map<PairKey, TriggerRecord> triggers;
    GatherContacts(collisions, triggers);
    DeliverEvents(std::move(collisions), std::move(triggers));
}

// Copies the poses of dynamic bodies to their transforms. Kinematic ones are skipped, because
// their transforms are the source and not the result.
void PhysicsScene::WriteBackTransforms() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.rb) continue;
        Rigidbody& r = *b.body;
        if (!r.isKinematic()) {
            const btTransform& x = b.rb->getWorldTransform();
            const Quaternion q = FromBt(x.getRotation());
            // Goes back from the centre of mass to the object's origin: with the centre at (0, 1,
            // 0), no rotation and Bullet at (5, 3, 0), the object is at (5, 2, 0).
            const Vector3 pos = FromBt(x.getOrigin()) - q * r.centerOfMass();
            Transform& t = r.transform();
            t.SetPositionAndRotation(pos, q);
            // Recorded so that the next sync does not mistake the engine's own write for a
            // movement made by code.
            b.seenMatrix = t.localToWorldMatrix();
            PlaceSatellites(b);
        }
    }
    // Moved bodies' boxes, for the queries made before the next step.
    dynamics_->updateAabbs();
}

// ---- Contacts ----

ColliderState* PhysicsScene::ColliderOf(const ObjectTag& tag, int index) {
    if (!tag.compound) return tag.collider;
    const auto& children = tag.body->children;
    if (index < 0 || index >= static_cast<int>(children.size())) return children.empty() ? nullptr : children[0];
    return children[static_cast<size_t>(index)];
}

// Collects who is told about a pair: the body's object first, then the collider's own object
// unless it is the same. Handles are used because a hook may destroy an object before its turn
// comes.
PhysicsScene::Side PhysicsScene::MakeSide(const ObjectTag& tag, ColliderState* collider) {
    Side side;
    side.collider = collider ? collider->collider : nullptr;
    if (tag.body != nullptr) {
        side.rigidbody = tag.body->body;
        side.receivers.emplace_back(&tag.body->body->object());
    }
    if (collider != nullptr) {
        Object* o = &collider->collider->object();
        if (side.receivers.empty() || side.receivers.front().get() != o) side.receivers.emplace_back(o);
    }
    return side;
}

// Turns Bullet's manifolds into one record per touching pair. Trigger pairs are keyed by the two
// colliders and other pairs by the tags' keys, which name a body for a compound.
void PhysicsScene::GatherContacts(std::map<PairKey, CollisionRecord>& collisions,
                                  std::map<PairKey, TriggerRecord>& triggers) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* mf = dispatcher_->getManifoldByIndexInternal(i);
        const int points = mf->getNumContacts();
        if (points == 0) continue;
        const ObjectTag* t0 = TagOf(mf->getBody0());
        const ObjectTag* t1 = TagOf(mf->getBody1());
        if (t0 == nullptr || t1 == nullptr || !PairAllowed(*t0, *t1)) continue;
        // Bullet may report a pair in either order. Sorting by key gives it one identity: keys 7
        // and 3 become {3, 7} however they arrive. Without that a lasting contact could look like
        // an exit and a new enter.
        const bool swap = t1->key < t0->key;
        const ObjectTag& ta = swap ? *t1 : *t0;
        const ObjectTag& tb = swap ? *t0 : *t1;
        if (ta.trigger || tb.trigger) {
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = mf->getContactPoint(p);
                // Manifolds also hold points that are merely near. A gap of 0.005 counts as
                // touching, 0.02 does not, and a negative distance means overlap.
                if (pt.getDistance() > kContactOffset) continue;
                ColliderState* ca = ColliderOf(ta, swap ? pt.m_index1 : pt.m_index0);
                ColliderState* cb = ColliderOf(tb, swap ? pt.m_index0 : pt.m_index1);
                if (ca == nullptr || cb == nullptr) continue;
                // A trigger pair is a pair of colliders, the trigger first.
                const bool aIsTrigger = ta.trigger;
                ColliderState* trig = aIsTrigger ? ca : cb;
                ColliderState* other = aIsTrigger ? cb : ca;
                const PairKey key{trig->serial, other->serial};
                // One point is enough for a trigger pair, so further points of the same two
                // colliders are skipped.
                if (triggers.count(key) != 0) continue;
                TriggerRecord rec;
                rec.sideA = MakeSide(aIsTrigger ? ta : tb, trig);
                rec.sideB = MakeSide(aIsTrigger ? tb : ta, other);
                triggers.emplace(key, std::move(rec));
            }
            continue;
        }
        CollisionRecord* rec = nullptr;
        const PairKey key{ta.key, tb.key};
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = mf->getContactPoint(p);
            if (pt.getDistance() > kContactOffset) continue;
            ColliderState* ca = ColliderOf(ta, swap ? pt.m_index1 : pt.m_index0);
            ColliderState* cb = ColliderOf(tb, swap ? pt.m_index0 : pt.m_index1);
            if (ca == nullptr || cb == nullptr) continue;
            // The record is made at the first point that counts, so a manifold with nothing but
            // distant points creates no collision.
            if (rec == nullptr) {
                auto it = collisions.find(key);
                if (it == collisions.end()) {
                    CollisionRecord fresh;
                    fresh.sideA = MakeSide(ta, ca);
                    fresh.sideB = MakeSide(tb, cb);
                    it = collisions.emplace(key, std::move(fresh)).first;
                }
                rec = &it->second;
            }
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 n0 = pt.m_normalWorldOnB;
            // The normal is to point towards side A. If the sides were swapped, A is Bullet's body
            // 1 and the sign must change.
            const Vector3 normalA = FromBt(swap ? -n0 : n0);
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normalA;
            cp.separation = pt.getDistance();
            cp.thisCollider = ca->collider;
            cp.otherCollider = cb->collider;
            rec->contactsA.push_back(std::move(cp));
            // Every collider of a side that touches receives the collision too.
            Object* oa = &ca->collider->object();
            Object* ob = &cb->collider->object();
            auto addReceiver = [](Side& s, Object* o) {
                for (const auto& h : s.receivers) {
                    if (h.get() == o) return;
                }
                s.receivers.emplace_back(o);
            };
            addReceiver(rec->sideA, oa);
            addReceiver(rec->sideB, ob);
        }
    }
}

// Drops remembered pairs of a body or collider that is going away. No exit is raised for them, and
// if it is registered again it gets a new serial, so its next touch counts as an enter.
void PhysicsScene::ForgetPairs(uint64_t key) {
    for (auto it = collisions_.begin(); it != collisions_.end();) {
        it = (it->first.a == key || it->first.b == key) ? collisions_.erase(it) : std::next(it);
    }
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        it = (it->first.a == key || it->first.b == key) ? triggers_.erase(it) : std::next(it);
    }
}

namespace {

// The collision as seen from one side: the other side's collider and body, and
// the contacts turned to face this side.
Collision ViewFrom(const Handle<Collider>& otherCollider, const Handle<Rigidbody>& otherBody,
                   const std::vector<ContactPoint>& contactsA, bool fromA) {
    Collision c;
    c.collider = otherCollider;
    c.rigidbody = otherBody;
    c.contacts.reserve(contactsA.size());
    for (const ContactPoint& p : contactsA) {
        if (fromA) {
            c.contacts.push_back(p);
        } else {
            ContactPoint q;
            q.point = p.point;
            q.normal = -p.normal;
            q.separation = p.separation;
            q.thisCollider = p.otherCollider;
            q.otherCollider = p.thisCollider;
            c.contacts.push_back(std::move(q));
        }
    }
    return c;
}

}  // namespace

// Compares this step's pairs with the last step's: new ones raise enter, missing ones raise exit.
// Events are gathered first, then the maps are stored, then the hooks run, because a hook may
// disable a collider and so edit triggers_ and collisions_ through ForgetPairs.
void PhysicsScene::DeliverEvents(std::map<PairKey, CollisionRecord> collisions,
                                 std::map<PairKey, TriggerRecord> triggers) {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        Handle<Object> receiver;
        Handle<Collider> other;  // triggers
        Collision collision;     // collisions
    };
    std::vector<Event> events;
    auto addTrigger = [&events](Kind kind, const TriggerRecord& rec) {
        for (const auto& r : rec.sideA.receivers) events.push_back({kind, r, rec.sideB.collider, {}});
        for (const auto& r : rec.sideB.receivers) events.push_back({kind, r, rec.sideA.collider, {}});
    };
    auto addCollision = [&events](Kind kind, const CollisionRecord& rec, bool withContacts) {
        static const std::vector<ContactPoint> none;
        const auto& contacts = withContacts ? rec.contactsA : none;
        // Both views are made once per pair and copied for the receivers. Each side is told of the
        // other's collider and body.
        Collision fromA = ViewFrom(rec.sideB.collider, rec.sideB.rigidbody, contacts, true);
        Collision fromB = ViewFrom(rec.sideA.collider, rec.sideA.rigidbody, contacts, false);
        for (const auto& r : rec.sideA.receivers) events.push_back({kind, r, {}, fromA});
        for (const auto& r : rec.sideB.receivers) events.push_back({kind, r, {}, fromB});
    };
    for (const auto& [key, rec] : triggers) {
        if (triggers_.count(key) == 0) addTrigger(Kind::TriggerEnter, rec);
    }
    for (const auto& [key, rec] : triggers_) {
        if (triggers.count(key) == 0) addTrigger(Kind::TriggerExit, rec);
    }
    for (const auto& [key, rec] : collisions) {
        if (collisions_.count(key) == 0) addCollision(Kind::CollisionEnter, rec, true);
    }
    for (const auto& [key, rec] : collisions_) {
        // The pair no longer touches, so an exit carries no contact points.
        if (collisions.count(key) == 0) addCollision(Kind::CollisionExit, rec, false);
    }
    // Pairs that go on keep the record they started with.
    for (auto& [key, rec] : triggers) {
        auto old = triggers_.find(key);
        // Keeping the first record means that the exit goes to the same objects that got the
        // enter, even if other colliders of the bodies touch by then.
        if (old != triggers_.end()) rec = old->second;
    }
    for (auto& [key, rec] : collisions) {
        auto old = collisions_.find(key);
        if (old != collisions_.end()) {
            rec.sideA = old->second.sideA;
            rec.sideB = old->second.sideB;
        }
    }
    triggers_ = std::move(triggers);
    collisions_ = std::move(collisions);

    for (const Event& e : events) {
        Object* o = e.receiver.get();
        // An earlier hook in this loop may have destroyed the receiver; its handle is then empty.
        // The colliders of trigger events are tested in the same way.
        if (o == nullptr) continue;
        switch (e.kind) {
            case Kind::TriggerEnter:
                if (Collider* other = e.other.get()) o->RaiseTriggerEnter(other);
                break;
            case Kind::TriggerExit:
                if (Collider* other = e.other.get()) o->RaiseTriggerExit(other);
                break;
            case Kind::CollisionEnter: o->RaiseCollisionEnter(e.collision); break;
            case Kind::CollisionExit: o->RaiseCollisionExit(e.collision); break;
        }
    }
}

// ---- Queries ----

namespace {

struct QueryFilter {
    uint32_t mask;
    bool hitTriggers;

    // Coarse test on a whole Bullet object. A compound passes if one of its colliders lies on a
    // wanted layer, so the overload for a single collider must follow once the hit child is known.
    bool Accepts(const ObjectTag& tag) const {
        if (tag.trigger && !hitTriggers) return false;
        return (tag.layerBits & mask) != 0;
    }
    bool Accepts(const ColliderState& s) const {
        // Trigger colliders have their own objects, so for them this repeats the answer of the
        // coarse test.
        if (s.collider->isTrigger() && !hitTriggers) return false;
        return (static_cast<uint32_t>(LayerMask::LayerBit(s.seenLayer)) & mask) != 0;
    }
};

// Collects ray hits, either the nearest one or the nearest for each collider. Returning the
// unchanged m_closestHitFraction turns a hit down without shortening the ray, so objects behind a
// refused hit can still be found.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        ColliderState* collider;
        float fraction;
        btVector3 normal;
        int triangle;
    };

    RayCallback(QueryFilter filter, Vector3 direction, bool all)
        : filter_(filter), direction_(ToBt(direction)), all_(all) {
        // Triangle normals come unflipped so that back faces can be told apart.
        m_flags =
            btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest | btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag != nullptr && filter_.Accepts(*tag);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        if (tag == nullptr) return m_closestHitFraction;
        int index = -1;
        int triangle = -1;
        if (r.m_localShapeInfo != nullptr) {
            // For a compound Bullet puts the child number in this field and for a mesh the
            // triangle number. It therefore serves as both here, and the triangle is reset below
            // unless the collider is a mesh.
            index = r.m_localShapeInfo->m_triangleIndex;
            triangle = r.m_localShapeInfo->m_triangleIndex;
        }
        ColliderState* s = PhysicsScene::ColliderOf(*tag, index);
        if (s == nullptr || !filter_.Accepts(*s)) return m_closestHitFraction;
        if (s->collider->shapeType() != Collider::Shape::Mesh) triangle = -1;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        switch (s->collider->shapeType()) {
            case Collider::Shape::Mesh:
                // Front faces only: their normal (clockwise winding seen from the front) faces the ray.
                if (normal.dot(direction_) >= 0.0f) return m_closestHitFraction;
                break;
            case Collider::Shape::Plane:
                // The plane's normal is its up axis. A ray that runs parallel to the plane or
                // comes from below gives a dot product of zero or more and does not hit.
                normal = r.m_collisionObject->getWorldTransform().getBasis().getColumn(1);
                if (normal.dot(direction_) >= 0.0f) return m_closestHitFraction;
                break;
            default: break;
        }
        if (normal.length2() > 0.0f) normal.normalize();
        if (all_) {
            // One hit per collider: its nearest.
            for (Hit& h : hits_) {
                if (h.collider == s) {
                    // A mesh can report several triangles, say at fractions 0.6 and 0.2; the entry
                    // is replaced when a nearer one comes and otherwise kept.
                    if (r.m_hitFraction < h.fraction) h = Hit{s, r.m_hitFraction, normal, triangle};
                    return m_closestHitFraction;
                }
            }
            hits_.push_back(Hit{s, r.m_hitFraction, normal, triangle});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        if (hits_.empty() || r.m_hitFraction < hits_[0].fraction) {
            hits_.assign(1, Hit{s, r.m_hitFraction, normal, triangle});
        }
        m_collisionObject = r.m_collisionObject;
        // Shortens the ray, so that Bullet can leave out whatever lies behind this hit.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Hit>& hits() { return hits_; }

private:
    QueryFilter filter_;
    btVector3 direction_;
    bool all_;
    std::vector<Hit> hits_;
};

// Collects the colliders that touch the query sphere. The values returned by addSingleResult carry
// no meaning; what matters is the list.
class SphereCallback : public btCollisionWorld::ContactResultCallback {
public:
    SphereCallback(QueryFilter filter, const btCollisionObject* query) : filter_(filter), query_(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag != nullptr && filter_.Accepts(*tag);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance means a gap, which does not count as touching. Exactly zero does.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // Bullet may hand over the two objects in either order, and the child index has to be
        // taken from the side that is not the query.
        const bool firstIsQuery = w0->getCollisionObject() == query_;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        const ObjectTag* tag = TagOf(other);
        if (tag == nullptr) return 0.0f;
        ColliderState* s = PhysicsScene::ColliderOf(*tag, firstIsQuery ? index1 : index0);
        if (s == nullptr || !filter_.Accepts(*s)) return 0.0f;
        // A collider can yield several contact points but is listed once.
        if (std::find(found_.begin(), found_.end(), s) == found_.end()) found_.push_back(s);
        return 0.0f;
    }

    std::vector<ColliderState*>& found() { return found_; }

private:
    QueryFilter filter_;
    const btCollisionObject* query_;
    std::vector<ColliderState*> found_;
};

// Checks a ray and normalises it in place. Afterwards direction has length 1 and maxDistance is
// finite, so fractions can be turned into metres.
bool PrepareRay(Vector3 origin, Vector3& direction, float& maxDistance) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
    const float len = direction.magnitude();
    // The length of a finite vector can still overflow to infinity, and dividing by it would give
    // a zero direction.
    if (!(len > 0.0f) || !std::isfinite(len)) return false;
    direction = direction / len;
    maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
    return true;
}

RaycastHit MakeHit(const RayCallback::Hit& h, Vector3 origin, Vector3 direction, float length) {
    RaycastHit hit;
    // The length must be the one used for the ray's end point: a fraction of 0.25 on a 100 m ray
    // is 25 m.
    hit.distance = h.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBt(h.normal);
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->body ? h.collider->body->body : nullptr;
    hit.triangleIndex = h.triangle;
    return hit;
}

}  // namespace

bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    if (!PrepareRay(origin, direction, maxDistance)) return false;
    // Takes in moved transforms before the test, so queries between steps see current places. This
    // alters the Bullet world even though a query looks like a pure read.
    Sync(false);
    RayCallback cb(QueryFilter{static_cast<uint32_t>(layerMask), hitTriggers}, direction, false);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    dynamics_->rayTest(from, to, cb);
    if (cb.hits().empty()) return false;
    if (hit != nullptr) *hit = MakeHit(cb.hits()[0], origin, direction, maxDistance);
    return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> out;
    if (!PrepareRay(origin, direction, maxDistance)) return out;
    Sync(false);
    RayCallback cb(QueryFilter{static_cast<uint32_t>(layerMask), hitTriggers}, direction, true);
    dynamics_->rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
    auto& hits = cb.hits();
    std::stable_sort(hits.begin(), hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        // Equal distances are ordered by serial, that is by registration, so the result does not
        // depend on Bullet's traversal order.
        return a.collider->serial < b.collider->serial;
    });
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(MakeHit(h, origin, direction, maxDistance));
    return out;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    // A radius of zero is allowed and asks for a point; it is raised to 1e-6 below so that the
    // shape has a size.
    if (!position.IsFinite() || !std::isfinite(radius) || radius < 0.0f) return out;
    Sync(false);
    btSphereShape sphere(std::max(radius, 1e-6f));
    // The query object lives on the stack and is not added to the world, so it cannot appear in a
    // step or in another query.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    SphereCallback cb(QueryFilter{static_cast<uint32_t>(layerMask), hitTriggers}, &query);
    dynamics_->contactTest(&query, cb);
    auto& found = cb.found();
    std::sort(found.begin(), found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    out.reserve(found.size());
    for (ColliderState* s : found) out.push_back(s->collider);
    return out;
}

}  // namespace engine::detail
