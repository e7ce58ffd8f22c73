#include "shell/PlayerReferenceHolder.h"

#include "engine/runtime/Remap.h"

namespace ZELT {

void PlayerReferenceHolder::Awake() {
    _instance = this;
    _playerPivot = playerPivot;
    _camera = m_camera;
    _externalCamera = m_externalCamera;
}

void PlayerReferenceHolder::OnDisable() {
    // Only the registered holder empties the registry: the old scene's holder, disabled while its
    // scene unloads, must not wipe the next scene's references.
    if (_instance.get() != this) return;
    _instance.Reset();
    _externalCamera.Reset();
    _camera.Reset();
    _playerPivot.Reset();
}

void PlayerReferenceHolder::RemapReferences(const engine::RemapTable& table) {
    table.Remap(playerPivot);
    table.Remap(m_camera);
    table.Remap(m_externalCamera);
}

}  // namespace ZELT
