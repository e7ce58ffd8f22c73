// The multifunction display page: what it records for a given record (tapes,
// readouts, pointers, the static page) and its demonstration animation.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/MultifunctionDisplay.h"
#include "cockpit/tests/MfdTestSupport.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/World.h"

using KORV::DrawCommandLog;
using KORV::OrbiterMFDRenderBehaviour;
using KORV::Instruments::PrimaryFlightDisplay;
using mfd_test::Drawn;
using mfd_test::Near;
using mfd_test::Type;
using Align = KORV::GlyphRenderBehaviour::HorizontalAlignment;

namespace {

// Opens the protected hooks for the tests.
class TestMfd : public OrbiterMFDRenderBehaviour {
public:
    using OrbiterMFDRenderBehaviour::Render;
    // Tessellation runs as a task, so a test must be able to wait for it before looking at its
    // outcome.
    engine::Task<void>& Tessellation() { return mTessellationTask; }
    const std::shared_ptr<engine::Mesh>& DisplayMesh() const { return mMesh; }
};

// A world with one display that records into the page's own log. The component keeps a pointer to
// that member, so a Page has to stay where it was constructed.
struct Page {
    engine::World world;
    TestMfd* mfd = nullptr;
    DrawCommandLog log;

    Page() {
        mfd = &world.CreateObject("MFD").AddComponent<TestMfd>();
        mfd->CommandLog = &log;
    }
    // Clears the log first, so the result describes this one page and not earlier ones. The record
    // is put straight into Current, without the animation.
    std::vector<Drawn> RenderOnce(const PrimaryFlightDisplay& pfd) {
        log.clear();
        mfd->Current = pfd;
        mfd->Render();
        return mfd_test::Walk(log);
    }
};

// The texts of the tape whose window starts at x: labels by index (from lo
// up) with their heights, and the centre text last.
struct Tape {
    std::map<int, std::pair<std::string, float>> labels;
    std::string center;
    float centerY = 0.0f;
};

// Depends on the recording order: labels from the lowest index up, then the centre text, all
// between SET_CLIP and CLEAR_CLIP. The "-" marks are left out, but empty labels are kept, since
// dropping them would shift the index of those that follow. Without a window at x the result is an
// empty tape.
Tape TapeAt(const std::vector<Drawn>& items, float x, int lo) {
    Tape tape;
    bool inside = false;
    std::vector<const Drawn*> strings;
    for (const Drawn& d : items) {
        if (d.type == Type::SET_CLIP && Near(d.point0.x, x))
            inside = true;
        else if (d.type == Type::CLEAR_CLIP && inside)
            break;
        else if (inside && d.type == Type::DRAW_STRING && d.text != "-")
            strings.push_back(&d);
    }
    if (strings.empty()) return tape;
    for (size_t k = 0; k + 1 < strings.size(); ++k)
        tape.labels[lo + static_cast<int>(k)] = {strings[k]->text, strings[k]->origin.y};
    tape.center = strings.back()->text;
    tape.centerY = strings.back()->origin.y;
    return tape;
}

// Compares the start of the text only, so callers that need the whole text check it themselves.
// The pointer leads into items and is null when nothing matches.
const Drawn* FindString(const std::vector<Drawn>& items, const std::string& prefix) {
    for (const Drawn& d : items)
        if (d.type == Type::DRAW_STRING && d.text.rfind(prefix, 0) == 0) return &d;
    return nullptr;
}

// Pointers into items, which must outlive the result.
std::vector<const Drawn*> Chars(const std::vector<Drawn>& items, int code) {
    std::vector<const Drawn*> out;
    for (const Drawn& d : items)
        if (d.type == Type::DRAW_CHAR && d.code == code) out.push_back(&d);
    return out;
}

// Window x of the four tapes and the lowest label index each draws.
constexpr float kVelocityX = -0.92f, kAlphaX = -0.72f, kAltitudeX = 0.52f, kAltitudeDotX = 0.72f;
// With n = 4 the indices run from -4 to 3, eight labels; with n = 2 they run from -3 to 2, six
// labels. A wrong start here would give every label in TapeAt the wrong index.
constexpr int kLo02 = -4;  // spacing 0.2 in a 0.8 usable height: n = 4
constexpr int kLo04 = -3;  // spacing 0.4: n = 2
// Centre line of the tapes' labels: y + 0.02 + hh / 2.
constexpr float kLabelCentre = -0.15f + 0.02f + 0.4f;

}  // namespace

