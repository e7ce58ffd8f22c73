// The user's settings over the saved-settings store: defaults, stored values, saving setters.
#include "shell/GlobalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/data/tests/TempFolder.h"

namespace {

using engine::SavedSettings;
using VXA::Data::GlobalSettings;

// Points the application's store at an empty folder of its own.
class GlobalSettingsTest : public ::testing::Test {
protected:
    // The path is changed before the reset, so the default store that is opened next belongs to
    // the empty folder and not to the previous one.
    void SetUp() override {
        engine::DataFolders::SetPersistentDataPath(temp_.path());
        SavedSettings::ResetDefault();
    }
    // The reset comes first here, so this test's store is dropped before the path goes back to its
    // default.
    void TearDown() override {
        SavedSettings::ResetDefault();
        engine::DataFolders::SetPersistentDataPath({});
    }
    SavedSettings& Store() { return SavedSettings::Default(); }
    // What a fresh reader of the file sees.
    SavedSettings OnDisk() { return SavedSettings(temp_.path() / SavedSettings::kFileName); }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own folder
    // and no settings file.
    engine::testing::TempFolder temp_;
};

// Pairs a key with its static getter and setter, so one loop can put the boolean settings through
// the same checks.
struct BoolSetting {
    const char* key;
    bool defaultValue;
    bool (*get)();
    void (*set)(bool);
};

const BoolSetting kBools[] = {
    {"s_ShowSubtitles", true, &GlobalSettings::ShowSubtitles, &GlobalSettings::SetShowSubtitles},
    {"s_FlightInvertY", true, &GlobalSettings::FlightInvertY, &GlobalSettings::SetFlightInvertY},
    {"s_RatchetTurn", true, &GlobalSettings::RatchetTurn, &GlobalSettings::SetRatchetTurn},
    {"s_GyroRotate", false, &GlobalSettings::GyroRotate, &GlobalSettings::SetGyroRotate},
};

TEST_F(GlobalSettingsTest, FirstReadOnAFreshStoreStoresTheDefaultWithoutSaving) {
    for (const BoolSetting& s : kBools) {
        SCOPED_TRACE(s.key);
        EXPECT_FALSE(Store().HasKey(s.key));
        EXPECT_EQ(s.get(), s.defaultValue);
        // The fallback 99 is neither 0 nor 1, so getting the default back proves that the read
        // stored it. A fallback of 0 or 1 could hide a missing key.
        EXPECT_EQ(Store().GetInt(s.key, 99), s.defaultValue ? 1 : 0);
    }
    EXPECT_EQ(GlobalSettings::HourOfDay(), 7);
    EXPECT_FALSE(Store().HasKey("HourOfDay")) << "the hour's default is not stored";
    EXPECT_FALSE(std::filesystem::exists(Store().File())) << "reads never save";
}

TEST_F(GlobalSettingsTest, StoredValues) {
    struct Case {
        const char* name;
        bool asFloat;
        int stored;
        bool reads;  // for s_ShowSubtitles (default true)
        int storedAfter;
    };
    // Only 1 reads as true. The value -1 marks a missing setting, so the default applies and is
    // stored as 1. A float under the key counts as missing too and is replaced. Other numbers read
    // as false and stay as they are.
    const Case cases[] = {
        {"1 is true", false, 1, true, 1},
        {"0 is false", false, 0, false, 0},
        {"2 is false", false, 2, false, 2},
        {"-5 is false", false, -5, false, -5},
        {"-1 counts as missing", false, -1, true, 1},
        {"a float counts as missing", true, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asFloat)
            Store().SetFloat("s_ShowSubtitles", 0.0f);
        else
            Store().SetInt("s_ShowSubtitles", c.stored);
        EXPECT_EQ(GlobalSettings::ShowSubtitles(), c.reads);
        EXPECT_EQ(Store().GetInt("s_ShowSubtitles", 99), c.storedAfter);
    }
    Store().SetInt("HourOfDay", 22);
    EXPECT_EQ(GlobalSettings::HourOfDay(), 22);
    // Unlike the booleans, the hour gives -1 no special meaning, so it is returned as it is and
    // not replaced by the default 7.
    Store().SetInt("HourOfDay", -1);
    EXPECT_EQ(GlobalSettings::HourOfDay(), -1) << "the hour is read as stored";
}

TEST_F(GlobalSettingsTest, EverySetterSavesAtOnce) {
    for (const BoolSetting& s : kBools) {
        SCOPED_TRACE(s.key);
        // The opposite of the default goes first, so a setter that did nothing could not pass by
        // luck. OnDisk opens the file separately, which shows that the value was saved and not
        // just held in memory.
        for (bool value : {!s.defaultValue, s.defaultValue}) {
            s.set(value);
            EXPECT_EQ(s.get(), value);
            EXPECT_EQ(OnDisk().GetInt(s.key, 99), value ? 1 : 0);
        }
    }
    GlobalSettings::SetHourOfDay(19);
    EXPECT_EQ(GlobalSettings::HourOfDay(), 19);
    EXPECT_EQ(OnDisk().GetInt("HourOfDay", 99), 19);

    // Values read back in a later run.
    SavedSettings::ResetDefault();
    // This save comes from a store reopened after a reset. The hour must still be 19 afterwards,
    // so saving one setting has to keep the others already in the file.
    GlobalSettings::SetGyroRotate(true);
    SavedSettings::ResetDefault();
    EXPECT_TRUE(GlobalSettings::GyroRotate());
    EXPECT_EQ(GlobalSettings::HourOfDay(), 19);
}

TEST_F(GlobalSettingsTest, ASaveAlsoWritesDefaultsStoredByEarlierReads) {
    // This read puts the default 0 into the store in memory without saving. The setter below saves
    // the whole store and not just its own key, so both values reach the disk.
    EXPECT_FALSE(GlobalSettings::GyroRotate());
    GlobalSettings::SetShowSubtitles(false);
    SavedSettings disk = OnDisk();
    EXPECT_EQ(disk.GetInt("s_GyroRotate", 99), 0);
    EXPECT_EQ(disk.GetInt("s_ShowSubtitles", 99), 0);
}

}  // namespace
