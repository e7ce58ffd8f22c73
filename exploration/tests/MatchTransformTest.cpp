// The anchor keeps to its target's world position after every frame update, and stays put
// without one.
#include <gtest/gtest.h>

#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"
#include "exploration/MatchTransform.h"

namespace {

// Moves its object in the frame update, as a camera rig does.
class Mover : public engine::Component {
public:
    void Update() override { transform().SetPosition(transform().position() + engine::Vector3{1.0f, 0.0f, 0.0f}); }
};

TEST(MatchTransform, CopiesTheTargetAfterTheFrameUpdatesAndOnCreation) {
    engine::World world;
    engine::Object& target = world.CreateObject("Target");
    target.transform().SetPosition({5.0f, 6.0f, 7.0f});
    target.AddComponent<Mover>();
    engine::Object& anchorObj = world.CreateObject("Anchor");
    anchorObj.SetActive(false);
    auto& anchor = anchorObj.AddComponent<ZELT::SpaceVis::MatchTransform>();
    anchor.SetTransform(&target.transform());
    anchorObj.SetActive(true);
    EXPECT_EQ(anchorObj.transform().position(), (engine::Vector3{5.0f, 6.0f, 7.0f}));
    world.RunFrame();  // the target moved in the update; the anchor follows in the same frame
    EXPECT_EQ(anchorObj.transform().position(), (engine::Vector3{6.0f, 6.0f, 7.0f}));

    anchor.SetTransform(nullptr);
    world.RunFrame();
    EXPECT_EQ(anchorObj.transform().position(), (engine::Vector3{6.0f, 6.0f, 7.0f}));
    world.DestroyImmediate(target);
    anchor.SetTransform(nullptr);
    world.RunFrame();
}

}  // namespace
