// Canvases, groups and graphics: what draws, in which order and colour, and
// when meshes are rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine::ui {
namespace {

// A ready scene for the tests below: a camera, and a canvas five units down the z axis. World is
// declared before render because render is built from it and has to be destroyed first.
struct UiScene {
    World world;
    RenderSystem render{world};
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;

    UiScene() {
        Object& cam = world.CreateObject("Cam");
        camera = &cam.AddComponent<Camera>();
        Object& c = world.CreateObject("Canvas");
        c.transform().SetPosition({0, 0, 5});
        canvas = &c.AddComponent<Canvas>();
    }
    // Without a parent the graphic goes directly under the canvas. Each one starts with a
    // rectangle of 100 by 50, which the coordinate checks below count on unless they resize it.
    template <class T>
    T& Add(const std::string& name, Transform* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : &canvas->transform());
        RectTransform::Of(o).SetSizeDelta({100, 50});
        return o.AddComponent<T>();
    }
    // Keeps only the draws flagged immediate, in recorded order. A test comparing two frames
    // clears the recording between them, so that a count covers one frame.
    std::vector<DrawRecord> UiDraws() const {
        std::vector<DrawRecord> out;
        for (const auto& d : render.recording()->draws())
            if (d.immediate) out.push_back(d);
        return out;
    }
};

TEST(Canvas, DrawsActiveGraphicsInTreeOrderAndOnlyWhenVisible) {
    UiScene s;
    Image& back = s.Add<Image>("Back");
    Image& child = s.Add<Image>("Child", &back.transform());
    s.Add<Text>("Label").SetText("Hi");
    // Created last but a child of the first: drawn second.
    Image& late = s.Add<Image>("Late", &back.transform());
    // Late was created after Child, so moving it to index 0 makes sibling order and creation order
    // disagree.
    late.transform().SetSiblingIndex(0);
    (void)child;
    s.world.RunFrame();
    std::vector<std::string> names;
    for (const auto& d : s.UiDraws()) names.push_back(d.meshName);
    // Depth first: a parent comes before its children, and the whole branch of Back comes before
    // its sibling Label.
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Late", "Child", "Label"}));

    // Hidden canvas, disabled graphic, inactive branch, culled layer.
    s.render.recording()->Clear();
    child.SetEnabled(false);
    late.object().SetActive(false);
    s.world.RunFrame();
    // Back and Label remain. Child has its component switched off and Late has its whole object
    // inactive.
    EXPECT_EQ(s.UiDraws().size(), 2u);
    s.render.recording()->Clear();
    s.canvas->object().SetLayer(5);
    // Clears bit 5 alone, the layer just given to the canvas object, so the graphics beneath it
    // must vanish with it.
    s.camera->SetCullingMask(~(1u << 5));
    s.world.RunFrame();
    EXPECT_TRUE(s.UiDraws().empty());
    // The full mask is put back so that the empty result below can only come from the inactive
    // canvas.
    s.camera->SetCullingMask(~0u);
    s.canvas->object().SetActive(false);
    s.world.RunFrame();
    EXPECT_TRUE(s.UiDraws().empty());
}

