// An asset mapping voice-line ids to their clips.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ZELT::Data {

struct DialogueLine {
    std::string id;
    std::shared_ptr<engine::AudioClip> audioClip;
};

class DialogueDatabase {
public:
    std::vector<DialogueLine> allDialogueLines;

    // The clip of the first line with exactly this id, or nullptr.
    std::shared_ptr<engine::AudioClip> GetClipById(std::string_view id) const {
        for (const DialogueLine& line : allDialogueLines) {
            if (line.id == id) return line.audioClip;
        }
        return nullptr;
    }
};

}  // namespace ZELT::Data
