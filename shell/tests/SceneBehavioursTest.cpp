// Small scene components: explosion, health and projectiles, hurting and proximity triggers,
// spawners, toggles, the canvas fade-in and the terrain sizer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shell/SceneBehaviours.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
using engine::World;

// The layer number is free to choose because SetUp gives it the name "Player"; the tests use the
// number for their objects.
constexpr int kPlayerLayer = 8;

// Shared ground for the scene components. Physics stands still unless a test steps it, and objects
// with a collider and health, or projectiles with debris, come from the two helpers.
class SceneBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are global, not part of the world. Without automatic steps and gravity,
        // bodies move only when a test calls Simulate and only by what the test gives them.
        engine::Physics::SetAutoSimulation(false);
        engine::Physics::SetGravity({0.0f, 0.0f, 0.0f});
        engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
    }
    void TearDown() override {
        // Puts the global settings back so that tests outside this fixture do not inherit them.
        engine::Physics::SetAutoSimulation(true);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        engine::LayerMask::SetLayerName(kPlayerLayer, "");
    }
    // A collider to be hit, with 3 points of health if asked for. Callers run a frame before they
    // use it, so that the health component has started from this value.
    Object& Target(const std::string& name, int layer, bool withHealth) {
        Object& o = world.CreateObject(name);
        o.SetLayer(layer);
        o.AddComponent<engine::SphereCollider>();
        if (withHealth) o.AddComponent<Health>().startingHealth = 3.0f;
        return o;
    }
    // A projectile carrying one hidden piece of debris.
    Object& Projectile(bool onlyHitPlayer) {
        Object& p = world.CreateObject("Bolt");
        auto& hit = p.AddComponent<ChangeHealth>();
        hit.amountToChange = -1.0f;
        hit.onlyHitPlayer = onlyHitPlayer;
        world.CreateObject("Spark", &p.transform()).AddComponent<LingeringGO>().timeToLive = 0.5f;
        return p;
    }
    World world;
};

