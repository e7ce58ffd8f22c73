// The event system: selection order, handler delivery, module choice and
// touch pointers through the graphic ray caster.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// One list shared by the tests in this program, which is why a test that compares it clears it
// first. Being a local static, it is built on first use.
std::vector<std::string>& Transcript() {
    static std::vector<std::string> t;
    return t;
}

// Writes its select and deselect calls to the transcript; may redirect the
// selection from inside OnSelect.
class Recorder : public Component, public ISelectHandler, public IDeselectHandler, public IPointerClickHandler {
public:
    // Asked for in this order from inside the handler; a null entry asks for an empty selection.
    std::vector<Object*> redirectOnSelect;
    bool throwOnSelect = false;
    int clicks = 0;
    void OnSelect(BaseEventData& e) override {
        Transcript().push_back("select " + name());
        for (Object* o : redirectOnSelect) e.eventSystem()->SetSelectedGameObject(o);
        // Thrown after the redirects, so one recorder can both ask for another selection and fail,
        // as the exception test needs.
        if (throwOnSelect) throw std::runtime_error("boom");
    }
    void OnDeselect(BaseEventData&) override { Transcript().push_back("deselect " + name()); }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

struct SelectionScene {
    World world;
    EventSystem* es = nullptr;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    Recorder* c = nullptr;
    Recorder* d = nullptr;
    SelectionScene() {
        es = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
        a = &world.CreateObject("A").AddComponent<Recorder>();
        b = &world.CreateObject("B").AddComponent<Recorder>();
        c = &world.CreateObject("C").AddComponent<Recorder>();
        d = &world.CreateObject("D").AddComponent<Recorder>();
        es->SetSelectedGameObject(&a->object());
        // Selecting A has already written "select A". Clearing here lets a test start with A
        // selected and an empty list, so "deselect A" is the first entry it sees.
        Transcript().clear();
    }
};

TEST(EventSystem, SelectionChangesInsideHandlersApplyAfterwardsAndTheLastWins) {
    struct Case {
        const char* name;
        std::vector<int> redirects;  // 0 a, 1 b, 2 c, 3 d, -1 nothing
        std::vector<std::string> transcript;
        const char* finalSelection;
    };
    // A request made inside a handler waits until the running change is finished. With two asks C
    // never appears, because D replaces it before either is applied. Asking for the object that is
    // being selected adds no further calls.
    const std::vector<Case> cases = {
        {"plain", {}, {"deselect A", "select B"}, "B"},
        {"redirect", {2}, {"deselect A", "select B", "deselect B", "select C"}, "C"},
        {"to itself", {1}, {"deselect A", "select B"}, "B"},
        {"two asks", {2, 3}, {"deselect A", "select B", "deselect B", "select D"}, "D"},
        {"to nothing", {-1}, {"deselect A", "select B", "deselect B"}, ""},
        {"back again", {0}, {"deselect A", "select B", "deselect B", "select A"}, "A"},
    };
    for (const Case& c : cases) {
        SelectionScene s;
        Recorder* all[] = {s.a, s.b, s.c, s.d};
        // The indices stand for recorders because the scene, and with it the objects, is built
        // anew for each case; -1 becomes null.
        for (int r : c.redirects) s.b->redirectOnSelect.push_back(r < 0 ? nullptr : &all[r]->object());
        s.es->SetSelectedGameObject(&s.b->object());
        EXPECT_EQ(Transcript(), c.transcript) << c.name;
        Object* sel = s.es->currentSelectedGameObject();
        EXPECT_EQ(sel ? sel->name() : std::string(), c.finalSelection) << c.name;
        // The flag must be down again once the outer call returns, after redirected changes as
        // well as plain ones.
        EXPECT_FALSE(s.es->alreadySelecting());
    }
}

TEST(EventSystem, HandlerExceptionIsLoggedAndTheSelectionGoesOn) {
    SelectionScene s;
    s.b->throwOnSelect = true;
    // B asks for C and then throws. C ending up selected shows that the request outlives the
    // exception.
    s.b->redirectOnSelect.push_back(&s.c->object());
    LogCapture log;
    s.es->SetSelectedGameObject(&s.b->object());
    EXPECT_TRUE(log.Contains("Exception in OnSelect"));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(s.es->currentSelectedGameObject(), &s.c->object());
    // A selection stuck in a loop of handlers is stopped, not spun forever.
    s.c->redirectOnSelect = {&s.d->object()};
    s.d->redirectOnSelect = {&s.c->object()};
    s.b->throwOnSelect = false;
    // C is selected at this point. D asks for C, C asks for D, and so on, so without a limit this
    // call would not return. The test looks at the logged message and leaves open which of the two
    // stays selected.
    s.es->SetSelectedGameObject(&s.d->object());
    EXPECT_TRUE(log.Contains("keep changing the selection"));
}

class Clicker : public Component, public IPointerClickHandler {
public:
    // Must be set before the first click, since the handler writes through it without a check.
    std::vector<std::string>* out = nullptr;
    bool fail = false;
    Component* destroyOnClick = nullptr;
    void OnPointerClick(PointerEventData&) override {
        out->push_back(name());
        // Takes effect at once, while the delivery that called this handler is still going through
        // the object's components. The name is recorded first, so the call shows up even when the
        // handler then throws.
        if (destroyOnClick) world().DestroyImmediate(*destroyOnClick);
        if (fail) throw std::runtime_error("click failed");
    }
};

// Destroys another object when deselected.
class Wrecker : public Component, public IDeselectHandler {
public:
    // Must point to a living object when the deselect arrives; it is dereferenced unchecked.
    Object* victim = nullptr;
    void OnDeselect(BaseEventData&) override { world().DestroyImmediate(*victim); }
};

TEST(ExecuteEvents, HandlersDestroyedDuringDeliveryAreSkipped) {
    World w;
    std::vector<std::string> calls;
    Object& o = w.CreateObject("O");
    Clicker& first = o.AddComponent<Clicker>();
    Clicker& second = o.AddComponent<Clicker>();
    first.out = second.out = &calls;
    // The first handler removes the second before its turn. One recorded call shows that the
    // second was passed over, and the result is still true because one handler did run.
    first.destroyOnClick = &second;
    PointerEventData data(nullptr);
    EXPECT_TRUE(ExecuteEvents::Execute(&o, data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(calls.size(), 1u);

    // The object about to be selected is destroyed by the deselect handler.
    EventSystem& es = w.CreateObject("ES").AddComponent<EventSystem>();
    Object& a = w.CreateObject("A");
    Object& b = w.CreateObject("B");
    a.AddComponent<Wrecker>().victim = &b;
    es.SetSelectedGameObject(&a);
    // A is told of its deselection before B is selected, and A's handler destroys B. The system
    // has to notice that and end with nothing selected, not with a pointer to a dead object.
    es.SetSelectedGameObject(&b);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
}

TEST(ExecuteEvents, HierarchyFindsTheNearestEnabledHandler) {
    World w;
    std::vector<std::string> calls;
    Object& root = w.CreateObject("Root");
    Object& mid = w.CreateObject("Mid", &root.transform());
    Object& leaf = w.CreateObject("Leaf", &mid.transform());
    root.AddComponent<Clicker>().out = &calls;
    Clicker& midClick = mid.AddComponent<Clicker>();
    midClick.out = &calls;
    PointerEventData data(nullptr);

    // The leaf has no click handler yet, so the search climbs to its parent. The return value is
    // the object that handled the event, not the one it started from.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(&leaf, data, ExecuteEvents::pointerClickHandler), &mid);
    // A disabled handler does not stop the climb: lookup and delivery must both go on to the root.
    midClick.SetEnabled(false);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(&leaf), &root);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(&leaf, data, ExecuteEvents::pointerClickHandler), &root);
    EXPECT_EQ(calls, (std::vector<std::string>{"Mid", "Root"}));
    // No object on the path handles submit, so the climb runs out at the top and gives null.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(&leaf, data, ExecuteEvents::submitHandler), nullptr);
    // Execute does not climb. The leaf has no click handler of its own, so the result is false
    // although its ancestors have one.
    EXPECT_FALSE(ExecuteEvents::Execute(&leaf, data, ExecuteEvents::pointerClickHandler));
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(nullptr, data, ExecuteEvents::pointerClickHandler));