TEST(Canvas, UnitsToMetresScaleAboutTheCanvasOrigin) {
    UiScene s;
    s.canvas->SetMetresPerUnit(0.001f);
    Image& img = s.Add<Image>("Img");
    img.transform().SetLocalPosition({500, 0, 0});
    // Point (50, 25) is the upper right corner of the 100 by 50 rectangle. In x that is (500 + 50)
    // * 0.001 = 0.55, in y 25 * 0.001 = 0.025, and the canvas's own z of 5 stays unscaled.
    const Vector3 world = s.canvas->ElementToWorld(img.transform()).MultiplyPoint({50, 25, 0});
    EXPECT_NEAR(world.x, 0.55f, 1e-5f);
    EXPECT_NEAR(world.y, 0.025f, 1e-5f);
    EXPECT_NEAR(world.z, 5.0f, 1e-5f);
    // A negative scale is refused through the return value.
    EXPECT_FALSE(s.canvas->SetMetresPerUnit(-1.0f));
}

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
    // The expected value is the product of the group and renderer alphas; the image's own alpha of
    // 0.8 is multiplied in at the checks.
    struct Case {
        float outer, inner;
        bool innerIgnoresParents, outerEnabled;
        float rendererAlpha, expected;
    };
    // Row one gives 0.5 * 0.5 = 0.25. In row two the inner group ignores its parents and in row
    // three the outer one is disabled, so both keep the inner 0.4. The last row is 0.5 * 1 * 0.5 =
    // 0.25.
    const Case cases[] = {
        {0.5f, 0.5f, false, true, 1.0f, 0.25f}, {0.5f, 0.4f, true, true, 1.0f, 0.4f},
        {0.5f, 0.4f, false, false, 1.0f, 0.4f}, {1.0f, 1.0f, false, true, 0.5f, 0.5f},
        {0.5f, 1.0f, false, true, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        UiScene s;
        Object& outer = s.world.CreateObject("Outer", &s.canvas->transform());
        CanvasGroup& og = outer.AddComponent<CanvasGroup>();
        og.SetAlpha(c.outer);
        og.SetEnabled(c.outerEnabled);
        Object& inner = s.world.CreateObject("Inner", &outer.transform());
        CanvasGroup& ig = inner.AddComponent<CanvasGroup>();
        ig.SetAlpha(c.inner);
        ig.SetIgnoreParentGroups(c.innerIgnoresParents);
        Image& img = s.Add<Image>("Img", &inner.transform());
        img.SetColor({1, 0, 0, 0.8f});
        img.canvasRenderer().SetAlpha(c.rendererAlpha);
        // Read before a frame has run, so the product must already be right without one. For the
        // first row it is 0.8 * 0.25 = 0.2.
        EXPECT_NEAR(img.drawnColor().a, 0.8f * c.expected, 1e-6f);
        s.world.RunFrame();
        // What reached the backend is the same colour.
        ASSERT_EQ(s.UiDraws().size(), 1u);
        EXPECT_NEAR(img.material().color().a, 0.8f * c.expected, 1e-6f);
    }
    // A group above the canvas does not reach into it.
    World w;
    Object& top = w.CreateObject("Top");
    top.AddComponent<CanvasGroup>().SetAlpha(0.1f);
    Object& cv = w.CreateObject("Canvas", &top.transform());
    cv.AddComponent<Canvas>();
    Object& o = w.CreateObject("Img", &cv.transform());
    // Counting the group on Top would give 0.1 here instead of 1.
    EXPECT_FLOAT_EQ(o.AddComponent<Image>().drawnColor().a, 1.0f);
}

TEST(Graphic, MeshRebuildsOnlyWhenItsShapeChanges) {
    UiScene s;
    Text& t = s.Add<Text>("T");
    t.SetText("Hello");
    // The mesh is built once and reused by the other two frames.
    s.world.RunFrames(3);
    EXPECT_EQ(t.rebuildCount(), 1);
    // Neither a colour nor a fade moves a vertex, so both must leave the mesh alone; the tint
    // reaches the backend through the material's colour.
    t.SetColor(Color::red());
    t.CrossFadeAlpha(0.5f, 0.1f, false);
    t.SetText("Hello");  // same text
    s.world.RunFrames(3);
    EXPECT_EQ(t.rebuildCount(), 1);
    // Two shape changes before the next frame share one rebuild, taking the count from 1 to 2.
    t.SetText("Hello!");
    t.SetFontSize(20);
    s.world.RunFrames(2);
    EXPECT_EQ(t.rebuildCount(), 2);
    // Text is laid out inside its rectangle, so a new size counts as a change of shape.
    t.rectTransform().SetSizeDelta({200, 50});
    s.world.RunFrame();
    EXPECT_EQ(t.rebuildCount(), 3);

    Image& img = s.Add<Image>("I");
    s.world.RunFrame();
    // Later counts are compared with this baseline, so the test does not depend on how many builds
    // the first frame took.
    const int before = img.rebuildCount();
    // Writes back the value already held, which must not mark the mesh as changed.
    img.SetFillAmount(img.fillAmount());
    img.SetColor(Color::blue());
    s.world.RunFrame();
    EXPECT_EQ(img.rebuildCount(), before);
    img.SetType(Image::Type::Filled);
    img.SetFillAmount(0.3f);
    s.world.RunFrame();
    EXPECT_EQ(img.rebuildCount(), before + 1);
}

