// How a scene builder fills the star catalogue component before the scene's other components
// read it: "persistHYG.dat" from the streaming-assets folder, else the sample catalogue shipped
// with the assets (said in the log).
#pragma once

#include "exploration/PersistedDataHYG.h"

namespace ZELT::SpaceVis {

// The resource names of the sample catalogue and its labels.
inline constexpr const char* kSampleCatalogue = "exploration/catalogue/hygdata";
inline constexpr const char* kSampleLabels = "exploration/catalogue/hygdata_labelsUnicode";

// False when neither source could be read (logged); the columns are then left as they were.
bool FillCatalogue(PersistedDataHYG& catalogue);

}  // namespace ZELT::SpaceVis
