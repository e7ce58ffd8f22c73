/*
 * Computes where the sun stands for a stored local date, time, UTC offset and place. SetTime and
 * SetLocation check every argument before storing any, so a refused call leaves the previous state
 * whole. Compute turns that state into a Julian date, then the sun's ecliptic longitude and
 * declination, and last its elevation and azimuth at the location. The getters run Compute afresh
 * on each call and cache nothing, so a caller needing several values pays for it each time.
 */
#include "engine/render/SkySystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }
// Brings an angle into the range from 0 to 360; fmod keeps the sign of its input, so -30 needs the
// added turn to become 330.
double Wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

bool Refuse(const SkySystem& s, const std::string& what) {
    Log::Warning("SkySystem on \"" + s.name() + "\": " + what + "; ignored");
    return false;
}

// Julian day of 0h UTC on the day'th day of the year (Gregorian calendar).
double JulianDayOfYearStart(int year, int dayOfYear) {
    // 1 January of the year, then the days after it.
    int y = year - 1;
    // January counts as month 13 of the year before, which puts the leap day at the end of the
    // counted year. For 2000: y = 1999, a = 19, b = -13, and the sum 2452653 + 428 + 1 - 13 -
    // 1524.5 gives 2451544.5.
    const int m = 13;
    const int a = y / 100;
    // The Gregorian correction: century years drop their leap day except every fourth.
    const int b = 2 - a + a / 4;
    const double jan1 = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + 1 + b - 1524.5;
    return jan1 + (dayOfYear - 1);
}
}  // namespace

bool SkySystem::SetTime(int year, int dayOfYear, int hour, int minute, int second) {
    if (year < 1 || year > 9999) return Refuse(*this, "year " + std::to_string(year) + " is outside 1 to 9999");
    const int days = IsLeapYear(year) ? 366 : 365;
    if (dayOfYear < 1 || dayOfYear > days) {
        return Refuse(*this, "day " + std::to_string(dayOfYear) + " is outside 1 to " + std::to_string(days) + " of " +
                                 std::to_string(year));
    }
    if (hour < 0 || hour > 23) return Refuse(*this, "hour " + std::to_string(hour) + " is outside 0 to 23");
    if (minute < 0 || minute > 59) return Refuse(*this, "minute " + std::to_string(minute) + " is outside 0 to 59");
    if (second < 0 || second > 59) return Refuse(*this, "second " + std::to_string(second) + " is outside 0 to 59");
    year_ = year;
    dayOfYear_ = dayOfYear;
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    return true;
}

bool SkySystem::SetLocation(float utcOffset, float latitude, float longitude) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(utcOffset >= -14.0f && utcOffset <= 14.0f)) {
        return Refuse(*this, "UTC offset " + std::to_string(utcOffset) + " is outside -14 to 14 hours");
    }
    if (!(latitude >= -90.0f && latitude <= 90.0f)) {
        return Refuse(*this, "latitude " + std::to_string(latitude) + " is outside -90 to 90");
    }
    if (!(longitude >= -180.0f && longitude <= 180.0f)) {
        return Refuse(*this, "longitude " + std::to_string(longitude) + " is outside -180 to 180");
    }
    utcOffset_ = utcOffset;
    latitude_ = latitude;
    longitude_ = longitude;
    return true;
}

