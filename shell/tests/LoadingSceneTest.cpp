// The loading scene: the typewriter reveal of intro cards with its clicks and music, and the
// loader handle's switch between the loader graphic and the card display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AmbientAudioManager.h"
#include "shell/IntroCard.h"
#include "shell/LoaderHandle.h"
#include "shell/LoadingSceneAnimation.h"
#include "shell/LoadingScreenBehaviour.h"
#include "shell/LoadingText.h"
#include "shell/TypeFX.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Time;
using engine::World;
using VXA::Data::IntroCard;
using VXA::UI::TypeFX;
using ZELT::Audio::AmbientAudioManager;

// A count of letters turns into the text shown so far. GenString reads only the lines and the
// direction set here, so no display, sound or frame is needed.
TEST(TypeFX, GenStringRevealsLineByLine) {
    World world;
    auto& fx = world.CreateObject("CRT").AddComponent<TypeFX>();
    fx._textlines = {"AB", "CD"};
    // The line break is not counted as a letter and comes only with the first letter after it: 2
    // gives "AB" with nothing behind it, while 3 gives "AB", the break and "C".
    const std::pair<int, std::string> forward[] = {{0, ""}, {1, "A"}, {2, "AB"}, {3, "AB\nC"}, {4, "AB\nCD"}};
    for (const auto& [n, text] : forward) EXPECT_EQ(fx.GenString(n), text) << n;
    fx.reversed = true;
    // Reversing turns round the order of the lines, not the letters inside them, so the last line
    // is revealed first and still reads from left to right.
    const std::pair<int, std::string> backward[] = {{2, "CD"}, {3, "CD\nA"}, {4, "CD\nAB"}};
    for (const auto& [n, text] : backward) EXPECT_EQ(fx.GenString(n), text) << n;
    // Letters are characters, not bytes.
    fx.reversed = false;
    // The first line has three characters in five bytes. A count of 1 must return both bytes of
    // the first character, and a count of 4 takes the whole line and then the X. Counting bytes
    // would cut a character in half.
    fx._textlines = {"\xC3\xA9t\xC3\xA9", "X"};
    EXPECT_EQ(fx.GenString(1), "\xC3\xA9");
    EXPECT_EQ(fx.GenString(4), "\xC3\xA9t\xC3\xA9\nX");
}

// A wired card display that most TypeFX tests share: one object with the canvas and the
// typewriter, and below it the title, the picture and two audio sources. A test calls Init itself
// or through Run, then steps frames and reads the text, the click source and the title.
struct CardWorld {
    World world;
    // Declared after the world it is built on, so it is also destroyed before that world.
    engine::AudioSystem audio{world};
    TypeFX* fx = nullptr;
    AudioSource* click = nullptr;
    AudioSource* banter = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Image* picture = nullptr;

    CardWorld() {
        engine::Object& crt = world.CreateObject("CRT");
        crt.AddComponent<engine::ui::Canvas>();
        fx = &crt.AddComponent<TypeFX>();
        title = &world.CreateObject("Title", &crt.transform()).AddComponent<engine::ui::Text>();
        engine::Object& pictureObject = world.CreateObject("Picture", &crt.transform());
        picture = &pictureObject.AddComponent<engine::ui::Image>();
        // The picture starts hidden, so finding it active later proves that Init switched it on.
        pictureObject.SetActive(false);
        fx->titlePro = title;
        fx->image = picture;
        click = &world.CreateObject("Click", &crt.transform()).AddComponent<AudioSource>();
        click->SetPlayOnAwake(false);
        // The clip is far longer than any run here, so the source keeps playing after its first
        // click. That is why a new click is recognised by its play position being zero and not by
        // isPlaying alone.
        click->SetClip(AudioClip::WithLength("click", 60.0));
        banter = &world.CreateObject("Banter", &crt.transform()).AddComponent<AudioSource>();
        banter->SetPlayOnAwake(false);
        fx->clickSource = click;
        fx->banterSource = banter;
        world.RunFrame();  // a frame has passed, as in any scene
    }
    // The provider is registered on the class, not on this display, and the music test's lambda
    // refers to local variables. Clearing it here keeps a later world from calling into variables
    // that are gone, and gives each world after this one a start without music.
    ~CardWorld() { TypeFX::RegisterIntroClipProvider(nullptr); }

