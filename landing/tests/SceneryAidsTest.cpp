// The approach line and point cloud, the glideslope correction, the vortex force over
// simulated time, the chute's blob shadow, the terrain tiles and the wheel's first contact
// with terrain or water.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/guidance/Navigation.h"
#include "flight/records/Airframe.h"
#include "flight/records/StepOrder.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "landing/RunwayAids.h"
#include "landing/SceneryEffects.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/EventListener.h"
#include "shell/ScriptableEvent.h"

using engine::Vector3;
using VXA::Ground::PersistentLandingSettings;

namespace {

// The mesh's version number tells a rebuild from an idle frame. It must stand still while nothing
// changes, rise after the side and then the angle is changed, and stand still again on the frame
// after the last rebuild.
TEST(RenderGlideslope, BuildsOnTheFirstFrameAndRebuildsOnlyOnAChange) {
    engine::Time::Reset();
    engine::World world;
    engine::Object& o = world.CreateObject("ApproachLine");
    auto& filter = o.AddComponent<engine::MeshFilter>();
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    auto& line = o.AddComponent<RenderGlideslope>();
    world.RunFrame();
    ASSERT_TRUE(line.mMesh);
    EXPECT_EQ(filter.sharedMesh(), line.mMesh);
    ASSERT_TRUE(renderer.sharedMaterial());
    EXPECT_EQ(renderer.sharedMaterial()->shaderName(), "Unlit/Color");
    EXPECT_EQ(renderer.sharedMaterial()->color(), engine::Color::green());
    // Neither the side nor the angle has been set on the component yet, so this comparison pins
    // its defaults: left side, 180 degrees. The emptiness check keeps two empty lists from passing
    // as equal and keeps size() - 1 below from wrapping round.
    const auto expected = KORV::Navigation::GetGlideslopeVertices(KORV::HAC::NominalLeft, 180.0f, false, false);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(line.mMesh->vertices(), expected);
    EXPECT_EQ(line.mMesh->GetTopology(), engine::MeshTopology::LineStrip);
    ASSERT_EQ(line.mMesh->GetIndices().size(), expected.size());
    EXPECT_EQ(line.mMesh->GetIndices().back(), static_cast<int32_t>(expected.size() - 1));
    EXPECT_TRUE(line.mMesh->isReadable());

    uint64_t version = line.mMesh->version();
    world.RunFrames(3);
    EXPECT_EQ(line.mMesh->version(), version);  // nothing changed: no rebuild

    line.hacSide = RenderGlideslope::HacSide::RIGHT;
    world.RunFrame();
    EXPECT_GT(line.mMesh->version(), version);
    EXPECT_EQ(line.mMesh->vertices(),
              KORV::Navigation::GetGlideslopeVertices(KORV::HAC::NominalRight, 180.0f, false, false));
    // Read again here so that the next comparison measures the angle change alone and not the side
    // change before it.
    version = line.mMesh->version();
    line.hacInterceptAngle = 270.0f;
    world.RunFrame();
    EXPECT_GT(line.mMesh->version(), version);
    version = line.mMesh->version();
    world.RunFrame();
    EXPECT_EQ(line.mMesh->version(), version);
}

// The correction is due once, one second in. At 0.25 s a frame, three frames reach 0.75 s and x is
// still 10; six frames reach 1.5 s and x is 10 - 3.5 = 6.5. A correction repeated on later frames
// would move it further, and y must not move.
TEST(GlideSlopeCorrector, ShiftsTheGlideslopeOneSecondInOrWarns) {
    for (bool present : {true, false}) {
        engine::Time::Reset();
        engine::World world;
        world.SetFrameDelta(0.25f);
        engine::Object* glideslope = present ? &world.CreateObject("Glideslope") : nullptr;
        if (glideslope) glideslope->transform().SetPosition({10.0f, 5.0f, 0.0f});
        world.CreateObject("Corrector").AddComponent<GlideSlopeCorrector>().XOffsetCorrection = -3.5f;
        engine::LogCapture log;
        world.RunFrames(3);  // 0.75 s
        if (glideslope) {
            EXPECT_FLOAT_EQ(glideslope->transform().position().x, 10.0f);
        }
        world.RunFrames(3);
        if (glideslope) {
            EXPECT_FLOAT_EQ(glideslope->transform().position().x, 6.5f);
            EXPECT_FLOAT_EQ(glideslope->transform().position().y, 5.0f);
        }
        // One comparison covers both passes: the warning has to appear when the object is missing
        // and must not appear when it was found.
        EXPECT_EQ(log.Contains("Glideslope couldn't be found to add XOffsetCorrection"), !present);
    }
}

// The selection is static and outlives the world, so each pass sets it explicitly, to null in the
// second one, and the test clears it at the end.
TEST(GlideAnalyzer, DrawsTheHeldSelectionsPathAsPointsAndNothingWithoutOne) {
    for (bool held : {true, false}) {
        engine::Time::Reset();
        engine::World world;
        if (held) {
            auto selection = std::make_shared<VXA::Ground::LandingSelector::SelectionSettings>();
            selection->side = KORV::ApproachPreset::HAC_SIDE::RIGHT;
            selection->turnAngle = 270.0f;
            PersistentLandingSettings::SelectionSettings = selection;
        } else {
            PersistentLandingSettings::SelectionSettings = nullptr;
        }
        engine::Object& points = world.CreateObject("Points");
        auto& filter = points.AddComponent<engine::MeshFilter>();
        points.AddComponent<engine::MeshRenderer>();
        engine::Object& host = world.CreateObject("Analyzer");
        // The host stays inactive until _objPoints is assigned, so the analyzer is first activated
        // with its target in place.
        host.SetActive(false);
        auto& analyzer = host.AddComponent<Zelt::Temp::GlideAnalyzer>();
        analyzer._objPoints = &points;
        host.SetActive(true);
        world.RunFrame();
        if (!held) {
            // -1 marks that no selection was held; the right side in the other pass gives 1. The
            // mesh may be absent or merely empty here, and both count as nothing drawn.
            EXPECT_EQ(analyzer.mHacSide, -1);
            EXPECT_FALSE(filter.sharedMesh() && filter.sharedMesh()->vertexCount() > 0);
            continue;
        }
        EXPECT_EQ(analyzer.mHacSide, 1);
        const auto expected = KORV::Navigation::GetGlideslopeVertices(KORV::HAC::NominalRight, 270.0f, false, false);
        const std::shared_ptr<engine::Mesh>& mesh = filter.sharedMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->vertices(), expected);
        EXPECT_EQ(mesh->GetTopology(), engine::MeshTopology::Points);
        ASSERT_EQ(mesh->uv().size(), expected.size());
        // The u coordinate is the point's place along the path, index over count: with 200 points
        // the third one has 2 / 200 = 0.01. The size check above has to stop the test first if the
        // list is short.
        EXPECT_FLOAT_EQ(mesh->uv()[2].x, 2.0f / static_cast<float>(expected.size()));
        // The bounds are a fixed 5000-unit cube about the origin and are not fitted to the path's
        // vertices.
        EXPECT_EQ(mesh->bounds().size(), (Vector3{5000.0f, 5000.0f, 5000.0f}));
        EXPECT_EQ(mesh->bounds().center, Vector3::zero());

        analyzer.SetRenderActive(false);
        EXPECT_FALSE(points.activeSelf());
        analyzer.SetRenderActive(true);
        // The two switches act on different things: SetRenderActive turns the points object on and
        // off, while Enable with false leaves that object active and turns off only its renderer.
        analyzer.Enable(7, false);
        EXPECT_TRUE(points.activeSelf());
        EXPECT_FALSE(points.GetComponent<engine::MeshRenderer>()->enabled());
    }
    // Dropped so that a later test in the same process does not start with a selection from here.
    PersistentLandingSettings::SelectionSettings = nullptr;
}