TEST(Graphic, OutsideACanvasDrawsNothingAndSaysSoOnce) {
    World w;
    RenderSystem render(w);
    w.CreateObject("Cam").AddComponent<Camera>();
    // Capturing starts before the image is added, so a warning counts whether it comes on adding,
    // on activation or during a frame.
    LogCapture log;
    Object& o = w.CreateObject("Loose");
    Image& img = o.AddComponent<Image>();
    // Switching the object off and on gives the image a second chance to warn; the count must stay
    // at one.
    o.SetActive(false);
    o.SetActive(true);
    w.RunFrames(2);
    EXPECT_EQ(log.Count("not under a Canvas"), 1);
    EXPECT_TRUE(render.recording()->draws().empty());
    EXPECT_EQ(img.canvas(), nullptr);

    // A scene built in one batch, the graphic before its canvas: no warning, and it draws.
    log.Clear();
    {
        // Activation is held back while batch lives. The end of the block releases it, after
        // SetParent has put the image under its canvas. Without the batch the image would be
        // active with no canvas above it, the case warned about above.
        auto batch = w.DeferActivation();
        Object& g = w.CreateObject("Early");
        g.AddComponent<Image>();
        Object& cv = w.CreateObject("LateCanvas");
        cv.AddComponent<Canvas>();
        g.transform().SetParent(&cv.transform());
    }
    w.RunFrame();
    EXPECT_EQ(log.Count("not under a Canvas"), 0);
    // The loose image added nothing to the recording, so this single draw is the one from Early.
    EXPECT_EQ(render.recording()->draws().size(), 1u);
}

// Area of the triangles of a mesh in the xy plane.
float MeshArea(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& idx = m.GetIndices(0);
    float a = 0.0f;
    // Testing i + 2 against the size avoids an unsigned subtraction, so an empty index list gives
    // an area of 0.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 p = v[static_cast<size_t>(idx[i])], q = v[static_cast<size_t>(idx[i + 1])],
                      r = v[static_cast<size_t>(idx[i + 2])];
        // Half the absolute cross product of two edges, so winding does not matter. Corners (0,
        // 0), (100, 0) and (0, 50) give 100 * 50 / 2 = 2500. Overlapping triangles would count
        // twice.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST(Image, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float fill;
    };
    const Case cases[] = {
        {Image::FillMethod::Radial360, Image::Bottom, true, 0.5f},
        {Image::FillMethod::Radial360, Image::Top, false, 0.25f},
        {Image::FillMethod::Radial360, Image::Right, true, 0.625f},
        {Image::FillMethod::Radial360, Image::Left, true, 0.125f},
        {Image::FillMethod::Radial360, Image::Bottom, true, 1.0f},
        {Image::FillMethod::Radial360, Image::Bottom, true, 0.0f},
        {Image::FillMethod::Horizontal, 0, true, 0.3f},
        {Image::FillMethod::Vertical, 1, true, 0.7f},
    };
    for (const Case& c : cases) {
        UiScene s;
        Image& img = s.Add<Image>("Img");
        // A square of 100 by 100 has an area of 10000, so a fill of 0.625 should cover 6250 and a
        // fill of 0 nothing.
        img.rectTransform().SetSizeDelta({100, 100});
        img.SetType(Image::Type::Filled);
        img.SetFillMethod(c.method);
        img.SetFillOrigin(c.origin);
        img.SetFillClockwise(c.clockwise);
        img.SetFillAmount(c.fill);
        // On a square, a radial share of the angle is the same share of the area
        // only for multiples of 1/8; every case above is one.
        EXPECT_NEAR(MeshArea(img.mesh()), 10000.0f * c.fill, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " fill " << c.fill;
    }
}

TEST(Image, RadialFillStartsAtItsOriginAndTurnsItsWay) {
    UiScene s;
    Image& img = s.Add<Image>("Img");
    img.rectTransform().SetSizeDelta({100, 100});
    img.SetType(Image::Type::Filled);
    // Method, origin and direction keep their defaults here, so the test also fixes those as a
    // full radial fill from the bottom, clockwise.
    img.SetFillAmount(0.25f);
    // From the bottom, clockwise (seen from the front, y up): the lower-left quarter.
    bool anyRight = false;
    // The margin of 0.01 admits vertices on the centre line, which both quarters share.
    for (const Vector3& v : img.mesh().vertices()) anyRight = anyRight || v.x > 0.01f;
    EXPECT_FALSE(anyRight);
    // Turning the other way from the bottom covers the lower right quarter, so now nothing may lie
    // left of the centre.
    img.SetFillClockwise(false);
    bool anyLeft = false;
    for (const Vector3& v : img.mesh().vertices()) anyLeft = anyLeft || v.x < -0.01f;
    EXPECT_FALSE(anyLeft);
}

