// Shaders (known by name) and materials: a shader plus named float, int, vector,
// colour, matrix and texture properties, a render queue and passes. The active
// pass (Material::SetPass) is what immediate draws use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Handle.h"

namespace engine {

class ComputeBuffer;

enum class BlendMode { Opaque, Alpha, Additive };

// Render queues (lower draws first).
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A shader known to the engine. The built-in ones:
//   "Unlit/Color"    colour = _Color
//   "Unlit/Texture"  colour = _MainTex(uv) × vertex colour × _Color (alpha blended)
//   "Unlit/Additive" as Unlit/Texture, added to the target (one, one)
// Other names may be registered (the GL backend then draws them as Unlit/Texture),
// and a name not registered is looked for as a GLSL file (ShaderSource.h).
class Shader {
public:
    const std::string& name() const { return name_; }
    int passCount() const { return passCount_; }
    int renderQueue() const { return renderQueue_; }
    BlendMode blend() const { return blend_; }
    bool zWrite() const { return zWrite_; }
    // The GLSL file of a shader read from the assets (empty for built-in ones).
    const std::string& sourceFile() const { return sourceFile_; }
    // Tags such as "RenderType"; empty text when the shader has none of that key.
    std::string GetTag(const std::string& key) const;
    const std::map<std::string, std::string>& tags() const { return tags_; }
    void SetTags(std::map<std::string, std::string> tags) { tags_ = std::move(tags); }
    void SetSourceFile(std::string file) { sourceFile_ = std::move(file); }

    // The shader of that name, or nullptr (with a warning "Shader not found: NAME").
    static const Shader* Find(std::string_view name);
    // Adds (or replaces the settings of) a named shader; returns it.
    static const Shader* Register(std::string name, int passCount, int renderQueue, BlendMode blend, bool zWrite);

    // Global shader values, seen by every material that does not set the name itself. Each
    // write is kept in order (name and value) so a headless run can show what was set.
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, Vector4 value);
    static void SetGlobalColor(const std::string& name, Color value);
    // The last value set under the name (0, zero vector, clear colour when none or another kind).
    static float GetGlobalFloat(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static Color GetGlobalColor(const std::string& name);
    static bool HasGlobal(const std::string& name);
    struct GlobalWrite {
        std::string name;
        std::variant<float, Vector4, Color> value;
    };
    static const std::vector<GlobalWrite>& GlobalWrites();
    // Forgets every global value and the record of writes.
    static void ClearGlobals();

    Shader(std::string name, int passCount, int renderQueue, BlendMode blend, bool zWrite)
        : name_(std::move(name)), passCount_(passCount), renderQueue_(renderQueue), blend_(blend), zWrite_(zWrite) {}

private:
    std::string name_;
    int passCount_;
    int renderQueue_;
    BlendMode blend_;
    bool zWrite_;
    std::string sourceFile_;
    std::map<std::string, std::string> tags_;
};

using MaterialValue = std::variant<float, int, Vector4, Color, Matrix4x4, std::shared_ptr<Texture>>;

// Named property values (materials and per-renderer blocks share it).
class PropertySet {
public:
    void SetFloat(const std::string& name, float v) { values_[name] = v; }
    void SetInt(const std::string& name, int v) { values_[name] = v; }
    void SetVector(const std::string& name, Vector4 v) { values_[name] = v; }
    void SetColor(const std::string& name, Color v) { values_[name] = v; }
    void SetMatrix(const std::string& name, const Matrix4x4& v) { values_[name] = v; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { values_[name] = std::move(t); }

    // A missing property (or one of another kind) reads as zero / nullptr; a float
    // and an int read as each other, a colour and a vector likewise.
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    Matrix4x4 GetMatrix(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return values_.count(name) != 0; }
    const MaterialValue* Find(const std::string& name) const;
    void Clear() { values_.clear(); }
    bool isEmpty() const { return values_.empty(); }
    const std::map<std::string, MaterialValue>& values() const { return values_; }

private:
    std::map<std::string, MaterialValue> values_;
};

class Material : public Trackable {
public:
    // An unknown shader name keeps the name (drawn by the GL backend in magenta).
    explicit Material(std::string shaderName);
    explicit Material(const Shader* shader);
    // A copy (a material instance): same shader and values, a new identity.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // nullptr when the shader name is unknown.
    const Shader* shader() const { return shader_; }
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(const Shader* shader);
    int passCount() const { return shader_ ? shader_->passCount() : 1; }

    // -1 means the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // Properties. The usual names: "_Color" (main colour, white when unset),
    // "_MainTex" (main texture).
    PropertySet& properties() { return props_; }
    const PropertySet& properties() const { return props_; }
    void SetFloat(const std::string& n, float v) { props_.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { props_.SetInt(n, v); }
    void SetVector(const std::string& n, Vector4 v) { props_.SetVector(n, v); }
    void SetColor(const std::string& n, Color v) { props_.SetColor(n, v); }
    void SetMatrix(const std::string& n, const Matrix4x4& v) { props_.SetMatrix(n, v); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { props_.SetTexture(n, std::move(t)); }
    float GetFloat(const std::string& n) const { return props_.GetFloat(n); }
    int GetInt(const std::string& n) const { return props_.GetInt(n); }
    Vector4 GetVector(const std::string& n) const { return props_.GetVector(n); }
    Color GetColor(const std::string& n) const { return props_.GetColor(n); }
    Matrix4x4 GetMatrix(const std::string& n) const { return props_.GetMatrix(n); }
    std::shared_ptr<Texture> GetTexture(const std::string& n) const { return props_.GetTexture(n); }
    bool HasProperty(const std::string& n) const { return props_.HasProperty(n); }

    // Offset and scale of a texture property's coordinates (uv × scale + offset);
    // (0, 0) and (1, 1) until set. Non-finite values are refused with a warning.
    void SetTextureOffset(const std::string& n, Vector2 offset);
    void SetTextureScale(const std::string& n, Vector2 scale);
    Vector2 GetTextureOffset(const std::string& n) const;
    Vector2 GetTextureScale(const std::string& n) const;
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

    // Arrays of matrices by name (kept apart from the single values); empty when unset.
    void SetMatrixArray(const std::string& n, std::span<const Matrix4x4> values);
    std::span<const Matrix4x4> GetMatrixArray(const std::string& n) const;

    // Storage buffers bound by name to the shader's storage blocks (procedural draws
    // pull their vertices from them). A destroyed buffer reads as unbound.
    void SetBuffer(const std::string& n, const ComputeBuffer& buffer);
    const std::map<std::string, Handle<const ComputeBuffer>>& buffers() const { return buffers_; }

    Color color() const { return HasProperty("_Color") ? GetColor("_Color") : Color::white(); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Makes this material's pass the active one for immediate draws (until another
    // SetPass or the end of the current camera render). False, with an error, for a
    // pass outside 0..passCount-1.
    bool SetPass(int pass);

    // The pass made active by the last SetPass (empty handle when none or when its
    // material is gone).
    struct ActivePass {
        Handle<const Material> material;
        int pass = -1;
    };
    static const ActivePass& activePass();
    static void ClearActivePass();

private:
    std::string name_;
    std::string shaderName_;
    const Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    PropertySet props_;
    struct TextureTransform {
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    std::map<std::string, TextureTransform> textureTransforms_;
    std::map<std::string, std::vector<Matrix4x4>> matrixArrays_;
    std::map<std::string, Handle<const ComputeBuffer>> buffers_;
};

// Per-renderer overrides of material properties.
using MaterialPropertyBlock = PropertySet;

}  // namespace engine
