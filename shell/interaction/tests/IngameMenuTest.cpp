// The in-game menu: the toggle gate and its timing, the half-way events, the menu states, the
// quit to the main menu, the pause handlers of the shell, and the application controller's
// options button and recentre.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "shell/AmbientAudioManager.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/PauseHandlers.h"
#include "shell/interaction/SceneLoader.h"
#include "shell/interaction/tests/MenuWorld.h"

namespace {

using engine::LogCapture;
using engine::Time;
using menutest::MenuWorld;
using VXA::UI::IngameMenuBehaviour;
using MenuState = VXA::UI::IngameMenuBehaviour::MenuState;

// Collects what the menu's static events deliver: one bool per accepted toggle request, and a
// count each for pause and resume. The delegates hold this object's address, so a Record has to
// stay where it is once Listen has run; a copy would not receive anything.
struct Record {
    std::vector<bool> toggled;
    int pauses = 0;
    int resumes = 0;
    // Registration goes through the menu's statics, which do nothing once no menu instance exists,
    // so call this after the MenuWorld is built. The bool that arrives is the shown state before
    // the request: false for an opening, true for a closing.
    void Listen() {
        IngameMenuBehaviour::RegisterOnMenuToggledEvent(
            engine::Delegate<bool>([this](bool v) { toggled.push_back(v); }), true);
        IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>([this] { ++pauses; }), true);
        IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<>([this] { ++resumes; }), true);
    }
};

// Matches whole names only, so other events raised in between don't disturb the result. The cast
// makes it comparable with plain int literals.
int Count(const std::vector<std::string>& v, const std::string& name) {
    return static_cast<int>(std::count(v.begin(), v.end(), name));
}

