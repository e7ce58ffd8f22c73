// Plays voice lines one after another on one audio source that survives scene changes. By
// default a new line drops the lines still waiting (the playing one goes on), so the user hears
// the line that plays now and then the newest.
//
// The waiting lines are shared by every queue component. The first EnqueueDialogue creates the
// persistent object "[Dialogue Queue]" with the queue that becomes the Instance; queue components
// placed in scenes poll the same lines but never become the Instance.
#pragma once

#include <deque>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace ZELT::Audio {

struct AudioPitchVolume {
    std::shared_ptr<engine::AudioClip> m_clip;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
};

class DialogueQueue : public engine::Component {
public:
    static constexpr float kFirstCheck = 0.1f;
    static constexpr float kCheckInterval = 0.5f;

    // When true, each new line first drops the lines still waiting.
    bool skipRemaining = true;

    static DialogueQueue* Instance() { return _instance.get(); }
    // Queues one line, creating the Instance first when there is none.
    static void EnqueueDialogue(std::shared_ptr<engine::AudioClip> clip, float pitch, float volume);
    // Creates "[Dialogue Queue]" (persistent) with a queue and its audio source; makes it the Instance.
    static void CreateObjects();
    // Lines waiting, oldest first.
    static const std::deque<AudioPitchVolume>& queuedDialogue() { return _queuedDialogue; }

    // Adds an audio source to the object when it has none.
    void Awake() override;
    // Fetches the source and checks the lines 0.1 s later, then every 0.5 s (scaled time).
    void OnEnable() override;
    void OnDisable() override;
    // Plays the oldest waiting line when the source is free.
    void CheckDialogueQueue();

    engine::AudioSource* audioSource() const { return m_audioSource.get(); }

private:
    inline static std::deque<AudioPitchVolume> _queuedDialogue;
    inline static engine::Handle<DialogueQueue> _instance;
    engine::Handle<engine::AudioSource> m_audioSource;
};

}  // namespace ZELT::Audio
