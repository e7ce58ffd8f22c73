// Timed text and image assets, the dialogue database and the named-template database.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/render/Texture.h"
#include "engine/runtime/World.h"
#include "shell/DialogueDatabase.h"
#include "shell/DisplayImage.h"
#include "shell/DisplayText.h"
#include "shell/NamedGameObjectDatabase.h"
#include "shell/TimedDialogue.h"

namespace {

using ZELT::Data::DisplayImage;
using ZELT::Data::DisplayText;

TEST(DisplayText, ValidWithATextAndRoomForBothFades) {
    struct Case {
        const char* text;
        float duration, fadeIn, fadeOut;
        bool valid;
    };
    const Case cases[] = {
        {"Welcome", 4.0f, 2.0f, 2.0f, true}, {"Welcome", 3.9f, 2.0f, 2.0f, false}, {"Welcome", 0.0f, 0.0f, 0.0f, true},
        {"", 6.0f, 2.0f, 2.0f, false},       {"Welcome", 6.0f, 2.0f, 2.0f, true},
    };
    for (const Case& c : cases) {
        DisplayText t;
        t.textToDisplay = c.text;
        t.duration = c.duration;
        t.fadeInTime = c.fadeIn;
        t.fadeOutTime = c.fadeOut;
        EXPECT_EQ(t.IsValid(), c.valid) << "'" << c.text << "' " << c.duration;
    }
}

TEST(DisplayText, ReadsFromJsonWithDefaultsForMissingFields) {
    // The JSON names neither the duration nor the fades, so the 6, 2 and 2 seconds expected below
    // come from the type's own defaults. They leave the card valid, since 6 is at least 2 + 2.
    const DisplayText t = engine::ReadJson<DisplayText>(
        R"({"textToDisplay":"Main engine cut-off","fontSize":60,"textColor":{"r":1.0,"g":0.5,"b":0.0,"a":1.0}})",
        "card");
    EXPECT_EQ(t.textToDisplay, "Main engine cut-off");
    EXPECT_EQ(t.fontSize, 60);
    EXPECT_FLOAT_EQ(t.textColor.g, 0.5f);
    EXPECT_FLOAT_EQ(t.duration, 6.0f);
    EXPECT_FLOAT_EQ(t.fadeInTime, 2.0f);
    EXPECT_FLOAT_EQ(t.fadeOutTime, 2.0f);
    EXPECT_TRUE(t.IsValid());
    // A fraction in the whole-number font size is an error, not rounded to 44 or 45.
    EXPECT_THROW(engine::ReadJson<DisplayText>(R"({"fontSize":44.5})", "card"), engine::JsonError);

    const auto conversation = engine::ReadJson<ZELT::Audio::TimedDialogue>(
        R"({"dialogueSequence":[{"id":"cdr_1","time":0.0},{"id":"plt_1","time":2.5}]})", "talk");
    ASSERT_EQ(conversation.dialogueSequence.size(), 2u);
    EXPECT_EQ(conversation.dialogueSequence[1].id, "plt_1");
    EXPECT_FLOAT_EQ(conversation.dialogueSequence[1].time, 2.5f);
}

TEST(DisplayImage, ValidWithAnImageAndRoomForBothFades) {
    DisplayImage image;
    EXPECT_FALSE(image.IsValid()) << "no image";
    image.imageToDisplay = std::make_shared<engine::Texture2D>(4, 4);
    EXPECT_TRUE(image.IsValid()) << "defaults: 2 s with 0.5 s fades";
    // The default fades need 0.5 + 0.5 = 1.0 s, so 0.9 s is just too short.
    image.duration = 0.9f;
    EXPECT_FALSE(image.IsValid());
}

TEST(DialogueDatabase, FirstLineWithTheExactId) {
    ZELT::Data::DialogueDatabase db;
    auto first = engine::AudioClip::WithLength("first", 1.0);
    auto second = engine::AudioClip::WithLength("second", 1.0);
    db.allDialogueLines = {{"Hello", first}, {"Hello", second}};
    EXPECT_EQ(db.GetClipById("Hello"), first);
    // Capturing starts after the successful lookup, so the empty log below speaks for the miss
    // alone. An id that differs in case gives null silently, unlike the warning that
    // NamedGameObjectDatabase logs.
    engine::LogCapture log;
    EXPECT_EQ(db.GetClipById("hello"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "no message";
}

TEST(NamedGameObjectDatabase, FindsByNameIgnoringCase) {
    engine::World world;
    engine::Object& rover = world.CreateObject("Rover");
    engine::Object& unnamed = world.CreateObject("Unnamed");
    ZELT::Data::NamedGameObjectDatabase db;
    db.namedGameObjects = {{"Rover", &rover}};

    engine::LogCapture log;
    EXPECT_EQ(db.GetGameObjectByName("rOVER"), &rover);
    EXPECT_TRUE(log.Entries().empty());

    // The empty name is looked up like any other. It misses here, and the message then has nothing
    // between "for" and the full stop.
    EXPECT_EQ(db.GetGameObjectByName(""), nullptr);
    EXPECT_TRUE(
        log.Contains("No GameObject found for . Please check the spelling and add it to the database if needed."));
    EXPECT_EQ(db.GetGameObjectByName("Probe"), nullptr);
    EXPECT_TRUE(
        log.Contains("No GameObject found for Probe. Please check the spelling and add it to the database if needed."));
    EXPECT_EQ(log.Entries().back().level, engine::LogLevel::Warning);

    // Once an entry has an empty name, the same lookup succeeds, so callers can't rely on an empty
    // name giving null.
    db.namedGameObjects.push_back({"", &unnamed});
    EXPECT_EQ(db.GetGameObjectByName(""), &unnamed);
}

}  // namespace