// Walks one full opening and one full closing of about a second each and brackets every moment
// from both sides: just before the half-way point, just after it, and at the end.
TEST(IngameMenu, ToggleTimingHalfwayEventsAndExactAlpha) {
    LogCapture log;
    MenuWorld w;
    ASSERT_TRUE(w.Enter(3));
    ASSERT_TRUE(w.menuFlag->Value);
    Record r;
    r.Listen();

    IngameMenuBehaviour::ToggleMenu();
    // The request frame: toggled with the state before, the world still running.
    ASSERT_EQ(r.toggled, std::vector<bool>{false});
    // The gate shuts inside the call itself, not a frame later; otherwise a second request in the
    // same frame could start a competing fade.
    EXPECT_FALSE(w.menu->canToggleMenu);
    EXPECT_EQ(w.menu->currentSceneIndex, 3);
    EXPECT_TRUE(w.left->activeSelf());
    EXPECT_TRUE(w.right->activeSelf());
    // The controllers were already active inside the call, but the panel and the selection are
    // looked at only after a frame has run.
    w.world.RunFrame();
    EXPECT_TRUE(w.mainPanel->activeSelf());
    EXPECT_EQ(w.events->currentSelectedGameObject(), &w.resume->object());

    // Half-way through: the opening event once; a request mid-fade is ignored.
    w.RunSeconds(0.45);
    EXPECT_EQ(Count(w.raised, "MenuOpened"), 0);
    // 0.45 s is short of the half-way point of the one-second fade and 0.55 s is past it, so the
    // event has to fall between these two checks.
    w.RunSeconds(0.1);
    EXPECT_EQ(Count(w.raised, "MenuOpened"), 1);
    // The text is compared literally, including the two spaces after the routine's name.
    EXPECT_EQ(log.Count("ToggleMenuRoutine  Event MenuOpened (VXA.Events.ScriptableEvent) Invoked from Overlay"), 1);
    // About 0.55 s into the fade the gate is still shut, so no second entry appears in toggled and
    // the running fade goes on to its end.
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_EQ(r.toggled.size(), 1u);
    EXPECT_EQ(r.pauses, 0);

    // Pause only once the full second has passed.
    ASSERT_TRUE(w.world.RunUntil([&] { return r.pauses == 1; }, 90));
    // The second half of the fade must not raise the opening event again.
    EXPECT_EQ(Count(w.raised, "MenuOpened"), 1);
    EXPECT_TRUE(w.menu->menuShown);
    EXPECT_TRUE(w.menu->canToggleMenu);
    // The canvas has to land on exactly 1, hence no tolerance. The backdrop is held between 0.99
    // and 1 instead, so snapping it to its end value would fail the next two checks.
    EXPECT_EQ(w.overlay->CanvasAlpha(), 1.0f);
    EXPECT_GT(w.overlay->SkyboxAlpha(), 0.99f);
    EXPECT_LT(w.overlay->SkyboxAlpha(), 1.0f) << "the backdrop keeps its last blend";
    EXPECT_TRUE(w.overlay->camera()->enabled());

    // Accepted at once after the fade: closing.
    IngameMenuBehaviour::ToggleMenu();
    // The earlier false is still in the list; the new entry is true because the menu was shown
    // when the request came in.
    EXPECT_EQ(r.toggled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(w.left->activeSelf());
    ASSERT_TRUE(w.world.RunUntil([&] { return r.resumes == 1; }, 100));
    EXPECT_EQ(Count(w.raised, "MenuClosed"), 1);
    // The mirror image of the opening: the canvas ends at exactly 0, while the backdrop stops just
    // above 0. The overlay camera goes off and the selection is cleared, so no hidden button stays
    // selected.
    EXPECT_EQ(w.overlay->CanvasAlpha(), 0.0f);
    EXPECT_LT(w.overlay->SkyboxAlpha(), 0.01f);
    EXPECT_GT(w.overlay->SkyboxAlpha(), 0.0f);
    EXPECT_FALSE(w.overlay->camera()->enabled());
    EXPECT_FALSE(w.mainPanel->activeSelf());
    EXPECT_EQ(w.events->currentSelectedGameObject(), nullptr);
    // Resume first, then the Disabled state's controller events.
    EXPECT_EQ(w.raised.back(), "ShowInGameControllers");
}

TEST(IngameMenu, WithoutHalfwayAssetsTogglesRunTheSameSilently) {
    LogCapture log;
    // The false argument gives a world without the half-way event assets. The routine's log line
    // belongs to raising those events, so it must be missing while the pause still arrives.
    MenuWorld w(false);
    ASSERT_TRUE(w.Enter(4));
    Record r;
    r.Listen();
    IngameMenuBehaviour::ToggleMenu();
    ASSERT_TRUE(w.world.RunUntil([&] { return r.pauses == 1; }, 100));
    EXPECT_FALSE(log.Contains("ToggleMenuRoutine"));
}

// Tries three reasons for a refusal one after the other: the scene's index, the lowered flag
// during a load, and a flag that is not set at all. An empty toggled list is the proof of refusal,
// as an accepted request reports itself within the call.
TEST(IngameMenu, GateRefusesMenusLoadingAndAnUnsetFlag) {
    MenuWorld w;
    Record r;
    r.Listen();
    ASSERT_TRUE(w.Enter(2));
    IngameMenuBehaviour::ToggleMenu();
    // The index 2 is recorded although the request is refused, so the index check comes after the
    // recording. The flag check further down comes before it.
    EXPECT_EQ(w.menu->currentSceneIndex, 2);
    EXPECT_TRUE(r.toggled.empty());

    // During a change the flag is down: nothing, and the recorded index stays.
    w.loader->LoadNewScene(3);
    // The flag is down once the load has had a frame. It is asserted because with the flag still
    // up the checks after it would prove nothing about loading.
    w.world.RunFrame();
    ASSERT_FALSE(w.menuFlag->Value);
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_TRUE(r.toggled.empty());
    EXPECT_EQ(w.menu->currentSceneIndex, 2);
    // Completing the change leads to scene 3, where toggling is normally accepted. The missing
    // flag is then the one thing left to refuse, and putting it back lets the same call through.
    ASSERT_TRUE(w.RunChange());
    w.menu->canUseInGameMenu = nullptr;
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_TRUE(r.toggled.empty()) << "a missing flag blocks toggling";
    w.menu->canUseInGameMenu = w.menuFlag;
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_EQ(r.toggled.size(), 1u);
}

// All rows run on one menu, so each starts from the state the row before it left behind; a new row
// also has to hold after its predecessor.
TEST(IngameMenu, MenuStatesTableAndControlsPicture) {
    MenuWorld w;
    w.world.RunFrame();
    struct Case {
        MenuState state;
        std::vector<std::string> events;
        bool main, quit;
        engine::Object* selection;
    };
    // Events are listed in the order they must be raised, as the whole vectors are compared.
    // QuitConfirm and Settings expect the same panel and selection and raise nothing, so the
    // controllers stay as Main left them.
    const std::vector<Case> cases = {
        {MenuState::Main, {"HideInGameControllers", "ShowMenuControllers"}, true, false, &w.resume->object()},
        {MenuState::QuitConfirm, {}, false, true, &w.quitYes->object()},
        {MenuState::Settings, {}, false, true, &w.quitYes->object()},
        {MenuState::Disabled, {"HideMenuControllers", "ShowInGameControllers"}, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Without clearing, events of the row before, or of the first frame, would be counted to
        // this state.
        w.raised.clear();
        // The cast picks the integer form of the call; the enum form is used further down, so both
        // are covered.
        w.menu->SetMenuState(static_cast<int>(c.state));
        EXPECT_EQ(w.raised, c.events);
        EXPECT_EQ(w.mainPanel->activeSelf(), c.main);
        EXPECT_EQ(w.quitPanel->activeSelf(), c.quit);
        EXPECT_EQ(w.events->currentSelectedGameObject(), c.selection);
    }
    // Unset event assets are skipped.
    w.menu->ShowMenuControllers = nullptr;
    w.raised.clear();
    w.menu->SetMenuState(MenuState::Main);
    // The unset second event is passed over without stopping the first one from being raised.
    EXPECT_EQ(w.raised, std::vector<std::string>{"HideInGameControllers"});

    // The picture's object follows the sprite: setting one shows it, and null both clears the
    // sprite and hides the object. The texture's content plays no part here.
    IngameMenuBehaviour::SetMenuControls(engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4)));
    EXPECT_TRUE(w.controls->object().activeSelf());
    EXPECT_NE(w.controls->sprite(), nullptr);
    IngameMenuBehaviour::SetMenuControls(nullptr);
    EXPECT_FALSE(w.controls->object().activeSelf());
    EXPECT_EQ(w.controls->sprite(), nullptr);
}

