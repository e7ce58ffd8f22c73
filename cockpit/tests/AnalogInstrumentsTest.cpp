// The analog instrument faces: the eight tapes with their zero bands and
// colours, the Mach labels, and the turned attitude balls and ticker disks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/AnalogInstruments.h"
#include "cockpit/tests/MfdTestSupport.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

using engine::Quaternion;
using KORV::DrawCommandLog;
using KORV::OrbiterAnalogInstrumentRenderBehaviour;
using KORV::Instruments::PrimaryFlightDisplay;
using mfd_test::Drawn;
using mfd_test::Near;
using mfd_test::SameColor;
using mfd_test::Type;
using Align = KORV::GlyphRenderBehaviour::HorizontalAlignment;

namespace {

// Renders the analog faces into a command log and checks what was logged. RenderOnce clears the
// log, sets the record, renders, and returns the commands as a list of Drawn items; TapeAt then
// picks one tape out of that list by the x of its frame. The tests of titles, colours, labels and
// positions work on these items, while the last two drive Advance and OnPostRender and look at
// transforms, the mesh and the message log. The subclass opens Render, the tessellation task and
// the mesh to the tests. Each test builds its own Face, so no world or log is shared between them.
class TestAnalog : public OrbiterAnalogInstrumentRenderBehaviour {
public:
    using OrbiterAnalogInstrumentRenderBehaviour::Render;
    engine::Task<void>& Tessellation() { return mTessellationTask; }
    const std::shared_ptr<engine::Mesh>& DisplayMesh() const { return mMesh; }
};

// The two colours must differ clearly, because the tests tell which side of a zero line a glyph is
// on by comparing its colour with these.
const engine::Color kPrimary{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};

// The world owns the component, so the face pointer is valid only as long as the world. The
// component also keeps a pointer to this object's log, so a copied Face would still record into
// the log of the first one.
struct Face {
    engine::World world;
    TestAnalog* face = nullptr;
    DrawCommandLog log;

    Face() {
        face = &world.CreateObject("AnalogRenderer").AddComponent<TestAnalog>();
        face->PrimaryColor = kPrimary;
        face->BackgroundColor = kBackground;
        face->CommandLog = &log;
    }
    // Clearing first keeps the commands of an earlier render out of the result; otherwise TapeAt
    // could find an old frame at the same x.
    std::vector<Drawn> RenderOnce(const PrimaryFlightDisplay& pfd) {
        log.clear();
        face->Current = pfd;
        face->Render();
        return mfd_test::Walk(log);
    }
};

// The commands of the tape whose frame starts at x, from the frame to ClearClip
// (pointers into items, which must outlive the result).
struct Tape {
    const Drawn* frame = nullptr;
    std::vector<const Drawn*> marks, labels, fills;
};

// Items are taken in drawing order and ignored until a rounded rectangle starts at x. After that
// "-" strings count as marks and other strings as labels. If no frame matches, frame stays null
// and the lists stay empty, so callers check before they index.
Tape TapeAt(const std::vector<Drawn>& items, float x) {
    Tape t;
    for (const Drawn& d : items) {
        if (d.type == Type::DRAW_ROUNDRECT && Near(d.point0.x, x)) {
            t.frame = &d;
        } else if (t.frame && d.type == Type::CLEAR_CLIP) {
            // Stopping at the first ClearClip keeps the strings and fills of the next tape out of
            // this one.
            break;
        } else if (t.frame && d.type == Type::DRAW_STRING) {
            (d.text == "-" ? t.marks : t.labels).push_back(&d);
        } else if (t.frame && d.type == Type::FILL_RECT) {
            t.fills.push_back(&d);
        }
    }
    return t;
}

// Left edges of the four tapes looked up by TapeAt. They have to match the layout of the face, or
// the lookup finds no frame.
constexpr float kKtX = -0.32f, kMachX = -0.59f, kFtX = 0.8f, kAccelX = -0.79f;

}  // namespace

TEST(AnalogInstruments, EightTapesInOrderWithTitlesBelowAndFrames) {
    Face f;
    const auto items = f.RenderOnce(PrimaryFlightDisplay{});
    std::vector<std::string> titles;
    std::vector<const Drawn*> frames;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].type == Type::DRAW_ROUNDRECT) frames.push_back(&items[k]);
        // A title is the first string after the tape's char page 1 and before its frame.
        if (items[k].type == Type::DRAW_STRING && !items[k].clipped && items[k].text != "-")
            titles.push_back(items[k].text);
    }
    // Comparing the whole list checks order and repeats together: "FPS2" is expected twice, and a
    // stray unclipped string would fail here too.
    EXPECT_EQ(titles, (std::vector<std::string>{"DEG", "FPS2", "M/FPS", "KT", "FPS2", "FPS", "FT/NM", "FT"}));
    ASSERT_EQ(frames.size(), 8u);
    for (const Drawn* fr : frames) {
        EXPECT_EQ(fr->code, 50);
        EXPECT_EQ(fr->page, 3);
        EXPECT_FLOAT_EQ(fr->width, 0.02f);
        EXPECT_TRUE(SameColor(fr->color, kPrimary));
    }
    // The "KT" title sits 0.05 below its window.
    for (const Drawn& d : items)
        if (d.type == Type::DRAW_STRING && d.text == "KT") {
            // The title is centred: the tape is 0.26 wide, so its middle is 0.13 from the left
            // edge, at x = -0.19.
            EXPECT_NEAR(d.origin.x, kKtX + 0.13f, 1e-5f);
            EXPECT_NEAR(d.origin.y, -0.95f, 1e-5f);
        }
}

