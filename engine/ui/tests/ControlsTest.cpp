// Selectables, buttons, toggles and sliders: navigation, selection rules and
// listener bookkeeping.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui {
namespace {

// Five buttons in a cross on one canvas: A B C in a row, D above B, E below.
struct Cross {
    World world;
    EventSystem* es = nullptr;
    std::map<std::string, Button*> b;
    Cross() {
        es = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
        Object& cv = world.CreateObject("Canvas");
        cv.AddComponent<Canvas>();
        const std::pair<const char*, Vector3> at[] = {
            {"A", {-100, 0, 0}}, {"B", {0, 0, 0}}, {"C", {100, 0, 0}}, {"D", {0, 60, 0}}, {"E", {0, -60, 0}}};
        for (const auto& [name, pos] : at) {
            Object& o = world.CreateObject(name, &cv.transform());
            o.transform().SetLocalPosition(pos);
            // Centres are 100 apart along the row and 60 along the column, so rectangles of 40 by
            // 20 never touch and the nearest neighbour of B in a direction is unambiguous.
            RectTransform::Of(o).SetSizeDelta({40, 20});
            b[name] = &o.AddComponent<Button>();
        }
    }
    // Selects the starting button, sends the move to whatever is then selected and returns the
    // name of the selection afterwards. The starting name comes back when the move found no
    // target; an empty string means that nothing is selected.
    std::string Move(const std::string& from, MoveDirection dir) {
        // The name must be one of the five: the map's operator[] would insert a null pointer for
        // another, and it is dereferenced right here.
        es->SetSelectedGameObject(&b[from]->object());
        AxisEventData e(es);
        e.moveDir = dir;
        ExecuteEvents::Execute(es->currentSelectedGameObject(), e, ExecuteEvents::moveHandler);
        Object* sel = es->currentSelectedGameObject();
        return sel ? sel->name() : "";
    }
};

TEST(Selectable, NavigationTable) {
    struct Case {
        const char* from;
        MoveDirection dir;
        // Has to match a branch of the loop below word for word; a text that matches none changes
        // nothing and the case runs on the plain cross.
        const char* setup;
        const char* expected;
    };
    // With B out of the way, D and E are mirror images seen from A, 100 across and 60 up or down.
    // The table expects D, which was created first, and not C, which is straight ahead but 200
    // away.
    const Case cases[] = {
        {"B", MoveDirection::Left, "", "A"},
        {"B", MoveDirection::Right, "", "C"},
        {"B", MoveDirection::Up, "", "D"},
        {"B", MoveDirection::Down, "", "E"},
        {"A", MoveDirection::Right, "", "B"},
        {"A", MoveDirection::Left, "", "A"},             // nothing that way
        {"A", MoveDirection::Right, "B disabled", "D"},  // skipped, next best ahead
        {"A", MoveDirection::Right, "B not interactable", "D"},
        {"A", MoveDirection::Right, "B in a closed group", "D"},
        {"A", MoveDirection::Right, "B inactive", "D"},
        {"B", MoveDirection::Up, "D navigation none", "B"},
        {"B", MoveDirection::Left, "B explicit left C", "C"},
        {"B", MoveDirection::Up, "B explicit left C", "B"},  // explicit, none set
        {"B", MoveDirection::Left, "B explicit left C, C not interactable", "B"},
        {"B", MoveDirection::Up, "B horizontal", "B"},
        {"B", MoveDirection::Left, "B horizontal", "A"},
        {"B", MoveDirection::Down, "B vertical", "E"},
        {"B", MoveDirection::None, "", "B"},
    };
    for (const Case& c : cases) {
        // A new cross per case keeps a disabled button or a changed navigation from leaking into
        // the next row of the table.
        Cross x;
        const std::string setup = c.setup;
        if (setup == "B disabled") x.b["B"]->SetEnabled(false);
        if (setup == "B not interactable") x.b["B"]->SetInteractable(false);
        // The group sits on the button's own object, so B is closed through the group while its
        // own interactable flag stays as it was.
        if (setup == "B in a closed group") x.b["B"]->object().AddComponent<CanvasGroup>().SetInteractable(false);
        if (setup == "B inactive") x.b["B"]->object().SetActive(false);
        // Here the candidate is changed, not the button that moves: B must not reach a D whose own
        // mode is None, although D lies straight above.
        if (setup == "D navigation none") {
            Navigation n;
            n.mode = Navigation::Mode::None;
            x.b["D"]->SetNavigation(n);
        }
        // A test for the prefix, so the case that adds "C not interactable" gets the same explicit
        // link. There the move must stay on B: an explicit target that cannot be used is not
        // replaced by a search, which would have found A.
        if (setup.rfind("B explicit left C", 0) == 0) {
            Navigation n;
            n.mode = Navigation::Mode::Explicit;
            n.selectOnLeft = x.b["C"];
            x.b["B"]->SetNavigation(n);
            if (setup.find("C not interactable") != std::string::npos) x.b["C"]->SetInteractable(false);
        }
        if (setup == "B horizontal" || setup == "B vertical") {
            Navigation n;
            n.mode = setup == "B horizontal" ? Navigation::Mode::Horizontal : Navigation::Mode::Vertical;
            x.b["B"]->SetNavigation(n);
        }
        EXPECT_EQ(x.Move(c.from, c.dir), c.expected) << c.from << " " << static_cast<int>(c.dir) << " " << setup;
    }
}

TEST(Selectable, SelectionSkipsControlsThatCannotTakeIt) {
    Cross x;
    x.b["A"]->Select();
    EXPECT_EQ(x.es->currentSelectedGameObject(), &x.b["A"]->object());
    EXPECT_TRUE(x.b["A"]->hasSelection());
    // Three refusals for three different reasons follow: the control's own flag, a disabled
    // component and a closed group. After them A must still be selected, so a refused Select
    // neither moves nor clears the selection.
    x.b["B"]->SetInteractable(false);
    x.b["B"]->Select();
    x.b["C"]->SetEnabled(false);
    x.b["C"]->Select();
    x.b["D"]->object().AddComponent<CanvasGroup>().SetInteractable(false);
    x.b["D"]->Select();
    EXPECT_EQ(x.es->currentSelectedGameObject(), &x.b["A"]->object());
    // Losing interactability drops the selection.
    x.b["A"]->SetInteractable(false);
    EXPECT_EQ(x.es->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(x.b["A"]->hasSelection());
}

TEST(Button, ClicksOnlyWhenInteractable) {
    Cross x;
    Button& b = *x.b["B"];
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // The button field is left at its default here, and that click counts; the same data set to
    // the right button further down does not.
    PointerEventData click(x.es);
    ExecuteEvents::Execute(&b.object(), click, ExecuteEvents::pointerClickHandler);
    BaseEventData submit(x.es);
    ExecuteEvents::Execute(&b.object(), submit, ExecuteEvents::submitHandler);
    EXPECT_EQ(clicks, 2);
    click.button = PointerEventData::InputButton::Right;
    ExecuteEvents::Execute(&b.object(), click, ExecuteEvents::pointerClickHandler);
    b.SetInteractable(false);
    // A direct Press is checked as well, not just the events, so the count stays at 2 from the
    // click and the submit.
    b.Press();
    EXPECT_EQ(clicks, 2);
    // A listener that throws is logged; the next one still runs.
    b.SetInteractable(true);
    b.onClick.AddListener([] { throw std::runtime_error("listener broke"); });
    b.onClick.AddListener([&] { clicks += 10; });
    // Has to exist before the press, since it is what collects the message checked below.
    LogCapture log;
    b.Press();
    // Listeners run in the order they were added: 2 so far, plus 1 from the first and 10 from the
    // third. Without the 10 the exception of the second would have ended the call early.
    EXPECT_EQ(clicks, 13);
    EXPECT_TRUE(log.Contains("listener broke"));
}

TEST(Toggle, FlipsAndTellsListeners) {
    World w;
    Object& cv = w.CreateObject("Canvas");
    cv.AddComponent<Canvas>();
    Object& o = w.CreateObject("Toggle", &cv.transform());
    Toggle& t = o.AddComponent<Toggle>();
    Object& mark = w.CreateObject("Check", &o.transform());
    Image& check = mark.AddComponent<Image>();
    t.SetGraphic(&check);
    // The toggle starts off, and handing it the graphic is enough to hide the mark; no change of
    // value is needed first.
    EXPECT_FLOAT_EQ(check.canvasRenderer().GetAlpha(), 0.0f);
    std::vector<bool> heard;
    t.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    BaseEventData submit(nullptr);
    ExecuteEvents::Execute(&o, submit, ExecuteEvents::submitHandler);
    EXPECT_TRUE(t.isOn());
    EXPECT_FLOAT_EQ(check.canvasRenderer().GetAlpha(), 1.0f);
    t.SetIsOn(true);  // no change, nothing heard
    // The silent setter still has to update the mark, so the alpha is checked again although no
    // listener hears of it.
    t.SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(check.canvasRenderer().GetAlpha(), 0.0f);
    t.SetInteractable(false);
    ExecuteEvents::Execute(&o, submit, ExecuteEvents::submitHandler);
    EXPECT_FALSE(t.isOn());
    // The one entry comes from the first submit. Setting true again is no change, the silent
    // setter tells nobody, and the second submit meets a toggle that is not interactable.
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

// Two of these on one object have the same member function but different addresses, so removing
// the one must leave the other in place.
class VolumeListener : public Component {
public:
    std::vector<float> heard;
    void OnValue(float v) { heard.push_back(v); }
};

TEST(Slider, ListenersCanBeRemovedOneByOneOrAll) {
    World w;
    Object& o = w.CreateObject("Slider");
    Slider& s = o.AddComponent<Slider>();
    VolumeListener& a = o.AddComponent<VolumeListener>();
    VolumeListener& b = o.AddComponent<VolumeListener>();
    std::vector<float> lambdaHeard;
    // Kept in a variable so that the same delegate can be given to RemoveListener later.
    Delegate<float> lambda = [&](float v) { lambdaHeard.push_back(v); };
    s.onValueChanged.AddListener(&a, &VolumeListener::OnValue);
    s.onValueChanged.AddListener(lambda);
    s.onValueChanged.AddListener(&b, &VolumeListener::OnValue);
    s.SetValue(0.5f);
    EXPECT_TRUE(s.onValueChanged.RemoveListener(&a, &VolumeListener::OnValue));
    // The first removal erased the slot, so a second one finds no match and returns false instead
    // of taking b's, which has another owner.
    EXPECT_FALSE(s.onValueChanged.RemoveListener(&a, &VolumeListener::OnValue));
    s.SetValue(0.25f);
    EXPECT_TRUE(s.onValueChanged.RemoveListener(lambda));
    s.SetValue(0.75f);
    // The three values fall off one by one: 0.5 reaches the three listeners, 0.25 comes after a
    // has gone, and 0.75 after the lambda has gone too, which leaves b.
    EXPECT_EQ(a.heard, (std::vector<float>{0.5f}));
    EXPECT_EQ(lambdaHeard, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(b.heard, (std::vector<float>{0.5f, 0.25f, 0.75f}));
    s.onValueChanged.RemoveAllListeners();
    s.SetValue(0.1f);
    EXPECT_EQ(b.heard.size(), 3u);
    EXPECT_EQ(s.onValueChanged.listenerCount(), 0);

    // A listener removing a later one during the call: the later one is not called.
    s.onValueChanged.AddListener([&](float) { s.onValueChanged.RemoveListener(&b, &VolumeListener::OnValue); });
    s.onValueChanged.AddListener(&b, &VolumeListener::OnValue);
    s.SetValue(0.2f);
    EXPECT_EQ(b.heard.size(), 3u);
    // A copy of the slider keeps listeners of its own.
    Slider copy(s);
    copy.onValueChanged.RemoveAllListeners();
    // The one left is the lambda that removed b during the call. Clearing the copy must not reach
    // it, because copying an event makes new slots.
    EXPECT_EQ(s.onValueChanged.listenerCount(), 1);
}

TEST(Slider, RangeValueAndMoves) {
    World w;
    Object& cv = w.CreateObject("Canvas");
    cv.AddComponent<Canvas>();
    Object& o = w.CreateObject("Slider", &cv.transform());
    Slider& s = o.AddComponent<Slider>();
    Object& f = w.CreateObject("Fill", &o.transform());
    Image& fill = f.AddComponent<Image>();
    fill.SetType(Image::Type::Filled);
    s.SetFillImage(&fill);
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    LogCapture log;
    // Swapping gives the range 1 to 5, and the value is brought up to the new lower end.
    s.SetMinValue(5.0f);  // above the maximum 1: swapped
    EXPECT_FLOAT_EQ(s.minValue(), 1.0f);
    EXPECT_FLOAT_EQ(s.maxValue(), 5.0f);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    s.SetMaxValue(0.0f);  // below the minimum 1: swapped again, logged no more
    EXPECT_FLOAT_EQ(s.minValue(), 0.0f);
    EXPECT_FLOAT_EQ(s.maxValue(), 1.0f);
    EXPECT_EQ(log.Count("swapped"), 1);
    s.SetMaxValue(10.0f);
    s.SetValue(12.0f);
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    // The fill is the value's share of the range: 10 of 0 to 10 is 1, and 3 of the same range
    // gives the 0.3 below.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    // NaN fails every ordered comparison, so a plain clamp cannot be relied on to catch it; the
    // old value must stay.
    s.SetValue(NAN);
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    s.SetWholeNumbers(true);
    s.SetValue(3.4f);
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.3f);

    // Navigation along the axis moves the value (no other control that way).
    AxisEventData e(nullptr);
    e.moveDir = MoveDirection::Right;
    // Called directly and with no event system, so this checks the slider's own step: 3 becomes 4.
    s.OnMove(e);
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    s.SetWholeNumbers(false);
    e.moveDir = MoveDirection::Left;
    s.OnMove(e);
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    s.SetDirection(Slider::Direction::RightToLeft);
    // The event still says Left. With the direction turned round, left is towards the maximum, so
    // the same move now raises 3 to 4.
    s.OnMove(e);
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    e.moveDir = MoveDirection::Up;  // across the axis: navigation, no change
    s.OnMove(e);
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    s.SetValueWithoutNotify(7.0f);
    // The last value heard is the 4 of the reversed move; neither the move across the axis nor the
    // silent 7 added one.
    EXPECT_EQ(heard.back(), 4.0f);
}

}  // namespace
}  // namespace engine::ui