TEST(MfdPage, RoundToStepIsNearestMultipleWithHalvesToEven) {
    struct Case {
        float value, step, expected;
    };
    // Halves are the point of the first five cases: 7.5 / 5 = 1.5 goes to 2 and gives 10, while
    // 12.5 / 5 = 2.5 also goes to 2 and gives 10 again. 24 and 26 fall on either side of half a
    // step of 50.
    for (const Case& c :
         {Case{7.5f, 5, 10}, Case{12.5f, 5, 10}, Case{-2.5f, 5, 0}, Case{-7.5f, 5, -10}, Case{0.5f, 0.2f, 0.4f},
          Case{12000, 5000, 10000}, Case{-1800, 50, -1800}, Case{24, 50, 0}, Case{26, 50, 50}}) {
        EXPECT_NEAR(OrbiterMFDRenderBehaviour::RoundToStep(c.value, c.step), c.expected, 1e-5f)
            << c.value << " step " << c.step;
    }
}

TEST(MfdPage, VelocityTapeHidesNegativeLabels) {
    Page p;
    PrimaryFlightDisplay pfd;
    pfd.Velocity = 20;
    const Tape t = TapeAt(p.RenderOnce(pfd), kVelocityX, kLo02);
    // Hidden labels are still recorded as empty strings, so the count remains eight. A lower index
    // means a higher value: with steps of 50 around 0, index -1 is 50 and index 1 would be -50,
    // which is blanked.
    ASSERT_EQ(t.labels.size(), 8u);
    EXPECT_EQ(t.labels.at(0).first, "0");
    EXPECT_EQ(t.labels.at(-1).first, "50");
    EXPECT_EQ(t.labels.at(-3).first, "150");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.labels.at(i).first, "") << i;
    EXPECT_EQ(t.center, "20.0");
    // Offset 0.4 steps: label 0 sits 0.08 below the centre line, values grow upward.
    EXPECT_NEAR(t.labels.at(0).second, kLabelCentre - 0.08f, 1e-5f);
    EXPECT_GT(t.labels.at(-1).second, t.labels.at(0).second);
}

TEST(MfdPage, AlphaHalfStepsScrollTheLabelAboveOrBelowTheCentre) {
    Page p;
    PrimaryFlightDisplay pfd;
    // 7.5 rounds up to 10, so label 0 lies half a step, 0.1, above the centre. 12.5 rounds down to
    // the same 10, and the label lies 0.1 below it. The text is equal in both cases; only the
    // height shows which way the tape has scrolled.
    pfd.Alpha = 7.5f;
    Tape t = TapeAt(p.RenderOnce(pfd), kAlphaX, kLo02);
    EXPECT_EQ(t.labels.at(0).first, "10");
    EXPECT_NEAR(t.labels.at(0).second, kLabelCentre + 0.1f, 1e-5f);
    EXPECT_EQ(t.labels.at(1).first, "5");
    EXPECT_EQ(t.center, "7.5");

    pfd.Alpha = 12.5f;
    t = TapeAt(p.RenderOnce(pfd), kAlphaX, kLo02);
    EXPECT_EQ(t.labels.at(0).first, "10");
    EXPECT_NEAR(t.labels.at(0).second, kLabelCentre - 0.1f, 1e-5f);
    EXPECT_EQ(t.labels.at(-1).first, "15");
    EXPECT_EQ(t.center, "12.5");
}

