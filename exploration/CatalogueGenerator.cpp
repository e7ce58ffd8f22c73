/*
 * Builds the catalogue text row by row from one random generator: a fixed Sun row, then for each
 * id a position, distance and magnitude, from which colour, spectral type, motion and luminosity
 * are derived, and finally the identifiers. Values are rounded to their printed precision before
 * others are computed from them where the columns have to agree. Many draws happen only in certain
 * branches, and all share one sequence, so adding, removing or reordering a draw changes the rest
 * of the output for a given start value.
 */
#include "exploration/CatalogueGenerator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "engine/core/Random.h"
#include "exploration/CatalogueLabels.h"

namespace ZELT::SpaceVis {

namespace {

// The order and number of these names is the contract for kSunRow and for the writing block at the
// end of the row loop, which emit cells by position.
constexpr std::string_view kHeader =
    "id,hip,hd,hr,gl,bf,proper,ra,dec,dist,pmra,pmdec,rv,mag,absmag,spect,ci,x,y,z,vx,vy,vz,"
    "rarad,decrad,pmrarad,pmdecrad,bayer,flam,con,comp,comp_primary,base,lum,var,var_min,var_max\n";
constexpr std::string_view kSunRow =
    "0,,,,,,Sol,0.000000,0.000000,0.0000,0.00,0.00,0.0,-26.700,4.850,G2V,0.656,0.000005,0.000000,0.000000,"
    "0.00000000,0.00000000,0.00000000,0.00000000,0.00000000,0.0000000000,0.0000000000,,,,1,0,,1.000000,,,\n";

constexpr std::array<std::string_view, 88> kCon{
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Cam", "Cnc", "CVn", "CMa", "CMi",
    "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Col", "Com", "CrA", "CrB", "Crv", "Crt", "Cru",
    "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru", "Her", "Hor", "Hya", "Hyi", "Ind", "Lac",
    "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn", "Lyr", "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori",
    "Pav", "Peg", "Per", "Phe", "Pic", "Psc", "PsA", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl", "Sct",
    "Ser", "Sex", "Tau", "Tel", "Tri", "TrA", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};
constexpr std::array<std::string_view, 24> kBayer{"Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The",
                                                  "Iot", "Kap", "Lam", "Mu",  "Nu",  "Xi",  "Omi", "Pi",
                                                  "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome"};

constexpr double kNoParallax = 100000.0;
// Turns a radial velocity in km/s into parsecs per year: 30 km/s becomes about 0.0000307.
constexpr double kPcPerYearPerKmS = 1.0227121650537077e-6;
// Milliarcseconds to radians, through 3600 arcseconds in a degree and 1000 milliarcseconds in
// each: 100 mas is about 4.85e-7 rad.
constexpr double kMasToRad = std::numbers::pi / (180.0 * 3600.0 * 1000.0);

// The random distributions used here, all fed from one generator, so the order of calls decides
// every value.
class Draw {
public:
    explicit Draw(std::uint32_t start) : g_(static_cast<int>(start)) {}
    // Uniform in [0, 1).
    double U() { return g_.NextUInt() * (1.0 / 4294967296.0); }
    double Range(double a, double b) { return a + (b - a) * U(); }
    // U() stays below 1, so the upper bound is not reached: Int(1, 4) gives 1, 2 or 3, and Int(0,
    // size) is a valid array index.
    int Int(int a, int bExclusive) { return a + static_cast<int>(U() * (bExclusive - a)); }
    bool Chance(double p) { return U() < p; }
    double Normal(double mean, double sd) {
        // Box-Muller transform. Taking 1 - U() moves the range to (0, 1], which keeps log away
        // from zero. The two draws are separate statements because the order of evaluation inside
        // one expression would not be fixed.
        const double u1 = 1.0 - U();
        const double u2 = U();
        return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    engine::RandomGenerator g_;
};

void Fixed(std::string& out, double v, int decimals) {
    // A value that would round to zero is made a plain zero, so that no "-0.00" appears: -0.004
    // with two decimals is below the 0.005 limit and prints as 0.00.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

void Int(std::string& out, long long v) { out += std::to_string(v); }

// Main-sequence absolute magnitude at a colour index.
double MainSequenceAbsMag(double ci) { return ci >= 0.0 ? 1.3 + 5.5 * ci : 1.3 + 10.0 * ci; }

// Takes the class letter from the colour band, the digit from the position within that band and
// the suffix from the brightness. A colour of 0.656 lies 0.33 of the way through the G band,
// giving "G3"; with an absolute magnitude of 4.85 it is close to the main sequence and usually
// ends as "G3V". The suffix may use a draw, depending on the branch.
std::string SpectralType(double ci, double absmag, Draw& d) {
    struct Band {
        double lo, hi;
        char cls;
        int first;
    };
    constexpr std::array<Band, 7> bands{{{-0.45, -0.30, 'O', 5},
                                         {-0.30, -0.02, 'B', 0},
                                         {-0.02, 0.30, 'A', 0},
                                         {0.30, 0.58, 'F', 0},
                                         {0.58, 0.81, 'G', 0},
                                         {0.81, 1.40, 'K', 0},
                                         {1.40, 2.30, 'M', 0}}};
    // The bands are tested by upper limit in ascending order; a colour at or beyond the last limit
    // keeps this default.
    const Band* b = &bands.back();
    for (const Band& band : bands)
        if (ci < band.hi) {
            b = &band;
            break;
        }
    // The cap of 0.999 keeps the digit at 9 or less, since 1.0 would give 10 and the character
    // after '9'. A colour below the first band is held at its start.
    const double t = std::clamp((ci - b->lo) / (b->hi - b->lo), 0.0, 0.999);
    const int sub = b->first + static_cast<int>(t * (10 - b->first));
    std::string s(1, b->cls);
    s += static_cast<char>('0' + sub);
    // Smaller magnitudes are brighter, so a negative difference means the star lies above the main
    // sequence.
    const double over = absmag - MainSequenceAbsMag(ci);
    if (over < -4.0)
        s += d.Chance(0.5) ? "Ib" : "Iab";
    else if (over < -1.5)
        s += "III";
    else if (over < -0.7)
        s += "IV";
    else if (!d.Chance(0.15))
        s += "V";  // some types carry no luminosity class
    return s;
}

}  // namespace

std::string GenerateCatalogue(int rows, std::uint32_t randomStart) {
    if (rows < 1) throw std::invalid_argument("the catalogue needs at least one row (the Sun)");
    Draw d(randomStart);
    std::string out;
    out.reserve(static_cast<std::size_t>(rows) * 260);
    out += kHeader;
    out += kSunRow;
    // Most rows are Hipparcos stars in HIP order; the last ones are nearby stars known only by
    // their Gliese designations.
    const int hipRows = std::max(1, static_cast<int>(std::lround(rows * 0.988)));
    int hip = 0;
    std::string lastGl;
    for (int id = 1; id < rows; ++id) {
        const bool isHip = id < hipRows;
        // Usually the next number, occasionally a jump of 2 to 4, so HIP numbers rise strictly and
        // have gaps.
        hip += 1 + (d.Chance(0.015) ? d.Int(1, 4) : 0);
        const double raH = d.Range(0.0, 24.0);
        // Drawing the sine of the declination evenly spreads the stars evenly over the sphere;
        // drawing the angle itself would crowd them at the poles.
        const double decDeg = std::asin(d.Range(-1.0, 1.0)) * 180.0 / std::numbers::pi;

        double dist;
        double mag;
        if (!isHip) {
            dist = d.Range(1.8, 25.0);
            mag = d.Range(9.0, 16.0);
        } else {
            // Three cases, each tested only when the one before failed: no parallax, a nearby
            // star, or a log-normal distance with its median near 224 pc, held between about 2.5
            // and 7943 pc. The cube root gives the nearby stars an even density in space.
            if (d.Chance(0.013))
                dist = kNoParallax;
            else if (d.Chance(0.004))
                dist = 25.0 * std::cbrt(std::max(d.U(), 0.001));
            else
                dist = std::pow(10.0, std::clamp(d.Normal(2.35, 0.42), 0.4, 3.9));
            mag = d.Chance(0.015) ? d.Range(-1.5, 6.0) : std::clamp(d.Normal(8.6, 1.25), -1.5, 12.5);
        }
        // Rounded before the absolute magnitude is derived, so the printed columns agree. At 100
        // pc a magnitude of 8.60 becomes 8.60 - 5 = 3.60.
        mag = std::round(mag * 100.0) / 100.0;
        const double absmag = mag - 5.0 * std::log10(dist / 10.0);

        // Without a parallax the placeholder distance makes absmag 20 less than mag, which says
        // nothing about the star, so the colour is drawn directly. Bright stars become red giants
        // in 60% of cases. The rest invert MainSequenceAbsMag with some scatter: an absolute
        // magnitude of 4.6 gives 3.3 / 5.5 = 0.6.
        double ci;
        if (dist == kNoParallax)
            ci = d.Chance(0.6) ? d.Range(0.9, 1.6) : d.Range(-0.25, 0.9);
        else if (absmag < 1.5 && d.Chance(0.6))
            ci = d.Range(0.9, 1.65);
        else if (absmag < 1.5)
            ci = std::clamp((absmag - 1.3) / 10.0, -0.35, 0.25) + d.Normal(0.0, 0.05);
        else
            ci = (absmag - 1.3) / 5.5 + d.Normal(0.0, 0.08);
        ci = std::round(std::clamp(ci, -0.4, 2.2) * 1000.0) / 1000.0;
        const bool hasCi = d.Chance(0.99);
        const bool hasSpect = d.Chance(0.975);
        // The type follows ci even when the colour cell is left empty. For the placeholder
        // distance the main-sequence magnitude is passed instead, as the false brightness would
        // turn such a star into a supergiant.
        const std::string spect =
            hasSpect ? SpectralType(ci, dist == kNoParallax ? MainSequenceAbsMag(ci) : absmag, d) : "";

        // Motion: random space velocity of a disc star.
        const double vtRa = d.Normal(0.0, 25.0), vtDec = d.Normal(0.0, 25.0);              // km/s
        // Tangential speed and distance give arcseconds per year, scaled to milliarcseconds and
        // rounded to two decimals: 25 km/s at 100 pc is 52.74.
        const double pmra = std::round(vtRa / (4.74047 * dist) * 1000.0 * 100.0) / 100.0;  // mas/yr
        const double pmdec = std::round(vtDec / (4.74047 * dist) * 1000.0 * 100.0) / 100.0;
        const double rv = d.Chance(0.25) ? std::round(d.Normal(0.0, 30.0) * 10.0) / 10.0 : 0.0;

        const double ra = raH * std::numbers::pi / 12.0;
        const double dec = decDeg * std::numbers::pi / 180.0;
        const double cd = std::cos(dec), sd = std::sin(dec), cr = std::cos(ra), sr = std::sin(ra);
        const double x = dist * cd * cr, y = dist * cd * sr, z = dist * sd;
        const double pmrarad = pmra * kMasToRad, pmdecrad = pmdec * kMasToRad;
        const double rvPc = rv * kPcPerYearPerKmS;
        // Sum of the motion along the line of sight and the two motions across it, in parsecs per
        // year. pmra is already measured along the sky, so it takes no cos(dec) factor.
        const double vx = rvPc * cd * cr - dist * pmrarad * sr - dist * pmdecrad * sd * cr;
        const double vy = rvPc * cd * sr + dist * pmrarad * cr - dist * pmdecrad * sd * sr;
        const double vz = rvPc * sd + dist * pmdecrad * cd;

        const bool hasHd = isHip && d.Chance(0.83);
        const bool hasHr = hasHd && mag < 6.5;
        std::string gl;
        int comp = 1;
        int compPrimary = id;
        std::string base;
        // Rows without a HIP number always get a designation here, so none is left without any
        // identifier.
        if (!isHip || (dist < 25.0 && d.Chance(0.8))) {
            const double pick = d.U();
            if (pick < 0.55)
                gl = "Gl " + std::to_string(d.Int(1, 916));
            else if (pick < 0.85)
                gl = "NN " + std::to_string(d.Int(3001, 4401));
            else
                gl = "Wo " + std::to_string(d.Int(9001, 9851));
            if (!lastGl.empty() && d.Chance(0.05)) {
                comp = 2;
                compPrimary = id - 1;
                base = lastGl;
                gl = lastGl + "B";
                // Cleared so that one designation does not receive a second companion; the next
                // designated row starts afresh.
                lastGl.clear();
            } else {
                lastGl = gl;
            }
        }
        const std::string_view con = kCon[static_cast<std::size_t>(d.Int(0, 88))];
        std::string_view bayer;
        int flam = 0;
        if (mag < 5.5) {
            if (d.Chance(0.35)) bayer = kBayer[static_cast<std::size_t>(d.Int(0, 24))];
            if (d.Chance(0.6)) flam = d.Int(1, 141);
        }
        // Flamsteed number and Bayer letter run together before the constellation, as in "58Alp
        // Ori". With neither, the cell stays empty instead of holding a constellation alone.
        std::string bf;
        if (flam > 0) bf += std::to_string(flam);
        bf += bayer;
        if (!bf.empty()) bf += " " + std::string(con);
        // Luminosity relative to the Sun row's 4.85: an equal magnitude gives 1, and five
        // magnitudes brighter gives 100.
        const double lum = std::pow(10.0, 0.4 * (4.85 - absmag));
        const bool variable = d.Chance(0.025);

        Int(out, id);
        out += ',';
        if (isHip) Int(out, hip);
        out += ',';
        // Numbers grow with right ascension: at 12 hours 0.5 * 225299 is cut to 112649, giving
        // 112650.
        if (hasHd) Int(out, 1 + static_cast<long long>(raH / 24.0 * 225299.0));
        out += ',';
        if (hasHr) Int(out, 1 + static_cast<long long>(raH / 24.0 * 9109.0));
        out += ',';
        out += gl;
        out += ',';
        out += bf;
        out += ",,";  // no proper names
        Fixed(out, raH, 6), out += ',';
        Fixed(out, decDeg, 6), out += ',';
        Fixed(out, dist, 4), out += ',';
        Fixed(out, pmra, 2), out += ',';
        Fixed(out, pmdec, 2), out += ',';
        Fixed(out, rv, 1), out += ',';
        Fixed(out, mag, 3), out += ',';
        Fixed(out, absmag, 3), out += ',';
        out += spect;
        out += ',';
        if (hasCi) Fixed(out, ci, 3);
        out += ',';
        Fixed(out, x, 6), out += ',';
        Fixed(out, y, 6), out += ',';
        Fixed(out, z, 6), out += ',';
        Fixed(out, vx, 8), out += ',';
        Fixed(out, vy, 8), out += ',';
        Fixed(out, vz, 8), out += ',';
        Fixed(out, ra, 8), out += ',';
        Fixed(out, dec, 8), out += ',';
        Fixed(out, pmrarad, 10), out += ',';
        Fixed(out, pmdecrad, 10), out += ',';
        out += bayer;
        out += ',';
        if (flam > 0) Int(out, flam);
        out += ',';
        out += con;
        out += ',';
        Int(out, comp), out += ',';
        Int(out, compPrimary), out += ',';
        out += base;
        out += ',';
        Fixed(out, lum, 6), out += ',';
        // Both branches write two commas for the last three cells. The minimum brightness has the
        // larger magnitude, hence the added amount for var_min and the subtracted one for var_max.
        if (variable) {
            out += 'V';
            Int(out, d.Int(100, 5000));
            out += ',';
            Fixed(out, mag + d.Range(0.05, 1.5), 3), out += ',';
            Fixed(out, mag - d.Range(0.0, 0.1), 3);
        } else {
            out += ",,";
        }
        out += '\n';
    }
    return out;
}

}  // namespace ZELT::SpaceVis