    // Two handlers on one object: the first throws, the second still runs.
    calls.clear();
    Clicker& first = leaf.AddComponent<Clicker>();
    first.out = &calls;
    first.fail = true;
    leaf.AddComponent<Clicker>().out = &calls;
    LogCapture log;
    // An exception in a handler does not change the result: the event counts as handled, both
    // calls are recorded and the message is logged once.
    EXPECT_TRUE(ExecuteEvents::Execute(&leaf, data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log.Count("click failed"), 1);
    // Data of the wrong kind is refused and logged, not cast.
    BaseEventData plain(nullptr);
    // The handler takes a PointerEventData reference, and this object is just the base part of
    // one. Treating it as the derived type would read fields that do not exist.
    ExecuteEvents::Execute(&leaf, plain, ExecuteEvents::pointerClickHandler);
    EXPECT_TRUE(log.Contains("wrong kind"));
    // Inactive objects take no events.
    leaf.SetActive(false);
    EXPECT_FALSE(ExecuteEvents::Execute(&leaf, data, ExecuteEvents::pointerClickHandler));
}

class ScriptedModule : public BaseInputModule {
public:
    std::string label;
    bool wants = false;
    bool supported = true;
    void UpdateModule() override { Transcript().push_back("update " + label); }
    bool IsModuleSupported() override { return supported; }
    // The base class still has its say; the flag can hold a module back but cannot force one to
    // run.
    bool ShouldActivateModule() override { return BaseInputModule::ShouldActivateModule() && wants; }
    void ActivateModule() override { Transcript().push_back("activate " + label); }
    void DeactivateModule() override { Transcript().push_back("deactivate " + label); }
    void Process() override { Transcript().push_back("process " + label); }
};

TEST(EventSystem, EachFrameUpdatesModulesAndProcessesTheFirstThatWantsToRun) {
    World w;
    Object& o = w.CreateObject("EventSystem");
    EventSystem& es = o.AddComponent<EventSystem>();
    auto& m1 = o.AddComponent<ScriptedModule>();
    m1.label = "1";
    auto& m2 = o.AddComponent<ScriptedModule>();
    m2.label = "2";
    m2.wants = true;
    Transcript().clear();
    w.RunFrame();
    // Both modules are updated before one is chosen. The first does not want to run, so the second
    // is activated and processed within the same frame.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{"update 1", "update 2", "activate 2", "process 2"}));
    Transcript().clear();
    m1.wants = true;
    // Module 1 now comes first and wants to run, yet lack of support rules it out. Module 2 stays
    // current, so no second "activate 2" may appear.
    m1.supported = false;  // wants to, cannot
    w.RunFrame();
    EXPECT_EQ(Transcript(), (std::vector<std::string>{"update 1", "update 2", "process 2"}));
    Transcript().clear();
    m1.supported = true;
    w.RunFrame();
    // The old module is deactivated before the new one is activated, and the new one is already
    // processed in the frame of the switch.
    EXPECT_EQ(Transcript(),
              (std::vector<std::string>{"update 1", "update 2", "deactivate 2", "activate 1", "process 1"}));
    EXPECT_EQ(es.currentInputModule(), &m1);
    // Nobody wants to: the current module keeps running.
    Transcript().clear();
    m1.wants = false;
    m2.wants = false;
    w.RunFrame();
    EXPECT_EQ(Transcript().back(), "process 1");
    // Only the current event system runs.
    Object& other = w.CreateObject("Other");
    // The newly added event system becomes the current one. It has no modules, so an empty
    // transcript means that those of the first system were not even updated.
    other.AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), other.GetComponent<EventSystem>());
    Transcript().clear();
    w.RunFrame();
    EXPECT_TRUE(Transcript().empty());
    // Switching the newer system off hands the role back to the first one.
    other.SetActive(false);
    EXPECT_EQ(EventSystem::current(), &es);
}