TEST(WingtipVortexTurbulence, TheForceFollowsSimulatedTimeAndFreezesWhilePaused) {
    engine::Time::Reset();
    // The seed makes the random start position and noise row repeatable. The expectations still
    // read both back from the component and do not assume their values.
    engine::Random::InitState(11);
    // Simulated time is static and moves in this test only when it is set by hand, so it is zeroed
    // before the start and again at the end.
    KORV::KorvTime::SetSimulatedTime(0.0f);
    engine::World world;
    engine::Object& vortex = world.CreateObject("Vortex");
    auto& ps = vortex.AddComponent<engine::ParticleSystem>();
    auto& turbulence = vortex.AddComponent<WingtipVortexTurbulence>();
    engine::LogCapture log;
    world.RunFrame();  // start
    EXPECT_FLOAT_EQ(turbulence.frequency, 0.001f);
    EXPECT_TRUE(ps.forceOverLifetime().enabled);
    EXPECT_GE(turbulence.randStartPos, 0.0f);
    EXPECT_LE(turbulence.randStartPos, engine::Mathf::PI);
    EXPECT_TRUE(log.Contains(engine::ToString(turbulence.randStartPos)));

    // Recomputes the force from the simulated time. With a noise value of 0.5, s is 2 * 0.5 * 100
    // = 100, so the factor 0.001 * s * s is 10, and x is ten times (sin(t / 0.1) + randStartPos).
    // The y axis differs only in using the cosine.
    const auto expectForceAt = [&](float t) {
        const float s = 2.0f * engine::Mathf::PerlinNoise(t, turbulence.randYpos) * 100.0f;
        const float x0 = (std::sin(t / 0.1f) + turbulence.randStartPos) * 0.001f * s * s;
        const float y0 = (std::cos(t / 0.1f) + turbulence.randStartPos) * 0.001f * s * s;
        const auto& force = ps.forceOverLifetime();
        EXPECT_EQ(force.x.mode, engine::MinMaxCurve::Mode::Curve);
        // The tolerance is a thousandth of the expected force plus a tiny floor, so that a force
        // close to zero does not demand an exact match.
        EXPECT_NEAR(force.x.Evaluate(0.0f), x0, 1e-3f * std::fabs(x0) + 1e-6f) << t;
        EXPECT_NEAR(force.y.Evaluate(0.0f), y0, 1e-3f * std::fabs(y0) + 1e-6f) << t;
        EXPECT_FLOAT_EQ(force.x.Evaluate(0.1f), 0.0f);  // gone at a tenth of the lifetime
        EXPECT_FLOAT_EQ(force.y.Evaluate(0.5f), 0.0f);
    };
    KORV::KorvTime::SetSimulatedTime(3.7f);
    world.RunFrame();
    expectForceAt(3.7f);
    const float frozenX = ps.forceOverLifetime().x.Evaluate(0.0f);
    // Paused: the simulated time stands, frames go on, the force stays.
    engine::Time::SetTimeScale(0.0f);
    // Exact equality is intended: with the same simulated time the same force must come out,
    // however many frames pass.
    world.RunFrames(5);
    EXPECT_EQ(ps.forceOverLifetime().x.Evaluate(0.0f), frozenX);
    engine::Time::SetTimeScale(1.0f);
    KORV::KorvTime::SetSimulatedTime(4.05f);
    world.RunFrame();
    expectForceAt(4.05f);
    // Shows that the force moves again after the pause, so the equality above was not met by a
    // force that never changes.
    EXPECT_NE(ps.forceOverLifetime().x.Evaluate(0.0f), frozenX);
    KORV::KorvTime::SetSimulatedTime(0.0f);
}

