/*
 * Checks that a template is built on its first request in a world, reused after that, hidden from
 * lookups by name, and built again once destroyed.
 */
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

TEST(Templates, MadeOncePerWorldByTheirBuilderAndUnknownNamesAreErrors) {
    // Counts builder runs: 1 after two requests in the first world, 2 after the second world asks,
    // 3 after the rebuild.
    int built = 0;
    Templates::Register("Templates test site", [&built](World& world, Object& root) {
        ++built;
        world.CreateObject("Runway", &root.transform());
    });
    World first;
    Object& a = Templates::Get(first, "Templates test site");
    EXPECT_EQ(&Templates::Get(first, "Templates test site"), &a);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(a.IsTemplate());
    EXPECT_EQ(a.name(), "Templates test site");
    EXPECT_EQ(first.Find("Templates test site"), nullptr);  // never found by lookups
    ASSERT_EQ(a.transform().childCount(), 1);
    EXPECT_TRUE(a.transform().GetChild(0).object().IsTemplate());

    // A copy is live and found.
    Object& copy = first.Instantiate(a);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_NE(first.Find("Templates test site(Clone)/Runway"), nullptr);

    {
        World second;
        Object& b = Templates::Get(second, "Templates test site");
        EXPECT_NE(&b, &a);
        EXPECT_EQ(built, 2);
    }
    // A destroyed template is built again.
    first.DestroyImmediate(a);
    Templates::Get(first, "Templates test site");
    EXPECT_EQ(built, 3);

    try {
        Templates::Get(first, "Nowhere");
        // Reached only if Get returns instead of throwing.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown template: Nowhere");
    }
    // For an unknown name Find answers with null where Get throws.
    EXPECT_EQ(Templates::Find(first, "Nowhere"), nullptr);
    EXPECT_THROW(Templates::Register("", [](World&, Object&) {}), std::invalid_argument);
    EXPECT_THROW(Templates::Register("x", nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