    // One entry a frame: the text shown and whether a click started in that frame.
    struct Frame {
        // Scaled seconds since just before Init, so 0 is the frame of Init itself.
        double t;
        std::string text;
        bool clicked;
    };
    // Starts a card and records it frame by frame. The loop tests the time before it steps, so the
    // last entry is the first one at or past the given seconds; with steps of 0.25 s, a run of 1.8
    // s ends with an entry at 2.0 s.
    std::vector<Frame> Run(const IntroCard& card, float seconds) {
        std::vector<Frame> frames;
        const double t0 = Time::timeAsDouble();
        fx->Init(card);
        // Recorded before any frame runs, so entry 0 shows what Init does at once. A click that
        // has just started has play position 0; by the next frame it has moved on, so one click is
        // counted in one entry only.
        frames.push_back({0.0, fx->text, click->isPlaying() && click->time() == 0.0f});
        while (Time::timeAsDouble() - t0 < seconds) {
            world.RunFrame();
            frames.push_back({Time::timeAsDouble() - t0, fx->text, click->isPlaying() && click->time() == 0.0f});
        }
        return frames;
    }
};

// Sets just the lines and the duration; the other fields, such as the picture, keep their
// defaults.
IntroCard Card(std::vector<std::string> lines, float duration) {
    IntroCard c;
    c._textlines = std::move(lines);
    c.duration = duration;
    return c;
}

// The reveal time is the duration less 4 s of standing text, here 2 s for three letters. The blank
// counts as a letter for the timing but makes no sound.
TEST(TypeFX, OneClickPerCountNeverAfterABlank) {
    CardWorld w;
    // "A B" over 2 s of reveal (duration 6, 4 s static): n = 1.5 t letters, halves to even.
    const auto frames = w.Run(Card({"A B"}, 6.0f), 7.0f);
    std::vector<std::string> changes;
    int clicks = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Keeps the text only where it differs from the entry before, so the list shows each stage
        // once and in order. A skipped or repeated stage would show up as a different list.
        if (i == 0 || frames[i].text != frames[i - 1].text) changes.push_back(frames[i].text);
        clicks += frames[i].clicked ? 1 : 0;
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"", "A", "A ", "A B"}));
    EXPECT_EQ(clicks, 2) << "A and B click, the blank does not";
    EXPECT_EQ(w.fx->_letterCount, 3);
    EXPECT_EQ(w.fx->_lineCount, 1);
    // The rounded count changes where 1.5 t passes 0.5, 1.5 and 2.5, which is at 1/3 s, 1 s and
    // 5/3 s. Frame times need not meet these points exactly, so the checks below leave out one
    // frame on either side of each change.
    constexpr double frame = 1.0 / 90.0;
    for (const auto& f : frames) {
        if (f.t < 1.0 / 3.0 - frame) {
            EXPECT_EQ(f.text, "") << f.t;
        }
        if (f.t > 1.0 / 3.0 + frame && f.t < 1.0 - frame) {
            EXPECT_EQ(f.text, "A") << f.t;
        }
        if (f.t > 1.0 + frame && f.t < 5.0 / 3.0 - frame) {
            EXPECT_EQ(f.text, "A ") << f.t;
        }
        if (f.t > 5.0 / 3.0 + frame) {
            EXPECT_EQ(f.text, "A B") << f.t;
        }
    }
    EXPECT_GE(w.click->pitch(), 0.6f);
    EXPECT_LE(w.click->pitch(), 0.65f);
}