TEST(EventSystem, FocusFollowsTheApplication) {
    World w;
    EventSystem& es = w.CreateObject("EventSystem").AddComponent<EventSystem>();
    EXPECT_TRUE(es.isFocused());
    w.SetApplicationFocus(false);
    EXPECT_FALSE(es.isFocused());
    // Created while the application is out of focus, so it has to pick up the present state and
    // not assume focus.
    EventSystem& late = w.CreateObject("Late").AddComponent<EventSystem>();
    EXPECT_FALSE(late.isFocused());
    w.SetApplicationFocus(true);
    EXPECT_TRUE(es.isFocused());
}

TEST(InputModule, MoveDirectionByDeadZone) {
    struct Case {
        float x, y, deadZone;
        MoveDirection expected;
    };
    // The length of the vector is compared with the dead zone, not its parts: 0.3 and 0.3 give
    // about 0.42, over 0.4, while 0.2 and 0.2 give about 0.28 and count as nothing. A length equal
    // to the zone counts as a move. The larger part sets the axis, and a tie goes to the vertical
    // one.
    const Case cases[] = {
        {0.0f, 0.0f, 0.6f, MoveDirection::None},  {0.5f, 0.0f, 0.6f, MoveDirection::None},
        {0.6f, 0.0f, 0.6f, MoveDirection::Right}, {-1.0f, 0.2f, 0.6f, MoveDirection::Left},
        {0.3f, 0.9f, 0.6f, MoveDirection::Up},    {0.1f, -0.7f, 0.6f, MoveDirection::Down},
        {1.0f, 1.0f, 0.4f, MoveDirection::Up},    {0.3f, 0.3f, 0.4f, MoveDirection::Up},
        {0.2f, 0.2f, 0.4f, MoveDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y, c.deadZone), c.expected) << c.x << "," << c.y;
}