// One render covers both cases: "KT" has its zero line inside the window, and "FT" has it far
// below the bottom edge at -0.9.
TEST(AnalogInstruments, ZeroBandAndColoursFollowTheZeroLine) {
    Face f;
    PrimaryFlightDisplay pfd;
    pfd.Velocity = 0;      // zero line on the centre line of "KT"
    pfd.Altitude = 30000;  // zero line 2.4 below the centre of "FT": no band
    const auto items = f.RenderOnce(pfd);

    const Tape kt = TapeAt(items, kKtX);
    ASSERT_NE(kt.frame, nullptr);
    ASSERT_EQ(kt.fills.size(), 3u);  // band, index line edge, index line
    EXPECT_NEAR(kt.fills[0]->point0.x, kKtX, 1e-6f);
    EXPECT_NEAR(kt.fills[0]->point0.y, -0.9f, 1e-6f);
    EXPECT_NEAR(kt.fills[0]->point1.x, 0.26f, 1e-6f);
    // point1 holds a size, not a corner: the band starts at -0.9 and is 0.9 high, so it ends at
    // the zero line y = 0.
    EXPECT_NEAR(kt.fills[0]->point1.y, 0.9f, 1e-6f);
    EXPECT_TRUE(SameColor(kt.fills[0]->color, kPrimary));
    EXPECT_TRUE(kt.fills[0]->clipped);
    const float zeroLine = 0.0f;
    int above = 0, below = 0;
    for (const auto* list : {&kt.marks, &kt.labels})
        for (const Drawn* d : *list) {
            // The comparison is strict, so a glyph exactly on the zero line is expected in the
            // background colour, like those below it.
            const bool isAbove = d->origin.y > zeroLine;
            EXPECT_TRUE(SameColor(d->color, isAbove ? kPrimary : kBackground)) << d->text << " " << d->origin.y;
            (isAbove ? above : below)++;
        }
    // Without glyphs on both sides the colour loop would prove only half the rule, or nothing.
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
    // Marks inset from the right edge; the index line's edge then its core.
    EXPECT_NEAR(kt.marks.front()->origin.x, kKtX + 0.26f - 0.02f, 1e-5f);
    EXPECT_EQ(kt.marks.front()->align, Align::RIGHT);
    EXPECT_TRUE(SameColor(kt.fills[1]->color, kBackground));
    EXPECT_NEAR(kt.fills[1]->point0.y, -0.005f, 1e-5f);
    EXPECT_TRUE(SameColor(kt.fills[2]->color, kPrimary));
    EXPECT_NEAR(kt.fills[2]->point1.y, 0.005f, 1e-6f);

    const Tape ft = TapeAt(items, kFtX);
    ASSERT_NE(ft.frame, nullptr);
    EXPECT_EQ(ft.fills.size(), 2u);  // the index line only
    // The zero line at -2.4 is below the whole window, so every label is above it and none takes
    // the background colour.
    for (const Drawn* d : ft.labels) EXPECT_TRUE(SameColor(d->color, kPrimary)) << d->text;
    // 30000 ft: labels in thousands, 30k at index 0.
    ASSERT_FALSE(ft.labels.empty());
    bool found30k = false;
    for (const Drawn* d : ft.labels) found30k = found30k || d->text == "30k";
    EXPECT_TRUE(found30k);
}

// Labels are 0.2 Mach apart, so Mach 0.5 lies at 2.5 steps, exactly between two labels. Rounding
// half to even gives 2 and thus "0.4" at index 0; rounding half up would give "0.6".
TEST(AnalogInstruments, MachLabelsRoundToTheEvenStep) {
    Face f;
    PrimaryFlightDisplay pfd;
    pfd.Mach = 0.5f;
    const auto items = f.RenderOnce(pfd);
    const Tape mach = TapeAt(items, kMachX);
    // Labels run from index lo = -6 (n = 8 in a 1.7 usable height) to hi = 5.
    ASSERT_EQ(mach.labels.size(), 12u);
    // Index 0 is the seventh label because the run starts at -6. Values grow upwards while indices
    // fall, so index -1 is the next higher label, "0.6".
    const Drawn* zero = mach.labels[6];
    const Drawn* minusOne = mach.labels[5];
    EXPECT_EQ(zero->text, "0.4");
    EXPECT_EQ(minusOne->text, "0.6");
    // Offset 0.5: label 0 half a step (0.1) below the label centre line y + 0.02 + hh / 2.
    EXPECT_NEAR(zero->origin.y, -0.9f + 0.02f + 0.85f - 0.1f, 1e-5f);
    EXPECT_NEAR(minusOne->origin.y - zero->origin.y, 0.2f, 1e-5f);
    EXPECT_EQ(mach.marks.front()->align, Align::LEFT);
    EXPECT_NEAR(mach.marks.front()->origin.x, kMachX + 0.02f, 1e-6f);
    // Zero line at -0.5 below the centre: labels at or below it take the background colour.
    for (const Drawn* d : mach.labels)
        EXPECT_TRUE(SameColor(d->color, d->origin.y > -0.5f ? kPrimary : kBackground)) << d->text;
}

