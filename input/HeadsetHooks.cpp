/*
 * Relays headset and application notifications to event assets, and toggles a camera and spinner
 * around scene loads. HMDEventRegistry subscribes to the headset source while enabled and skips
 * any event asset that is not set. VRPostReprojection registers a start and an end callback with
 * the scene loader; the pair switches the camera on and then off again. Its flush routine shares
 * frameCounter with FlushReprojectionTextures, which rewinds it.
 */
#include "input/HeadsetHooks.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "shell/S_SceneLoader.h"

// ---- HMDEventRegistry ----

void HMDEventRegistry::OnEnable() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (!input) return;
    input->headset().HMDMounted.Add(this, &HMDEventRegistry::HmdMounted);
    input->headset().HMDUnmounted.Add(this, &HMDEventRegistry::HmdUnmounted);
    subscribed_ = true;
}

void HMDEventRegistry::OnDisable() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (!subscribed_ || !input) return;
    input->headset().HMDMounted.Remove(this, &HMDEventRegistry::HmdMounted);
    input->headset().HMDUnmounted.Remove(this, &HMDEventRegistry::HmdUnmounted);
    subscribed_ = false;
}

void HMDEventRegistry::HmdMounted() {
    if (OnHmdMounted) OnHmdMounted->InvokeEvent();
}

void HMDEventRegistry::HmdUnmounted() {
    if (OnHmdUnMounted) OnHmdUnMounted->InvokeEvent();
}

// Only entering pause raises an event here, and only gaining focus raises one in
// OnApplicationFocus; resuming and losing focus raise nothing.
void HMDEventRegistry::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && OnOpenOculusMenu) OnOpenOculusMenu->InvokeEvent();
}

void HMDEventRegistry::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && OnCloseOculusMenu) OnCloseOculusMenu->InvokeEvent();
}

// ---- VRPostReprojection ----

using ZELT::SceneManagement::S_SceneLoader;

void VRPostReprojection::OnEnable() {
    ZELT::Singleton<VRPostReprojection>::OnEnable();
    m_Cam = object().GetComponent<engine::Camera>();
    if (S_SceneLoader* loader = S_SceneLoader::Instance()) {
        loader->RegisterSceneLoadStartEvent(engine::Delegate<>(this, &VRPostReprojection::OnSceneLoadStart), true);
        loader->RegisterOnSceneLoadedEvent(engine::Delegate<>(this, &VRPostReprojection::OnSceneLoaded), true);
    }
}

void VRPostReprojection::OnDisable() {
    if (S_SceneLoader* loader = S_SceneLoader::Instance()) {
        loader->RegisterSceneLoadStartEvent(engine::Delegate<>(this, &VRPostReprojection::OnSceneLoadStart), false);
        loader->RegisterOnSceneLoadedEvent(engine::Delegate<>(this, &VRPostReprojection::OnSceneLoaded), false);
    }
}

void VRPostReprojection::OnSceneLoadStart() {
    postReproActive = true;
    // With useBusySpinner false this also hides a spinner that was left active.
    if (busySpinner) busySpinner->SetActive(useBusySpinner);
    if (m_Cam) m_Cam->SetEnabled(true);
}

void VRPostReprojection::OnSceneLoaded() {
    postReproActive = false;
    if (m_Cam) m_Cam->SetEnabled(false);
    if (busySpinner) busySpinner->SetActive(false);
}

void VRPostReprojection::Update() { m_CurrentEye = 0; }

void VRPostReprojection::FlushReprojectionTextures() {
    engine::Log::Message("VRPostReprojection::: Flushing Reprojection Textures");
    // The routine's loop runs only while this counter is below CLEAR_FRAMES, so it must go back to
    // 0 before another flush can clear anything.
    frameCounter = 0;
    if (m_Cam) m_Cam->SetEnabled(true);
}

engine::Routine VRPostReprojection::FlushReprojectionTexturesRoutine() {
    if (m_Cam) m_Cam->SetEnabled(true);
    // One black clear per frame, for counts 0 to 9. The camera goes off a frame after the tenth
    // clear, and the counter stays at 10.
    while (frameCounter < CLEAR_FRAMES) {
        if (m_PostReprojectionTexture) m_PostReprojectionTexture->StoreClear(engine::Color::black());
        ++frameCounter;
        co_await engine::NextFrame{};
    }
    if (m_Cam) m_Cam->SetEnabled(false);
}
