// A conversation asset: line ids of the dialogue manager with their start times, in seconds from
// the start of the conversation.
#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace ZELT::Audio {

struct TimedDialogueSnippet {
    std::string id;
    float time = 0.0f;
};

struct TimedDialogue {
    std::vector<TimedDialogueSnippet> dialogueSequence;
};

SHUTTLE_JSON_RECORD(TimedDialogueSnippet, id, time)
SHUTTLE_JSON_RECORD(TimedDialogue, dialogueSequence)

}  // namespace ZELT::Audio