TEST(MfdPage, AltitudeTapesSwitchToThousands) {
    Page p;
    PrimaryFlightDisplay pfd;
    pfd.Altitude = 12000;
    pfd.AltitudeDot = -1800;
    auto items = p.RenderOnce(pfd);
    Tape h = TapeAt(items, kAltitudeX, kLo02);
    // 12000 is rounded to the nearest 5000 for label 0, giving 10k, while the centre text shows
    // the value itself in thousands. 9999 below still appears with all its digits.
    EXPECT_EQ(h.center, "12k");
    EXPECT_EQ(h.labels.at(0).first, "10k");
    EXPECT_EQ(h.labels.at(1).first, "5k");
    EXPECT_EQ(h.labels.at(-1).first, "15k");
    Tape hdot = TapeAt(items, kAltitudeDotX, kLo04);
    EXPECT_EQ(hdot.center, "-1800");
    EXPECT_EQ(hdot.labels.at(0).first, "-1800");
    EXPECT_EQ(hdot.labels.at(-1).first, "-1750");
    EXPECT_EQ(hdot.labels.size(), 6u);

    pfd.Altitude = 9999;
    pfd.AltitudeDot = 1600;
    items = p.RenderOnce(pfd);
    EXPECT_EQ(TapeAt(items, kAltitudeX, kLo02).center, "9999");
    // 1600 is shown as thousands, rounded to 2 and without a "k", whereas -1800 above keeps all
    // its digits although it is larger in size.
    EXPECT_EQ(TapeAt(items, kAltitudeDotX, kLo04).center, "2");
}

TEST(MfdPage, TapeMarksFollowTheGridAndTheTitleSitsAbove) {
    Page p;
    const auto items = p.RenderOnce(PrimaryFlightDisplay{});
    // Marks of each tape: placed at the window's left edge, right edge or centre.
    std::map<float, std::pair<float, Align>> expected = {{kVelocityX, {kVelocityX, Align::LEFT}},
                                                         {kAlphaX, {kAlphaX + 0.18f, Align::RIGHT}},
                                                         {kAltitudeX, {kAltitudeX + 0.09f, Align::CENTER}},
                                                         {kAltitudeDotX, {kAltitudeDotX + 0.09f, Align::CENTER}}};
    int tapes = 0;
    // Non-null only between SET_CLIP and CLEAR_CLIP, so a "-" drawn elsewhere on the page is not
    // counted as a mark.
    const Drawn* clip = nullptr;
    int marks = 0;
    for (const Drawn& d : items) {
        if (d.type == Type::SET_CLIP) {
            clip = &d;
            marks = 0;
        } else if (d.type == Type::CLEAR_CLIP && clip) {
            // (hi + 1 - lo) × subdivisions marks: 8 × 2, 8 × 5, 8 × 3, 6 × 3.
            const float x = clip->point0.x;
            const int want = Near(x, kVelocityX) ? 16 : Near(x, kAlphaX) ? 40 : Near(x, kAltitudeX) ? 24 : 18;
            EXPECT_EQ(marks, want) << x;
            EXPECT_NEAR(clip->point1.y, -0.15f + 0.9f - 0.1f, 1e-5f);
            clip = nullptr;
            ++tapes;
        } else if (clip && d.type == Type::DRAW_STRING && d.text == "-") {
            // The float key is looked up exactly and at() throws if it is absent, so the clip has
            // to record the tape's x unchanged; the tolerance of Near does not apply here.
            const auto& [mx, align] = expected.at(clip->point0.x);
            EXPECT_NEAR(d.origin.x, mx, 1e-5f);
            EXPECT_EQ(d.align, align);
            EXPECT_TRUE(mfd_test::SameColor(d.color, engine::Color::black()));
            ++marks;
        }
    }
    // Without this count, a page that recorded no tapes would pass, because the checks in the loop
    // would never run.
    EXPECT_EQ(tapes, 4);
    const Drawn* title = FindString(items, "M/VI");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->origin.x, kVelocityX + 0.09f, 1e-5f);
    // The title is at 0.70 and the clip window ends at 0.65, so it would vanish if it were drawn
    // while the clip is set.
    EXPECT_NEAR(title->origin.y, -0.15f + 0.9f - 0.05f, 1e-5f);
    EXPECT_FALSE(title->clipped);
}

TEST(MfdPage, BadGridIsRejectedBeforeAnythingIsRecorded) {
    Page p;
    // Caught by hand because the message is examined too: it has to name the offending argument.
    // The empty log afterwards shows that the argument is checked before the first command, so no
    // clip is left open.
    try {
        p.mfd->DrawTape(
            "X", static_cast<Align>(3), 0, 0.2f, 2, 0, 0, 0.2f, 0.9f, [](int) { return std::string(); },
            [] { return std::string(); });
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("_grid"), std::string::npos);
    }
    EXPECT_TRUE(p.log.empty());
    // A zero spacing draws a bare tape instead of looping.
    p.mfd->DrawTape(
        "X", Align::LEFT, 0, 0.0f, 2, 0, 0, 0.2f, 0.9f, [](int) { return std::string("L"); },
        [] { return std::string("C"); });
    // The log was empty before this call, so the bound counts the commands of this tape alone.
    EXPECT_LT(p.log.size(), 40u);
}