TEST(IngameMenu, StaticsReadEmptyOnceTheMenuIsDestroyed) {
    MenuWorld w;
    ASSERT_TRUE(w.Enter(3));
    ASSERT_EQ(IngameMenuBehaviour::instance(), w.menu);
    // Destroying at once, rather than at the end of a frame, lets the next line see the empty
    // instance straight away.
    w.world.DestroyImmediate(*w.menu);
    EXPECT_EQ(IngameMenuBehaviour::instance(), nullptr);
    // Every static is a silent no-op now.
    IngameMenuBehaviour::ToggleMenu();
    IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>([] {}), true);
    IngameMenuBehaviour::SetMenuControls(nullptr);
    IngameMenuBehaviour::DeregisterAppController();
    // Longer than a whole fade, so a routine wrongly started by one of the calls above would have
    // time to touch the destroyed menu.
    w.RunSeconds(1.5);
}

// What each shell handler does at each moment: log lines, time scale, ambience and music.
TEST(PauseHandlers, TableOfMomentsLogLinesAndCleanUp) {
    // The prefix does double duty: it picks the component to add and begins the log lines to
    // expect. The three flags are independent of each other; PV, for instance, leaves time running
    // and yet sets it to 1 when destroyed.
    struct Case {
        std::string prefix;
        bool stopsTime;
        bool holdsAudio;
        bool restoresOnDestroy;
    };
    const std::vector<Case> cases = {
        {"PauseHandlerPV", false, true, true},
        {"PauseHandlerSOS", true, true, true},
        {"PauseMenuDebugger", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // A fresh capture and a fresh world for each handler, so the log counts start from zero.
        LogCapture log;
        MenuWorld w;
        ASSERT_TRUE(w.Enter(3));
        engine::Object& holder = w.world.CreateObject("Handler");
        if (c.prefix == "PauseHandlerPV") holder.AddComponent<VXA::UI::PauseHandlerPV>();
        if (c.prefix == "PauseHandlerSOS") holder.AddComponent<VXA::UI::PauseHandlerSOS>();
        if (c.prefix == "PauseMenuDebugger") holder.AddComponent<VXA::UI::PauseMenuDebugger>();
        // The pitch of the first music source serves as the probe for held audio: 0 while held, 1
        // while playing.
        auto* ambience = ZELT::Audio::AmbientAudioManager::Instance();
        ASSERT_NE(ambience, nullptr);
        engine::AudioSource* music = ambience->MusicSource().m_source1.get();
        ASSERT_NE(music, nullptr);

        IngameMenuBehaviour::ToggleMenu();
        // The request is logged inside the call, but the pause itself comes with the end of the
        // fade: at 0.5 s time still runs, at 1.1 s the full second has passed.
        EXPECT_EQ(log.Count(c.prefix + ":: Menu Toggled - Pausing"), 1);
        w.RunSeconds(0.5);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the world runs through the fade-in";
        w.RunSeconds(0.6);
        EXPECT_EQ(log.Count(c.prefix + ":: Game Paused"), 1);
        EXPECT_EQ(Time::timeScale(), c.stopsTime ? 0.0f : 1.0f);
        EXPECT_EQ(music->pitch(), c.holdsAudio ? 0.0f : 1.0f);

        IngameMenuBehaviour::ToggleMenu();
        EXPECT_EQ(log.Count(c.prefix + ":: Menu Toggled - Resuming"), 1);
        // For SOS the time scale is 0 here, so the fade-out has to advance on unscaled time; on
        // scaled time it would never finish and time would stay stopped.
        w.RunSeconds(0.5);
        EXPECT_EQ(Time::timeScale(), c.stopsTime ? 0.0f : 1.0f) << "paused through the fade-out";
        w.RunSeconds(0.6);
        EXPECT_EQ(log.Count(c.prefix + ":: Game Resumed"), 1);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(music->pitch(), 1.0f);

        // Disabled: no more listeners.
        holder.SetActive(false);
        // This opens the menu again with the handler inactive. The count stays at 1, the line from
        // the first opening.
        IngameMenuBehaviour::ToggleMenu();
        EXPECT_EQ(log.Count(c.prefix + ":: Menu Toggled - Pausing"), 1);
        w.RunSeconds(1.1);
        holder.SetActive(true);
        // Stopping time by hand makes the effect of the destruction visible: a handler that
        // restores brings back 1, while the debugger leaves the 0 alone.
        Time::SetTimeScale(0.0f);
        w.world.DestroyImmediate(holder);
        EXPECT_EQ(Time::timeScale(), c.restoresOnDestroy ? 1.0f : 0.0f);
        // The time scale is global and outlives this world; without this the debugger's 0 would
        // leak into later tests.
        Time::SetTimeScale(1.0f);
    }
}

// Begin events belong to the request and End events to the finished fade. Each wait of 1.1 s
// covers the full second, so the second toggle is accepted and the four names arrive in order.
TEST(PauseHandlers, RelayRaisesItsFourEvents) {
    MenuWorld w;
    ASSERT_TRUE(w.Enter(3));
    auto& relay = w.world.CreateObject("Relay").AddComponent<VXA::UI::PauseMenuEvent>();
    std::vector<std::string> seen;
    relay.OnPauseBegin.Add(engine::Delegate<>([&] { seen.push_back("PauseBegin"); }));
    relay.OnPauseEnd.Add(engine::Delegate<>([&] { seen.push_back("PauseEnd"); }));
    relay.OnResumeBegin.Add(engine::Delegate<>([&] { seen.push_back("ResumeBegin"); }));
    relay.OnResumeEnd.Add(engine::Delegate<>([&] { seen.push_back("ResumeEnd"); }));
    IngameMenuBehaviour::ToggleMenu();
    w.RunSeconds(1.1);
    IngameMenuBehaviour::ToggleMenu();
    w.RunSeconds(1.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"PauseBegin", "PauseEnd", "ResumeBegin", "ResumeEnd"}));
}