// With n = 2 × timer and steps of 0.25 s, every second entry lands on a half. The halves 0.5, 1.5,
// 2.5 and 3.5 must become 0, 2, 2 and 4.
TEST(TypeFX, CountsRoundHalvesToEven) {
    CardWorld w;
    // A quarter of a second has an exact binary value, so the summed timer carries no rounding
    // error that could push a half to one side.
    ASSERT_TRUE(w.world.SetFrameDelta(0.25f));  // exact times, so halves are met exactly
    // Four letters over 2 s of reveal: n = 2 × timer.
    const auto frames = w.Run(Card({"AB", "CD"}, 6.0f), 1.8f);
    // At 0.25 s the count 0.5 still shows nothing, and at 1.25 s the count 2.5 stays at "AB".
    // Rounding halves up would show "A" and "AB" with the "C" there.
    const std::vector<std::string> expected{"", "", "A", "AB", "AB", "AB", "AB\nC", "AB\nCD"};
    // Asserted, not just expected, because the loop below indexes frames by the length of the
    // expected list.
    ASSERT_GE(frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(frames[i].text, expected[i]) << "timer " << frames[i].t;
    EXPECT_EQ(w.title->text(), "AB\nCD") << "the display shows the revealed text";
}

// All checks follow Init without a frame in between, so clearing the old text and showing the
// picture must happen inside Init and not in a later step of the routine.
TEST(TypeFX, CardPictureShowsAndTheDisplayIsClearedFirst) {
    CardWorld w;
    w.title->SetText("old card");
    IntroCard card = Card({"AB"}, 6.0f);
    card.image = engine::ui::Sprite::Create(nullptr, "Shuttle");
    w.fx->Init(card);
    EXPECT_EQ(w.title->text(), "");
    EXPECT_TRUE(w.picture->object().activeSelf());
    EXPECT_EQ(w.picture->sprite(), card.image);
    // Without a picture the display is left as it was.
    CardWorld v;
    // A second world is used because the picture in the first one is already active and has its
    // sprite.
    v.fx->Init(Card({"AB"}, 6.0f));
    EXPECT_FALSE(v.picture->object().activeSelf());
    EXPECT_EQ(v.picture->sprite(), nullptr);
}

// When no time is left for a reveal, the whole text must appear at once with a single click, and
// the card must still stand for its static time.
TEST(TypeFX, ShortCardsShowTheirWholeText) {
    struct Case {
        const char* name;
        float duration;
        bool allAtOnce;
    };
    // With 4 s of static time the first two cards leave −1 s and 0 s for the reveal, so letters
    // per second would have no usable value. The third has 4 s left but asks for all the text at
    // once.
    const Case cases[] = {
        {"duration below the static time", 3.0f, false},
        {"duration equal to the static time", 4.0f, false},
        {"reveal within one frame", 8.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardWorld w;
        w.fx->displayAllTextAtOnce = c.allAtOnce;
        // At 90 frames a second this is about five frames after Init, enough to see that the click
        // is not repeated.
        const auto frames = w.Run(Card({"AB", "CD"}, c.duration), 0.05f);
        EXPECT_EQ(frames.front().text, "AB\nCD") << "shown in the frame of Init";
        EXPECT_TRUE(frames.front().clicked);
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].clicked);
    }
    // A reveal within one frame ends with the reveal's time plus the static time.
    CardWorld w;
    w.fx->displayAllTextAtOnce = true;
    // With this curve and a black first colour, any flicker would darken the title at the start of
    // the second. The title staying white therefore shows that this path leaves the colour alone.
    w.fx->_monitorCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    w.fx->_textColor1 = {0.0f, 0.0f, 0.0f, 1.0f};
    // The routine is started directly, without Init. It runs up to its first wait inside
    // StartRoutine, so the handle and the title can be checked before a frame has passed.
    const auto h = w.fx->StartRoutine(w.fx->ShowTextRoutine(1.0f));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(w.title->color(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f})) << "no flicker";
    // The static time of 4 s is 360 frames. The routine must still run after 358 frames and have
    // ended after 362, which leaves two frames of play on either side.
    w.world.RunFrames(90 * 4 - 2);
    EXPECT_TRUE(h.IsRunning());
    w.world.RunFrames(4);
    EXPECT_FALSE(h.IsRunning());

    // Started in a frame without scaled time (a paused menu), it reveals in the next frame
    // instead of looping for ever.
    engine::Time::SetTimeScale(0.0f);
    // This frame passes with time scale 0, so the scaled frame time is zero when the next routine
    // starts.
    w.world.RunFrame();
    w.fx->_textlines = {"XY"};
    // Init is not called here, so the letter count that goes with the lines is set by hand: "XY"
    // has two. The display is still set to show all its text at once.
    w.fx->_letterCount = 2;
    const auto paused = w.fx->StartRoutine(w.fx->ShowTextRoutine(6.0f));
    // The test does not restore the time scale itself; starting the routine does. The next frame
    // then has scaled time and the reveal can finish in it.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    w.world.RunFrame();
    EXPECT_EQ(w.fx->text, "XY");
    EXPECT_TRUE(paused.IsRunning());
}

