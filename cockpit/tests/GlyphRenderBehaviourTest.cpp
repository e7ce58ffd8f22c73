// The display frame of a glyph-rendered screen: the first render draws an empty
// mesh, a render while the tessellation runs records nothing, failures are
// logged once per screen, baking, the camera a screen draws for, and the
// drawing operations recording the commands they stand for.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/GlyphRenderBehaviour.h"
#include "cockpit/tests/GlyphTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using Type = DrawCommand::DrawCommandType;
using Align = KORV::GlyphRenderBehaviour::HorizontalAlignment;

namespace {

// A screen whose callbacks are supplied by each test as functions. It also opens the mesh, the
// material, the task and the baking call of the base class, which functions outside the class
// could not reach.
class TestScreen : public KORV::GlyphRenderBehaviour {
public:
    // The atlas is set during construction, so it is in place before the screen can wake.
    explicit TestScreen(std::shared_ptr<const GlyphsDefinition> glyphs) { Glyphs = std::move(glyphs); }

    std::function<void(TestScreen&)> page;  // recorded by Render
    std::function<void(TestScreen&)> bake;  // recorded by Bake
    int renders = 0;
    // Filled by a test's bake function and drawn by PreRender from then on. While it is null,
    // PreRender draws nothing.
    std::shared_ptr<engine::Mesh> baked;
    // The message of an exception that a page function caught while rendering.
    std::string renderError;

    void Render() override {
        // Counted before the page runs, so a page that reads renders sees 1 on its first call.
        ++renders;
        if (page) page(*this);
    }
    void Bake() override {
        if (bake) bake(*this);
    }
    void PreRender() override {
        if (baked) DrawMesh(*baked);
    }

    // Waits for the running tessellation (a failed one included).
    void WaitForTessellation() const {
        // Wait rethrows what the task threw. The exception is dropped here because the tests look
        // for the failure in the log, not in the waiting thread.
        try {
            mTessellationTask.Wait();
        } catch (const std::exception&) {
        }
    }
    // Dereferences the mesh unchecked, so the screen must already have created it.
    const engine::Mesh& mesh() const { return *mMesh; }
    const engine::Material* material() const { return mGlyphMaterial.get(); }
    std::shared_ptr<engine::Mesh> Baked() { return GetBakedMesh(); }
};

// A world with a recording renderer and one glyph atlas shared by its screens. The renderer refers
// to the world, so world has to stay declared first: it is then built before the renderer and
// destroyed after it.
struct Scene {
    engine::World world;
    engine::RenderSystem render{world};
    std::shared_ptr<GlyphsDefinition> glyphs = glyph_test::TestGlyphs();

