/*
 * Maps each setting to an integer under its key in the engine's default saved-settings store. The
 * bool getters and setters all go through ReadBool and WriteBool, while the hour uses the store
 * directly. Nothing is cached here, so each read asks the store again.
 */
#include "shell/GlobalSettings.h"

#include "engine/data/SavedSettings.h"

namespace VXA::Data {

namespace {

// A value no bool setting is ever written as: what a missing or non-integer key reads as.
constexpr int kMissing = -1;

// With ShowSubtitles missing, GetInt gives -1, so 1 is stored and true returned; the next read
// finds that 1. A stored 0 or 5 is not -1 and gives false, whatever the default.
bool ReadBool(const char* key, bool defaultValue) {
    engine::SavedSettings& store = engine::SavedSettings::Default();
    const int stored = store.GetInt(key, kMissing);
    if (stored != kMissing) return stored == 1;
    store.SetInt(key, defaultValue ? 1 : 0);
    return defaultValue;
}

void WriteBool(const char* key, bool value) {
    engine::SavedSettings& store = engine::SavedSettings::Default();
    store.SetInt(key, value ? 1 : 0);
    store.Save();
}

}  // namespace

bool GlobalSettings::ShowSubtitles() { return ReadBool(kShowSubtitles, kShowSubtitlesDefault); }
void GlobalSettings::SetShowSubtitles(bool value) { WriteBool(kShowSubtitles, value); }
bool GlobalSettings::FlightInvertY() { return ReadBool(kFlightInvertY, kFlightInvertYDefault); }
void GlobalSettings::SetFlightInvertY(bool value) { WriteBool(kFlightInvertY, value); }
bool GlobalSettings::RatchetTurn() { return ReadBool(kRatchetTurn, kRatchetTurnDefault); }
void GlobalSettings::SetRatchetTurn(bool value) { WriteBool(kRatchetTurn, value); }
bool GlobalSettings::GyroRotate() { return ReadBool(kGyroRotate, kGyroRotateDefault); }
void GlobalSettings::SetGyroRotate(bool value) { WriteBool(kGyroRotate, value); }

// No value is reserved for a missing key here, so any stored integer, even -1, comes back as it
// is.
int GlobalSettings::HourOfDay() { return engine::SavedSettings::Default().GetInt(kHourOfDay, kHourOfDayDefault); }

void GlobalSettings::SetHourOfDay(int value) {
    engine::SavedSettings& store = engine::SavedSettings::Default();
    store.SetInt(kHourOfDay, value);
    store.Save();
}

}  // namespace VXA::Data