// Black to white over a linear curve makes the red channel equal to the phase within the current
// second, so the phase can be read straight from the title's colour.
TEST(TypeFX, FlickerFollowsTheCurveOverEachSecond) {
    CardWorld w;
    w.fx->_monitorCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    w.fx->_textColor1 = {0.0f, 0.0f, 0.0f, 1.0f};
    w.fx->_textColor2 = {1.0f, 1.0f, 1.0f, 1.0f};
    w.fx->Init(Card({"AB"}, 6.0f));
    // 135 frames are 1.5 s, past the first whole second, so a flicker that did not start again
    // each second would stand at its end value and not near the middle.
    for (int i = 0; i < 90 + 45; ++i) w.world.RunFrame();
    // The routine last set the colour at timer 1.5 - a frame: phase about 0.49.
    EXPECT_NEAR(w.title->color().r, 0.49f, 0.02f);
    const auto flash = w.fx->StartRoutine(w.fx->TextFlash(0.5f));
    // The flash sets its first colour as it starts. No frame runs between the start and this
    // check, so the card's own routine cannot have written over it.
    EXPECT_EQ(w.title->color().r, 0.0f);
    // 46 frames are about 0.51 s, just past the flash's 0.5 s.
    w.world.RunFrames(46);
    EXPECT_FALSE(flash.IsRunning());
}

// The clip is fetched once during Init, but the music starts only after the first second. The two
// blocks have separate worlds, so the first one's provider is cleared before the second one
// starts.
TEST(TypeFX, MusicOnceAfterTheFirstSecondWithTheRegisteredClip) {
    {
        CardWorld w;
        const auto theme = AudioClip::WithLength("theme", 60.0);
        int asked = 0;
        // Counts its calls, to show that the clip is asked for once for the card and not in each
        // frame.
        TypeFX::RegisterIntroClipProvider([&] {
            ++asked;
            return theme;
        });
        const double t0 = Time::timeAsDouble();
        w.fx->Init(Card({"AB"}, 6.0f));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.banter->clip(), theme);
        double started = -1.0;
        while (Time::timeAsDouble() - t0 < 5.0) {
            w.world.RunFrame();
            AmbientAudioManager* m = AmbientAudioManager::Existing();
            // The manager may not exist before the music starts, so null is tested first. Only the
            // first sighting of a music source is kept as the start time.
            if (started < 0.0 && m != nullptr && m->hasMusicSource()) started = Time::timeAsDouble() - t0;
        }
        EXPECT_NEAR(started, 1.0, 2.0 / 90.0);
        auto& music = AmbientAudioManager::Existing()->MusicSource();
        EXPECT_TRUE(music.playingFirstSource) << "one request only";
        EXPECT_EQ(music.m_source1->clip(), theme);
        EXPECT_TRUE(music.m_source1->isPlaying());
        // The loop runs to 5 s and the music starts at about 1 s, so the 3 s fade has ended by now
        // and the volume must stand at its final 0.6.
        EXPECT_NEAR(music.m_source1->volume(), 0.6f, 1e-4f) << "faded in over 3 s";
    }
    {
        CardWorld w;  // no provider: no music
        w.fx->Init(Card({"AB"}, 6.0f));
        w.world.RunFrames(90 * 3);
        EXPECT_EQ(w.banter->clip(), nullptr);
        AmbientAudioManager* m = AmbientAudioManager::Existing();
        // The manager may be absent or may exist without a music source; both mean that no music
        // was requested.
        EXPECT_TRUE(m == nullptr || !m->hasMusicSource());
    }
}