// With 0.1 s frames the checks fall at 0.4 s, inside the 0.5 s delay; at 1.0 s, halfway through
// the one-second opening; and at 2.0 s, after the opening has ended at 1.5 s.
TEST(ChuteBlobShadowHelper, OpensAfterTheDelayShuddersAndFollowsOnlyAShownChute) {
    engine::Time::Reset();
    engine::Random::InitState(3);
    engine::World world;
    world.SetFrameDelta(0.1f);
    auto* hub = &world.CreateObject("InputHub").AddComponent<ZELT::Input::S_InputManager>();
    engine::Object& start = world.CreateObject("P1");
    engine::Object& end = world.CreateObject("P2");
    end.transform().SetPosition({0.0f, 0.0f, -20.0f});
    engine::Object& chute = world.CreateObject("Chute");
    chute.transform().SetPosition({0.0f, 3.0f, -30.0f});
    chute.SetActive(false);
    engine::Object& shadow = world.CreateObject("Shadow");
    auto& projector = shadow.AddComponent<engine::Projector>();
    engine::Object& host = world.CreateObject("ShadowHelper");
    host.SetActive(false);
    auto& helper = host.AddComponent<ChuteBlobShadowHelper>();
    helper.p1 = &start.transform();
    helper.p2 = &end.transform();
    helper.chute = &chute.transform();
    helper.shadowProjector = &projector;
    helper.chuteDelayTime = 0.5f;
    helper.chuteOpenTime = 1.0f;
    // A straight curve from 0 to 1 makes the aspect ratio track the share of the opening time
    // passed, so about 0.5 is due halfway, well inside the limits of 0.2 and 1 checked there.
    helper.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    host.SetActive(true);
    EXPECT_EQ(projector.aspectRatio(), 0.0f);

    world.RunFrames(4);  // still in the delay
    EXPECT_EQ(projector.aspectRatio(), 0.0f);
    world.RunFrames(6);  // opening: aspect follows the curve, the shadow travels
    EXPECT_GT(projector.aspectRatio(), 0.2f);
    EXPECT_LT(projector.aspectRatio(), 1.0f);
    EXPECT_LT(shadow.transform().position().z, 0.0f);
    world.RunFrames(10);  // open, shuddering about the reached ratio
    // The shudder is random, so a band from 0.70 to 1.20 is accepted and no exact ratio.
    EXPECT_NEAR(projector.aspectRatio(), 0.95f, 0.25f);

    // The jettison button while the chute is hidden leaves the shadow alone.
    hub->button4 = true;
    // Update is called by hand so that each button and chute state is seen at once, without
    // running a frame that would also move the shadow or the shudder on.
    helper.Update();
    EXPECT_EQ(shadow.transform().parent(), nullptr);
    chute.SetActive(true);
    hub->button4 = false;
    helper.Update();
    // A shown chute is not enough without the button; the shadow is attached only when both hold.
    EXPECT_EQ(shadow.transform().parent(), nullptr);
    const Vector3 before = shadow.transform().position();
    hub->button4 = true;
    helper.Update();
    EXPECT_EQ(shadow.transform().parent(), &chute.transform());
    EXPECT_EQ(shadow.transform().position(), before);  // world placement kept

    // Disabled: no more shudder.
    host.SetActive(false);
    // Read after the host is switched off, so five more frames with the same ratio prove that the
    // shudder stopped with it.
    const float held = projector.aspectRatio();
    world.RunFrames(5);
    EXPECT_EQ(projector.aspectRatio(), held);
}

