/*
 * Writes float, colour and vector values to the static shader globals, reads them back by name and
 * kind, then checks the record of writes. The state outlives the test, so it is cleared at both
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(ShaderGlobals, KeepTheLastValueOfEachNameAndRecordEveryWrite) {
    Shader::ClearGlobals();
    EXPECT_FALSE(Shader::HasGlobal("_ChuteGroundLevel"));
    EXPECT_EQ(Shader::GetGlobalFloat("_ChuteGroundLevel"), 0.0f);
    Shader::SetGlobalFloat("_ChuteGroundLevel", 3.1f);
    Shader::SetGlobalFloat("_ChuteGroundLevel", 700.1f);
    Shader::SetGlobalColor("_ChuteLineColor", Color{0.75f, 0.75f, 0.0f, 0.25f});
    Shader::SetGlobalVector("_WorldspaceApproachDirection", Vector4{0.0f, 0.34f, -0.94f, 0.0f});
    EXPECT_EQ(Shader::GetGlobalFloat("_ChuteGroundLevel"), 700.1f);
    EXPECT_EQ(Shader::GetGlobalColor("_ChuteLineColor").a, 0.25f);
    EXPECT_EQ(Shader::GetGlobalVector("_WorldspaceApproachDirection").y, 0.34f);
    // Another kind under the name reads as the default.
    EXPECT_EQ(Shader::GetGlobalFloat("_ChuteLineColor"), 0.0f);
    // The record keeps overwritten values: entry 0 holds 3.1 and entry 1 holds 700.1, then come
    // the colour and the vector. The size is asserted because the next lines index into it.
    ASSERT_EQ(Shader::GlobalWrites().size(), 4u);
    EXPECT_EQ(Shader::GlobalWrites()[1].name, "_ChuteGroundLevel");
    EXPECT_EQ(std::get<float>(Shader::GlobalWrites()[1].value), 700.1f);
    Shader::ClearGlobals();
    EXPECT_TRUE(Shader::GlobalWrites().empty());
}

}  // namespace
}  // namespace engine