    engine::RecordingBackend& rec() { return *render.recording(); }
    engine::Camera& AddCamera(const std::string& name) {
        return world.CreateObject(name).AddComponent<engine::Camera>();
    }
    TestScreen& AddScreen(const std::string& name, engine::Transform* parent = nullptr) {
        // Without a parent the screen is free. With a camera's transform as the parent it belongs
        // to that camera.
        engine::Object& o = parent ? world.CreateObject(name, parent) : world.CreateObject(name);
        return o.AddComponent<TestScreen>(glyphs);
    }
    // Draws of the screen's glyph mesh (by mesh identity) in the last frame.
    std::vector<engine::DrawRecord> DrawsOfMesh(const engine::Mesh& mesh) {
        std::vector<engine::DrawRecord> out;
        // Only records stamped with the current frame count pass, so a test must ask before it
        // runs the next frame.
        for (const auto& d : rec().draws())
            if (d.meshId == mesh.id() && d.frame == engine::Time::frameCount()) out.push_back(d);
        return out;
    }
};

// Occupies every worker of the global task pool until released, so that a task
// handed over meanwhile stays queued.
class PoolBlocker {
public:
    PoolBlocker() {
        // One promise has to hold back several tasks, so its future is shared and each task
        // captures its own copy.
        const std::shared_future<void> wait = gate_.get_future().share();
        // One blocking task for each worker. With no workers nothing is queued and nothing is held
        // back.
        for (unsigned i = 0; i < engine::TaskPool::Global().WorkerCount(); ++i)
            blockers_.push_back(engine::Task<void>::Run([wait] { wait.wait(); }));
    }
    // Opens the gate even when a failed ASSERT leaves the test early. Otherwise the workers would
    // stay blocked for the tests that follow.
    ~PoolBlocker() { Release(); }
    void Release() {
        // The destructor runs after an explicit Release too, and setting the promise a second time
        // would throw.
        if (released_) return;
        released_ = true;
        gate_.set_value();
        // Returns only when each blocker has ended, so the workers are no longer held by them.
        for (const auto& t : blockers_) t.Wait();
    }

private:
    std::promise<void> gate_;
    std::vector<engine::Task<void>> blockers_;
    bool released_ = false;
};

// A page of n unit rectangles: 6n vertices.
std::function<void(TestScreen&)> Rectangles(int n) {
    // n is captured by value, because the returned function outlives this call.
    return [n](TestScreen& s) {
        for (int i = 0; i < n; ++i) s.FillRect(static_cast<float>(i), 0, 1, 1);
    };
}

TEST(GlyphRenderBehaviour, TheFirstRenderDrawsAnEmptyMeshAndLaterOnesThePreviousPage) {
    Scene s;
    s.AddCamera("Cam");
    TestScreen& screen = s.AddScreen("Screen");
    // The page grows with the render count, so the vertex count of a draw tells which page it
    // shows: 6 for page 1, 12 for page 2.
    screen.page = [](TestScreen& t) { Rectangles(t.renders)(t); };  // page k: k rectangles
    screen.transform().SetPosition({1, 2, 3});

    s.world.RunFrame();
    EXPECT_EQ(screen.renders, 1);
    auto draws = s.DrawsOfMesh(screen.mesh());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].immediate);
    // Page 1 has been recorded by now, but its tessellation is uploaded by a later render, so this
    // draw is still empty.
    EXPECT_EQ(draws[0].vertexCount, 0);
    EXPECT_EQ(draws[0].material, screen.material());
    EXPECT_EQ(draws[0].materialName, "test glyphs");
    EXPECT_EQ(draws[0].pass, 0);
    EXPECT_EQ(draws[0].model.GetPosition(), (Vector3{1, 2, 3}));

    // Without this wait the next frame could find the task still running and would then record
    // nothing, leaving the render count at 1.
    screen.WaitForTessellation();
    s.world.RunFrame();
    EXPECT_EQ(screen.renders, 2);
    draws = s.DrawsOfMesh(screen.mesh());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 6);  // page 1
    EXPECT_EQ(draws[0].indexCount, 6);
    EXPECT_TRUE(screen.mesh().isDynamic());
    EXPECT_TRUE(screen.mesh().isReadable());
    ASSERT_EQ(screen.mesh().colors().size(), 6u);
    ASSERT_EQ(screen.mesh().uv().size(), 6u);
    EXPECT_EQ(screen.mesh().colors()[0], Color::white());
}

TEST(GlyphRenderBehaviour, ARenderWhileTheTessellationRunsRecordsNothing) {
    // The test needs a task that stays queued. Without workers PoolBlocker holds nothing back and
    // the tessellation would already be done.
    if (engine::TaskPool::Global().WorkerCount() == 0) GTEST_SKIP() << "a single CPU: tessellation runs at hand-over";
    Scene s;
    s.AddCamera("Cam");
    TestScreen& screen = s.AddScreen("Screen");
    screen.page = [](TestScreen& t) { Rectangles(t.renders)(t); };
    s.world.RunFrame();
    // Page 1 must be finished before the pool is blocked, so that the next frame can upload it.
    screen.WaitForTessellation();

    engine::LogCapture log;
    {
        PoolBlocker blocker;
        s.world.RunFrame();  // uploads page 1, records page 2, its task waits for a worker
        EXPECT_EQ(screen.renders, 2);
        // The task is still queued in each of these frames: Render is not called again, yet the
        // mesh is still drawn once per frame.
        for (int frame = 0; frame < 3; ++frame) {
            s.world.RunFrame();
            EXPECT_EQ(screen.renders, 2);
            const auto draws = s.DrawsOfMesh(screen.mesh());
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].vertexCount, 6);  // still page 1
        }
        // Drawing from outside Render meanwhile would race the worker: dropped.
        screen.FillRect(0, 0, 5, 5);
        screen.DrawLine(0, 0, 1, 1);
        // Two calls were dropped but only one message is expected.
        EXPECT_EQ(log.Count("drawing while the glyph tessellation runs"), 1);
        // The gate must open before the wait below, which would otherwise never return: the
        // tessellation is still queued behind the blockers.
        blocker.Release();
    }
    screen.WaitForTessellation();
    s.world.RunFrame();
    EXPECT_EQ(screen.renders, 3);
    // Two rectangles of 6 vertices. Had the dropped FillRect been recorded, there would be at
    // least 18.
    EXPECT_EQ(s.DrawsOfMesh(screen.mesh())[0].vertexCount, 12);  // page 2, without the dropped commands
}