// A module that processes touches only.
class TouchModule : public PointerInputModule {
public:
    void Process() override { ProcessTouchEvents(); }
    // Null when no data is held for the finger, which is how the tests see that a release has
    // dropped it.
    PointerEventData* Last(int id) { return GetLastPointerEventData(id); }
};

// A camera at the origin looking along +z at a canvas 5 m ahead, one canvas
// unit a centimetre, with a button in the middle and a plain image left of it.
struct TouchScene {
    // Must stay the first member: the render and input systems are built from it, in order of
    // declaration, and destroyed before it.
    World world;
    RenderSystem render{world};
    InputSystem input{world};
    Camera* camera = nullptr;
    Button* button = nullptr;
    Recorder* target = nullptr;
    Image* blocker = nullptr;
    TouchModule* module = nullptr;
    EventSystem* es = nullptr;
    int clicks = 0;
    TouchScene() {
        // The size in pixels that Screen() multiplies by; the two have to change together.
        render.SetScreenSize(200, 200);
        Object& cam = world.CreateObject("Cam");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        Object& cv = world.CreateObject("Canvas");
        cv.transform().SetPosition({0, 0, 5});
        // At this scale the button of 100 by 50 units is 1 m by 0.5 m in the world. Screen() uses
        // the same factor and the canvas's distance of 5.
        cv.AddComponent<Canvas>().SetMetresPerUnit(0.01f);
        cv.AddComponent<GraphicRaycaster>();
        Object& b = world.CreateObject("Button", &cv.transform());
        RectTransform::Of(b).SetSizeDelta({100, 50});
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        // Captures the address of the scene, so the scene has to stay where it was built for as
        // long as the button can be clicked.
        button->onClick.AddListener([this] { ++clicks; });
        Object& r = world.CreateObject("Target", &cv.transform());
        // Covers -225 to -175 across, well clear of the button's -50 to 50, so a touch hits one or
        // the other.
        r.transform().SetLocalPosition({-200, 0, 0});
        RectTransform::Of(r).SetSizeDelta({50, 50});
        r.AddComponent<Image>();
        target = &r.AddComponent<Recorder>();
        Object& e = world.CreateObject("EventSystem");
        es = &e.AddComponent<EventSystem>();
        module = &e.AddComponent<TouchModule>();
    }
    // Screen position of a canvas point.
    Vector2 Screen(float ux, float uy) const {
        // Turns canvas units into metres on the canvas plane and projects them. Canvas point 0, 0
        // lies on the camera's axis, so it has viewport position 0.5, 0.5 and pixel 100, 100.
        const Vector3 vp = camera->WorldToViewportPoint({ux * 0.01f, uy * 0.01f, 5.0f});
        return {vp.x * 200.0f, vp.y * 200.0f};
    }
    // One call is one frame with a single touch. The finger id stays the same, so successive calls
    // form one press that the tests look up as pointer 3.
    void TouchAt(Vector2 p, TouchPhase phase) {
        Touch t;
        t.fingerId = 3;
        t.position = p;
        t.phase = phase;
        input.SetTouches({t});
        world.RunFrame();
    }
};