TEST(Image, BadFillIsClampedAndLoggedOnce) {
    UiScene s;
    Image& img = s.Add<Image>("Img");
    LogCapture log;
    img.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
    img.SetFillAmount(-2.0f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);
    // NaN compares false with both bounds, so an ordinary range test misses it; the amount must
    // still read 0 afterwards.
    img.SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);
    // Three bad values were set, but only the first may write to the log.
    EXPECT_EQ(log.Count("outside 0..1"), 1);
}

TEST(Graphic, CrossFadeOnScaledAndUnscaledTime) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        float expectedAlphaAfterHalf;
    };
    // Alpha fades from 1 to 0 over one second and is read after five frames of 0.1 s. At time
    // scale 0.5 only 0.25 s have passed, giving 0.75. At scale 0 the fade stands still at 1 unless
    // it ignores the scale.
    const Case cases[] = {
        {1.0f, false, 0.5f}, {1.0f, true, 0.5f}, {0.0f, true, 0.5f}, {0.0f, false, 1.0f}, {0.5f, false, 0.75f}};
    for (const Case& c : cases) {
        UiScene s;
        s.world.SetFrameDelta(0.1f);
        Image& img = s.Add<Image>("Img");
        // The time scale is global, so each case sets it back to 1 at its end; otherwise it would
        // leak into the next case and into other tests.
        Time::SetTimeScale(c.timeScale);
        img.CrossFadeColor(Color(0, 0, 1, 0), 1.0f, c.ignoreTimeScale, true);
        s.world.RunFrames(5);
        const Color now = img.canvasRenderer().GetColor();
        EXPECT_NEAR(now.a, c.expectedAlphaAfterHalf, 1e-4f) << c.timeScale << " " << c.ignoreTimeScale;
        // Blue starts at 1 and its target is 1, so it must not move while the other channels do.
        EXPECT_NEAR(now.b, 1.0f, 1e-6f);
        // Thirty more frames are 3 s, or 1.5 s at scale 0.5, which finishes every fade that moves.
        // The one halted by scale 0 never ends, so the condition below leaves it out.
        s.world.RunFrames(30);
        if (c.timeScale > 0.0f || c.ignoreTimeScale) {
            EXPECT_FALSE(img.isCrossFading());
            EXPECT_EQ(img.canvasRenderer().GetColor(), Color(0, 0, 1, 0));
        }
        Time::SetTimeScale(1.0f);
    }
}

TEST(Graphic, CrossFadeVariantsAndBadDurations) {
    UiScene s;
    Image& img = s.Add<Image>("Img");
    img.canvasRenderer().SetColor({1, 1, 1, 1});
    // Alpha left alone when not asked for, RGB left alone for an alpha fade.
    img.CrossFadeColor(Color(1, 0, 0, 0), 0.0f, false, false);
    // A duration of 0 takes effect inside the call; no frame has run yet.
    EXPECT_EQ(img.canvasRenderer().GetColor(), Color(1, 0, 0, 1));
    img.CrossFadeAlpha(0.25f, 0.0f, false);
    EXPECT_EQ(img.canvasRenderer().GetColor(), Color(1, 0, 0, 0.25f));
    LogCapture log;
    img.CrossFadeColor(Color::green(), -1.0f, true, true);
    // A negative time, and NaN below, act like 0: the target colour is reached at once and no fade
    // is left running.
    EXPECT_EQ(img.canvasRenderer().GetColor(), Color::green());
    EXPECT_FALSE(img.isCrossFading());
    img.CrossFadeColor(Color::blue(), NAN, true, true);
    EXPECT_EQ(img.canvasRenderer().GetColor(), Color::blue());
    EXPECT_EQ(log.Count("cross-fade time"), 1);
    // A new fade replaces the running one.
    img.CrossFadeColor(Color::red(), 1.0f, true, true);
    // If the one-second fade to red were still alive, the three frames below would pull the colour
    // away from white.
    img.CrossFadeColor(Color::white(), 0.0f, true, true);
    s.world.RunFrames(3);
    EXPECT_EQ(img.canvasRenderer().GetColor(), Color::white());
}

