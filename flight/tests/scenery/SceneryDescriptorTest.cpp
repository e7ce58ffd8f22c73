/*
 * Checks two parts of the scene that depend on engine objects: the scenery component, which tilts
 * the sky when a copied site starts, and the navigation, which draws its approach corridor into a
 * mesh filter. Both tests build a small world of their own, act on it and read the resulting
 * transforms or mesh back.
 */
#include "flight/scenery/SceneryDescriptor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"

namespace KORV {
namespace {

TEST(SceneryDescriptor, TiltsTheSkyByTheLatitudeAndCopiesKeepTheirOwnParts) {
    engine::World world;
    // Placed in the template scene, so that running a frame starts the copy but not this original.
    engine::Object& site = world.CreateObject("Site", engine::kTemplateScene);
    auto& scenery = site.AddComponent<SceneryDescriptor>();
    scenery.Latitude = 28.6f;
    scenery.Sky = &world.CreateObject("Sky", &site.transform()).transform();
    scenery.Stars = &world.CreateObject("Stars", &site.transform()).transform();
    scenery.Runways.emplace_back(&world.CreateObject("Runway", &site.transform()).transform());

    // A fixed seed makes random draws during the run repeatable.
    engine::Random::InitState(3);
    engine::Object& copy = world.Instantiate(site);
    // The tilt is applied when the component starts, so the sky can't be checked before a frame
    // has run.
    world.RunFrame();
    const auto* live = copy.GetComponent<SceneryDescriptor>();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->Sky && live->Runways[0]);
    // The copy's references must lead to its own children; if they still pointed at the
    // template's, starting the copy would tilt the template's sky.
    EXPECT_EQ(&live->Sky->object().transform().parent()->object(), &copy);
    EXPECT_EQ(&live->Runways[0]->parent()->object(), &copy);
    EXPECT_NEAR(live->Sky->localEulerAngles().x, 28.6f, 1e-3f);
    // The template itself never started.
    EXPECT_NEAR(scenery.Sky->localEulerAngles().x, 0.0f, 1e-6f);
}

TEST(Navigation, DrawsTheCorridorIntoTheFilterAsLines) {
    engine::World world;
    engine::Object& corridor = world.CreateObject("Glideslope");
    auto& filter = corridor.AddComponent<engine::MeshFilter>();
    engine::Object& reference = world.CreateObject("Reference");
    Navigation nav(HAC::NominalLeft, 180.0f, engine::Handle<engine::Transform>(&reference.transform()),
                   engine::Matrix4x4::identity(), std::chrono::system_clock::time_point{}, 28.6f, -80.7f, nullptr);
    nav.DrawGlideslope(&filter);
    const Navigation::GlideslopeMesh expected = nav.BuildGlideslopeMesh();
    const engine::Mesh& mesh = *filter.sharedMesh();
    // Without this, two empty meshes would pass the comparisons below.
    ASSERT_GT(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.vertexCount(), static_cast<int>(expected.vertices.size()));
    EXPECT_EQ(mesh.GetTopology(0), engine::MeshTopology::Lines);
    EXPECT_EQ(mesh.GetIndices(0).size(), expected.indices.size());
    // Drawn again (a shorter corridor): the mesh is replaced, not appended to.
    nav.shortApproach = true;
    // The filter is asked for its mesh again afterwards, because the reference taken above belongs
    // to the first drawing.
    nav.DrawGlideslope(&filter);
    EXPECT_EQ(filter.sharedMesh()->vertexCount(), static_cast<int>(nav.BuildGlideslopeMesh().vertices.size()));
    // A null filter is accepted and must not crash.
    nav.DrawGlideslope(nullptr);
}

}  // namespace
}  // namespace KORV
