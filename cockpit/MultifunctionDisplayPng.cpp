#include "cockpit/MultifunctionDisplayPng.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "cockpit/AnalogInstruments.h"
#include "cockpit/GlyphsDefinition.h"
#include "cockpit/MultifunctionDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace KORV {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr int kPixels = 512;
constexpr float kPi = 3.14159265358979f;

// A screen showing one fixed record: it neither animates nor draws from the
// shared random generator, and the offscreen renderer can wait for its page.
class OffscreenMfd : public OrbiterMFDRenderBehaviour {
public:
    void Start() override {}
    void Update() override {}
    void WaitForPage() {
        try {
            mTessellationTask.Wait();
        } catch (...) {
        }
    }
};
class OffscreenAnalog : public OrbiterAnalogInstrumentRenderBehaviour {
public:
    void Start() override {}
    void Update() override {}
    void WaitForPage() {
        try {
            mTessellationTask.Wait();
        } catch (...) {
        }
    }
};

struct MeshBuilder {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int32_t> indices;

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color colour) {
        const auto base = static_cast<int32_t>(vertices.size());
        for (Vector3 v : {a, b, c}) {
            vertices.push_back(v);
            colors.push_back(colour);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    std::shared_ptr<Mesh> Build(const char* name) const {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(vertices);
        mesh->SetColors(colors);
        mesh->SetTriangles(indices);
        return mesh;
    }
};

// Point of a flat instrument mesh: these meshes lie in their local x-z plane,
// which the display's transforms turn into the page plane; h lifts the point
// along the local y axis.
Vector3 Flat(float radius, float angle, float h = 0.0f) {
    return {radius * std::cos(angle), h, radius * std::sin(angle)};
}

// A ring (or a disc when inner is 0) of one colour.
void Ring(MeshBuilder& b, float inner, float outer, Color colour, float h = 0.0f, int segments = 64) {
    for (int k = 0; k < segments; ++k) {
        const float a0 = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        b.Triangle(Flat(outer, a0, h), Flat(outer, a1, h), Flat(inner, a1, h), colour);
        if (inner > 0.0f) b.Triangle(Flat(outer, a0, h), Flat(inner, a1, h), Flat(inner, a0, h), colour);
    }
}

// The direction-finder rose: a dark disc with 36 ticks and a north pointer.
std::shared_ptr<Mesh> RoseMesh() {
    MeshBuilder b;
    Ring(b, 0.0f, 1.9f, {0.15f, 0.15f, 0.15f, 1.0f});
    for (int k = 0; k < 36; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / 36.0f;
        const float len = k % 9 == 0 ? 0.45f : k % 3 == 0 ? 0.3f : 0.15f;
        const float half = 0.02f;
        b.Triangle(Flat(1.85f, a - half, -0.01f), Flat(1.85f, a + half, -0.01f), Flat(1.85f - len, a, -0.01f),
                   Color::white());
    }
    b.Triangle(Flat(1.3f, 0.0f, -0.02f), Flat(0.25f, 0.5f * kPi, -0.02f), Flat(0.25f, -0.5f * kPi, -0.02f),
               {1.0f, 0.6f, 0.0f, 1.0f});
    return b.Build("ADF rose");
}

// The attitude ball: a sphere of radius 0.5, sky above its local x-z plane and
// ground below, with only the half that faces the camera under matrix (the
// instrument meshes draw without depth, so the far half must not show).
std::shared_ptr<Mesh> BallMesh(const Matrix4x4& matrix) {
    MeshBuilder b;
    const int rings = 24, segments = 48;
    const Color sky{0.75f, 0.75f, 0.78f, 1.0f};
    const Color ground{0.12f, 0.12f, 0.12f, 1.0f};
    auto point = [](int i, int j) {
        const float lat = kPi * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
        const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        return Vector3{0.5f * std::cos(lat) * std::cos(lon), 0.5f * std::sin(lat),
                       0.5f * std::cos(lat) * std::sin(lon)};
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const Vector3 p00 = point(i, j), p01 = point(i, j + 1), p10 = point(i + 1, j), p11 = point(i + 1, j + 1);
            const Vector3 mid = (p00 + p11) * 0.5f;
            // Facing the camera (which looks along +z): the normal's page z is negative.
            if (matrix.MultiplyVector(mid).z > 0.0f) continue;
            // Meridian lines every 60 degrees and the horizon in white.
            const bool line = (j % 8 == 0) || i == rings / 2;
            const Color c = line ? Color::white() : (i < rings / 2 ? ground : sky);
            b.Triangle(p00, p01, p11, c);
            b.Triangle(p00, p11, p10, c);
        }
    return b.Build("ADI ball");
}

std::shared_ptr<engine::Material> VertexColourMaterial(const char* name) {
    auto m = std::make_shared<engine::Material>("Unlit/Texture");
    m->SetName(name);
    return m;
}

engine::Camera& PageCamera(engine::World& world, const std::shared_ptr<engine::RenderTexture>& target) {
    engine::Object& o = world.CreateObject("CockpitCamera");
    o.transform().SetPosition({0.0f, 0.0f, -2.0f});
    engine::Camera& cam = o.AddComponent<engine::Camera>();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(1.0f);
    cam.SetNearClipPlane(0.1f);
    cam.SetFarClipPlane(10.0f);
    cam.SetClearFlags(engine::CameraClearFlags::SolidColor);
    cam.SetBackgroundColor({0.02f, 0.02f, 0.05f, 1.0f});
    cam.SetTargetTexture(target);
    return cam;
}

bool Save(const engine::RenderTexture& target, const std::filesystem::path& file, std::string* error) {
    std::string why;
    if (target.ToTexture2D()->SavePNG(file, &why)) return true;
    if (error) *error = "cannot write " + file.string() + ": " + why;
    return false;
}

// One offscreen scene: its world, the render service on a GL backend, and the
// target a page camera draws into. The service goes before the world.
struct OffscreenPage {
    explicit OffscreenPage(std::unique_ptr<engine::GLBackend> gl)
        : render(world, std::move(gl)), target(std::make_shared<engine::RenderTexture>(kPixels, kPixels)) {
        PageCamera(world, target);
    }
    engine::World world;
    engine::RenderSystem render;
    std::shared_ptr<engine::RenderTexture> target;
};

template <class Screen>
void RenderScreen(Screen& screen, engine::World& world) {
    // The first frame starts the screen and records the page; the second
    // draws the tessellated page.
    world.RunFrame();
    screen.WaitForPage();
    world.RunFrame();
    screen.WaitForPage();
}

}  // namespace