TEST_F(SceneBehaviours, ExplosionLogsTheCountAndPushesOncePerCollider) {
    // The colliders sit on children and the body on the parent, so all of them belong to that one
    // body. This is what makes a body with two colliders turn up twice in the explosion's search.
    auto body = [&](const std::string& name, Vector3 at, int colliders) -> engine::Rigidbody& {
        Object& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        for (int i = 0; i < colliders; ++i)
            world.CreateObject(name + "-part", &o.transform()).AddComponent<engine::SphereCollider>().SetRadius(0.1f);
        return o.AddComponent<engine::Rigidbody>();
    };
    engine::Rigidbody& one = body("one", {2.0f, 0.0f, 0.0f}, 1);
    engine::Rigidbody& two = body("two", {-2.0f, 0.0f, 0.0f}, 2);
    engine::Rigidbody& far = body("far", {20.0f, 0.0f, 0.0f}, 1);
    // A collider without a body, 3 units from the bomb: it is inside the radius and is counted,
    // but there is nothing to push.
    world.CreateObject("wall").AddComponent<engine::BoxCollider>().transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& bomb = world.CreateObject("Bomb").AddComponent<ZELT::PhysicsFX::RigidbodyExplosion>();
    bomb.force = 8.0f;
    bomb.radius = 4.0f;

    engine::LogCapture log;
    bomb.TriggerExplosion();
    // One collider of the first body, two of the second and the wall make 4; the far body at 20
    // units lies outside the radius of 4.
    EXPECT_TRUE(log.Contains("4")) << "three body colliders and the wall";
    // The explosion only adds force. One second of simulation turns it into speed, so for a mass
    // of 1 the speed equals the force.
    engine::Physics::Simulate(1.0f);
    // The push falls off linearly with distance: 8 × (1 − 2/4) = 4. The second body gets this
    // twice, in the other direction.
    EXPECT_NEAR(one.velocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(two.velocity().x, -8.0f, 1e-3f) << "pushed once for each of its two colliders";
    EXPECT_EQ(far.velocity(), Vector3{});
}

TEST_F(SceneBehaviours, HealthClampsAndDiesAtExactlyZero) {
    Object& ship = world.CreateObject("Ship");
    Object& hull = world.CreateObject("Hull", &ship.transform());
    auto& health = hull.AddComponent<Health>();
    // The health sits on a child, but the parent is named as the object to destroy, so the whole
    // ship must go and not just the hull.
    health.rootToKill = &ship;
    Handle<Object> shipHandle = &ship;
    world.RunFrame();
    EXPECT_EQ(health.healthValue(), 1.0f);
    // Healing stops at the starting value, which is 1 by default.
    health.ChangeHealth(5.0f);
    EXPECT_EQ(health.healthValue(), 1.0f);
    EXPECT_TRUE(health.IsFullHealth());
    health.ChangeHealth(-0.5f);
    world.RunFrame();
    EXPECT_TRUE(shipHandle);
    // 0.5 − 1 would be −0.5; the value is held at 0, and reaching 0 is what triggers the end. The
    // object is gone after the next frame.
    health.ChangeHealth(-1.0f);
    EXPECT_EQ(health.healthValue(), 0.0f);
    world.RunFrame();
    EXPECT_FALSE(shipHandle) << "rootToKill is destroyed";
}

// Calls the trigger method directly, so the outcome depends on the target's layer and health and
// not on how physics moves the bolt.
TEST_F(SceneBehaviours, ProjectileCases) {
    struct Case {
        const char* what;
        int layer;
        bool withHealth;
        bool onlyHitPlayer;
        bool projectileLives, debrisReleased;
        // The value −1 marks targets without health; it is never compared, since the check below
        // is skipped for them.
        float targetHealth;
    };
    // Three outcomes: the bolt ignores the target and lives on, it ends on a plain wall together
    // with its debris, or it takes one point of health, ends and releases its debris. With
    // onlyHitPlayer set, anything that is not on the player layer is ignored, whether it has
    // health or not.
    const Case cases[] = {
        {"TransparentFX", 1, true, false, true, false, 3.0f},
        {"only-player, non-player with health", 0, true, true, true, false, 3.0f},
        {"only-player, non-player without health", 0, false, true, true, false, -1.0f},
        {"wall", 0, false, false, false, false, -1.0f},
        {"target", 0, true, false, false, true, 2.0f},
        {"player", kPlayerLayer, true, true, false, true, 2.0f},
    };
    for (const Case& c : cases) {
        Object& target = Target("Target", c.layer, c.withHealth);
        Object& bolt = Projectile(c.onlyHitPlayer);
        // Gives the new components their first frame: the health takes its starting value and the
        // debris is hidden.
        world.RunFrame();
        Handle<Object> boltHandle = &bolt;
        // Both handles are taken before the hit, because afterwards the bolt can no longer be
        // asked for its child.
        Handle<Object> spark = bolt.transform().GetChild(0).object();
        EXPECT_FALSE(spark->activeSelf());
        bolt.GetComponent<ChangeHealth>()->OnTriggerEnter(target.GetComponent<engine::Collider>());
        world.RunFrame();
        EXPECT_EQ(static_cast<bool>(boltHandle), c.projectileLives) << c.what;
        // Asserted because the lines below use the spark. It survives either with its bolt or by
        // being released from it.
        ASSERT_EQ(static_cast<bool>(spark), c.projectileLives || c.debrisReleased) << c.what;
        if (c.debrisReleased) {
            EXPECT_TRUE(spark->activeSelf()) << c.what;
            EXPECT_EQ(spark->transform().parent(), nullptr) << c.what;
            // 50 frames are about 0.56 s, just past the 0.5 s the debris is given.
            world.RunFrames(50);
            EXPECT_FALSE(spark) << c.what << ": gone after its time to live";
        }
        if (c.withHealth) {
            EXPECT_EQ(target.GetComponent<Health>()->healthValue(), c.targetHealth) << c.what;
        }
        world.Destroy(target);
        // Only bolts that passed through are still here; removing them and the target lets the
        // next case start with none of this one's objects.
        if (boltHandle) world.Destroy(*boltHandle);
        world.RunFrame();
    }
}

// The hurting trigger acts on every entry but spares the player layer; the proximity trigger acts
// on the first entry only.
TEST_F(SceneBehaviours, HurtNeverOnPlayerAndProximityOnce) {
    Object& player = Target("Player", kPlayerLayer, true);
    Object& drone = Target("Drone", 0, true);
    auto& hurt = world.CreateObject("Spikes").AddComponent<HurtOnTriggerEntry>();
    world.RunFrame();
    // Two entries at one point each take the drone from 3 to 1. The player, with the same health,
    // stays at 3.
    for (int i = 0; i < 2; ++i) {
        hurt.OnTriggerEnter(player.GetComponent<engine::Collider>());
        hurt.OnTriggerEnter(drone.GetComponent<engine::Collider>());
    }
    EXPECT_EQ(player.GetComponent<Health>()->healthValue(), 3.0f);
    EXPECT_EQ(drone.GetComponent<Health>()->healthValue(), 1.0f) << "every entry hurts";

    // Through the physics world: a body entering the sphere.
    Object& door = world.CreateObject("Door");
    Object& lamp = world.CreateObject("Lamp");
    lamp.SetActive(false);
    Object& zone = world.CreateObject("Zone");
    // Kept inactive while its fields are set, so that it wakes with the radius and both lists in
    // place.
    zone.SetActive(false);
    auto& prox = zone.AddComponent<ProximityTrigger>();
    prox.radius = 1.0f;
    // The empty handle stands for an unset entry in the list and must be passed over without
    // stopping the rest.
    prox._objects2Activate = {&lamp, Handle<Object>{}};
    prox._objects2Kill = {&door};
    zone.SetActive(true);
    Object& walker = world.CreateObject("Walker");
    walker.transform().SetPosition({0.0f, 0.0f, 5.0f});
    walker.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    walker.AddComponent<engine::Rigidbody>().SetVelocity({0.0f, 0.0f, -10.0f});
    // At 10 units a second for 0.45 s the walker goes from z = 5 to 0.5, well inside the radius of
    // 1. It is then stopped, so the extra 0.1 s lets the entry be noticed without carrying it out
    // on the far side.
    engine::Physics::Simulate(0.45f);
    walker.GetComponent<engine::Rigidbody>()->SetVelocity({});
    engine::Physics::Simulate(0.1f);
    EXPECT_TRUE(prox.entered);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(door.activeSelf());
    // The door is opened again by hand, then the walker leaves to z = 5.5 and comes back to 0.5.
    // If the second entry counted, the door would be off again.
    door.SetActive(true);
    walker.GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
    engine::Physics::Simulate(0.5f);
    walker.GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, -10.0f});
    engine::Physics::Simulate(0.5f);
    walker.GetComponent<engine::Rigidbody>()->SetVelocity({});
    engine::Physics::Simulate(0.1f);
    EXPECT_TRUE(door.activeSelf()) << "once per lifetime";
}