TEST(GlyphRenderBehaviour, AFailedTessellationIsLoggedOncePerScreenAndKeepsWhatWasEmitted) {
    Scene s;
    s.AddCamera("Cam");
    // The rectangle before the bad character survives as 6 vertices. The one after it is lost,
    // since tessellation stops at the failing command.
    const auto failing = [](TestScreen& t) {
        t.FillRect(0, 0, 1, 1);
        t.DrawChar(u'Z');  // not on page 0
        t.FillRect(1, 0, 1, 1);
    };
    TestScreen& left = s.AddScreen("Left");
    TestScreen& right = s.AddScreen("Right");
    left.page = right.page = failing;

    engine::LogCapture log;
    for (int frame = 0; frame < 4; ++frame) {
        s.world.RunFrame();
        // Waiting after each frame lets the next one record again, so both screens fail on page
        // after page and the single message is really put to the test.
        left.WaitForTessellation();
        right.WaitForTessellation();
    }
    EXPECT_EQ(left.renders, 4);
    EXPECT_EQ(log.Count("Glyph tessellation failed on Left"), 1);
    EXPECT_EQ(log.Count("Glyph tessellation failed on Right"), 1);
    // The total without a name shows that no further message slipped in beside the two above.
    EXPECT_EQ(log.Count("Glyph tessellation failed"), 2);
    // Each render after a failure uploads what came before the failing command.
    EXPECT_EQ(s.DrawsOfMesh(left.mesh())[0].vertexCount, 6);
}

TEST(GlyphRenderBehaviour, BakingTessellatesAtOnceAndLeavesTheBatchEmpty) {
    Scene s;
    s.AddCamera("Cam");
    engine::Object& o = s.world.CreateObject("Screen");
    // Fields are set before the screen wakes (as the scene builders do).
    TestScreen* screen = nullptr;
    {
        // Holds back waking until the end of this block. Bake runs then, so both functions must be
        // assigned inside it, and the baked mesh is there right after it.
        auto deferred = s.world.DeferActivation();
        screen = &o.AddComponent<TestScreen>(s.glyphs);
        screen->bake = [](TestScreen& t) {
            t.SetColor(Color::red());
            t.FillRect(0, 0, 1, 1);
            t.DrawLine(0, 0, 1, 0);
            // Tessellates on the spot what was recorded so far: 6 vertices for the rectangle and 6
            // for the line.
            t.baked = t.Baked();
            t.FillRect(5, 5, 1, 1);  // recorded after baking: dropped by the first display frame
        };
        screen->page = [](TestScreen& t) {
            t.FillRect(0, 0, 1, 1);
            // Caught inside the page so that the refusal can be compared as text and the rectangle
            // recorded before it still counts.
            try {
                t.Baked();
            } catch (const std::logic_error& e) {
                t.renderError = e.what();
            }
        };
    }
    ASSERT_TRUE(screen->baked);
    EXPECT_EQ(screen->baked->vertexCount(), 12);
    EXPECT_EQ(screen->baked->colors()[0], Color::red());
    // The baked mesh is a separate one, so later pages do not overwrite it.
    EXPECT_NE(screen->baked->id(), screen->mesh().id());

    s.world.RunFrame();
    EXPECT_EQ(screen->renderError, "Mesh baking is only allowed from within the Bake() callback");
    // PreRender draws the baked mesh, then the (empty) glyph mesh follows.
    const auto& draws = s.rec().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].meshId, screen->baked->id());
    EXPECT_EQ(draws[0].vertexCount, 12);
    EXPECT_EQ(draws[1].meshId, screen->mesh().id());
    EXPECT_EQ(draws[1].vertexCount, 0);

    screen->WaitForTessellation();
    s.world.RunFrame();
    ASSERT_EQ(s.DrawsOfMesh(screen->mesh()).size(), 1u);
    EXPECT_EQ(s.DrawsOfMesh(screen->mesh())[0].vertexCount, 6);  // only the page's rectangle
    // White and not red: the colour set while baking does not carry over to the page.
    EXPECT_EQ(screen->mesh().colors()[0], Color::white());
}