TEST(PointerInputModule, TouchPressSelectsAndReleaseClicks) {
    TouchScene s;
    // Inside the button, which reaches 50 to each side and 25 up and down.
    const Vector2 p = s.Screen(10, 5);
    s.TouchAt(p, TouchPhase::Began);
    EXPECT_EQ(s.es->currentSelectedGameObject(), &s.button->object());
    EXPECT_TRUE(s.button->isPointerDown());
    EXPECT_TRUE(s.button->isPointerInside());
    ASSERT_NE(s.module->Last(3), nullptr);
    EXPECT_EQ(s.module->Last(3)->pointerPress(), &s.button->object());
    EXPECT_TRUE(s.module->IsPointerOverGameObject(3));
    s.TouchAt(p, TouchPhase::Stationary);
    EXPECT_EQ(s.clicks, 0);
    s.TouchAt(p, TouchPhase::Ended);
    EXPECT_EQ(s.clicks, 1);
    // A lifted finger hovers over nothing, so the release has to send the exit as well as the
    // click.
    EXPECT_FALSE(s.button->isPointerInside());
    EXPECT_EQ(s.module->Last(3), nullptr);  // removed on release

    // Released somewhere else: no click.
    s.TouchAt(p, TouchPhase::Began);
    // 60 across and 80 up is beyond the button's edges at 50 and 25, so the finger slides off
    // before it lifts.
    s.TouchAt(s.Screen(60, 80), TouchPhase::Moved);
    s.TouchAt(s.Screen(60, 80), TouchPhase::Ended);
    EXPECT_EQ(s.clicks, 1);
    // A press on the target (which selects on its own) clicks it; a press on
    // empty space clears the selection.
    s.TouchAt(s.Screen(-200, 0), TouchPhase::Began);
    s.TouchAt(s.Screen(-200, 0), TouchPhase::Ended);
    EXPECT_EQ(s.target->clicks, 1);
    s.TouchAt(s.Screen(300, 300), TouchPhase::Began);
    EXPECT_EQ(s.es->currentSelectedGameObject(), nullptr);
    s.TouchAt(s.Screen(300, 300), TouchPhase::Ended);
    // Indirect touches are not pointers.
    Touch pad;
    pad.type = TouchType::Indirect;
    // The position is over the button on purpose: a direct touch there could press it, so the type
    // is what must keep this one out.
    pad.position = p;
    s.input.SetTouches({pad});
    s.world.RunFrame();
    EXPECT_FALSE(s.button->isPointerDown());
}

TEST(PointerInputModule, QuickSecondPressOnTheSameObjectCountsTwoClicks) {
    // A pointer whose data lives on between presses (a gaze or hand pointer;
    // touches drop theirs on release).
    TouchScene s;
    PointerEventData data(s.es);
    // The hit is filled in by hand because the press is passed straight to the module, without a
    // ray cast.
    data.pointerCurrentRaycast.gameObject = &s.button->object();
    data.pointerCurrentRaycast.module = s.render.world().FindObjectOfType<GraphicRaycaster>();
    // Press and release come in the same frame; the two flags say pressed and released, in that
    // order.
    auto press = [&] {
        s.module->ProcessTouchPress(data, true, false);
        s.module->ProcessTouchPress(data, false, true);
    };
    press();
    EXPECT_EQ(data.clickCount, 1);
    s.world.RunFrames(10);  // 0.11 s
    press();
    EXPECT_EQ(data.clickCount, 2);
    // The earlier gap of 0.11 s still counted as a double press and this one of 0.44 s must not,
    // so the time limit lies between them.
    s.world.RunFrames(40);  // 0.44 s
    press();
    EXPECT_EQ(data.clickCount, 1);
    // The count describes the press and does not filter it: the button was clicked by each of the
    // three presses.
    EXPECT_EQ(s.clicks, 3);
    // Another object restarts the count.
    s.world.RunFrame();
    // Little time has passed since the last press, so a count of 1 here is due to the change of
    // object, not to the time limit.
    data.pointerCurrentRaycast.gameObject = &s.target->object();
    press();
    EXPECT_EQ(data.clickCount, 1);
}