// The handle shows either the loader graphic or the card. Both start in the opposite state to the
// one checked, so that each switch is really seen.
TEST(LoaderHandle, SwitchesBetweenGraphicAndCard) {
    CardWorld w;
    engine::Object& root = w.world.CreateObject("Handle");
    auto& handle = root.AddComponent<VXA::UI::LoaderHandle>();
    engine::Object& canvas = w.world.CreateObject("Canvas", &root.transform());
    // The card display starts hidden, so ShowCard has to activate it as well as pass the card to
    // the typewriter.
    w.fx->object().SetActive(false);
    handle.loadCanvas = &canvas;
    handle.crtObject = &w.fx->object();
    handle.typist = w.fx;
    EXPECT_EQ(VXA::UI::LoaderHandle::Instance(), &handle);
    handle.EnableLoaderGraphic(false);
    EXPECT_FALSE(canvas.activeSelf());
    // The graphic is turned on again so that the next check proves that ShowCard hides it.
    handle.EnableLoaderGraphic(true);
    handle.ShowCard(Card({"Hello"}, 6.0f));
    EXPECT_FALSE(canvas.activeSelf());
    EXPECT_TRUE(w.fx->object().activeSelf());
    EXPECT_EQ(w.fx->_textlines, std::vector<std::string>{"Hello"});
    // The card's 6 s less 4 s of static time leave 2 s of reveal, which is 180 frames; one more
    // makes sure that the last letter is there.
    w.world.RunFrames(90 * 2 + 1);
    EXPECT_EQ(w.fx->text, "Hello");
    // The card display is not a child of this object and stays alive. Only the handle goes, and
    // with it the shared instance pointer, without waiting for a frame.
    w.world.DestroyImmediate(root);
    EXPECT_EQ(VXA::UI::LoaderHandle::Instance(), nullptr);
}

TEST(LoadingText, DotsCycleAtTheDefaultDelay) {
    World world;
    engine::Object& o = world.CreateObject("Loading");
    o.AddComponent<engine::ui::Canvas>();
    auto& display = o.AddComponent<engine::ui::Text>();
    display.SetText("Loading");
    auto& dots = o.AddComponent<ZELT::UI::LoadingText>();
    dots.loadingText = &display;
    std::vector<std::pair<double, std::string>> changes;
    std::string last;
    // 3 s cover one full cycle and the first dot of the next. Even if each of the six steps ends a
    // frame late, the seventh change still falls inside the run, and the eighth, due at 3.35 s,
    // does not.
    for (int i = 0; i < 90 * 3; ++i) {
        world.RunFrame();
        if (display.text() != last) {
            last = display.text();
            changes.emplace_back(Time::timeAsDouble(), last);
        }
    }
    EXPECT_EQ(dots.startText, "Loading");
    // The bare text stands for 0.55 s and each dotted text for 0.45 s, so a cycle takes 0.55 + 4 ×
    // 0.45 = 2.35 s.
    const std::vector<std::pair<double, std::string>> expected{
        {0.0, "Loading"},     {0.55, "Loading."}, {1.0, "Loading.."}, {1.45, "Loading..."},
        {1.9, "Loading...."}, {2.35, "Loading"},  {2.9, "Loading."}};
    ASSERT_EQ(changes.size(), expected.size());
    // Each step lasts its time, to the frame (a wait ends in the first frame at or past its end).
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i].second);
        if (i == 0) continue;
        // Steps are compared, not absolute times, because each wait can end up to a frame late and
        // these delays add up over the cycle.
        const double step = changes[i].first - changes[i - 1].first;
        const double want = expected[i].first - expected[i - 1].first;
        EXPECT_GE(step, want - 1e-4) << changes[i].second;
        EXPECT_LT(step, want + 1.0 / 90.0 + 1e-4) << changes[i].second;
    }
    // A new start replaces the running cycle.
    const auto first = dots.simulateLoadingCoroutine;
    // The old handle must stop, or two cycles would write to the same text in turn. The bare text
    // is back at once, without a frame.
    const auto second = dots.SimulateLoadingUI(0.2f);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(display.text(), "Loading");
}

