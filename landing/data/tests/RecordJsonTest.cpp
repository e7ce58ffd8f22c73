// The fast replay text against the platform's JSON rules, and the parallel gzip against zlib's
// reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "landing/data/ParallelGzip.h"
#include "landing/data/RecordJson.h"
#include "landing/data/SerializableReplay.h"

namespace {

// The defaults are mostly not zero, so a member that a text leaves out can be told from one that
// was cleared.
struct Inner {
    int count = 3;
    float ratio = 0.5f;
    KORV::ApproachPreset::HAC_SIDE side = KORV::ApproachPreset::HAC_SIDE::LEFT;
};
SHUTTLE_JSON_RECORD(Inner, count, ratio, side)

struct Outer {
    std::string name = "start";
    bool flag = false;
    std::vector<Inner> items;
    std::array<float, 2> pair{};
    engine::Vector3 position;
    KORV::WingtipData wingtips;  // a type with its own serialiser
    // A byte has to be treated as a number from 0 to 255, not as a character. The tests use 255 as
    // the largest value accepted and 256 as the first one refused.
    std::uint8_t small = 0;
};
SHUTTLE_JSON_RECORD(Outer, name, flag, items, pair, position, wingtips, small)

TEST(RecordJson, TextIsTheDocumentTheJsonUtilityWrites) {
    Outer o;
    // Quotes and a line break need escaping in JSON, while the two bytes of the accented letter
    // are valid UTF-8.
    o.name = "Kennedy \"33\" \xc3\xa9\n";
    o.flag = true;
    // The floats cover a small exponent, negative zero and a value close to the float maximum. The
    // empty braces make the enumeration numerically zero instead of applying the member's default.
    o.items = {{1, 1e-5f, KORV::ApproachPreset::HAC_SIDE::RIGHT}, {-7, -0.0f, {}}, {0, 3.4e38f, {}}};
    // NaN has no JSON number, so the two writers have to agree on what stands in its place.
    o.pair = {std::nanf(""), 1e16f};
    o.position = {0.1f, -123456.5f, 1e-40f};
    o.wingtips.leftAoa = 5.25f;
    o.small = 255;
    const std::string mine = landing_data::WriteRecordJson(o);
    // Comparing the parsed documents allows the two writers to spell the same number differently,
    // such as 1e16 and 1e+16.
    EXPECT_EQ(engine::ParseJson(mine), engine::ParseJson(engine::WriteJson(o))) << mine;
    // The start is also compared as text, which covers the escaped name that parsing would hide.
    EXPECT_EQ(mine.substr(0, 40), engine::WriteJson(o).substr(0, 40));

    // The replay's record, every member.
    SerializableReplay r;
    r.approachData.SceneryName = "EdwardsAirforceBase Night";
    // One frame stays at its defaults, one gets a rotation, and one gets list entries, so both
    // empty and filled nested lists are written.
    r.replayData.resize(3);
    r.replayData[1].vehicleConfig.VehicleRotation = {0.1f, 0.2f, 0.3f, 0.927f};
    r.replayData[2].particleActions.resize(2);
    r.replayData[2].audioFrame.Entries.resize(1);
    EXPECT_EQ(engine::ParseJson(r.SerializeToJson()), engine::ParseJson(engine::WriteJson(r)));
}

TEST(RecordJson, EveryFloatReadsBackBitForBit) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<float> values = {0.0f,  -0.0f,       1.0f,          1e-5f,    1e-4f, 1e15f,
                                 1e16f, 16777217.0f, 3.4028235e38f, 1.4e-45f, 0.1f,  123456792.0f};
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns reach the whole exponent range, which random decimal values would
        // not. About one in 256 is an infinity or NaN and is dropped below, as those have no JSON
        // number.
        const auto bits = static_cast<std::uint32_t>(random());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const float v : values) {
        std::string text;
        landing_data::AppendJson(text, v);
        const float back = landing_data::ReadRecordJson<float>(text, "float");
        // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
        // A whole value such as 1.0f must not come out as a bare 1, which would read as an
        // integer.
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << "written as a float: " << text;
    }
}