TEST_F(SceneBehaviours, TogglesSpawnersAndResources) {
    auto& toggler = world.CreateObject("Toggler").AddComponent<ToggleGameObject>();
    Object& label = world.CreateObject("Label");
    auto& text = label.AddComponent<engine::ui::Text>();
    // Turns the text off and starts the 0.5 s in which further calls are ignored.
    toggler.ToggleComponent(&text);
    world.RunFrames(20);
    toggler.ToggleComponent(&text);
    EXPECT_FALSE(text.enabled()) << "the second call within 0.5 s is ignored";
    // 20 + 30 frames are about 0.56 s since the first call, so the next one is accepted and turns
    // the text on again.
    world.RunFrames(30);
    toggler.ToggleComponent(&text);
    EXPECT_TRUE(text.enabled());

    engine::LogCapture log;
    auto& childless = world.CreateObject("Childless").AddComponent<ToggleChildObject>();
    childless.ToggleChild(true);
    EXPECT_TRUE(log.Contains("has no child"));
    Object& child = world.CreateObject("Child", &childless.transform());
    childless.ToggleChild(false);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(log.Contains("Disabling Child Object"));

    Object& templ = world.CreateObject("Rock", engine::kTemplateScene);
    Object& area = world.CreateObject("Area");
    area.transform().SetPosition({10.0f, 0.0f, 0.0f});
    area.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& cube = world.CreateObject("Spawner").AddComponent<SpawnInCube>();
    cube.Spawn(3, &templ);
    // The six are the toggler, the label, the childless object, its child, the area and the
    // spawner. The rock belongs to the template scene and is not listed.
    EXPECT_EQ(world.AllObjects().size(), 6u) << "no area: nothing";
    cube.cubeSpawnArea = &area.transform();
    // A scale of 2 makes the area reach 1 unit from its centre on each axis. The many copies make
    // a position outside it likely to be caught.
    cube.Spawn(200, &templ);
    int copies = 0;
    for (Object* o : world.AllObjects()) {
        if (o->name() != "Rock(Clone)") continue;
        ++copies;
        const Vector3 d = o->transform().position() - Vector3{10.0f, 0.0f, 0.0f};
        EXPECT_LE(std::abs(d.x), 1.0f);
        EXPECT_LE(std::abs(d.y), 1.0f);
        EXPECT_LE(std::abs(d.z), 1.0f);
    }
    EXPECT_EQ(copies, 200);

    SpawnPrefab::RegisterResource("props/Rock", templ);
    auto& good = world.CreateObject("Good").AddComponent<SpawnPrefab>();
    good.resourceName = "props/Rock";
    auto& bad = world.CreateObject("Bad").AddComponent<SpawnPrefab>();
    bad.resourceName = "sounds/Beep";
    world.RunFrames(3);
    // The copy is placed below the spawning object. The unregistered name creates nothing and
    // leaves a message in the log.
    EXPECT_EQ(good.transform().childCount(), 1);
    EXPECT_EQ(bad.transform().childCount(), 0);
    EXPECT_TRUE(log.Contains("\"sounds/Beep\" is not a loadable object"));
    // The registered resources outlive the world that owns the rock, so they are cleared before it
    // goes.
    SpawnPrefab::ClearResources();
}

