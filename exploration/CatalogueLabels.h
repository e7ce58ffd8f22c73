// The display label of a catalogue row, one per row, by this rule (first that applies):
//   1. the proper name;
//   2. the Bayer letter spelt out, with its component number ("Alp" -> "Alpha", "Alp-2" ->
//      "Alpha-2"), a blank and the constellation's four-letter form ("Alpha Orio");
//   3. the Flamsteed number, a blank and the four-letter form ("61 Cygn");
//   4. the Gliese designation when it is one ("Gl 551");
//   5. "HR ", "HD " or "HIP " and the number;
//   6. the empty label.
// The four-letter forms are the keys the presented star's name formatter turns into genitives
// ("Orio" -> "Orionis"). Double quotes and backslashes never reach a label.
#pragma once

#include <string>
#include <string_view>

#include "exploration/CSVReader.h"

namespace ZELT::SpaceVis {

// The four-letter form of a three-letter constellation abbreviation ("CMa" -> "CMaj"), or
// the empty text for an unknown one.
std::string_view ConstellationKey(std::string_view abbreviation);
// "Alp" -> "Alpha"; the empty text for anything else.
std::string_view GreekLetterName(std::string_view abbreviation);

struct LabelFields {
    std::string_view proper, bayer, flam, con, gl, hr, hd, hip;
};
std::string StarLabel(const LabelFields& star);

// The label file for a catalogue: a "label" header and one quoted label per row. Throws
// ImportError when a needed column is missing from the header or a row.
std::string MakeLabelFile(const CSVTable& catalogue);

}  // namespace ZELT::SpaceVis