TEST(MfdPage, NeedleAndPointersAreClamped) {
    Page p;
    PrimaryFlightDisplay pfd;
    pfd.Acceleration = 6;  // clamped to 4 g: straight up
    pfd.bankError = 2;     // clamped to 0.3
    pfd.glideslopeError = -2;
    auto items = p.RenderOnce(pfd);
    const Drawn* needle = nullptr;
    for (const Drawn& d : items)
        if (d.type == Type::DRAW_LINE) needle = &d;
    ASSERT_NE(needle, nullptr);
    EXPECT_NEAR(needle->point0.x, -0.67f, 1e-6f);
    EXPECT_NEAR(needle->point1.x, -0.67f, 1e-5f);
    EXPECT_NEAR(needle->point1.y, -0.57f + 0.13f, 1e-5f);
    EXPECT_TRUE(mfd_test::SameColor(needle->color, engine::Color::white()));

    // The bank pointer is recorded first and the glideslope pointer second. A bank error of 2
    // stops at x = 0.3; a negative glideslope error moves its pointer up, so -2 stops 0.35 above
    // the scale's centre at 0.3.
    auto pointers = Chars(items, 46);
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_NEAR(pointers[0]->origin.x, 0.3f, 1e-6f);
    EXPECT_NEAR(pointers[0]->origin.y, 0.825f, 1e-6f);
    // Turned a quarter and scaled 0.4: the x axis maps to (0, 0.4).
    EXPECT_NEAR(pointers[0]->matrix.a, 0.0f, 1e-6f);
    // The absolute value leaves the direction of the quarter turn open.
    EXPECT_NEAR(std::fabs(pointers[0]->matrix.b), 0.4f, 1e-6f);
    EXPECT_NEAR(pointers[1]->origin.x, 0.475f, 1e-6f);
    EXPECT_NEAR(pointers[1]->origin.y, 0.3f + 0.35f, 1e-6f);
    EXPECT_EQ(pointers[1]->width, 0.0f);
    EXPECT_TRUE(mfd_test::SameColor(pointers[1]->color, p.mfd->PrimaryColor));
    EXPECT_EQ(pointers[1]->page, 0);

    pfd.Acceleration = -3;  // clamped to -1 g: down and to the right
    // Assigning items discards the strings and lines that needle and pointers refer to, so the
    // needle has to be looked up again before it is used.
    items = p.RenderOnce(pfd);
    for (const Drawn& d : items)
        if (d.type == Type::DRAW_LINE) needle = &d;
    // At the lower stop the angle is 1.75 pi, 45 degrees below the x axis, so the tip lies 0.13 ×
    // 0.707 = 0.092 to the right of the hub.
    EXPECT_NEAR(needle->point1.x, -0.67f + 0.13f * std::cos(1.75f * 3.14159265f), 1e-5f);
    EXPECT_LT(needle->point1.y, -0.57f);
    EXPECT_GT(needle->point1.x, -0.67f - 1e-6f);
}

TEST(MfdPage, FlightPathMarkerFollowsAlphaAndBeta) {
    Page p;
    PrimaryFlightDisplay pfd;
    auto items = p.RenderOnce(pfd);
    auto marker = Chars(items, 125);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_NEAR(marker[0]->origin.x, 0.0f, 1e-6f);
    EXPECT_NEAR(marker[0]->origin.y, 0.35f, 1e-6f);
    EXPECT_EQ(marker[0]->width, 0.5f);
    pfd.Alpha = 90;
    pfd.Beta = 30;
    items = p.RenderOnce(pfd);
    marker = Chars(items, 125);
    // The offsets fit 0.6 times the sine of the angle: 90 degrees of alpha raise the marker by
    // 0.6, and 30 degrees of beta move it by 0.3. A linear scale would give 0.2 for beta.
    EXPECT_NEAR(marker[0]->origin.x, 0.3f, 1e-5f);
    EXPECT_NEAR(marker[0]->origin.y, 0.95f, 1e-5f);
}