bool WriteCockpitPngs(const Instruments::PrimaryFlightDisplay& pfd, const std::string& dir, const std::string& stem,
                      std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (stem.empty() || stem == "." || stem == ".." || stem.find_first_of("/\\") != std::string::npos)
        return fail("refused picture name \"" + stem + "\" (a plain file-name part is needed)");
    std::string why;
    std::shared_ptr<const GlyphsDefinition> glyphs = GlyphsDefinition::Cockpit(&why);
    if (!glyphs) return fail("no cockpit glyph atlas: " + why);
    const std::filesystem::path folder(dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());

    // The multifunction display page.
    {
        auto gl = engine::GLBackend::Create(&why);
        if (!gl) return fail("no GL context: " + why);
        OffscreenPage page(std::move(gl));
        auto& mfd = page.world.CreateObject("MFD").AddComponent<OffscreenMfd>();
        mfd.Animate = false;
        mfd.Current = pfd;
        mfd.Glyphs = glyphs;
        mfd.PrimaryColor = {0.3f, 1.0f, 0.3f, 1.0f};
        mfd.BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        mfd.ADFMesh = RoseMesh();
        mfd.ADFMaterial = VertexColourMaterial("ADF rose");
        {
            MeshBuilder dial;
            Ring(dial, 3.25f, 3.9f, {0.35f, 0.35f, 0.35f, 1.0f});
            for (int k = 0; k < 36; ++k) {
                const float a = 2.0f * kPi * static_cast<float>(k) / 36.0f;
                const float len = k % 3 == 0 ? 0.4f : 0.2f;
                dial.Triangle(Flat(3.3f, a - 0.015f), Flat(3.3f, a + 0.015f), Flat(3.3f + len, a), Color::white());
            }
            mfd.ADIDialMesh = dial.Build("ADI dial");
        }
        mfd.ADIDialMaterial = VertexColourMaterial("ADI dial");
        mfd.ADIMesh = BallMesh(OrbiterMFDRenderBehaviour::ADIMatrix(pfd));
        mfd.ADIMaterial = VertexColourMaterial("ADI ball");
        {
            // A frame around the rose, drawn after it: a ring outside the rose's
            // radius, around the rose's centre (0.267 below the background's).
            MeshBuilder bkgnd;
            const Matrix4x4 inverse = OrbiterMFDRenderBehaviour::ADFBkgndMatrix().inverse();
            const int segments = 64;
            for (int k = 0; k < segments; ++k) {
                const float a0 = 2.0f * kPi * static_cast<float>(k) / segments;
                const float a1 = 2.0f * kPi * static_cast<float>(k + 1) / segments;
                auto at = [&](float r, float a) {
                    return inverse.MultiplyPoint3x4({r * std::cos(a), -0.667f + r * std::sin(a), 0.0f});
                };
                bkgnd.Triangle(at(0.135f, a0), at(0.15f, a0), at(0.15f, a1), {0.6f, 0.6f, 0.6f, 1.0f});
                bkgnd.Triangle(at(0.135f, a0), at(0.15f, a1), at(0.135f, a1), {0.6f, 0.6f, 0.6f, 1.0f});
            }
            mfd.ADFBkgndMesh = bkgnd.Build("ADF background");
        }
        mfd.ADFBkgndMaterial = VertexColourMaterial("ADF background");
        RenderScreen(mfd, page.world);
        if (!Save(*page.target, folder / (stem + "_mfd.png"), error)) return false;
    }

    // The analog instrument faces.
    {
        auto gl = engine::GLBackend::Create(&why);
        if (!gl) return fail("no GL context: " + why);
        OffscreenPage page(std::move(gl));
        auto& analog = page.world.CreateObject("AnalogRenderer").AddComponent<OffscreenAnalog>();
        analog.Animate = false;
        analog.Current = pfd;
        analog.Glyphs = glyphs;
        analog.PrimaryColor = {0.95f, 0.95f, 0.9f, 1.0f};
        analog.BackgroundColor = {0.05f, 0.05f, 0.05f, 1.0f};
        RenderScreen(analog, page.world);
        if (!Save(*page.target, folder / (stem + "_analog.png"), error)) return false;
    }
    return true;
}

}  // namespace KORV