// The decimal comma is in force while the face renders, so a label formatted with the current
// culture would show "1,0".
TEST(AnalogInstruments, LabelsAreWrittenInTheInvariantCulture) {
    engine::Culture comma = engine::Culture::Invariant();
    comma.decimalSeparator = ",";
    engine::ScopedCulture scoped(comma);
    Face f;
    PrimaryFlightDisplay pfd;
    pfd.Acceleration = 1.0f;
    const auto items = f.RenderOnce(pfd);
    const Tape accel = TapeAt(items, kAccelX);
    ASSERT_FALSE(accel.labels.empty());
    bool found = false;
    for (const Drawn* d : accel.labels) {
        EXPECT_EQ(d->text.find(','), std::string::npos) << d->text;
        // Finding "1.0" proves that labels with decimals were drawn; the comma check alone would
        // also pass on whole numbers.
        found = found || d->text == "1.0";
    }
    EXPECT_TRUE(found);
}

TEST(AnalogInstruments, BadGridIsRejected) {
    // The log must stay empty: the bad alignment has to be refused before the first command is
    // recorded, so that no half-drawn tape is left behind.
    Face f;
    EXPECT_THROW(f.face->DrawTape("X", static_cast<Align>(-1), 0, 0.2f, 5, 0, 0, 0, 0.2f, 1.6f,
                                  [](int) { return std::string(); }),
                 std::out_of_range);
    EXPECT_TRUE(f.log.empty());
}

TEST(AnalogInstruments, AttitudeBallsAndTickerDisksTurnEveryFrame) {
    Face f;
    engine::Object& ball = f.world.CreateObject("Ball");
    engine::Object& disk = f.world.CreateObject("Disk");
    // The null entry checks that an unassigned ball is skipped rather than dereferenced.
    f.face->AttitudeIndicator = {&ball.transform(), nullptr};
    f.face->FDpriTickerDisk = {&disk.transform()};
    f.face->Animate = false;  // no orbiter: the record stays, the transforms still turn
    engine::LogCapture capture;
    f.face->Current = PrimaryFlightDisplay{};
    f.face->Advance(0.02f);
    // With an all-zero record only the fixed offsets remain: 180 degrees on the ball's roll and
    // heading, and -14.765 degrees about x on the disk.
    EXPECT_TRUE(ball.transform().localRotation() == Quaternion::Euler(0, 0, 180) * Quaternion::Euler(0, 180, 0));
    EXPECT_TRUE(disk.transform().localRotation() == Quaternion::Euler(-14.765f, 0, 0));

    PrimaryFlightDisplay pfd;
    pfd.Pitch = 10;
    pfd.Roll = 20;
    pfd.Heading = 30;
    f.face->Current = pfd;
    f.face->Advance(0.02f);
    // The factors are pitch, then roll, then heading, and their order matters. Roll 20 becomes 200
    // and heading 30 becomes 210 through the offsets.
    EXPECT_TRUE(ball.transform().localRotation() ==
                Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 200) * Quaternion::Euler(0, 210, 0));
    EXPECT_TRUE(disk.transform().localRotation() == Quaternion::Euler(-14.765f, 0, 30));
    // Two Advance calls ran, but the message may appear only once.
    EXPECT_EQ(capture.Count("no orbiter"), 1);
}

TEST(AnalogInstruments, RecordedFaceTessellatesOnTheSmallAtlas) {
    Face f;
    f.face->Glyphs = mfd_test::SmallAtlas();
    engine::LogCapture capture;
    PrimaryFlightDisplay pfd;
    pfd.Velocity = 180;
    pfd.Mach = 0.4f;
    pfd.Altitude = 2500;
    pfd.AltASL = 2600;
    pfd.AltitudeDot = -150;
    f.face->Current = pfd;
    f.face->Animate = false;
    f.face->OnPostRender(nullptr);
    // The mesh is built by a task. It is waited for here so that the second OnPostRender finds a
    // finished result to put into the display mesh.
    f.face->Tessellation().Wait();
    EXPECT_FALSE(f.face->Tessellation().IsFaulted());
    f.face->OnPostRender(nullptr);
    EXPECT_GT(f.face->DisplayMesh()->vertexCount(), 0);
    // Waits for a task the second call may have started, so that its messages are in the capture
    // before they are counted.
    f.face->Tessellation().Wait();
    EXPECT_EQ(capture.Count("failed"), 0);
}