// Follows a quit through its refusals, its fade, the unloading of scene 3 and the arrival in scene
// 2. It checks throughout that quitting goes round the toggle and resume events, so listeners must
// not wait for a resume.
TEST(IngameMenu, QuitFromAPausedSceneRaisesNoResumeAndWaitsForTheMainMenu) {
    MenuWorld w;
    ASSERT_TRUE(w.Enter(3));
    w.world.CreateObject("Handler").AddComponent<VXA::UI::PauseHandlerSOS>();
    Record r;
    r.Listen();
    // Not open: the quit does nothing (a second routine would fight the toggle).
    w.menu->QuitToMainMenu();
    w.RunSeconds(1.5);
    EXPECT_EQ(w.Active(), 3);

    IngameMenuBehaviour::ToggleMenu();
    // At 0.5 s the opening fade is half done, so the quit is dropped rather than queued. After 1.2
    // s the pause has come and scene 3 is still active.
    w.RunSeconds(0.5);
    w.menu->QuitToMainMenu();
    w.RunSeconds(0.7);
    EXPECT_EQ(r.pauses, 1);
    EXPECT_EQ(w.Active(), 3) << "a quit mid-fade is ignored";
    // The quit below starts with the world stopped, so its fade also has to run on unscaled time.
    ASSERT_EQ(Time::timeScale(), 0.0f);

    engine::Object& product = w.world.CreateObject("ProductLoader");
    // Persistent, so that unloading scene 3 does not take this loader along with it.
    w.world.MarkPersistent(product);
    auto& productLoader = product.AddComponent<VXA::SceneLoader>();
    productLoader.HasFullExperienceBeenStarted = true;
    w.menu->QuitToMainMenu();
    EXPECT_FALSE(w.menu->canToggleMenu);
    EXPECT_FALSE(w.left->activeSelf());
    EXPECT_TRUE(w.right->activeSelf());
    // Half-way, the backdrop's colour and the canvas are already changing, but the flag on the
    // loader is untouched; it falls only with the end of the fade, when the load starts.
    w.RunSeconds(0.5);
    EXPECT_GT(w.overlay->SkyboxColorLerp(), 0.0f);
    EXPECT_LT(w.overlay->CanvasAlpha(), 1.0f);
    EXPECT_TRUE(productLoader.HasFullExperienceBeenStarted);
    w.RunSeconds(0.6);
    EXPECT_FALSE(w.menu->menuShown);
    EXPECT_FALSE(productLoader.HasFullExperienceBeenStarted) << "the quit ends the full experience";
    EXPECT_TRUE(w.loader->CurrentlyLoading());
    // The launch scene goes; its handler puts time back to 1 on the way.
    ASSERT_TRUE(w.world.RunUntil([&] { return !w.scenes.GetSceneByBuildIndex(3).isLoaded(); }, 90 * 10));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The old scene is gone and the gate is still shut. It must open only after the main menu has
    // arrived, or a toggle could slip in between the two scenes.
    EXPECT_FALSE(w.menu->canToggleMenu);
    ASSERT_TRUE(w.RunChange());
    w.world.RunFrame();
    EXPECT_EQ(w.Active(), 2);
    EXPECT_TRUE(w.menu->canToggleMenu);
    // No resume and no second toggle entry: the counts are still those of the opening.
    EXPECT_EQ(r.resumes, 0);
    EXPECT_EQ(r.toggled.size(), 1u);
    EXPECT_EQ(r.pauses, 1);
    // Allowed again, and the main menu's index refuses it anyway.
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_EQ(r.toggled.size(), 1u);
    // Back into a mode scene the menu works once more.
    ASSERT_TRUE(w.Enter(4));
    // An accepted request after the quit shows that the menu was left closed and its gate open.
    IngameMenuBehaviour::ToggleMenu();
    EXPECT_EQ(r.toggled.size(), 2u);
}

