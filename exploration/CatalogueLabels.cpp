/*
 * Chooses one display label per star from its name and catalogue numbers and writes the labels as
 * a one-column text. MakeLabelFile finds the needed columns once, then passes each row's cells to
 * StarLabel, which tries the identifiers in a fixed order of preference. The lookup helpers report
 * failure as an empty string, and that is what makes StarLabel move on to its next choice. Labels
 * are written in row order, one line per catalogue row.
 */
#include "exploration/CatalogueLabels.h"

#include <array>
#include <utility>

#include "exploration/IngestHYG.h"

namespace ZELT::SpaceVis {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 88> kConstellations{{
    {"And", "Andr"}, {"Ant", "Antl"}, {"Aps", "Apus"}, {"Aqr", "Aqar"}, {"Aql", "Aqil"}, {"Ara", "Arae"},
    {"Ari", "Arie"}, {"Aur", "Auri"}, {"Boo", "Boot"}, {"Cae", "Cael"}, {"Cam", "Caml"}, {"Cnc", "Canc"},
    {"CVn", "CVen"}, {"CMa", "CMaj"}, {"CMi", "CMin"}, {"Cap", "Capr"}, {"Car", "Cari"}, {"Cas", "Cass"},
    {"Cen", "Cent"}, {"Cep", "Ceph"}, {"Cet", "Ceti"}, {"Cha", "Cham"}, {"Cir", "Circ"}, {"Col", "Colm"},
    {"Com", "Coma"}, {"CrA", "CorA"}, {"CrB", "CorB"}, {"Crv", "Corv"}, {"Crt", "Crat"}, {"Cru", "Cruc"},
    {"Cyg", "Cygn"}, {"Del", "Dlph"}, {"Dor", "Dora"}, {"Dra", "Drac"}, {"Equ", "Equl"}, {"Eri", "Erid"},
    {"For", "Forn"}, {"Gem", "Gemi"}, {"Gru", "Grus"}, {"Her", "Herc"}, {"Hor", "Horo"}, {"Hya", "Hyda"},
    {"Hyi", "Hydi"}, {"Ind", "Indi"}, {"Lac", "Lacr"}, {"Leo", "Leon"}, {"LMi", "LMin"}, {"Lep", "Leps"},
    {"Lib", "Libr"}, {"Lup", "Lupi"}, {"Lyn", "Lync"}, {"Lyr", "Lyra"}, {"Men", "Mens"}, {"Mic", "Micr"},
    {"Mon", "Mono"}, {"Mus", "Musc"}, {"Nor", "Norm"}, {"Oct", "Octn"}, {"Oph", "Ophi"}, {"Ori", "Orio"},
    {"Pav", "Pavo"}, {"Peg", "Pegs"}, {"Per", "Pers"}, {"Phe", "Phoe"}, {"Pic", "Pict"}, {"Psc", "Pisc"},
    {"PsA", "PscA"}, {"Pup", "Pupp"}, {"Pyx", "Pyxi"}, {"Ret", "Reti"}, {"Sge", "Sgte"}, {"Sgr", "Sgtr"},
    {"Sco", "Scor"}, {"Scl", "Scul"}, {"Sct", "Scut"}, {"Ser", "Serp"}, {"Sex", "Sext"}, {"Tau", "Taur"},
    {"Tel", "Tele"}, {"Tri", "Tria"}, {"TrA", "TrAu"}, {"Tuc", "Tucn"}, {"UMa", "UMaj"}, {"UMi", "UMin"},
    {"Vel", "Velr"}, {"Vir", "Virg"}, {"Vol", "Voln"}, {"Vul", "Vulp"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kGreek{{
    {"Alp", "Alpha"}, {"Bet", "Beta"},    {"Gam", "Gamma"},   {"Del", "Delta"}, {"Eps", "Epsilon"}, {"Zet", "Zeta"},
    {"Eta", "Eta"},   {"The", "Theta"},   {"Iot", "Iota"},    {"Kap", "Kappa"}, {"Lam", "Lambda"},  {"Mu", "Mu"},
    {"Nu", "Nu"},     {"Xi", "Xi"},       {"Omi", "Omicron"}, {"Pi", "Pi"},     {"Rho", "Rho"},     {"Sig", "Sigma"},
    {"Tau", "Tau"},   {"Ups", "Upsilon"}, {"Phi", "Phi"},     {"Chi", "Chi"},   {"Psi", "Psi"},     {"Ome", "Omega"},
}};

bool AllDigits(std::string_view s) {
    // Empty counts as not a number, so a blank cell is passed over by the same test that rejects
    // signs, spaces and decimal points.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The Bayer letter spelt out, with a component number kept ("Alp-2", "Alp2" -> "Alpha-2").
std::string BayerName(std::string_view bayer) {
    std::size_t letters = 0;
    while (letters < bayer.size() &&
           ((bayer[letters] >= 'A' && bayer[letters] <= 'Z') || (bayer[letters] >= 'a' && bayer[letters] <= 'z')))
        ++letters;
    // The whole run of letters has to be a known abbreviation: "AlpB" finds nothing, although it
    // begins with one.
    const std::string_view name = GreekLetterName(bayer.substr(0, letters));
    if (name.empty()) return {};
    std::string_view rest = bayer.substr(letters);
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    if (rest.empty()) return std::string(name);
    // Anything but digits after the letter gives up on the Bayer name, and the caller tries the
    // Flamsteed number instead. A lone trailing hyphen has already been dropped, so "Alp-" gives
    // "Alpha".
    if (!AllDigits(rest)) return {};
    return std::string(name) + "-" + std::string(rest);
}

// Labels are written between double quotes, so a quote inside one would upset the field splitting,
// and a backslash would be lost on reading.
std::string Clean(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '"' && c != '\\') out += c;
    return out;
}

}  // namespace

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid for the whole run; an unknown abbreviation gives an empty view.
std::string_view ConstellationKey(std::string_view abbreviation) {
    for (const auto& [abbr, key] : kConstellations)
        if (abbr == abbreviation) return key;
    return {};
}

std::string_view GreekLetterName(std::string_view abbreviation) {
    for (const auto& [abbr, name] : kGreek)
        if (abbr == abbreviation) return name;
    return {};
}

// Preference runs from proper name through Bayer letter, Flamsteed number and Gliese number to HR,
// HD and HIP. Bayer "Alp", Flamsteed "58" and constellation "Ori" give "Alpha Orio"; without the
// letter the label is "58 Orio". Both forms need a known constellation, because a letter or number
// alone does not identify a star.
std::string StarLabel(const LabelFields& s) {
    if (!s.proper.empty()) return Clean(std::string(s.proper));
    const std::string_view key = ConstellationKey(s.con);
    if (!key.empty()) {
        const std::string bayer = BayerName(s.bayer);
        if (!bayer.empty()) return bayer + " " + std::string(key);
        if (AllDigits(s.flam)) return std::string(s.flam) + " " + std::string(key);
    }
    // Only the "Gl " prefix is accepted; designations such as "NN 3001" or "Wo 9001" fall through
    // to the numbers below. substr(0, 3) is valid on shorter cells too.
    if (s.gl.substr(0, 3) == "Gl ") return Clean(std::string(s.gl));
    if (AllDigits(s.hr)) return "HR " + std::string(s.hr);
    if (AllDigits(s.hd)) return "HD " + std::string(s.hd);
    if (AllDigits(s.hip)) return "HIP " + std::string(s.hip);
    return {};
}

std::string MakeLabelFile(const CSVTable& catalogue) {
    // The order here must match the members of LabelFields, since the cells are handed over by
    // position further down.
    constexpr std::array<std::string_view, 8> names{"proper", "bayer", "flam", "con", "gl", "hr", "hd", "hip"};
    std::array<std::size_t, 8> at{};
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int j = catalogue.Column(names[k]);
        if (j < 0)
            throw ImportError(catalogue.source() + ":1: no column \"" + std::string(names[k]) + "\" in the header");
        at[k] = static_cast<std::size_t>(j);
    }
    std::string out = "label\n";
    out.reserve(catalogue.size() * 12);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        std::array<std::string_view, 8> f{};
        for (std::size_t k = 0; k < names.size(); ++k) {
            // A row may have fewer cells than the header, and Field does no bounds check of its
            // own, so the count is tested first.
            if (at[k] >= catalogue.FieldCount(i))
                throw ImportError(catalogue.source() + ":" + std::to_string(catalogue.Line(i)) + ": column \"" +
                                  std::string(names[k]) + "\" is missing");
            f[k] = catalogue.Field(i, at[k]);
        }
        // The quotes are written even around an empty label. Without them the line would be
        // skipped on reading, and each later label would move up to the wrong star.
        out += '"';
        out += StarLabel(LabelFields{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        out += "\"\n";
    }
    return out;
}

}  // namespace ZELT::SpaceVis
