// Strict reads, the curve and gradient forms, and kind-tagged lists.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/CurveJson.h"
#include "engine/data/KindRegistry.h"

namespace content {

// Read in two ways: as an element of Route, which gives paths such as $.legs[1].stat, and as the
// root of a document, where paths start at $.height.
struct Leg {
    float start = 0.0f;
    engine::AnimationCurve height;
};
SHUTTLE_JSON_RECORD(Leg, start, height)

struct Route {
    std::string name;
    std::vector<Leg> legs;
    engine::Gradient sky;
};
SHUTTLE_JSON_RECORD(Route, name, legs, sky)

struct Face {
    // Not declared strict itself, which lets the tests tell strictness inherited from Card apart
    // from a record's own.
    int pips = 0;
};
SHUTTLE_JSON_RECORD(Face, pips)

// Always strict, even through an ordinary read, and so is what it holds.
struct Card {
    int id = 0;
    Face face;
};
SHUTTLE_JSON_RECORD(Card, id, face)
SHUTTLE_JSON_STRICT(Card)

struct Deck {
    // Left ordinary on purpose of contrast with Card: an extra member beside "cards" is ignored,
    // while one inside a card is an error.
    std::vector<Card> cards;
};
SHUTTLE_JSON_RECORD(Deck, cards)

}  // namespace content

namespace {

using engine::Json;
using engine::JsonError;

// The message of the JsonError thrown by fn, or "" when none is thrown.
template <class F>
std::string ErrorOf(F fn) {
    // Only JsonError is turned into text. Another exception type escapes to the test framework
    // instead of being compared as a message.
    try {
        fn();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "";
}

TEST(StrictJson, UnknownMembersAreErrorsAtTheirPlaceOnlyWhenStrict) {
    const std::string text = R"({"name": "r", "legs": [{"start": 1.0}, {"start": 2.0, "stat": 3}]})";
    // An ordinary read ignores the misspelt member; a strict one names where it is.
    EXPECT_EQ(engine::ReadJson<content::Route>(text).legs.size(), 2u);
    // The first leg is well formed, so the index 1 in the path shows that the position is counted
    // and not just the member named. The file name given to the read becomes the prefix of the
    // message.
    EXPECT_EQ(ErrorOf([&] { engine::ReadJsonStrict<content::Route>(text, "route.json"); }),
              "route.json: at $.legs[1].stat: unknown member");
    // Strictness reaches into the curve and gradient forms.
    EXPECT_EQ(
        ErrorOf([&] {
            // No file name is passed here, so the expected message starts directly with "at $".
            engine::ReadJsonStrict<content::Route>(R"({"legs": [{"height": {"keys": [{"time": 0.0, "valu": 1.0}]}}]})");
        }),
        "at $.legs[0].height.keys[0].valu: unknown member");
    EXPECT_EQ(ErrorOf([&] { engine::ReadJsonStrict<content::Route>(R"({"sky": {"modes": "Fixed"}})"); }),
              "at $.sky.modes: unknown member");
    // A record declared strict is strict in every read.
    EXPECT_EQ(ErrorOf([&] { engine::ReadJson<content::Deck>(R"({"cards": [{"id": 1}, {"ID": 2}]})"); }),
              "at $.cards[1].ID: unknown member");
    // Face accepts unknown members when read alone, as the last check shows. Here "pip" is refused
    // because the Card around it is strict.
    EXPECT_EQ(ErrorOf([&] { engine::ReadJson<content::Deck>(R"({"cards": [{"face": {"pip": 2}}]})"); }),
              "at $.cards[0].face.pip: unknown member");
    // Strictness passes down from Card to what it holds, not up to the Deck that holds the cards.
    EXPECT_EQ(engine::ReadJson<content::Deck>(R"({"cards": [{"id": 1}], "extra": 0})").cards.size(), 1u);
    EXPECT_EQ(engine::ReadJson<content::Face>(R"({"pips": 1, "extra": 0})").pips, 1);
}

TEST(CurveJson, CurveAndGradientRoundTripExactly) {
    content::Route r;
    r.name = "ascent";
    const float inf = std::numeric_limits<float>::infinity();
    // Each key is time, value, in-tangent, out-tangent. The middle key has infinite tangents,
    // which JSON numbers cannot express, so they travel as the strings "-inf" and "inf". Values
    // such as 0.1f have no exact binary form and come back equal only if enough digits are
    // written.
    r.legs.push_back(
        {0.5f, engine::AnimationCurve{{0.0f, 1.0f, 0.0f, 2.5f}, {1.0f, 3.0f, -inf, inf}, {2.0f, 0.1f, 0.25f, 0.0f}}});
    r.sky = engine::Gradient({{engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.0f}, {engine::Color::black(), 0.7f}},
                             {{1.0f, 0.0f}, {0.2f, 0.4f}}, engine::GradientMode::Fixed);
    const std::string text = engine::WriteJson(r);
    const auto back = engine::ReadJsonStrict<content::Route>(text);
    // Comparing the text written a second time covers every member that is written, including
    // those not checked one by one below.
    EXPECT_EQ(engine::WriteJson(back), text);
    ASSERT_EQ(back.legs.size(), 1u);
    const auto& keys = back.legs[0].height.keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].inTangent, -inf);
    EXPECT_EQ(keys[1].outTangent, inf);
    EXPECT_EQ(keys[2].value, 0.1f);
    EXPECT_EQ(back.sky.mode, engine::GradientMode::Fixed);
    // The samples include both ends, the colour key at 0.7 and points on either side of it.
    // Doubling t stretches the same samples over the curve, whose keys run from 0 to 2.
    for (float t : {0.0f, 0.3f, 0.7f, 0.9f, 1.0f}) {
        EXPECT_EQ(back.sky.Evaluate(t), r.sky.Evaluate(t)) << t;
        EXPECT_EQ(back.legs[0].height.Evaluate(t * 2.0f), r.legs[0].height.Evaluate(t * 2.0f)) << t;
    }
    // Keys given out of order are sorted as the curve and gradient sort them.
    const auto sorted = engine::ReadJsonStrict<content::Route>(
        R"({"legs": [{"height": {"keys": [{"time": 2.0, "value": 5.0}, {"time": 1.0, "value": 4.0}]}}],
            "sky": {"alphaKeys": [{"alpha": 0.0, "time": 1.0}, {"alpha": 1.0, "time": 0.0}]}})");
    // The key at time 2 came first in the text, so finding time 1 at index 0 proves the sorting.
    EXPECT_EQ(sorted.legs[0].height.keys()[0].time, 1.0f);
    // Sorted, alpha falls from 1 at time 0 to 0 at time 1, and blending halfway gives 0.5.
    EXPECT_EQ(sorted.sky.Evaluate(0.5f).a, 0.5f);
    // Members left out keep the defaults: an empty curve, an opaque white gradient.
    const auto empty = engine::ReadJsonStrict<content::Route>(R"({"legs": [{"height": {}}], "sky": {}})");
    EXPECT_EQ(empty.legs[0].height.length(), 0);
    EXPECT_EQ(empty.sky.Evaluate(0.5f), engine::Color::white());
}

