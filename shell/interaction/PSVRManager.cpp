/*
 * Drives the XR device and a hold-to-recentre button from one shared manager. Awake claims the
 * shared handle, subscribes the button handlers and starts the routines; the subscriptions and the
 * handle are given up in OnDisable and OnDestroy. Set-up and shutdown each ask for a device, wait
 * a frame and then switch XR on or off. isInVRSetup and hasRequestedDelayedShutdown keep them
 * apart: a shutdown asked for during set-up is remembered and started by the set-up routine
 * itself.
 */
#include "shell/interaction/PSVRManager.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "input/S_InputManager.h"
#include "shell/S_SceneLoader.h"
#include "shell/TrophyManager.h"

namespace ZELT::PSVR {

using engine::Log;
using ZELT::Input::S_InputManager;

namespace {

engine::XRRuntime* Xr() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input ? &input->xr() : nullptr;
}

// Gives -1 without a scene manager, which never equals the boot index 0, so no delayed load starts
// then.
int ActiveBuildIndex() {
    engine::SceneManager* scenes = engine::SceneManager::CurrentOrNull();
    return scenes ? scenes->GetActiveScene().buildIndex() : -1;
}

}  // namespace

PSVRManager* PSVRManager::instance() {
    if (!s_Instance) {
        engine::World* world = engine::World::CurrentOrNull();
        // No search is made while the world is quitting, so late callers must handle nullptr.
        if (world == nullptr || world->isQuitting()) return nullptr;
        PSVRManager* found = world->FindObjectOfType<PSVRManager>();
        if (found == nullptr) return nullptr;
        s_Instance.Reset(found);
        world->MarkPersistent(found->object());
    }
    return s_Instance.get();
}

void PSVRManager::Awake() {
    // A duplicate leaves before registered_ is set and without taking the handle, so its own
    // OnDisable and OnDestroy leave the first manager's state alone.
    if (s_Instance && s_Instance.get() != this) {
        world().Destroy(object());
        return;
    }
    s_Instance.Reset(this);
    if (engine::XRRuntime* xr = Xr()) xr->SetShowDeviceView(true);
    S_InputManager::TryRegisterAction(InputButtonType::Options, InputPressType::Held, this,
                                      &PSVRManager::OnOptionsButtonPressed, true);
    S_InputManager::TryRegisterAction(InputButtonType::Options, InputPressType::Up, this,
                                      &PSVRManager::OnOptionsButtonUp, true);
    registered_ = true;
    isInVRSetup = true;
    StartRoutine(SetupVR());
    if (ActiveBuildIndex() == 0) StartRoutine(DelayedLoad());
}

void PSVRManager::OnDisable() {
    if (!registered_) return;
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Options, InputPressType::Held, this, &PSVRManager::OnOptionsButtonPressed,
                            false);
        hub->RegisterAction(InputButtonType::Options, InputPressType::Up, this, &PSVRManager::OnOptionsButtonUp, false);
    }
}

void PSVRManager::OnDestroy() {
    if (s_Instance.get() == this) s_Instance.Reset();
}

void PSVRManager::BeginVRSetup() {
    // Set before the routine starts, so that a shutdown requested straight after this call is
    // already deferred.
    isInVRSetup = true;
    StartRoutine(SetupVR());
}

void PSVRManager::BeginShutdownVR() {
    if (isInVRSetup) {
        hasRequestedDelayedShutdown = true;
        return;
    }
    StartRoutine(ShutdownVR());
}

void PSVRManager::SetupHmdDevice() { Log::Message("PSVRMGR:: SETUPHMDDEVICE CALLED"); }

void PSVRManager::OnOptionsButtonPressed() {
    if (!canRecentre) return;
    recentreTimer += engine::Time::deltaTime();
    // The time must exceed the limit: with calls 0.25 s apart the fourth reaches 1.0 and does
    // nothing, the fifth raises the event. canRecentre then blocks further counting until the
    // button comes up.
    if (recentreTimer > TIME_TO_RECENTRE) {
        recentreEvent.Raise();
        recentreTimer = 0.0f;
        canRecentre = false;
    }
}

void PSVRManager::OnOptionsButtonUp() {
    canRecentre = true;
    recentreTimer = 0.0f;
}

engine::Routine PSVRManager::SetupVR() {
    Log::Message("PSVRMGR:: SETUPVR COROUTINE STARTED");
    if (engine::XRRuntime* xr = Xr()) xr->LoadDeviceByName("Oculus");
    co_await engine::NextFrame{};
    // The runtime is looked up again after the wait instead of keeping a pointer across frames.
    if (engine::XRRuntime* xr = Xr()) xr->SetEnabled(true);
    // Must be cleared before BeginShutdownVR below, which would otherwise only defer the request
    // again.
    isInVRSetup = false;
    if (hasRequestedDelayedShutdown) {
        hasRequestedDelayedShutdown = false;
        BeginShutdownVR();
    }
}

engine::Routine PSVRManager::ShutdownVR() {
    Log::Message("PSVRMGR:: SHUTDOWNVR COROUTINE STARTED");
    if (engine::XRRuntime* xr = Xr()) xr->LoadDeviceByName("None");
    co_await engine::NextFrame{};
    if (engine::XRRuntime* xr = Xr()) xr->SetEnabled(false);
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->SetFieldOfView(60.0f);
        camera->ResetAspect();
    }
    Log::Message("#### SHUTDOWN EVENT FINISHED");
}

engine::Routine PSVRManager::DelayedLoad() {
    // alreadyLoading stays true through the wait, so a second start in that time ends here.
    if (alreadyLoading || ActiveBuildIndex() != 0) co_return;
    alreadyLoading = true;
    Log::Message("DELAYED LOAD START");
    co_await engine::WaitSeconds{kDelayedLoadSeconds};
    Log::Message("LOADING NEW SCENE");
    if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->LoadNewScene(kMainMenuIndex);
    alreadyLoading = false;
}

void LoadVROnStart::Start() {
    if (PSVRManager* manager = PSVRManager::instance()) manager->BeginVRSetup();
}

void TriggerTrophyOnEnable::OnEnable() { TrophyManager::TryUnlock(trophyId); }

}  // namespace ZELT::PSVR
