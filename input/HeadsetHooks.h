// Headset hooks: the put-on and take-off notifications and the application's pause and focus
// relayed to event assets, and a camera (with an optional busy spinner) switched on while a scene
// change runs.
#pragma once

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "shell/ScriptableEvent.h"
#include "shell/Singleton.h"

class HMDEventRegistry : public engine::Component {
public:
    std::shared_ptr<VXA::Events::ScriptableEvent> OnHmdMounted;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnHmdUnMounted;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnOpenOculusMenu;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnCloseOculusMenu;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void HmdMounted();
    void HmdUnmounted();
    bool subscribed_ = false;
};

class VRPostReprojection : public ZELT::Singleton<VRPostReprojection> {
public:
    static constexpr int CLEAR_FRAMES = 10;

    engine::Handle<engine::Object> busySpinner;
    bool useBusySpinner = false;
    int m_CurrentEye = 0;
    int frameCounter = 0;
    std::shared_ptr<engine::RenderTexture> m_PostReprojectionTexture;
    engine::Handle<engine::Camera> m_Cam;
    bool postReproActive = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnSceneLoadStart();
    void OnSceneLoaded();
    void FlushReprojectionTextures();
    engine::Routine FlushReprojectionTexturesRoutine();
};