SkySystem::Position SkySystem::Compute() const {
    const double localMinutes = hour_ * 60.0 + minute_ + second_ / 60.0;
    // Subtracting the offset gives UTC: 12:00 at offset 2 is 600 minutes, or about 0.4167 of a
    // day. A result below 0 or above 1440 simply lands on the neighbouring day.
    const double jd = JulianDayOfYearStart(year_, dayOfYear_) + (localMinutes - utcOffset_ * 60.0) / 1440.0;
    const double t = (jd - 2451545.0) / 36525.0;  // Julian centuries from J2000

    const double meanLong = Wrap360(280.46646 + t * (36000.76983 + 0.0003032 * t));
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double ma = Rad(meanAnomaly);
    // The equation of centre, in degrees: how far the elliptical orbit puts the sun ahead of or
    // behind its mean position.
    const double centre = std::sin(ma) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(2.0 * ma) * (0.019993 - 0.000101 * t) + std::sin(3.0 * ma) * 0.000289;
    const double trueLong = meanLong + centre;
    const double omega = Rad(125.04 - 1934.136 * t);
    // Corrects for aberration and for nutation, the latter following the moon's ascending node
    // (omega).
    const double apparentLong = trueLong - 0.00569 - 0.00478 * std::sin(omega);
    // Nested degrees, arcminutes and arcseconds: 23° 26' 21.448" at J2000, shrinking slowly with
    // t.
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = Rad(meanObliquity + 0.00256 * std::cos(omega));
    const double declination = std::asin(std::sin(obliquity) * std::sin(Rad(apparentLong)));

    const double y = std::pow(std::tan(obliquity / 2.0), 2.0);
    const double l0 = Rad(meanLong);
    // The equation of time in minutes, sundial minus clock; the factor 4 is the minutes the Earth
    // takes to turn one degree.
    const double eot =
        4.0 * Deg(y * std::sin(2.0 * l0) - 2.0 * eccentricity * std::sin(ma) +
                  4.0 * eccentricity * y * std::sin(ma) * std::cos(2.0 * l0) - 0.5 * y * y * std::sin(4.0 * l0) -
                  1.25 * eccentricity * eccentricity * std::sin(2.0 * ma));

    // Longitude counts positive to the east. At 12:00 with offset 1 and longitude 15 the +60 and
    // -60 cancel, leaving 720 plus the equation of time.
    double trueSolarMinutes = std::fmod(localMinutes + eot + 4.0 * longitude_ - 60.0 * utcOffset_, 1440.0);
    if (trueSolarMinutes < 0.0) trueSolarMinutes += 1440.0;
    // Zero at solar noon (720 / 4 - 180), negative before it and positive after; 1080 minutes
    // gives 90 degrees.
    const double hourAngle = Rad(trueSolarMinutes / 4.0 - 180.0);
    const double lat = Rad(latitude_);
    // Rounding can push the sum just past 1 when the sun is overhead, and acos would then return
    // NaN.
    const double cosZenith = std::clamp(
        std::sin(lat) * std::sin(declination) + std::cos(lat) * std::cos(declination) * std::cos(hourAngle), -1.0, 1.0);
    // Purely geometric, with no allowance for atmospheric refraction; negative when the sun is
    // below the horizon.
    const double elevation = 90.0 - Deg(std::acos(cosZenith));
    // Measured from south towards west, then turned to start from north.
    const double azimuth = Wrap360(Deg(std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(lat) -
                                                                           std::tan(declination) * std::cos(lat))) +
                                   180.0);
    return {elevation, azimuth, Deg(declination), eot};
}

float SkySystem::sunElevation() const { return static_cast<float>(Compute().elevation); }
float SkySystem::sunAzimuth() const { return static_cast<float>(Compute().azimuth); }
float SkySystem::sunDeclination() const { return static_cast<float>(Compute().declination); }
float SkySystem::equationOfTime() const { return static_cast<float>(Compute().equationOfTime); }

// Points from the ground towards the sun, with y up, z north and x east: elevation 0 and azimuth
// 90 give (1, 0, 0).
Vector3 SkySystem::sunDirection() const {
    const Position p = Compute();
    const double e = Rad(p.elevation);
    const double a = Rad(p.azimuth);
    return Vector3{static_cast<float>(std::cos(e) * std::sin(a)), static_cast<float>(std::sin(e)),
                   static_cast<float>(std::cos(e) * std::cos(a))}
        .normalized();
}

}  // namespace engine
