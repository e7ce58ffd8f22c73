/*
 * Checks the JSON layer by writing records to text, reading them back, and comparing both the
 * exact text and the members. The records in namespace demo cover the shapes under test: enums
 * with and without a declared range, nested records, a vector, a fixed-size array and wide
 * integers. MakeFlight supplies one fully filled record that several tests start from, and
 * ExpectFailure turns a refused read into its message so that the wording can be matched. The
 * tests share no mutable state, so they can run in any order.
 */
#include "engine/data/Json.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace demo {

enum class Side : int { LEFT = 0, RIGHT = 1 };
// The range 0 to 1 makes a read of 2 or -1 fail. Phase has no range, so its limit is the
// underlying type: 255 passes and 256 fails.
SHUTTLE_JSON_ENUM_RANGE(Side, 0, 1)

enum class Phase : std::uint8_t { A = 0, B = 1, C = 2 };  // no declared range

struct Wind {
    float Direction = 0.0f;
    float Speed = 0.0f;
};
SHUTTLE_JSON_RECORD(Wind, Direction, Speed)

struct Sample {
    double time = 0.0;
    engine::Vector3 position;
    engine::Quaternion rotation;
};
SHUTTLE_JSON_RECORD(Sample, time, position, rotation)

// Members declared out of alphabetical order on purpose: the file keeps declaration order.
struct Flight {
    std::string Name;
    int Runway = 0;
    Side HacSide = Side::LEFT;
    Phase LastPhase = Phase::A;
    bool Corridor = false;
    float TurnAngle = 0.0f;
    Wind AirWind;
    std::vector<Sample> Samples;
    // The braces zero the elements; without them a default Flight would hold indeterminate
    // counters.
    std::array<int, 3> Counters{};
    std::int64_t Big = 0;
    std::uint32_t Flags = 0;
};
SHUTTLE_JSON_RECORD(Flight, Name, Runway, HacSide, LastPhase, Corridor, TurnAngle, AirWind, Samples, Counters, Big,
                    Flags)

// Keys that differ from the member names, declared with a hand-written field list.
struct Visibility {
    int mode = 0;
};
// Must stay in the namespace of Visibility: the template argument of the tag is what lets an
// unqualified call from engine code find this function.
inline auto ShuttleJsonFields(engine::JsonTag<Visibility>) {
    return engine::JsonFields(engine::Field("_mode", &Visibility::mode));
}

}  // namespace demo

namespace {

using engine::Json;
using engine::JsonError;

demo::Flight MakeFlight() {
    demo::Flight f;
    f.Name = "Kennedy \"33\"";
    f.Runway = 2;
    f.HacSide = demo::Side::RIGHT;
    f.LastPhase = demo::Phase::C;
    f.Corridor = true;
    f.TurnAngle = 0.1f;
    f.AirWind = {270.0f, 15.5f};
    // The second sample holds values that are hard to print: 1/3 needs 16 digits as a double,
    // 1e-7f takes an exponent, and 3e38f lies close below the float limit of about 3.4e38.
    f.Samples = {{0.5, {1.0f, 2.0f, -3.25f}, {0.0f, 0.0f, 0.0f, 1.0f}},
                 {1.0 / 3.0, {1e-7f, 3e38f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.5f}}};
    f.Counters = {1, -2, 3};
    // Both values are out of reach for an int: -(2^40) is -1099511627776, and 4000000000 is above
    // 2147483647 but still fits 32 unsigned bits.
    f.Big = -(std::int64_t{1} << 40);
    f.Flags = 4000000000u;
    return f;
}

// Reads text that should be refused and returns the message of the error. If the read succeeds,
// the test is marked as failed and an empty string comes back, so the caller's searches in the
// message fail as well.
std::string ExpectFailure(const std::string& text) {
    try {
        (void)engine::ReadJson<demo::Flight>(text, "flight.json");
    } catch (const JsonError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text;
    return {};
}

TEST(Json, NestedRecordRoundTripsWithExactTextAndKeyOrder) {
    const demo::Flight f = MakeFlight();
    const std::string text = engine::WriteJson(f);
    // Compared as one whole text, so a change of key order, spacing or number format fails here. A
    // float is written with the fewest digits that identify it: 0.1f gives 0.1, not the longer
    // digits of its value as a double.
    EXPECT_EQ(text, R"({"Name":"Kennedy \"33\"","Runway":2,"HacSide":1,"LastPhase":2,"Corridor":true,)"
                    R"("TurnAngle":0.1,"AirWind":{"Direction":270.0,"Speed":15.5},)"
                    R"("Samples":[{"time":0.5,"position":{"x":1.0,"y":2.0,"z":-3.25},)"
                    R"("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}},)"
                    R"({"time":0.3333333333333333,"position":{"x":1e-07,"y":3e+38,"z":0.0},)"
                    R"("rotation":{"x":0.5,"y":0.5,"z":0.5,"w":0.5}}],)"
                    R"("Counters":[1,-2,3],"Big":-1099511627776,"Flags":4000000000})");

    const demo::Flight back = engine::ReadJson<demo::Flight>(text);
    EXPECT_EQ(back.Name, f.Name);
    EXPECT_EQ(back.HacSide, demo::Side::RIGHT);
    EXPECT_EQ(back.LastPhase, demo::Phase::C);
    EXPECT_EQ(back.TurnAngle, 0.1f);  // bit-exact through the shortest text
    EXPECT_EQ(back.AirWind.Speed, 15.5f);
    // Stops the test on a wrong size, because the lines below index element 1.
    ASSERT_EQ(back.Samples.size(), 2u);
    EXPECT_EQ(back.Samples[1].time, 1.0 / 3.0);
    EXPECT_EQ(back.Samples[1].position.x, 1e-7f);
    EXPECT_EQ(back.Samples[1].position.y, 3e38f);
    EXPECT_EQ(back.Samples[1].rotation.w, 0.5f);
    EXPECT_EQ(back.Counters, f.Counters);
    EXPECT_EQ(back.Big, f.Big);
    EXPECT_EQ(back.Flags, f.Flags);
    // Written again, the same text.
    EXPECT_EQ(engine::WriteJson(back), text);
}