TEST(GlyphRenderBehaviour, AScreenUnderACameraDrawsOnlyForItAndAFreeScreenForEveryCameraSeeingIt) {
    Scene s;
    engine::Camera& a = s.AddCamera("A");
    // The screen under A is on a layer this mask leaves out and must be drawn for A all the same,
    // because its parent decides and not the mask.
    a.SetCullingMask(engine::LayerBit(5));  // does not see the screens' layer
    engine::Camera& b = s.AddCamera("B");
    b.SetDepth(1);
    // Layer 0 is where Free0 sits, as its layer is never set.
    b.SetCullingMask(engine::LayerBit(0));
    engine::Camera& c = s.AddCamera("C");
    c.SetDepth(2);
    c.SetCullingMask(engine::LayerBit(8));

    TestScreen& under = s.AddScreen("Under", &a.transform());
    TestScreen& free0 = s.AddScreen("Free0");
    TestScreen& free8 = s.AddScreen("Free8");
    free8.object().SetLayer(8);
    s.world.RunFrame();

    // Lists the cameras that drew the screen in this frame, one entry per draw. Comparing the
    // whole list also shows that no other camera drew it.
    const auto cameras = [&](const TestScreen& screen) {
        std::vector<std::string> out;
        for (const auto& d : s.DrawsOfMesh(screen.mesh())) out.push_back(d.cameraName);
        return out;
    };
    EXPECT_EQ(cameras(under), (std::vector<std::string>{"A"}));
    EXPECT_EQ(cameras(free0), (std::vector<std::string>{"B"}));
    EXPECT_EQ(cameras(free8), (std::vector<std::string>{"C"}));
    // Every camera render runs the display frame, drawing or not.
    EXPECT_GE(under.renders, 1);
    // The exact number depends on timing: each of the three camera renders records a page only if
    // the previous tessellation has finished by then.
    EXPECT_LE(under.renders, 3);
}

// Runs after the screens in every after-render hook: waits for a screen's
// tessellation once the camera "A" has rendered.
class TessellationWaiter : public engine::Component {
public:
    // Must be set before the first frame, since the hook uses it unchecked.
    TestScreen* screen = nullptr;
    void OnPostRender(engine::Camera* camera) override {
        // Waiting after A alone puts the end of the task between the two renders. What is recorded
        // during B's render is left running.
        if (camera->name() == "A") screen->WaitForTessellation();
    }
};

TEST(GlyphRenderBehaviour, EachCameraRenderChecksTheTaskAgain) {
    Scene s;
    s.AddCamera("A");
    // The greater depth makes B render after A.
    s.AddCamera("B").SetDepth(1);
    TestScreen& screen = s.AddScreen("Screen");
    screen.page = [](TestScreen& t) { Rectangles(t.renders)(t); };
    s.world.CreateObject("Waiter").AddComponent<TessellationWaiter>().screen = &screen;

    s.world.RunFrame();
    // The task finished between the two renders: the second one uploaded page 1
    // and recorded page 2.
    EXPECT_EQ(screen.renders, 2);
    const auto draws = s.DrawsOfMesh(screen.mesh());
    // One frame holds two draws of the same mesh, with 0 vertices for A and 6 for B, so the upload
    // happens per camera render and not per frame.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].cameraName, "A");
    EXPECT_EQ(draws[0].vertexCount, 0);
    EXPECT_EQ(draws[1].cameraName, "B");
    EXPECT_EQ(draws[1].vertexCount, 6);
}