TEST(MfdPage, AttitudeTextsWrapNegativeAnglesAndPadToThreeDigits) {
    Page p;
    PrimaryFlightDisplay pfd;
    pfd.Roll = -10;
    pfd.Pitch = 5.4f;
    pfd.Heading = 359.6f;
    const auto items = p.RenderOnce(pfd);
    // Angles are wrapped before they are rounded: -10 becomes 350, but 359.6 rounds to 360 and is
    // not wrapped again, so "360" is a valid text.
    for (const char* text : {"R 350", "P 005", "Y 360"}) {
        const Drawn* d = FindString(items, text);
        ASSERT_NE(d, nullptr) << text;
        EXPECT_EQ(d->text, text);
        EXPECT_EQ(d->align, Align::LEFT);
        EXPECT_EQ(d->page, 1);
    }
    pfd.Pitch = -0.4f;  // rounds to 360 after wrapping
    EXPECT_NE(FindString(p.RenderOnce(pfd), "P 360"), nullptr);
}

TEST(MfdPage, ReadoutsUseTheCurrentCultureAndTapesTheInvariantOne) {
    engine::Culture comma = engine::Culture::Invariant();
    comma.name = "test-comma";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    engine::ScopedCulture scoped(comma);

    Page p;
    PrimaryFlightDisplay pfd;
    // The two readouts treat halves differently: 250.5 goes to the even 250, while the 1.25 of
    // Beta goes up to 1,3 where rounding to even would give 1,2.
    pfd.KEAS = 250.5f;  // halves to even: 250
    pfd.Beta = 1.25f;
    pfd.Acceleration = 1.04f;
    pfd.Velocity = 20;
    pfd.Alpha = 7.5f;
    const auto items = p.RenderOnce(pfd);
    // The return type is written out because the two return statements have different types, a
    // string and a literal. A missing title gives "?", which fails the comparison with a readable
    // message.
    auto valueOf = [&](const char* title) -> std::string {
        // The value is the string right after the readout's title.
        for (size_t k = 0; k + 1 < items.size(); ++k)
            if (items[k].type == Type::DRAW_STRING && items[k].text == title) return items[k + 1].text;
        return "?";
    };
    EXPECT_EQ(valueOf("KEAS"), "250");
    EXPECT_EQ(valueOf("Beta"), "1,3");
    EXPECT_EQ(valueOf("Nz"), "1,0g");
    // Keeps its decimal point under the comma culture, unlike Beta and Nz.
    EXPECT_EQ(valueOf("KSC15"), "124.3");
    EXPECT_EQ(TapeAt(items, kVelocityX, kLo02).center, "20.0");
    EXPECT_EQ(TapeAt(items, kAlphaX, kLo02).center, "7.5");

    // Readout boxes: white frame in the upper half, inner fill in the background colour, title below.
    const Drawn* title = FindString(items, "KEAS");
    EXPECT_NEAR(title->origin.x, -0.925f + 0.095f - 0.016f, 1e-5f);
    EXPECT_NEAR(title->origin.y, -0.32f + 0.0375f, 1e-5f);
}

TEST(MfdPage, DemonstrationRunsOnFrameTime) {
    // The random generator is shared by the whole program. The fixed seed makes the targets
    // repeatable, and the saved state is put back at the end.
    engine::RandomGenerator::State saved = engine::Random::state();
    engine::Random::InitState(7);
    Page p;
    p.mfd->Start();
    const PrimaryFlightDisplay first = p.mfd->Next;
    EXPECT_EQ(p.mfd->Last, PrimaryFlightDisplay{});
    p.mfd->Advance(4);
    // An interval lasts 10 s, so 4 s is 0.4 of the way from the empty record to the first target.
    EXPECT_EQ(p.mfd->Current, PrimaryFlightDisplay::Lerp(PrimaryFlightDisplay{}, first, 0.4f));

    // Starts the interval afresh; otherwise the 4 s already spent would leave 9 s after the next
    // step and not 5.
    p.mfd->CurrentTime = 0;
    p.mfd->Advance(25);  // two new targets, 5 s into the interval
    EXPECT_FLOAT_EQ(p.mfd->CurrentTime, 5.0f);
    // After two new targets, Last holds the first of them and Next the second, so the original
    // target is gone from both.
    EXPECT_FALSE(p.mfd->Last == first);
    EXPECT_FALSE(p.mfd->Last == p.mfd->Next);
    EXPECT_EQ(p.mfd->Current, PrimaryFlightDisplay::Lerp(p.mfd->Last, p.mfd->Next, 0.5f));

    // Animate off without an orbiter: one error, the record stays.
    p.mfd->Animate = false;
    const PrimaryFlightDisplay kept = p.mfd->Current;
    engine::LogCapture capture;
    // Advanced twice, because an error logged on every frame would show up as a count of 2.
    p.mfd->Advance(1);
    p.mfd->Advance(1);
    EXPECT_EQ(p.mfd->Current, kept);
    EXPECT_EQ(capture.Count("no orbiter"), 1);
    // The checks above are all EXPECT, which do not leave the test, so the state is restored even
    // when one of them fails.
    engine::Random::setState(saved);
}

