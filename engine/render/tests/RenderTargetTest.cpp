/*
 * Clears act on whichever render texture is active, a static setting shared by the whole process,
 * so a caller saves it, switches and puts it back. The test follows that pattern with two textures
 * and then clears colour and depth separately. Colour results are read from the pixels, and depth
 * clears from a counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::RenderTexture;

TEST(RenderTarget, ClearsTheTargetInUseAndRestores) {
    auto a = std::make_shared<RenderTexture>(4, 2);
    auto b = std::make_shared<RenderTexture>(2, 2);
    ASSERT_EQ(RenderTexture::active(), nullptr);
    engine::Graphics::ClearRenderTarget(true, true, Color{1, 0, 0, 1});  // the screen: nothing kept

    RenderTexture::SetActive(a);
    const std::shared_ptr<RenderTexture> previous = RenderTexture::active();
    RenderTexture::SetActive(b);
    engine::Graphics::ClearRenderTarget(true, true, Color{1, 0, 1, 1});
    RenderTexture::SetActive(previous);
    EXPECT_EQ(RenderTexture::active(), a);
    ASSERT_EQ(b->pixels().size(), 4u);
    for (const Color32& p : b->pixels()) EXPECT_EQ(p, Color32::From(Color{1, 0, 1, 1}));
    EXPECT_EQ(b->depthClearCount(), 1);
    // Pixels stay empty until a first colour clear, so this shows that the clear reached only b.
    EXPECT_TRUE(a->pixels().empty());

    // Depth only leaves the colour alone; colour only leaves the depth alone.
    RenderTexture::SetActive(b);
    engine::Graphics::ClearRenderTarget(true, false, Color{0, 0, 0, 1});
    EXPECT_EQ(b->pixels()[0], Color32::From(Color{1, 0, 1, 1}));
    EXPECT_EQ(b->depthClearCount(), 2);
    engine::Graphics::ClearRenderTarget(false, true, Color{0, 1, 0, 1});
    EXPECT_EQ(b->pixels()[0], Color32::From(Color{0, 1, 0, 1}));
    EXPECT_EQ(b->depthClearCount(), 2);
    // Leaves no active target behind, which the assertion at the start of this test relies on if
    // it is repeated.
    RenderTexture::SetActive(nullptr);
}

}  // namespace