TEST(Text, LinesAndAlignment) {
    UiScene s;
    Text& t = s.Add<Text>("T");
    t.rectTransform().SetSizeDelta({400, 200});
    t.SetFontSize(20);
    t.SetText("one\ntwo two");
    const float h1 = t.preferredHeight();
    const float w = t.preferredWidth();
    EXPECT_GT(w, 0.0f);
    t.SetText("one");
    // Height grows by the same amount for each line, so one line is exactly half of two.
    EXPECT_NEAR(t.preferredHeight() * 2.0f, h1, 1e-3f);
    EXPECT_LT(t.preferredWidth(), w);
    // Upper left: glyphs hug the top-left corner; lower right: the other corner.
    auto extent = [&](float& minX, float& maxX, float& minY, float& maxY) {
        // The bounds start inside out, so the first vertex replaces all four.
        minX = minY = 1e9f;
        maxX = maxY = -1e9f;
        for (const Vector3& v : t.mesh().vertices()) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    };
    float a, b, c, d;
    t.SetAlignment(TextAnchor::UpperLeft);
    extent(a, b, c, d);
    // The rectangle is centred on its origin, so 400 by 200 runs from -200 to 200 across and from
    // -100 to 100 up. The slack is for the gap between a glyph's outline and its line box.
    EXPECT_NEAR(a, -200.0f, 3.0f);
    EXPECT_NEAR(d, 100.0f, 10.0f);
    t.SetAlignment(TextAnchor::LowerRight);
    extent(a, b, c, d);
    EXPECT_NEAR(b, 200.0f, 3.0f);
    EXPECT_NEAR(c, -100.0f, 8.0f);
    t.SetAlignment(TextAnchor::MiddleCenter);
    extent(a, b, c, d);
    // Centred text reaches equally far to both sides, so its two extremes cancel.
    EXPECT_NEAR(a + b, 0.0f, 3.0f);
    // Each visible character is one quad; blanks draw nothing.
    t.SetText("a b\nc");
    // Three visible letters of four vertices each make 12; the space and the line break add none.
    EXPECT_EQ(t.mesh().vertexCount(), 12);
    // Malformed UTF-8 does not stop the rest.
    t.SetText(
        std::string("x\xff"
                    "y"));
    // The letters on both sides of the bad byte need eight vertices. More are allowed, since the
    // byte may be drawn as a replacement character.
    EXPECT_GE(t.mesh().vertexCount(), 8);
}

TEST(TextMesh, DrawsThroughTheRendererAndRebuildsOnChange) {
    UiScene s;
    Object& o = s.world.CreateObject("Label3D");
    // This object stands outside the canvas, so the checks read the whole recording rather than
    // UiDraws.
    TextMesh& tm = o.AddComponent<TextMesh>();
    tm.SetText("AB\nC");
    tm.SetCharacterSize(0.5f);
    tm.SetFontSize(20);
    s.world.RunFrames(2);
    EXPECT_EQ(tm.rebuildCount(), 1);
    ASSERT_FALSE(s.render.recording()->draws().empty());
    EXPECT_EQ(s.render.recording()->draws()[0].objectName, "Label3D");
    // A, B and C are one quad each: 3 * 4 = 12.
    EXPECT_EQ(s.render.recording()->draws()[0].vertexCount, 12);
    const Vector2 size = tm.size();
    tm.SetCharacterSize(1.0f);
    // No frame has run since the change, so asking for the size must itself bring the mesh up to
    // date, at the cost of one rebuild.
    EXPECT_NEAR(tm.size().x, 2.0f * size.x, 1e-4f);
    EXPECT_EQ(tm.rebuildCount(), 2);
    // The upper-left anchor puts the block below and right of the origin.
    for (const Vector3& v : tm.drawnMesh()->vertices()) {
        // The 0.1 of slack lets an outline reach slightly past the anchor.
        EXPECT_GE(v.x, -0.1f);
        EXPECT_LE(v.y, 0.1f);
    }
    tm.SetColor(Color::red());
    // Here the colour is stored in the vertices, unlike a canvas graphic's, so a new colour has to
    // show up in the mesh.
    EXPECT_EQ(tm.drawnMesh()->colors()[0], Color::red());
}