TEST(CurveJson, BadKeysAreErrorsAtTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Tangents may be infinite, so their message offers the two strings, whereas a time must be
    // finite. The value 1e300 fits a double but is far beyond the largest float, about 3.4e38, and
    // is refused as out of range instead of becoming infinity.
    const Case cases[] = {
        {R"({"height": {"keys": [{"time": null}]}})", "at $.height.keys[0].time: expected a finite number"},
        {R"({"height": {"keys": [{"value": 1e300}]}})", "at $.height.keys[0].value: number is out of range"},
        {R"({"height": {"keys": [{"inTangent": "infinity"}]}})",
         "at $.height.keys[0].inTangent: expected a number, \"inf\" or \"-inf\", found \"infinity\""},
        {R"({"height": {"keys": [{"outTangent": null}]}})",
         "at $.height.keys[0].outTangent: expected a number, \"inf\" or \"-inf\", found null"},
        {R"({"height": {"keys": {}}})", "at $.height.keys: expected an array, found object"},
        {R"({"height": [1, 2]})", "at $.height: expected an object, found array"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { engine::ReadJson<content::Leg>(c.text); }), c.error);
    // These are read through Route, the record with a gradient, so their paths start at $.sky. A
    // null colour channel is reported at the colour as a whole, not at its "r".
    const Case gradients[] = {
        {R"({"sky": {"colorKeys": [{"time": 1.5}]}})",
         "at $.sky.colorKeys[0].time: a gradient key's time must lie in 0 to 1"},
        {R"({"sky": {"alphaKeys": [{"alpha": null}]}})", "at $.sky.alphaKeys[0].alpha: expected a finite number"},
        {R"({"sky": {"colorKeys": [{"color": {"r": null}}]}})",
         "at $.sky.colorKeys[0].color: colour channels must be finite"},
        {R"({"sky": {"mode": "Stepped"}})", "at $.sky.mode: expected \"Blend\" or \"Fixed\", found \"Stepped\""},
        {R"({"sky": {"mode": 1}})", "at $.sky.mode: expected a string, found an integer"},
    };
    for (const Case& c : gradients) EXPECT_EQ(ErrorOf([&] { engine::ReadJson<content::Route>(c.text); }), c.error);
}

