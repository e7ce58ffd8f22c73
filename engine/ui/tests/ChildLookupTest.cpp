/*
 * Checks a search by name below an object: nested and inactive children are found, the first match
 * in depth-first order wins, and an unknown name or an absent component gives null.
 */
#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "engine/ui/ChildLookup.h"
#include "engine/ui/Text.h"

namespace {

TEST(ChildLookup, FindsNamedDescendantsAtAnyDepthActiveOrNot) {
    engine::World world;
    engine::Object& row = world.CreateObject("Row");
    engine::Object& panel = world.CreateObject("Panel", &row.transform());
    engine::Object& score = world.CreateObject("Score", &panel.transform());
    auto& text = score.AddComponent<engine::ui::Text>();
    engine::Object& later = world.CreateObject("Score", &row.transform());  // depth first: the panel's comes first
    world.CreateObject("Plain", &row.transform());
    // Switched off after the tree is built, so the lookups below start from an inactive root and
    // still have to reach the nested score and its text.
    row.SetActive(false);

    EXPECT_EQ(engine::ui::FindDescendant(row.transform(), "Score"), &score.transform());
    EXPECT_EQ(engine::ui::FindChildComponent<engine::ui::Text>(row, "Score"), &text);
    EXPECT_EQ(engine::ui::FindChildComponent<engine::ui::Text>(row, "Plain"), nullptr);  // no such component
    EXPECT_EQ(engine::ui::FindChildComponent<engine::ui::Text>(row, "Missing"), nullptr);
    EXPECT_EQ(engine::ui::FindDescendant(row.transform(), "Row"), nullptr);  // the root is not its own child
    EXPECT_NE(&later, &score);
}

}  // namespace
