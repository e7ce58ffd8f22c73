// The VR start-up manager, made once in the boot scene. On creation it turns on the headset view
// mirror, listens to the options button, loads and enables the XR device (the set-up routine) and,
// when the boot scene is active, hands over to the main menu 8 s later through the framework
// scene loader (the delayed load, once). It then lives on across every scene and turns a hold of
// the options button past one second into a single recentre event per hold. A second manager
// destroys its own object and does nothing more.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace ZELT::PSVR {

class PSVRManager : public engine::Component {
public:
    static constexpr float TIME_TO_RECENTRE = 1.0f;
    static constexpr float kDelayedLoadSeconds = 8.0f;
    static constexpr int kMainMenuIndex = 2;

    bool isInVRSetup = false;
    bool hasRequestedDelayedShutdown = false;
    float recentreTimer = 0.0f;
    bool canRecentre = true;
    engine::Event<> recentreEvent;
    bool alreadyLoading = false;

    PSVRManager() = default;
    PSVRManager(const PSVRManager&) = delete;

    // The one manager; when none is known, an active manager of the loaded scenes, which is then
    // kept and made persistent. nullptr when there is none.
    static PSVRManager* instance();

    void RegisterRecentreEvent(engine::Delegate<> callback, bool registering) {
        recentreEvent.Register(std::move(callback), registering);
    }
    void BeginVRSetup();
    // Deferred to the end of a running set-up.
    void BeginShutdownVR();
    void SetupHmdDevice();

    void OnOptionsButtonPressed();
    void OnOptionsButtonUp();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetupVR();
    engine::Routine ShutdownVR();
    engine::Routine DelayedLoad();

    bool registered_ = false;
    inline static engine::Handle<PSVRManager> s_Instance;
};

// Reloads and re-enables the XR device when its scene starts.
class LoadVROnStart : public engine::Component {
public:
    void Start() override;
};

// Unlocks its trophy each time it is enabled.
class TriggerTrophyOnEnable : public engine::Component {
public:
    int trophyId = 0;
    void OnEnable() override;
};

}  // namespace ZELT::PSVR
