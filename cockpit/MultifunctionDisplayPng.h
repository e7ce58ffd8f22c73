// Offscreen pictures of the cockpit displays: the multifunction display page
// and the analog instrument faces drawn from one flight-display record through
// the GL backend, written as PNG files.
#pragma once

#include <string>

#include "cockpit/PrimaryFlightDisplay.h"

namespace KORV {

// Writes DIR/STEM_mfd.png and DIR/STEM_analog.png (512 × 512 pixels each, the
// page's −1..1 square). The stem must be a plain file-name part (no path
// separators, not "." or ".."). False, with the reason in *error, when the stem
// is refused, no GL context can be had, the cockpit atlas cannot be built or a
// file cannot be written.
bool WriteCockpitPngs(const Instruments::PrimaryFlightDisplay& pfd, const std::string& dir, const std::string& stem,
                      std::string* error = nullptr);

}  // namespace KORV
