/*
 * Drives the engine's global time scale and audio pause, from the key toggle in Update at once or
 * from a routine after a delay.
 */
#include "shell/GamePause.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

void GamePause::Update() {
    // An empty std::function throws when called, hence the test first. Only this toggle writes
    // `pause`; a direct call to Pause leaves it unchanged.
    if (pauseKeyDown && pauseKeyDown()) {
        pause = !pause;
        Pause(pause);
    }
}

void GamePause::Pause(bool paused) {
    const float scale = paused ? 0.0f : 1.0f;
    engine::Time::SetTimeScale(scale);
    engine::AudioListener::SetPause(paused);
    engine::Log::Message(std::string("Paused State = ") + (paused ? "0" : "1") + " : " + (paused ? "True" : "False"));
}

void GamePause::DelayPause(float delay) { StartRoutine(SetTimeScaleAfter(delay, 0.0f)); }

void GamePause::DelayResume(float delay) { StartRoutine(SetTimeScaleAfter(delay, 1.0f)); }

// Waits in real time because a scaled wait would not advance at time scale 0, and DelayResume has
// to end such a pause.
engine::Routine GamePause::SetTimeScaleAfter(float delay, float scale) {
    engine::WaitRealSeconds wait{delay};
    co_await wait;
    engine::Time::SetTimeScale(scale);
}