TEST(Json, NlohmannConversionsFollowTheSameRules) {
    const demo::Flight f = MakeFlight();
    // Goes through the library's own conversion instead of WriteJson; equal text shows that both
    // routes write alike.
    const Json j = f;
    EXPECT_EQ(j.dump(), engine::WriteJson(f));
    EXPECT_EQ(j.get<demo::Flight>().AirWind.Direction, 270.0f);
    Json bad = j;
    // An int member refuses 2.5 instead of cutting it down to 2.
    bad["Runway"] = 2.5;
    EXPECT_THROW((void)bad.get<demo::Flight>(), JsonError);
}

TEST(Json, HandWrittenFieldListSetsTheKeys) {
    // The key in both directions is the string given to Field, not the member name.
    EXPECT_EQ(engine::WriteJson(demo::Visibility{3}), R"({"_mode":3})");
    EXPECT_EQ(engine::ReadJson<demo::Visibility>(R"({"_mode":2})").mode, 2);
}

TEST(Json, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // Three cases in one text: a key without a member, here holding nested containers, an empty
    // nested object, and members that are left out altogether.
    const auto f = engine::ReadJson<demo::Flight>(R"({"Runway":5,"Extra":{"a":[1,2]},"AirWind":{}})");
    EXPECT_EQ(f.Runway, 5);
    EXPECT_EQ(f.Name, "");
    EXPECT_EQ(f.AirWind.Speed, 0.0f);
    EXPECT_TRUE(f.Samples.empty());
}