// ---- The application controller ----

struct ControllerWorld : MenuWorld {
    ZELT::ApplicationControl::ApplicationController* controller = nullptr;
    engine::Object* target = nullptr;
    int recentred = 0;
    Record r;
    ControllerWorld() {
        // Fatal assertions cannot be used in a constructor, so a failed entry is recorded and
        // construction goes on.
        EXPECT_TRUE(Enter(3));
        target = &world.CreateObject("Target");
        // Away from the origin and turned by 90 degrees, so that a forgotten offset or turn shows
        // up in the result.
        target->transform().SetPosition({10.0f, 2.0f, -4.0f});
        target->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        // Holds back activation until the constructor ends, so the controller wakes with its
        // target already set.
        auto batch = world.DeferActivation();
        auto& o = world.CreateObject("AppController");
        controller = &o.AddComponent<ZELT::ApplicationControl::ApplicationController>();
        controller->targetCameraPosition = &target->transform();
        // The event is static and outlives this world. Binding object and member function, instead
        // of a lambda, lets the destructor build an equal delegate for the removal.
        ZELT::ApplicationControl::ApplicationController::OnRecentredPlayer.Add(
            engine::Delegate<>(this, &ControllerWorld::Recentred));
        r.Listen();
    }
    // Runs before the base world is torn down, so a recentre raised later cannot reach a dead
    // counter.
    ~ControllerWorld() {
        ZELT::ApplicationControl::ApplicationController::OnRecentredPlayer.Remove(
            engine::Delegate<>(this, &ControllerWorld::Recentred));
    }
    void Recentred() { ++recentred; }
};

