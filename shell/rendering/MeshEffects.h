// Per-object effects: a fake lens flare toward a light, a particle glow following
// another renderer's alpha, an inside-out mesh, a line mesh through a mesh's
// vertices, the eye-direction feed of an eye shader and a cloud of random points.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

// Holds a flare object around the player in the direction of a light and fades its material by a
// raycast each frame. Update does nothing until all the transforms, the flare object, its renderer
// and its material are present. The raw pointers are not owned.
class FakeFlare : public engine::Component {
public:
    engine::Transform* lightSource = nullptr;
    engine::Object* flareObject = nullptr;
    engine::Handle<engine::MeshRenderer> flareRenderer;
    engine::Transform* cameraXform = nullptr;
    engine::Transform* targetPlayerXform = nullptr;
    engine::Transform* targetCameraXform = nullptr;
    float flareFadeSmoothingTime = 0.1f;
    // A fraction despite the name: 0.8 means 80 percent of cameraFarplane.
    float positionFlareAtPercentOfFarPlane = 0.8f;
    int occludingLayers = 0;
    float cameraFarplane = 1000.0f;
    float currentOpacity = 0.0f;
    float currentOpacityVelocity = 0.0f;
    float targetOpacity = 0.0f;
    std::shared_ptr<engine::Material> flareMaterial;
    // Optional: Update switches it along with the flare but runs without it.
    engine::Handle<engine::LensFlare> _lensFlare;

    void OnEnable() override;
    void Update() override;
};

// Scales a particle glow's alpha by the "_Color" alpha in another renderer's property block.
class MatchAlpha : public engine::Component {
public:
    engine::Object* _matchObject = nullptr;
    engine::Handle<engine::Renderer> _matchRenderer;
    engine::Handle<engine::Renderer> _starGlowRend;  // the renderer on its own object
    engine::Handle<engine::ParticleSystem> _starGlowPX;
    engine::Handle<engine::Material> _particleMat;
    engine::Color _startColor{};
    engine::Color _myColor{};
    float _prevAlpha = 0.0f;
    // The particle system's start alpha, kept unchanged so that each update scales from it and
    // changes do not compound.
    float _baseAlpha = 0.0f;
    engine::MaterialPropertyBlock _matPropBlock;
    engine::Color _matchColor{};

    void Awake() override;
    void Update() override;
};

class FlipMesh : public engine::Component {
public:
    void Start() override;
};

class LineDraw : public engine::Component {
public:
    // Borrowed from the mesh filter; stays null without one, and ModMesh then does nothing.
    engine::Mesh* mesh = nullptr;
    // The vertices as they were before the last rebuild, one per line point.
    std::vector<engine::Vector3> points;

    void Awake() override;
    void ModMesh();
};

class EyeLookVector : public engine::Component {
public:
    enum class LookAxis { XPositive = 0, YPositive = 1, ZPositive = 2, XNegative = 3, YNegative = 4, ZNegative = 5 };

    engine::Transform* m_EyeBone = nullptr;
    LookAxis m_LookAxis = LookAxis::ZPositive;
    engine::Transform* m_FaceBone = nullptr;
    float m_TexcoordOffsetX = 0.32f;
    float m_TexcoordOffsetY = -0.4f;
    float m_TexcoordOffsetZ = 0.2f;
    engine::Handle<engine::Renderer> m_Renderer;
    // The copy constructor leaves this out, so each copy gets a block of its own from this
    // initializer.
    std::unique_ptr<engine::MaterialPropertyBlock> m_PropertyBlock = std::make_unique<engine::MaterialPropertyBlock>();

    EyeLookVector() = default;
    EyeLookVector(const EyeLookVector& other);

    void Awake() override;
    void Update() override;
};

class point_cloud : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;
    // Must not grow after Start: the buffer is sized there, while OnPostRender draws this many
    // points.
    int number = 1000000;
    // Null when number is not positive. It is not copied; a copy fills its own in its Start.
    std::unique_ptr<engine::ComputeBuffer> compute_buffer;

    point_cloud() = default;
    point_cloud(const point_cloud& other) : Component(other), material(other.material), number(other.number) {}

    void Start() override;
    void OnPostRender(engine::Camera* camera) override;
    void OnDestroy() override;

    // The points written to the buffer (x, y, z each in [-200, 200]).
    static std::vector<float> MakePoints(int number);
};