// The marker is a child too, so nine tiles make ten children. The numbers fit a square whose side
// g is the whole part of the root of the child count: g = 3 and 100 * 4 * 3 = 1200 for nine or ten
// tiles, g = 2 and 800 for three or four. Three tiles cannot fill the four places of a side of 2,
// so none is connected.
TEST(TerrainNeighbors, SizesAndConnectsTheSquareOfTiles) {
    struct Case {
        int tiles;
        float expectedDistance;  // of each tile (width 100)
        int connected;
    } cases[] = {{9, 1200.0f, 9}, {10, 1200.0f, 9}, {3, 800.0f, 0}, {4, 800.0f, 4}};
    for (const Case& c : cases) {
        engine::World world;
        engine::Object& site = world.CreateObject("Site");
        // Kept inactive until the tiles and the marker exist, because the component works from the
        // children it finds when it starts.
        site.SetActive(false);
        auto& own = site.AddComponent<engine::Terrain>();
        own.terrainData->SetSize({250.0f, 10.0f, 250.0f});
        auto& neighbors = site.AddComponent<TerrainNeighbors>();
        std::vector<engine::Terrain*> tiles;
        for (int i = 0; i < c.tiles; ++i) {
            auto& t = world.CreateObject("Tile" + std::to_string(i), &site.transform()).AddComponent<engine::Terrain>();
            t.terrainData->SetSize({100.0f, 10.0f, 100.0f});
            tiles.push_back(&t);
        }
        world.CreateObject("Marker", &site.transform());  // a child without a terrain counts toward g only
        site.SetActive(true);
        world.RunFrame();
        // Neither the marker nor the site's own terrain is included in this number.
        EXPECT_EQ(neighbors.terrainNo, c.tiles);
        int connected = 0;
        for (const engine::Terrain* t : tiles) {
            EXPECT_FLOAT_EQ(t->basemapDistance(), c.expectedDistance) << c.tiles;
            connected += t->allowAutoConnect ? 1 : 0;
        }
        EXPECT_EQ(connected, c.connected) << c.tiles;
        // The sum above gives only how many are connected; this loop shows that they are the first
        // ones in child order, so with ten tiles the last is left out.
        for (int i = 0; i < c.connected; ++i) EXPECT_TRUE(tiles[static_cast<size_t>(i)]->allowAutoConnect);
        EXPECT_FLOAT_EQ(own.basemapDistance(), 1000.0f);  // own width 250 × 4
    }
}

// The third of six tiles has no data, so the count stops at 2 and the log names that tile. Tile0
// comes before the break and is still left unconnected.
TEST(TerrainNeighbors, ATileWithoutDataEndsTheWalkAndSaysSo) {
    engine::World world;
    engine::Object& site = world.CreateObject("Site");
    site.SetActive(false);
    auto& neighbors = site.AddComponent<TerrainNeighbors>();
    for (int i = 0; i < 6; ++i) {
        auto& t = world.CreateObject("Tile" + std::to_string(i), &site.transform()).AddComponent<engine::Terrain>();
        if (i == 2) t.terrainData = nullptr;
    }
    engine::LogCapture log;
    site.SetActive(true);
    world.RunFrame();
    EXPECT_EQ(neighbors.terrainNo, 2);
    EXPECT_TRUE(log.Contains("Tile2"));
    EXPECT_FALSE(site.transform().GetChild(0).object().GetComponent<engine::Terrain>()->allowAutoConnect);
}