// A loading animation with its label, picture and cubes. Cube i stands on place i, which leaves
// the fourth place empty.
struct AnimationWorld {
    World world;
    ZELT::SceneManagement::LoadingSceneAnimation* anim = nullptr;
    engine::Object* label = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* picture = nullptr;
    std::vector<engine::Object*> cubes;

    AnimationWorld() {
        // Holds back activation until the constructor ends, so the animation wakes with its
        // displays, places and cubes already set.
        auto batch = world.DeferActivation();
        engine::Object& root = world.CreateObject("Loader");
        root.AddComponent<engine::ui::Canvas>();
        anim = &root.AddComponent<ZELT::SceneManagement::LoadingSceneAnimation>();
        label = &world.CreateObject("Label", &root.transform());
        text = &label->AddComponent<engine::ui::Text>();
        picture = &world.CreateObject("Picture", &root.transform()).AddComponent<engine::ui::Image>();
        anim->loadingTextDisplay = text;
        anim->loadingImageDisplay = picture;
        // Four places on a square, three cubes on the first three of them.
        anim->animPositions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i) {
            engine::Object& cube = world.CreateObject("Cube" + std::to_string(i), &root.transform());
            cube.transform().SetLocalPosition(anim->animPositions[static_cast<size_t>(i)]);
            cubes.push_back(&cube);
            anim->cubes.emplace_back(&cube.transform());
        }
    }
    engine::Vector3 At(int cube) const { return cubes[static_cast<size_t>(cube)]->transform().localPosition(); }
};

TEST(LoadingSceneAnimation, CubesSlideIntoTheGapOneAfterAnother) {
    AnimationWorld w;
    w.anim->currentCubeIndex = 2;  // the gap is at the last place; cube 2 moves first
    // Hiding first puts the cubes and the label in a known state, so the call with true has to
    // show them again and begin a new step.
    w.anim->SetCubesActive(false);
    EXPECT_FALSE(w.label->activeSelf());
    EXPECT_FALSE(w.cubes[0]->activeSelf());
    w.anim->SetCubesActive(true);
    EXPECT_TRUE(w.anim->CubesActive());
    EXPECT_TRUE(w.label->activeSelf());
    EXPECT_EQ(w.anim->fromIndex, 1);
    EXPECT_EQ(w.anim->toIndex, 2);
    // Which cube moves, from where to where, step after step: each slides into the gap the one
    // before it left.
    struct Step {
        int cube, from, to;
    };
    // In each step the target is the place the step before started from. Cubes count down and wrap
    // after three, places count down and wrap after four, which is why the third step goes from 3
    // to 0. After the five steps cube 0 is on place 0, cube 1 on place 2 and cube 2 on place 3.
    const Step steps[] = {{2, 1, 2}, {1, 0, 1}, {0, 3, 0}, {2, 2, 3}, {1, 1, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.cube);
        ASSERT_EQ(w.anim->currentCubeIndex, step.cube);
        ASSERT_EQ(w.anim->fromIndex, step.from);
        ASSERT_EQ(w.anim->toIndex, step.to);
        // Read anew for each step, since a step's progress is measured from its own start.
        const float start = w.anim->startTime;
        // Part-way through its 0.1 s the cube stands at the smoothstep blend of the two places.
        w.world.RunUntil([&] { return Time::time() - start >= 0.05f; });
        // Progress from 0 to 1 is eased below with 3p² − 2p³; for example, p = 0.56 gives a blend
        // of about 0.59.
        const float p = (Time::time() - start) / 0.1f;
        const engine::Vector3 mid =
            engine::Vector3::Lerp(w.anim->animPositions[static_cast<size_t>(step.from)],
                                  w.anim->animPositions[static_cast<size_t>(step.to)], p * p * (3.0f - 2.0f * p));
        EXPECT_LT(engine::Vector3::Distance(w.At(step.cube), mid), 1e-4f);
        // A step needs about ten frames. The limit of 30 makes a cube that never finishes fail at
        // the next check and not run on.
        w.world.RunUntil([&] { return w.anim->currentCubeIndex != step.cube; }, 30);
        // Compared exactly, so the slide must end on the place itself and not on the last blended
        // position near it.
        EXPECT_EQ(w.At(step.cube), w.anim->animPositions[static_cast<size_t>(step.to)]);
    }
    // Every place but one is taken.
    int taken = 0;
    for (const auto& p : w.anim->animPositions)
        for (int c = 0; c < 3; ++c) taken += w.At(c) == p ? 1 : 0;
    EXPECT_EQ(taken, 3);
}