TEST(GraphicRaycaster, NearestGraphicFirst) {
    TouchScene s;
    // A second canvas nearer the camera, over the button.
    Object& near = s.world.CreateObject("Near");
    near.transform().SetPosition({0, 0, 3});
    // The same scale as the first canvas but 3 m away instead of 5, so its graphics must come
    // first in the hits.
    near.AddComponent<Canvas>().SetMetresPerUnit(0.01f);
    near.AddComponent<GraphicRaycaster>();
    Object& cover = s.world.CreateObject("Cover", &near.transform());
    RectTransform::Of(cover).SetSizeDelta({20, 20});
    Image& coverImg = cover.AddComponent<Image>();
    // An overlay in the button's own plane, drawn after it.
    Object& badge = s.world.CreateObject("Badge", &s.button->object().transform());
    RectTransform::Of(badge).SetSizeDelta({10, 10});
    badge.AddComponent<Image>();

    // Casts from a screen point through the event system and returns the names in the order of the
    // hits, nearest first.
    auto names = [&](Vector2 screen) {
        PointerEventData d(s.es);
        d.position = screen;
        std::vector<RaycastResult> hits;
        s.es->RaycastAll(d, hits);
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    };
    EXPECT_EQ(names(s.Screen(0, 0)), (std::vector<std::string>{"Cover", "Badge", "Button"}));
    // One canvas's own cast orders its graphics the same way.
    {
        std::vector<RaycastResult> own;
        // The parent of the button is its canvas. The cover belongs to the other canvas, so this
        // cast finds two graphics where the event system found three.
        s.button->object().parent()->GetComponent<GraphicRaycaster>()->Raycast(
            ScreenPointToRay(*s.camera, s.Screen(0, 0)), own);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(own[0].gameObject->name(), "Badge");
        EXPECT_EQ(own[0].depth, own[1].depth + 1);
    }
    // The cover reaches 0.1 m to the side at 3 m, which hides about 0.17 m, or 17 units, on the
    // canvas at 5 m. The badge ends at 5 units, so at 30 just the button is left.
    EXPECT_EQ(names(s.Screen(30, 0)), (std::vector<std::string>{"Button"}));
    coverImg.SetRaycastTarget(false);
    EXPECT_EQ(names(s.Screen(0, 0)), (std::vector<std::string>{"Badge", "Button"}));
    // The group is on the badge, below the button, so it takes the badge out of the cast and
    // leaves its parent in.
    badge.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(names(s.Screen(0, 0)), (std::vector<std::string>{"Button"}));
    // A world ray (a hand's pointer) instead of a screen point.
    PointerEventData d(s.es);
    // Starts 2 m to the left, which is the target's -200 units, and runs straight along z. It
    // therefore meets the target's centre after 5 m.
    d.worldRay = Ray{{-2.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}};
    std::vector<RaycastResult> hits;
    s.es->RaycastAll(d, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Target");
    EXPECT_NEAR(hits[0].distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hits[0].worldPosition.x, -2.0f, 1e-4f);
    // Behind the ray: nothing.
    d.worldRay = Ray{{-2.0f, 0.0f, 6.0f}, Vector3{0.0f, 0.0f, 1.0f}};
    // The list still holds the hit of the previous cast. Finding it empty shows that RaycastAll
    // clears what it is given before adding to it.
    s.es->RaycastAll(d, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace engine::ui