TEST(SpriteRenderer, QuadFromTheSpriteRectangleFlipsAndTint) {
    UiScene s;
    auto tex = std::make_shared<Texture2D>(200, 100);
    // The right half of the texture: 100 × 100 pixels, one unit square.
    auto half = Sprite::Create(tex, Rect(100, 0, 100, 100), "Right half");
    Object& o = s.world.CreateObject("Page");
    SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
    EXPECT_EQ(sr.drawnMesh()->vertexCount(), 0);  // no sprite: nothing drawn
    s.world.RunFrame();
    EXPECT_TRUE(s.render.recording()->draws().empty());

    sr.SetSprite(half);
    sr.SetColor(Color::red());
    // The texture travels in the property block, while the tint is checked on the vertices below.
    EXPECT_EQ(sr.propertyBlock().GetTexture("_MainTex"), tex);
    // The sprite's 100 pixels make one unit.
    EXPECT_EQ(sr.size(), Vector2(1.0f, 1.0f));
    struct Case {
        bool flipX, flipY;
        Vector2 lowerLeftUV, upperRightUV;
    };
    // Flipping swaps texture coordinates and leaves the corners in place. The sprite starts at
    // pixel 100 of 200, so u runs from 0.5 to 1; flipped in x, the left edge gets 1 and the right
    // edge 0.5.
    const Case cases[] = {
        {false, false, {0.5f, 0.0f}, {1.0f, 1.0f}},
        {true, false, {1.0f, 0.0f}, {0.5f, 1.0f}},
        {false, true, {0.5f, 1.0f}, {1.0f, 0.0f}},
        {true, true, {1.0f, 1.0f}, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        sr.SetFlipX(c.flipX);
        sr.SetFlipY(c.flipY);
        const Mesh& m = *sr.drawnMesh();
        ASSERT_EQ(m.vertexCount(), 4);
        const auto& v = m.vertices();
        const auto& uv = m.uv();
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<size_t>(i);
            EXPECT_NEAR(std::fabs(v[k].x), 0.5f, 1e-6f);
            EXPECT_NEAR(std::fabs(v[k].y), 0.5f, 1e-6f);
            // The expected coordinate is chosen by the side each vertex lies on, so the test does
            // not depend on vertex order.
            const Vector2 want = {v[k].x < 0 ? c.lowerLeftUV.x : c.upperRightUV.x,
                                  v[k].y < 0 ? c.lowerLeftUV.y : c.upperRightUV.y};
            EXPECT_NEAR(uv[k].x, want.x, 1e-6f) << c.flipX << c.flipY << i;
            EXPECT_NEAR(uv[k].y, want.y, 1e-6f) << c.flipX << c.flipY << i;
            EXPECT_EQ(m.colors()[k], Color::red());
        }
    }
    const int rebuilds = sr.rebuildCount();
    sr.SetFlipY(true);  // unchanged
    // Asking for the mesh would carry out a pending rebuild, so the count below would reveal one.
    sr.drawnMesh();
    EXPECT_EQ(sr.rebuildCount(), rebuilds);

    s.render.recording()->Clear();
    s.world.RunFrame();
    ASSERT_EQ(s.render.recording()->draws().size(), 1u);
    EXPECT_EQ(s.render.recording()->draws()[0].objectName, "Page");
    // One quad is two triangles, hence six indices.
    EXPECT_EQ(s.render.recording()->draws()[0].indexCount, 6);
    sr.SetEnabled(false);
    s.render.recording()->Clear();
    s.world.RunFrame();
    EXPECT_TRUE(s.render.recording()->draws().empty());

    // A plain-colour sprite clears the texture a previous sprite left in the block.
    sr.SetSprite(Sprite::Create(nullptr));
    EXPECT_EQ(sr.propertyBlock().GetTexture("_MainTex"), nullptr);
    // With no texture the sprite is 0.01 units wide, one pixel at 100 pixels to the unit.
    EXPECT_NEAR(sr.size().x, 0.01f, 1e-7f);
}

}  // namespace
}  // namespace engine::ui