// The duration includes both fades: 2 s are 0.5 s in, 1 s at full alpha and 0.5 s out. Alpha is
// therefore 0.5 at 0.25 s and again at 1.75 s.
TEST(LoadingSceneAnimation, TimedTextAndPictureFadeInHoldAndOut) {
    AnimationWorld w;
    ZELT::Data::DisplayText line;
    line.textToDisplay = "Stand by";
    line.duration = 2.0f;
    line.fadeInTime = 0.5f;
    line.fadeOutTime = 0.5f;
    line.fontSize = 30;
    line.textColor = {1.0f, 0.5f, 0.0f, 1.0f};
    w.anim->ShowText(line);
    EXPECT_TRUE(w.anim->TextOnDisplay());
    EXPECT_EQ(w.text->text(), "Stand by");
    EXPECT_EQ(w.text->fontSize(), 30);
    std::vector<std::pair<double, float>> alpha;
    const double t0 = Time::timeAsDouble();
    // The 3 s limit ends the loop if the text never leaves the display, and the time check below
    // then fails.
    while (w.anim->TextOnDisplay() && Time::timeAsDouble() - t0 < 3.0) {
        w.world.RunFrame();
        alpha.emplace_back(Time::timeAsDouble() - t0, w.text->color().a);
    }
    EXPECT_NEAR(Time::timeAsDouble() - t0, 2.0, 2.0 / 90.0);
    for (const auto& [t, a] : alpha) {
        // The ranges keep 0.05 s away from each corner of the fade, where a single frame decides
        // which part applies.
        if (t > 0.05 && t < 0.45) {
            EXPECT_NEAR(a, t / 0.5, 0.05) << t;
        }
        if (t > 0.55 && t < 1.45) {
            EXPECT_EQ(a, 1.0f) << t;
        }
        if (t > 1.55 && t < 1.95) {
            EXPECT_NEAR(a, (2.0 - t) / 0.5, 0.05) << t;
        }
    }
    // Only the alpha is faded; the colour of the line stays on the display.
    EXPECT_EQ(w.text->color(), (engine::Color{1.0f, 0.5f, 0.0f, 0.0f}));

    engine::LogCapture log;
    ZELT::Data::DisplayImage invalid;  // no picture
    // A picture object without a sprite is reported in the log but still takes the display for its
    // default duration. It counts as being on display in the same way as a text.
    w.anim->ShowImage(invalid);
    EXPECT_TRUE(log.Contains("Invalid DisplayImage Object: "));
    EXPECT_TRUE(w.anim->TextOnDisplay());
    // 185 frames are a little over 2 s, enough for the default duration to run out.
    w.world.RunFrames(2 * 90 + 5);
    EXPECT_FALSE(w.anim->TextOnDisplay());
    EXPECT_EQ(w.picture->color(), (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST(LoadingScreenBehaviour, OnSceneLoadRemovesItsObject) {
    World world;
    engine::Object& o = world.CreateObject("Splash");
    auto& b = o.AddComponent<VXA::UI::LoadingScreenBehaviour>();
    // The handle turns false once the object is destroyed, whereas the plain reference must not be
    // used after that.
    engine::Handle<engine::Object> handle(&o);
    b.OnSceneLoad();
    world.RunFrame();
    EXPECT_FALSE(handle);
}

}  // namespace
