// Static registry of the player rig: its root (the pivot that recentring and player moves
// shift), the head camera inside it and a camera outside it. The holder fills the registry when
// it is created and empties it when it is disabled, provided it is the registered holder;
// enabling it again does not refill it. A holder created later overwrites the registry.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

namespace ZELT {

class PlayerReferenceHolder : public engine::Component {
public:
    // Set by the scene builder.
    engine::Handle<engine::Transform> playerPivot;
    engine::Handle<engine::Transform> m_camera;
    engine::Handle<engine::Transform> m_externalCamera;

    // The holder created last, or nullptr.
    static PlayerReferenceHolder* Instance() { return _instance.get(); }
    static engine::Transform* PlayerPivot() { return _playerPivot.get(); }
    static engine::Transform* Camera() { return _camera.get(); }
    static engine::Transform* ExternalCamera() { return _externalCamera.get(); }

    void Awake() override;
    void OnDisable() override;

    void RemapReferences(const engine::RemapTable& table) override;

private:
    inline static engine::Handle<PlayerReferenceHolder> _instance;
    inline static engine::Handle<engine::Transform> _playerPivot;
    inline static engine::Handle<engine::Transform> _camera;
    inline static engine::Handle<engine::Transform> _externalCamera;
};

}  // namespace ZELT