TEST(GlyphRenderBehaviour, AFailingBakeKeepsWhatCameBeforeTheFailure) {
    Scene s;
    s.AddCamera("Cam");
    engine::LogCapture log;
    engine::Object& o = s.world.CreateObject("Baker");
    TestScreen* screen = nullptr;
    {
        auto deferred = s.world.DeferActivation();
        screen = &o.AddComponent<TestScreen>(s.glyphs);
        screen->bake = [](TestScreen& t) {
            t.FillRect(0, 0, 1, 1);
            // The string fails at Z, and its A leaves nothing behind either: the baked mesh holds
            // only the 6 vertices of the first rectangle.
            t.DrawString("AZ", Align::LEFT);
            t.FillRect(1, 0, 1, 1);
            t.baked = t.Baked();
        };
    }
    ASSERT_TRUE(screen->baked);
    EXPECT_EQ(screen->baked->vertexCount(), 6);
    // 90 is the character code of Z. The object's name in the message tells which screen failed.
    EXPECT_EQ(log.Count("Glyph tessellation failed on Baker: Character 90 is not on char page 0"), 1);
    s.world.RunFrame();
    // A failed bake does not keep the screen from rendering its pages.
    EXPECT_EQ(screen->renders, 1);
    EXPECT_EQ(s.DrawsOfMesh(screen->mesh()).at(0).vertexCount, 0);
}

TEST(GlyphRenderBehaviour, AScreenWithoutItsAtlasWaitsSilentlyUntilItIsSet) {
    Scene s;
    s.AddCamera("Cam");
    engine::LogCapture log;
    // The screen wakes without an atlas here, so the start that normally comes with waking has to
    // be made up for later.
    TestScreen& screen = s.world.CreateObject("Screen").AddComponent<TestScreen>(nullptr);
    int bakes = 0;
    screen.bake = [&bakes](TestScreen&) { ++bakes; };
    screen.page = Rectangles(1);
    s.world.RunFrame();
    EXPECT_EQ(screen.renders, 0);
    // Not even an empty mesh is drawn while the atlas is missing.
    EXPECT_TRUE(s.rec().draws().empty());
    EXPECT_TRUE(log.Entries().empty());

    // The next frame picks the atlas up: it bakes once, renders and draws, all within that same
    // frame.
    screen.Glyphs = s.glyphs;
    s.world.RunFrame();
    EXPECT_EQ(bakes, 1);
    EXPECT_EQ(screen.renders, 1);
    EXPECT_EQ(s.rec().draws().size(), 1u);

    // An atlas whose last page lacks '0' is reported once and leaves the screen idle.
    auto broken = glyph_test::TestGlyphs();
    // Once the last page is removed, the one before it takes its place, and that page has no '0'.
    broken->CharMapPagesData.pop_back();
    TestScreen& bad = s.world.CreateObject("Bad").AddComponent<TestScreen>(broken);
    bad.page = Rectangles(1);
    // Several frames, so that a message repeated per frame would show up in the count.
    s.world.RunFrames(3);
    EXPECT_EQ(bad.renders, 0);
    EXPECT_EQ(log.Count("the last char page does not map '0'"), 1);
}