TEST_F(SceneBehaviours, FadeAlphaLinearOverTwoSecondsAndTerrain) {
    Object& panel = world.CreateObject("Panel");
    // The fade looks for its canvas group and starts when it is enabled, so it stays off until its
    // time and curve are set.
    panel.SetActive(false);
    auto& group = panel.AddComponent<engine::ui::CanvasGroup>();
    auto& fade = panel.AddComponent<FadeAlphaOverTime>();
    fade.fadeAlphaTime = 2.0f;
    fade.fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    panel.SetActive(true);
    EXPECT_EQ(fade.canvasCanvas.get(), &group) << "its own group, found on the first enable";
    // 90 frames are 1 s of the 2 s, so a linear curve gives 0.5. The 95 frames after that pass the
    // end, where alpha must be exactly 1.
    world.RunFrames(90);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.01f);
    world.RunFrames(95);
    EXPECT_EQ(group.alpha(), 1.0f);

    Object& ground = world.CreateObject("Ground");
    ground.SetActive(false);
    auto& terrain = ground.AddComponent<engine::Terrain>();
    auto& sizer = ground.AddComponent<FixTerrainSize>();
    sizer.area = {400.0f, 200.0f};
    sizer.height = 50.0f;
    sizer.heightOffset = -3.0f;
    ground.SetActive(true);
    // The area's second number becomes the depth along z, and the height goes in between as y.
    EXPECT_EQ(terrain.terrainData->size(), (Vector3{400.0f, 50.0f, 200.0f}));
    EXPECT_EQ(terrain.terrainData->thickness(), 10.0f);
    // The terrain is moved back by half its width and depth, −400/2 and −200/2, so that it is
    // centred on the origin; the offset alone sets its height.
    EXPECT_EQ(ground.transform().position(), (Vector3{-200.0f, -3.0f, -100.0f}));
}