// The virtual destructor is required, because the registry hands out elements as unique_ptr<Shape>
// and they are deleted through that base type.
struct Shape {
    virtual ~Shape() = default;
    virtual float Area() const = 0;
};
struct Square : Shape {
    float side = 0.0f;
    float Area() const override { return side * side; }
};
struct Disc : Shape {
    float radius = 0.0f;
    // With 3 as the factor, radius 1 gives exactly 3.0, which the tests can compare for equality.
    float Area() const override { return 3.0f * radius * radius; }
};

// Builds a new registry on each call, so a test can try to register more kinds without affecting
// another. The name "shape" shows up in the error texts, as in "unknown shape kind".
engine::KindRegistry<Shape> Shapes() {
    engine::KindRegistry<Shape> shapes("shape");
    shapes.Register("square", [](const Json& j, const engine::JsonPath& path) {
        // The tag sits in the same object as the data, so "kind" has to be listed too; otherwise a
        // strict read would refuse it as unknown.
        engine::CheckJsonMembers(j, path, {"kind", "side"});
        auto s = std::make_unique<Square>();
        // A missing "side" is no error and leaves 0. The first element of the unknown-kind case
        // relies on this, so that the error falls on the second.
        engine::ReadJsonMember(j, "side", s->side, path);
        // Converting here makes the lambda's return type the base pointer instead of
        // unique_ptr<Square>.
        return std::unique_ptr<Shape>(std::move(s));
    });
    shapes.Register("disc", [](const Json& j, const engine::JsonPath& path) {
        engine::CheckJsonMembers(j, path, {"kind", "radius"});
        auto d = std::make_unique<Disc>();
        engine::ReadJsonMember(j, "radius", d->radius, path);
        return std::unique_ptr<Shape>(std::move(d));
    });
    return shapes;
}

TEST(KindRegistry, ReadsEachElementThroughItsKindsReader) {
    const auto shapes = Shapes();
    engine::JsonPath root;
    // Strictness is carried by the path, so the readers see it in the path they are given. The
    // case of a disc with a "side" depends on it.
    root.strict = true;
    const auto list = shapes.ReadList(engine::ParseJson(R"([{"kind": "square", "side": 2.0},
                                                           {"kind": "disc", "radius": 1.0}])"),
                                      root);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Area(), 4.0f);
    EXPECT_EQ(list[1]->Area(), 3.0f);
    // Kinds come back sorted by name, not in the order of registration, where "square" was first.
    EXPECT_EQ(shapes.Kinds(), (std::vector<std::string>{"disc", "square"}));

    auto again = Shapes();
    EXPECT_FALSE(again.Register("disc", [](const Json&, const engine::JsonPath&) {
        return std::unique_ptr<Shape>(std::make_unique<Square>());
    }));  // the first reader stays
    // The refused reader would have made a Square with side 0 and so area 0. An area of 3 shows
    // that the original disc reader ran.
    EXPECT_EQ(again.Read(engine::ParseJson(R"({"kind": "disc", "radius": 1.0})"), root)->Area(), 3.0f);

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"kind": "square"}, {"kind": "circle"}])", "at $[1].kind: unknown shape kind \"circle\""},
        {R"([{"side": 1.0}])", "at $[0]: the shape names no kind"},
        {R"([{"kind": 3}])", "at $[0].kind: expected a string, found an integer"},
        {R"([{"kind": "disc", "side": 1.0}])", "at $[0].side: unknown member"},
        {R"([7])", "at $[0]: expected an object, found an integer"},
        {R"({"kind": "disc"})", "at $: expected an array, found object"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { shapes.ReadList(engine::ParseJson(c.text), root); }), c.error) << c.text;
    }
}

}  // namespace
