// A timed text asset: what to show, for how long (fades included), and how. Each display runs
// its own show-and-fade from these values and asks IsValid first.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace ZELT::Data {

struct DisplayText {
    std::string textToDisplay;
    float duration = 6.0f;
    int fontSize = 44;
    engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fadeInTime = 2.0f;
    float fadeOutTime = 2.0f;

    // A text, and room in the duration for both fades.
    bool IsValid() const { return !textToDisplay.empty() && duration - fadeInTime - fadeOutTime >= 0.0f; }
};

SHUTTLE_JSON_RECORD(DisplayText, textToDisplay, duration, fontSize, textColor, fadeInTime, fadeOutTime)

}  // namespace ZELT::Data