// The static page on the small atlas: menu band, titles spread over it, the
// heading and the tape windows, baked once; then a recorded page tessellates.
class MfdBake : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(MfdBake, TitlesAreSpreadAndASingleTitleIsCentred) {
    Page p;
    // Titles and atlas have to be set before the first OnPostRender, since the static page is
    // baked in that call and only once.
    p.mfd->MenuTitles = GetParam();
    p.mfd->Glyphs = mfd_test::SmallAtlas();
    engine::LogCapture capture;
    p.mfd->OnPostRender(nullptr);  // creates the screen: bakes, then records the first page
    const auto items = mfd_test::Walk(p.log);

    // Takes the x translation of each pushed matrix as a title's position, so any other matrix
    // pushed on the static or the first page would upset the count.
    std::vector<float> titleX;
    for (const Drawn& d : items)
        if (d.type == Type::PUSH_MATRIX) titleX.push_back(d.matrix.tx);
    const size_t n = GetParam().size();
    ASSERT_EQ(titleX.size(), n);
    for (size_t i = 0; i < n; ++i) {
        // Six titles are 1.6 / 5 = 0.32 apart, from -0.8 to 0.8. A single title is a case of its
        // own, because n - 1 is then zero and the division would give NaN.
        const float expected = n == 1 ? 0.0f : -0.8f + 1.6f * static_cast<float>(i) / static_cast<float>(n - 1);
        EXPECT_NEAR(titleX[i], expected, 1e-5f) << i;
        EXPECT_TRUE(std::isfinite(titleX[i]));
    }
    const Drawn* heading = FindString(items, "FLIGHT INSTRUMENT MENU");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(mfd_test::SameColor(heading->color, p.mfd->PrimaryColor));
    EXPECT_NEAR(heading->origin.y, -0.88f, 1e-6f);
    int windows = 0;
    for (const Drawn& d : items)
        if (d.type == Type::FILL_RECT && Near(d.point0.y, -0.15f) && Near(d.point1.y, 0.8f)) ++windows;
    // A lower bound, as other rectangles may share the same vertical extent.
    EXPECT_GE(windows, 4);

    ASSERT_TRUE(p.mfd->BakedMesh());
    EXPECT_GT(p.mfd->BakedMesh()->vertexCount(), 0);
    // IsFaulted tells something only once the task has ended. The display mesh is examined after a
    // further OnPostRender, when a finished tessellation is available.
    p.mfd->Tessellation().Wait();
    EXPECT_FALSE(p.mfd->Tessellation().IsFaulted());
    p.mfd->OnPostRender(nullptr);
    EXPECT_GT(p.mfd->DisplayMesh()->vertexCount(), 0);
    // Lets work started by the second call finish, so that its messages are captured before the
    // count and it does not outlive the page.
    p.mfd->Tessellation().Wait();
    EXPECT_EQ(capture.Count("failed"), 0);
}

// Six titles test the spacing, one title tests the centred case, and the empty list tests that no
// title matrix is pushed and the rest of the page is still drawn.
INSTANTIATE_TEST_SUITE_P(Titles, MfdBake,
                         ::testing::Values(std::vector<std::string>{"UP", "A/E", "ORBIT", "DATA", "MSG RST", "MSG ACK"},
                                           std::vector<std::string>{"ONLY"}, std::vector<std::string>{}));
