/*
 * Each enable hands the list's entries, in order, to the ambient manager's static calls; any
 * channel other than Music counts as ambience.
 */
#include "shell/SetAmbientAudioOnEnable.h"

#include "shell/AmbientAudioManager.h"

namespace ZELT::Audio {

void SetAmbientAudioOnEnable::OnEnable() {
    for (const AudioChange& change : newAudio) {
        if (change.trackChannel == AudioTrackChannel::Music)
            AmbientAudioManager::PlayNewMusic(change.newClip, change.fadeTime);
        else
            AmbientAudioManager::PlayNewAmbient(change.newClip, change.fadeTime);
    }
}

}  // namespace ZELT::Audio