TEST(ApplicationController, OptionsShortPressTogglesLongHoldRecentresOnce) {
    struct Case {
        double hold;
        int toggles;
        int recentres;
    };
    // The switch from press to hold lies between 0.5 and 1.5 s. The 3 s case shows that holding on
    // does not recentre a second time, and neither long hold toggles on release.
    for (const Case c : {Case{0.5, 1, 0}, Case{1.5, 0, 1}, Case{3.0, 0, 1}}) {
        SCOPED_TRACE(c.hold);
        ControllerWorld w;
        // The controller has registered itself with the menu by the time it is active.
        EXPECT_EQ(w.menu->appController(), w.controller);
        w.Options(0.2, c.hold);
        // The run lasts 0.5 s beyond the hold, so the release falls within it.
        w.RunSeconds(c.hold + 0.5);
        EXPECT_EQ(static_cast<int>(w.r.toggled.size()), c.toggles);
        EXPECT_EQ(w.recentred, c.recentres);
    }
}

TEST(ApplicationController, WithTimeStoppedEveryReleaseTogglesAndNothingRecentres) {
    ControllerWorld w;
    w.world.CreateObject("Handler").AddComponent<VXA::UI::PauseHandlerSOS>();
    w.Options(0.1, 0.2);
    w.RunSeconds(1.5);
    ASSERT_EQ(w.r.pauses, 1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // With time running, a hold of 2 s would recentre. Here time is stopped by the SOS handler, so
    // the release closes the menu instead, and 3.5 s leave room for the hold and the whole
    // fade-out up to the resume.
    w.Options(0.1, 2.0);
    w.RunSeconds(3.5);
    EXPECT_EQ(w.r.toggled.size(), 2u);
    EXPECT_EQ(w.recentred, 0);
    EXPECT_EQ(w.r.resumes, 1);
}

TEST(ApplicationController, RecentrePutsTheHeadOnTheTargetFacingItsYaw) {
    ControllerWorld w;
    engine::Transform* rig = ZELT::PlayerReferenceHolder::PlayerPivot();
    engine::Transform* head = ZELT::PlayerReferenceHolder::Camera();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(head, nullptr);
    // A head offset on all three axes plus a turn of its own, so the result depends on the offset
    // being rotated correctly.
    head->SetLocalPosition({0.3f, 1.6f, 0.2f});
    head->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    struct Case {
        engine::Vector3 rigEuler;
    };
    // The first rig already has the target's yaw, the second is turned away, and the third is also
    // tilted to check that the recentre levels it.
    for (const Case c : {Case{{0.0f, 90.0f, 0.0f}}, Case{{0.0f, -40.0f, 0.0f}}, Case{{5.0f, -40.0f, 3.0f}}}) {
        SCOPED_TRACE(c.rigEuler.y);
        rig->SetEulerAngles(c.rigEuler);
        rig->SetPosition({-20.0f, 0.0f, 6.0f});
        // Read before the call, as the expected place depends on the rotation the rig is about to
        // lose.
        const engine::Quaternion before = rig->rotation();
        const int raised = w.recentred;
        w.controller->RecentrePlayer();
        // The rig is placed by the target's turn of the head offset, then turned about the head to
        // the target's yaw: the head lands on the target when the rig already faced that way, and
        // otherwise where the offset turned by the rig's own rotation puts it.
        const engine::Vector3 hl = head->localPosition();
        // For the rig at yaw 90 both turned offsets are equal and cancel, leaving the target's
        // (10, 2, -4). At yaw -40 they differ in x and z; the height stays 2, because a pure yaw
        // keeps the 1.6 in both terms.
        const engine::Vector3 expected =
            w.target->transform().position() - w.target->transform().TransformVector(hl) + before * hl;
        const engine::Vector3 h = head->position();
        // The tilted rig is judged by its final rotation alone. Comparing with 0 exactly is fine,
        // as the value is the literal from the table.
        if (c.rigEuler.x == 0.0f) {
            EXPECT_NEAR(h.x, expected.x, 1e-3f);
            EXPECT_NEAR(h.y, expected.y, 1e-3f);
            EXPECT_NEAR(h.z, expected.z, 1e-3f);
        }
        // The rig itself ends at 90; the head's own 30 degrees are not subtracted.
        EXPECT_NEAR(rig->eulerAngles().y, 90.0f, 1e-2f);
        EXPECT_NEAR(rig->localEulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(rig->localEulerAngles().z, 0.0f, 1e-3f);
        // The base offset is the negative of the head's local height of 1.6.
        EXPECT_NEAR(w.controller->CameraBaseOffset().y, -1.6f, 1e-5f);
        EXPECT_EQ(w.recentred, raised + 1);
    }
    // With the rig facing the target's way the offsets cancel, so the head lands on the target
    // wherever the rig stood before.
    rig->SetEulerAngles({0.0f, 90.0f, 0.0f});
    w.controller->RecentrePlayer();
    EXPECT_NEAR((head->position() - w.target->transform().position()).magnitude(), 0.0f, 1e-3f);

    // Without a target: a warning, nothing moves, nothing is raised.
    LogCapture log;
    const engine::Vector3 before = rig->position();
    w.controller->targetCameraPosition = nullptr;
    w.controller->RecentrePlayer();
    w.controller->MovePlayerTo(nullptr, 0.5f, false);
    EXPECT_EQ(rig->position(), before);
    // Three recentres in the loop and one after it; the two calls without a target add none.
    EXPECT_EQ(w.recentred, 4);
    EXPECT_TRUE(log.Contains("no target camera position"));
    EXPECT_TRUE(log.Contains("MovePlayerTo without a target"));
}

TEST(ApplicationController, MoveReparentAndExit) {
    ControllerWorld w;
    engine::Transform* rig = ZELT::PlayerReferenceHolder::PlayerPivot();
    engine::Object& dest = w.world.CreateObject("Dest");
    dest.transform().SetPosition({-3.0f, 0.0f, 7.0f});
    // The true asks for parenting as well. After 0.1 s the new target, the recentre and the new
    // parent are all in place, although 0.2 s was passed.
    w.controller->MovePlayerTo(&dest.transform(), 0.2f, true);
    w.RunSeconds(0.1);
    EXPECT_EQ(w.controller->targetCameraPosition.get(), &dest.transform());
    EXPECT_EQ(w.recentred, 1);
    EXPECT_EQ(rig->parent(), &dest.transform());

    engine::Object& carrier = w.world.CreateObject("Carrier");
    // Taken before the change of parent, to show that the rig keeps its place in the world and is
    // not carried to the new parent's.
    const engine::Vector3 world = rig->position();
    w.controller->ReparentPlayerObject(&carrier.transform(), 0.5f);
    // Still the old parent at 0.4 s and the new one at 0.6 s, on either side of the 0.5 s delay.
    w.RunSeconds(0.4);
    EXPECT_EQ(rig->parent(), &dest.transform());
    w.RunSeconds(0.2);
    EXPECT_EQ(rig->parent(), &carrier.transform());
    EXPECT_NEAR((rig->position() - world).magnitude(), 0.0f, 1e-4f);

    // Leaving from a stopped world has to restore time within the call, before the scene change
    // runs.
    Time::SetTimeScale(0.0f);
    w.controller->ExitToMainMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(w.RunChange());
    EXPECT_EQ(w.Active(), 2);
}

TEST(ApplicationController, HeadsetPresenceRecentresOnPutOnAndTakeOff) {
    LogCapture log;
    ControllerWorld w;
    // Timeline entries count from the world's origin, so the present time less the origin, plus
    // 0.05, lies just ahead. The 0.2 s run then passes it.
    w.timeline->At(Time::unscaledTimeAsDouble() - w.origin + 0.05, "head.presence", 0.0f);
    w.RunSeconds(0.2);
    w.controller->CheckUserHeadsetStart();
    // The baseline is taken with the headset off, so recentres from the set-up don't matter below.
    const int base = w.recentred;
    EXPECT_FALSE(log.Contains("Headset"));
    w.timeline->At(Time::unscaledTimeAsDouble() - w.origin + 0.05, "head.presence", 1.0f);
    w.RunSeconds(0.2);
    w.controller->CheckUserHeadsetStart();
    EXPECT_EQ(log.Count("Headset Worn"), 1);
    EXPECT_EQ(w.recentred, base + 1);
    // Asking again without a change does nothing: the check acts on the transition, not on the
    // state.
    w.controller->CheckUserHeadsetStart();
    EXPECT_EQ(w.recentred, base + 1);
    w.timeline->At(Time::unscaledTimeAsDouble() - w.origin + 0.05, "head.presence", 0.0f);
    w.RunSeconds(0.2);
    // Taking the headset off is a transition too and recentres once more.
    w.controller->CheckUserHeadsetStart();
    EXPECT_EQ(log.Count("Headset Removed"), 1);
    EXPECT_EQ(w.recentred, base + 2);
}

}  // namespace