TEST(Json, IntegersAndFloatsStayDistinct) {
    // An int member takes only JSON integers in its range; a float member takes any number.
    struct Case {
        const char* text;
        bool ok;
    };
    // Each text sets one member, so a wrong outcome points at one rule. 3.0 and 1e2 are refused
    // though their values are whole, because a fraction or an exponent makes the number a float to
    // the parser. -2147483648 is the lowest int and passes, while 2147483648 is one past the
    // highest; 4294967296 is 2^32, one past the highest value of Flags.
    const Case cases[] = {
        {R"({"Runway":3})", true},
        {R"({"Runway":-2147483648})", true},
        {R"({"Runway":3.0})", false},
        {R"({"Runway":3.5})", false},
        {R"({"Runway":1e2})", false},
        {R"({"Runway":2147483648})", false},
        {R"({"Runway":"3"})", false},
        {R"({"Runway":null})", false},
        {R"({"Runway":true})", false},
        {R"({"Flags":-1})", false},
        {R"({"Flags":4294967296})", false},
        {R"({"LastPhase":255})", true},
        {R"({"LastPhase":256})", false},
        {R"({"HacSide":2})", false},  // outside the declared range
        {R"({"HacSide":-1})", false},
        {R"({"TurnAngle":3})", true},  // an integer is a fine float
        {R"({"TurnAngle":-1.5e-3})", true},
        {R"({"TurnAngle":1e39})", false},          // too large for a float
        {R"({"TurnAngle":3.4028235e+38})", true},  // the largest float as it is written
        {R"({"TurnAngle":-3.4028235e+38})", true},
        {R"({"TurnAngle":3.40282356e+38})", true},   // still rounds to the largest float
        {R"({"TurnAngle":3.40282357e+38})", false},  // past half a step: rounds to infinity
        {R"({"TurnAngle":"1.0"})", false},
        {R"({"Corridor":1})", false},
        {R"({"Name":7})", false},
        {R"({"AirWind":[]})", false},
        {R"({"Samples":{}})", false},
        {R"({"Counters":[1,2]})", false},  // a fixed-size array needs all its elements
    };
    for (const Case& c : cases) {
        bool ok = true;
        // Only JsonError counts as a refusal. Another exception type escapes the loop and fails
        // the test.
        try {
            (void)engine::ReadJson<demo::Flight>(c.text);
        } catch (const JsonError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(engine::ReadJson<demo::Flight>(R"({"TurnAngle":3})").TurnAngle, 3.0f);
    demo::Flight largest;
    // The upper end needs its own check: the text 3.4028235e+38 is slightly above the exact value
    // of the largest float, so comparing the parsed double with that maximum would refuse a number
    // the writer itself produced.
    largest.TurnAngle = std::numeric_limits<float>::max();
    EXPECT_EQ(engine::ReadJson<demo::Flight>(engine::WriteJson(largest)).TurnAngle, largest.TurnAngle);
    // Whole floats are written with a fraction, so they read back as floats.
    EXPECT_EQ(engine::ToJson(2.0f).dump(), "2.0");
    EXPECT_EQ(engine::ToJson(2).dump(), "2");
}

TEST(Json, NonFiniteFloatsAreWrittenAsNullAndReadBackAsNaN) {
    demo::Wind w{std::nanf(""), std::numeric_limits<float>::infinity()};
    const std::string text = engine::WriteJson(w);
    // JSON has no spelling for NaN or infinity. A float member therefore accepts null, while an
    // int member refuses it.
    EXPECT_EQ(text, R"({"Direction":null,"Speed":null})");
    const demo::Wind back = engine::ReadJson<demo::Wind>(text);
    EXPECT_TRUE(std::isnan(back.Direction));
    EXPECT_TRUE(std::isnan(back.Speed));  // the infinity is not kept
    EXPECT_EQ(engine::WriteJson(-std::numeric_limits<double>::infinity()), "null");
}

TEST(Json, ErrorsNameThePlaceAndLeaveNoPartialResult) {
    // The first sample reads well and the second fails, so the path has to carry the index 1 and
    // lead down into the nested record.
    const std::string message = ExpectFailure(R"({"Name":"x","Samples":[{"time":1},{"position":{"x":"far"}}]})");
    EXPECT_NE(message.find("flight.json"), std::string::npos) << message;
    EXPECT_NE(message.find("$.Samples[1].position.x"), std::string::npos) << message;
    EXPECT_NE(message.find("expected a number, found string"), std::string::npos) << message;

    // A wrong type at the root is reported at the bare path $.
    const std::string top = ExpectFailure("[1,2]");
    EXPECT_NE(top.find("at $: expected an object, found array"), std::string::npos) << top;

    // The target of a failed read through the nlohmann hook is left as it was.
    demo::Flight target = MakeFlight();
    Json bad = engine::ToJson(target);
    // A valid change that precedes the bad value: a reader that filled the target as it went would
    // leave "changed" behind.
    bad["Name"] = "changed";
    bad["Samples"][1]["time"] = "late";
    // The hook is called directly because get<demo::Flight>() returns a new object and so leaves
    // no target to check.
    EXPECT_THROW(demo::from_json(bad, target), JsonError);
    EXPECT_EQ(target.Name, "Kennedy \"33\"");
}

TEST(Json, InvalidTextIsAClearError) {
    // Texts the parser itself must refuse, unlike valid JSON of the wrong shape: empty input, a
    // cut-off object, a trailing comma, text after the end, a comment, a lone surrogate, and the
    // words NaN and Infinity.
    const char* texts[] = {"",
                           "{",
                           R"({"Runway":1,})",
                           R"({"Runway":1} x)",
                           "// note\n{}",
                           R"({"Name":"\ud800"})",
                           "NaN",
                           R"({"TurnAngle":Infinity})"};
    for (const char* text : texts) {
        try {
            (void)engine::ReadJson<demo::Flight>(text, "broken.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const JsonError& e) {
            const std::string m = e.what();
            // With position 0, rfind matches only at the start, so the message has to begin with
            // the source name.
            EXPECT_EQ(m.rfind("broken.json: invalid JSON", 0), 0u) << m;
        }
    }
    demo::Flight bad;
    // The bytes ff and fe occur nowhere in UTF-8. The string is accepted in memory, and the error
    // comes when it is written.
    bad.Name = std::string("\xff\xfe", 2);  // not UTF-8
    EXPECT_THROW((void)engine::WriteJson(bad), JsonError);
}

}  // namespace