// A one-wheel cart held on a kinematic body above three patches of ground: the runway (no
// tag), terrain and a taxiway tagged otherwise.
class WheelGround : public testing::Test {
protected:
    engine::World world;
    engine::Object* cart = nullptr;
    KORV::UniversalWheel* wheel = nullptr;
    WheelCollision* contact = nullptr;
    VXA::Events::ScriptableEvent touched{"WheelTouch"};
    // Counted up by the listener, so it shows how often the event was raised since the fixture was
    // built.
    int raised = 0;

    WheelGround() {
        engine::Time::Reset();
        // Frame and physics step get the same length, so that running a frame goes with one
        // physics step.
        EXPECT_TRUE(engine::Time::SetFixedDeltaTime(KORV::StepOrder::FixedDeltaTime));
        EXPECT_TRUE(world.SetFrameDelta(KORV::StepOrder::FixedDeltaTime));
        Patch("Runway", "Untagged", -200.0f, 0.0f);
        Patch("Grass", "Terrain", 0.0f, 200.0f);
        Patch("Taxiway", "Road", 200.0f, 400.0f);
        // The batch lasts to the end of the constructor, so the wheel and its contact script have
        // their body, sizes and event before it closes.
        engine::ActivationBatch batch(world);
        cart = &world.CreateObject("Cart");
        cart->SetLayer(KORV::Airframe::Layer);
        cart->transform().SetPosition({-100.0f, 0.6f, 0.0f});
        auto& body = cart->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by gravity or by suspension forces, so the cart stays at
        // the height a test gives it.
        body.SetIsKinematic(true);
        engine::Object& w = world.CreateObject("Wheel", &cart->transform());
        wheel = &w.AddComponent<KORV::UniversalWheel>();
        wheel->rigidBody = &body;
        wheel->radius = 0.3f;
        // Radius and travel together reach 0.3 + 0.5 = 0.8 below the wheel's origin. A height of
        // 0.6 therefore touches the ground, and 5.0 is far out of reach.
        wheel->suspensionTravel = 0.5f;
        contact = &w.AddComponent<WheelCollision>();
        contact->wheelContactEvent = &touched;
        auto& listener = world.CreateObject("Listener").AddComponent<VXA::Events::EventListener>();
        listener.response.Add([this] { ++raised; });
        touched.RegisterListener(listener);
    }
    // Lays a flat quad of two triangles at height zero, 100 wide in z. x0 must be less than x1,
    // since the vertex order then turns the faces upward; swapped ends would turn them down.
    void Patch(const char* name, const char* tag, float x0, float x1) {
        engine::Object& g = world.CreateObject(name);
        g.SetTag(tag);
        g.AddComponent<engine::MeshCollider>().SetMesh(
            {{x0, 0.0f, -50.0f}, {x0, 0.0f, 50.0f}, {x1, 0.0f, 50.0f}, {x1, 0.0f, -50.0f}}, {0, 1, 2, 0, 2, 3});
    }
    // Moves the cart in one jump, so a change of patch at the same height has no airborne moment
    // in between. The three frames let the physics and the contact script catch up before a test
    // looks at the result.
    void At(float x, float y) {
        cart->transform().SetPosition({x, y, 0.0f});
        world.RunFrames(3);
    }
};

// The event is raised on reaching terrain and then stays spent until the wheel has left the
// ground. Changing to another patch and back does not count as leaving it, so the count goes 0, 1,
// 1, 1 and reaches 2 only after the lift to 5.0.
TEST_F(WheelGround, RollingOntoTerrainRaisesOnceAndABounceReArms) {
    At(-100.0f, 0.6f);
    ASSERT_TRUE(wheel->HasContact());
    EXPECT_EQ(raised, 0);  // runway
    At(50.0f, 0.6f);
    EXPECT_EQ(raised, 1);  // rolled onto terrain without leaving the ground
    At(120.0f, 0.6f);
    EXPECT_EQ(raised, 1);  // staying on terrain
    At(300.0f, 0.6f);
    At(120.0f, 0.6f);
    EXPECT_EQ(raised, 1);  // another tag neither raises nor re-arms
    At(120.0f, 5.0f);
    EXPECT_FALSE(contact->hitDetected);  // a bounce
    At(120.0f, 0.6f);
    EXPECT_EQ(raised, 2);
}

}  // namespace