TEST(RecordJson, ReadsAndRefusesAsTheJsonUtilityDoes) {
    const std::vector<std::string> good = {
        "{}",
        R"({"name":"x","unknown":[1,{"a":null}],"items":[{"count":5},{"ratio":2},{"side":1}]})",
        R"({"pair":[null,-1.5e3],"position":{"y":2},"wingtips":{"leftAoa":1.0,"rightAoa":2.0,)"
        R"("leftAirflow":{"x":1,"y":2,"z":3},"rightAirflow":{"x":0,"y":0,"z":0}},"small":255})",
        R"( {"flag":true,"flag":false} )",
    };
    for (const std::string& text : good) {
        SCOPED_TRACE(text);
        const Outer mine = landing_data::ReadRecordJson<Outer>(text, "test");
        const Outer theirs = engine::ReadJson<Outer>(text, "test");
        // The records are compared through one writer because a NaN member does not equal itself,
        // whereas its written form does.
        EXPECT_EQ(engine::ParseJson(engine::WriteJson(mine)), engine::ParseJson(engine::WriteJson(theirs)));
    }
    struct Bad {
        std::string text;
        // Left empty for the syntax errors, where the wording of the two readers may differ.
        // Otherwise both messages have to be identical.
        std::string place;  // named by both readers
    };
    const std::vector<Bad> bad = {
        {"", ""},
        {"{", ""},
        {"{} x", ""},
        {"[1,]", ""},
        {R"({"name":"\xff"})", ""},
        {"[]", "expected an object"},
        {R"({"name":3})", "$.name"},
        {R"({"flag":1})", "$.flag"},
        {R"({"items":[{"count":1.0}]})", "$.items[0].count"},
        {R"({"items":[{},{"count":2147483648}]})", "$.items[1].count"},
        {R"({"items":[{"side":2}]})", "$.items[0].side"},
        {R"({"items":{}})", "$.items"},
        {R"({"pair":[1.0]})", "$.pair"},
        {R"({"pair":[1.0,"2"]})", "$.pair[1]"},
        {R"({"position":{"x":1e39}})", "$.position.x"},
        {R"({"small":256})", "$.small"},
        {R"({"name":null})", "$.name"},
        {R"({"wingtips":{"leftAoa":1.0}})", "$.wingtips"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // A string that is still empty after the reader has run means that the text was accepted.
        std::string mine;
        std::string theirs;
        try {
            landing_data::ReadRecordJson<Outer>(b.text, "test");
        } catch (const engine::JsonError& e) {
            mine = e.what();
        }
        try {
            engine::ReadJson<Outer>(b.text, "test");
        } catch (const engine::JsonError& e) {
            theirs = e.what();
        }
        ASSERT_FALSE(mine.empty()) << "accepted";
        ASSERT_FALSE(theirs.empty()) << "the platform's reader accepts it";
        EXPECT_NE(mine.find("test"), std::string::npos) << mine;
        // Searching for an empty place succeeds at position 0, so this line asks nothing of the
        // syntax cases.
        EXPECT_NE(mine.find(b.place), std::string::npos) << mine;
        if (!b.place.empty()) {
            EXPECT_EQ(mine, theirs);
        }
    }
}

TEST(ParallelGzip, PiecesJoinIntoOneStreamThatZlibReads) {
    std::mt19937 random(3);
    std::string text;
    // A little more than three pieces, so at least four are joined and the last one is short.
    while (text.size() < 3 * landing_data::kGzipPieceSize + 12345) {
        text += "{\"time\":" + std::to_string(random() % 100000) + ",\"x\":" + std::to_string(random() % 977) + "},";
    }
    // The lengths that matter to the splitting: nothing, one byte, exactly one piece, and several
    // pieces.
    const std::vector<std::string> inputs = {"", "a", std::string(landing_data::kGzipPieceSize, 'z'), text};
    for (const std::string& input : inputs) {
        for (const int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(std::to_string(input.size()) + " bytes at level " + std::to_string(level));
            const auto many = landing_data::GzipCompressParallel(input, level, 8);
            EXPECT_EQ(engine::GzipDecompressToString(many), input);
            // The thread count may change the speed but not the bytes, so files do not depend on
            // the machine that wrote them.
            EXPECT_EQ(landing_data::GzipCompressParallel(input, level, 1), many) << "the same bytes on one thread";
            if (level == 6 && input.size() > landing_data::kGzipPieceSize) {
                // Within a small margin of one zlib stream: each piece starts with the 32 KiB before it.
                const auto single = engine::GzipCompress(input, 6);
                // The margin is two percent: a single stream of 1,000,000 bytes allows fewer than
                // 1,020,000 for the joined one.
                EXPECT_LT(many.size(), single.size() + single.size() / 50);
            }
        }
    }
    // zlib's explicit levels end at 9, so 10 is refused with an error.
    EXPECT_THROW(landing_data::GzipCompressParallel("x", 10), engine::DataError);
}

}  // namespace
