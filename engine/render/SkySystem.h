// The sky's clock and place: a date (year and day of the year), a local time of
// day with its offset from UTC, and a latitude and longitude, from which the
// sun's position follows by the usual low-precision solar formulas (mean
// longitude and anomaly, equation of centre, obliquity, equation of time; good
// to about a hundredth of a degree for dates near the present). State only: the
// scene's sky reads it (day when the sun is above the horizon).
#pragma once

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

class SkySystem : public Component {
public:
    SkySystem() = default;
    SkySystem(const SkySystem&) = default;

    // Local date and time. Out-of-range values (day 1 to 365, or 366 in a leap
    // year; hour 0-23; minute and second 0-59; year 1-9999) are refused with a
    // warning naming the value, and nothing changes.
    bool SetTime(int year, int dayOfYear, int hour, int minute, int second);
    // UTC offset in hours (-14 to 14), latitude (-90 to 90, north positive) and
    // longitude (-180 to 180, east positive) in degrees; refused as above.
    bool SetLocation(float utcOffset, float latitude, float longitude);

    int year() const { return year_; }
    int dayOfYear() const { return dayOfYear_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }
    float utcOffset() const { return utcOffset_; }
    float latitude() const { return latitude_; }
    float longitude() const { return longitude_; }

    // The sun's true (unrefracted) elevation above the horizon in degrees, -90 to 90.
    float sunElevation() const;
    // Its azimuth in degrees clockwise from north (90 east, 180 south), 0 to 360.
    float sunAzimuth() const;
    // Its declination in degrees and the equation of time in minutes (apparent
    // minus mean solar time).
    float sunDeclination() const;
    float equationOfTime() const;
    // Unit vector towards the sun with +z north, +x east and +y up.
    Vector3 sunDirection() const;

    static bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

private:
    struct Position {
        double elevation, azimuth, declination, equationOfTime;
    };
    Position Compute() const;

    int year_ = 2020;
    int dayOfYear_ = 1;
    int hour_ = 12;
    int minute_ = 0;
    int second_ = 0;
    float utcOffset_ = 0.0f;
    float latitude_ = 0.0f;
    float longitude_ = 0.0f;
};

}  // namespace engine
