// A stand-in for the star catalogue when the real file is not at hand: rows in the catalogue's
// 37-column layout with its pattern of empty cells and values that agree with each other
// (distance, apparent and absolute magnitude, colour index and spectral type, positions and
// velocities by the catalogue's formulas), about 1.3% of them at the 100,000 pc distance the
// catalogue gives stars without a usable parallax. Row 0 is the Sun. Constellations are drawn
// at random, not from the sky's boundaries. The same start value gives the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace ZELT::SpaceVis {

// The size of the catalogue's release 3.7.
inline constexpr int kGeneratedRowsDefault = 119631;

// The catalogue text ("hygdata"): a header and `rows` rows (at least 1, the Sun).
std::string GenerateCatalogue(int rows, std::uint32_t randomStart);

}  // namespace ZELT::SpaceVis