TEST_F(SceneBehaviours, HeldBodiesLaunchSpawnerAndMarkers) {
    // These components act over frames, so the physics steps and the gravity that SetUp turned off
    // are needed here.
    engine::Physics::SetAutoSimulation(true);
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Object& rack = world.CreateObject("Rack");
    Object& part = world.CreateObject("Part", &rack.transform());
    part.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    auto& partBody = part.AddComponent<engine::Rigidbody>();
    part.AddComponent<engine::SphereCollider>();
    auto& activator = rack.AddComponent<ZELT::PhysicsFX::RigidbodyActivator>();
    // The activator collects the bodies below it as it is added and holds them kinematic, so the
    // part has to exist first.
    ASSERT_EQ(activator.allRbs.size(), 1u);
    EXPECT_TRUE(partBody.isKinematic());
    // The delay of 0.5 s is 45 frames: after 30 the part is still held, after 90 it has been
    // falling for about 0.5 s, roughly 1.2 units.
    activator.EnableRigidbodies(0.5f);
    world.RunFrames(30);
    EXPECT_TRUE(partBody.isKinematic()) << "not before the delay";
    world.RunFrames(60);
    EXPECT_FALSE(partBody.isKinematic());
    EXPECT_LT(part.transform().localPosition().y, 1.9f) << "it fell";
    activator.ResetRigidbodies();
    EXPECT_TRUE(partBody.isKinematic());
    // The reset puts the part back exactly where it stood when collected and holds it again, so it
    // can be released another time.
    EXPECT_EQ(part.transform().localPosition(), (Vector3{0.0f, 2.0f, 0.0f}));

    Object& dart = world.CreateObject("Dart");
    dart.SetActive(false);
    dart.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    dart.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& dartBody = dart.AddComponent<engine::Rigidbody>();
    // Without gravity the speed comes from the impulse alone.
    dartBody.SetUseGravity(false);
    dartBody.SetMass(5.0f);
    dart.AddComponent<ImpartImpulse>().impulse = {0.0f, 0.0f, 1.0f};
    dart.SetActive(true);
    world.RunFrames(2);
    // If the mass of 5 counted, the speed would be 2/5 = 0.4 and not 2.
    EXPECT_NEAR((dartBody.velocity() - Vector3{2.0f, 0.0f, 0.0f}).magnitude(), 0.0f, 1e-3f)
        << "local forward turned to world x, scaled by 2, mass ignored";

    Object& rock = world.CreateObject("Boulder", engine::kTemplateScene);
    auto& spawner = world.CreateObject("Spawner").AddComponent<PrefabSpawner>();
    spawner.ObjectToSpawn = &rock;
    spawner.SpawnRadius = 3.0f;
    auto copies = [&] {
        int n = 0;
        for (Object* o : world.AllObjects()) n += o->name() == "Boulder(Clone)" ? 1 : 0;
        return n;
    };
    // 90 frames are exactly 1 s, which is not yet enough. Two more bring the first copy, and 92
    // after that bring just one more, so copies come one at a time.
    world.RunFrames(90);
    EXPECT_EQ(copies(), 0) << "the first copy comes a little over 1 s after the first frame";
    world.RunFrames(2);
    EXPECT_EQ(copies(), 1);
    world.RunFrames(92);
    EXPECT_EQ(copies(), 2);

    // The device name comes from a replaceable global source, so the test can play the part of a
    // headset. It is emptied again below so that later tests do not see this name.
    SetLoadedXRDeviceNameSource([] { return std::string("daydream"); });
    Object& a = world.CreateObject("A");
    a.AddComponent<HideIfDaydream>();
    Object& b = world.CreateObject("B");
    b.AddComponent<HideIfNotDaydream>();
    world.RunFrame();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    SetLoadedXRDeviceNameSource({});

    Object& baked = world.CreateObject("Baked");
    baked.AddComponent<ZELT::Editor::Tools::LightMapStatic>();
    world.RunFrame();
    // Only the marker component removes itself in the first frame; its object stays in the world.
    EXPECT_EQ(baked.GetComponent<ZELT::Editor::Tools::LightMapStatic>(), nullptr);

    Object& label = world.CreateObject("Label");
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& source = label.AddComponent<TMPMessageSource>();
    source.label = &text;
    source.Set("Docking");
    EXPECT_EQ(text.text(), "Docking");
    source.Clear();
    EXPECT_EQ(text.text(), "");

    // Debris released by a plain trigger, once; the own health ends the projectile.
    Object& shell = world.CreateObject("Shell");
    // Left at the default health of 1, which is used up by the single trigger entry below.
    shell.AddComponent<Health>();
    shell.AddComponent<DetachLingeringGOsOnTrigger>();
    world.CreateObject("Shard", &shell.transform()).AddComponent<LingeringGO>();
    Object& wall = Target("Wall", 0, false);
    // The first frame sets the health and hides the shard, as for the projectiles above.
    world.RunFrame();
    Handle<Object> shellHandle = &shell;
    Handle<Object> shard = shell.transform().GetChild(0).object();
    shell.GetComponent<DetachLingeringGOsOnTrigger>()->OnTriggerEnter(wall.GetComponent<engine::Collider>());
    world.RunFrame();
    EXPECT_FALSE(shellHandle);
    // The shard still exists, so it was detached before the shell was destroyed; as a child it
    // would have gone with it.
    ASSERT_TRUE(shard);
    EXPECT_TRUE(shard->activeSelf());
}

}  // namespace