// Every drawing operation records the command it stands for: the page drawn
// through them matches the same commands fed to a batch by hand.
TEST(GlyphRenderBehaviour, DrawingOperationsRecordTheirCommands) {
    Scene s;
    s.AddCamera("Cam");
    TestScreen& screen = s.AddScreen("Screen");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    screen.page = [nan](TestScreen& t) {
        // A Rect is given as corner and size, so this clip reaches from (-2, -2) to (2, 2). The
        // four-number form two lines below takes two corners instead, from (-4, -4) to (4, 4).
        t.SetClip(Rect(-2, -2, 4, 4));
        t.SetClip(Vector2{-3, -3}, Vector2{3, nan});
        t.SetClip(-4, -4, 4, 4);
        t.SetLineWidth(0.02f);
        t.SetCharScale(0.75f);
        t.PushMatrix(float2x3::Translation(0.1f, 0.2f));
        // Without a matrix and a scale the command carries the identity and 0. The 0.75 set above
        // is a command of its own and is not copied into this one.
        t.DrawChar(u'A');
        t.DrawChar(u'B', float2x3::Rotation(10), 0.5f);
        t.DrawString("AB", Align::CENTER);
        t.DrawString("BA", float2x3::Translation(0, -0.5f), Align::RIGHT, 0.25f);
        t.SetMatrix(float2x3::Scale(2));
        t.SetGradient({0, 0}, Color::black(), {1, 1}, Color::white());
        t.DrawLine({0, 0}, {1, 0.5f});
        t.DrawLine(0, 0, -1, 0.5f, 0.125f);
        t.SetColor(Color::green());
        t.PopMatrix();
        t.FillRect(0, 0, 0.5f, 0.25f);
        t.FillRect(Vector2{1, 1}, Vector2{0.5f, 0.5f});
        // The minimum corner is (2 - 0.5, 2 - 0.25) = (1.5, 1.75), and the extent (0.5, 0.25).
        t.FillRect(Rect(2, 2, -0.5f, -0.25f));  // a rectangle with a negative size: its minimum corner and extent
        t.DrawImage(u'A', 0, 0, 1, 1);
        t.DrawImage(u'B', Vector2{1, 0}, Vector2{1, 1});
        t.DrawImage(u'A', Rect(2, 0, 1, 1));
        t.ClearMatrixStack();
        t.ClearClip();
        // Characters are looked up on the current page, so this switch has to stand between the A
        // and B images and the shapes using '2'.
        t.SetCharPage(1);
        t.FillRoundRect(u'2', 0, 0, 1, 1, 0.1f);
        t.FillRoundRect(u'2', Vector2{1, 0}, Vector2{1, 1}, 0.1f);
        t.FillRoundRect(u'2', Rect(2, 0, 1, 1), 0.1f);
        t.DrawRoundRect(u'2', 0, 1, 1, 1, 0.2f);
        t.DrawRoundRect(u'2', Vector2{1, 1}, Vector2{1, 1}, 0.2f);
        t.DrawRoundRect(u'2', Rect(2, 1, 1, 1), 0.2f);
    };
    s.world.RunFrame();
    screen.WaitForTessellation();
    // The first frame records the page and this one uploads its tessellation, so the mesh is
    // complete only now.
    s.world.RunFrame();

    // The helpers below build on this one: they set only the fields a command uses and leave the
    // rest at their defaults.
    const auto cmd = [](Type type) {
        DrawCommand c;
        c.type = type;
        return c;
    };
    // The second point has two meanings: the other end for clips, lines and gradients, but the
    // size for rectangles and images.
    const auto pts = [&](Type type, Vector2 p0, Vector2 p1, float w = 0, int32_t code = 0) {
        DrawCommand c = cmd(type);
        c.point0 = p0;
        c.point1 = p1;
        c.width = w;
        c.code = code;
        return c;
    };
    const auto mat = [&](Type type, const float2x3& m) {
        DrawCommand c = cmd(type);
        c.matrix = m;
        return c;
    };
    // The character travels in code and its scale in width, the field that holds the thickness for
    // a line.
    const auto chr = [&](char16_t ch, const float2x3& m, float scale) {
        DrawCommand c = mat(Type::DRAW_CHAR, m);
        c.code = ch;
        c.width = scale;
        return c;
    };
    const auto str = [&](const char* text, const float2x3& m, Align align, float scale) {
        DrawCommand c = mat(Type::DRAW_STRING, m);
        c.text = text;
        c.align = align;
        c.width = scale;
        return c;
    };
    const auto width = [&](Type type, float w) {
        DrawCommand c = cmd(type);
        c.width = w;
        return c;
    };
    DrawCommand gradient = pts(Type::SET_GRADIENT, {0, 0}, {1, 1});
    gradient.color0 = Color::black();
    gradient.color1 = Color::white();
    DrawCommand green = cmd(Type::SET_COLOR);
    green.color0 = Color::green();
    DrawCommand page1 = cmd(Type::SET_CHAR_PAGE);
    page1.code = 1;
    // One entry for each call of the page above, in the same order. State commands affect what
    // follows them, so a call added to the page needs its entry at the same place here.
    const std::vector<DrawCommand> expected{
        pts(Type::SET_CLIP, {-2, -2}, {2, 2}),
        pts(Type::SET_CLIP, {-3, -3}, {3, nan}),
        pts(Type::SET_CLIP, {-4, -4}, {4, 4}),
        width(Type::SET_LINE_WIDTH, 0.02f),
        width(Type::SET_CHAR_SCALE, 0.75f),
        mat(Type::PUSH_MATRIX, float2x3::Translation(0.1f, 0.2f)),
        chr(u'A', float2x3::Identity, 0),
        chr(u'B', float2x3::Rotation(10), 0.5f),
        str("AB", float2x3::Identity, Align::CENTER, 0),
        str("BA", float2x3::Translation(0, -0.5f), Align::RIGHT, 0.25f),
        mat(Type::SET_MATRIX, float2x3::Scale(2)),
        gradient,
        pts(Type::DRAW_LINE, {0, 0}, {1, 0.5f}),
        pts(Type::DRAW_LINE, {0, 0}, {-1, 0.5f}, 0.125f),
        green,
        cmd(Type::POP_MATRIX),
        pts(Type::FILL_RECT, {0, 0}, {0.5f, 0.25f}),
        pts(Type::FILL_RECT, {1, 1}, {0.5f, 0.5f}),
        pts(Type::FILL_RECT, {1.5f, 1.75f}, {0.5f, 0.25f}),
        pts(Type::DRAW_IMAGE, {0, 0}, {1, 1}, 0, u'A'),
        pts(Type::DRAW_IMAGE, {1, 0}, {1, 1}, 0, u'B'),
        pts(Type::DRAW_IMAGE, {2, 0}, {1, 1}, 0, u'A'),
        cmd(Type::CLEAR_MATRIX_STACK),
        cmd(Type::CLEAR_CLIP),
        page1,
        pts(Type::FILL_ROUNDRECT, {0, 0}, {1, 1}, 0.1f, u'2'),
        pts(Type::FILL_ROUNDRECT, {1, 0}, {1, 1}, 0.1f, u'2'),
        pts(Type::FILL_ROUNDRECT, {2, 0}, {1, 1}, 0.1f, u'2'),
        pts(Type::DRAW_ROUNDRECT, {0, 1}, {1, 1}, 0.2f, u'2'),
        pts(Type::DRAW_ROUNDRECT, {1, 1}, {1, 1}, 0.2f, u'2'),
        pts(Type::DRAW_ROUNDRECT, {2, 1}, {1, 1}, 0.2f, u'2'),
    };
    // The commands themselves are not compared, and the NaN in one clip would never equal itself
    // anyway. Both sides are compared by the geometry they produce from the same atlas.
    GlyphBatch reference(s.glyphs->GlyphBounds(), s.glyphs->CharMapPages());
    for (const auto& c : expected) reference.AddCommand(c);
    reference.TessellateAll();

    const engine::Mesh& mesh = screen.mesh();
    // Asserted first, because the loop below indexes both sides by the reference's size.
    ASSERT_EQ(mesh.vertices().size(), reference.vertices.size());
    // Guards against an empty success: two meshes without vertices would also match. At 6 vertices
    // per quad this asks for more than 20 quads.
    ASSERT_GT(reference.vertices.size(), 6u * 20);
    for (size_t i = 0; i < reference.vertices.size(); ++i) {
        // Compared exactly, without a tolerance, since equal commands must give equal numbers. The
        // index names the first vertex that differs.
        ASSERT_EQ(mesh.vertices()[i], reference.vertices[i]) << i;
        ASSERT_EQ(mesh.uv()[i], reference.uv[i]) << i;
        ASSERT_EQ(mesh.colors()[i], reference.colors[i]) << i;
    }
    EXPECT_EQ(mesh.GetIndices(0), reference.indices);
}

}  // namespace
