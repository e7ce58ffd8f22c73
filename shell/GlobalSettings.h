// The user's settings, kept in the engine's saved-settings store as named integers.
//
// A bool setting is stored as 1 or 0. Reading one that the store does not hold (or holds as -1,
// or as anything but an integer) stores its default, without saving the store, and returns the
// default; any stored integer other than 1 reads as false. HourOfDay reads 7 when missing and
// stores nothing. Every setter saves the store at once.
#pragma once

#include "engine/runtime/Component.h"

namespace VXA::Data {

class GlobalSettings : public engine::Component {
public:
    static constexpr const char* kShowSubtitles = "s_ShowSubtitles";
    static constexpr const char* kFlightInvertY = "s_FlightInvertY";
    static constexpr const char* kRatchetTurn = "s_RatchetTurn";
    static constexpr const char* kGyroRotate = "s_GyroRotate";
    static constexpr const char* kHourOfDay = "HourOfDay";

    static constexpr bool kShowSubtitlesDefault = true;
    static constexpr bool kFlightInvertYDefault = true;
    static constexpr bool kRatchetTurnDefault = true;
    static constexpr bool kGyroRotateDefault = false;
    static constexpr int kHourOfDayDefault = 7;

    static bool ShowSubtitles();
    static void SetShowSubtitles(bool value);
    static bool FlightInvertY();
    static void SetFlightInvertY(bool value);
    static bool RatchetTurn();
    static void SetRatchetTurn(bool value);
    static bool GyroRotate();
    static void SetGyroRotate(bool value);
    static int HourOfDay();
    static void SetHourOfDay(int value);
};

}  // namespace VXA::Data
