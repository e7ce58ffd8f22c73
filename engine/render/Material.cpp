/*
 * Holds the process-wide shader table, the global shader values and the active pass, together with
 * the property lookups and material state that build on them. A material gets its shader by name
 * through Shader::Find, which looks in the table first and then loads and registers a shader file.
 * Materials keep plain Shader pointers, so table entries must never move or be removed. SetPass
 * records the material and pass that later immediate draws use, until another SetPass or
 * ClearActivePass replaces them.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ShaderSource.h"

namespace engine {

namespace {
// Shaders are held by unique_ptr so that their addresses survive growth of the vector; Find and
// Register hand out those raw pointers.
struct ShaderTable {
    std::vector<std::unique_ptr<Shader>> shaders;
    ShaderTable() {
        shaders.push_back(std::make_unique<Shader>("Unlit/Color", 1, RenderQueue::Geometry, BlendMode::Opaque, true));
        shaders.push_back(
            std::make_unique<Shader>("Unlit/Texture", 1, RenderQueue::Transparent, BlendMode::Alpha, false));
        shaders.push_back(
            std::make_unique<Shader>("Unlit/Additive", 1, RenderQueue::Transparent, BlendMode::Additive, false));
    }
    Shader* Find(std::string_view name) {
        for (auto& s : shaders)
            if (s->name() == name) return s.get();
        return nullptr;
    }
};

ShaderTable& Shaders() {
    static ShaderTable table;
    return table;
}

// One active pass for the whole process: SetPass on one material replaces the pass of another.
Material::ActivePass& Active() {
    static Material::ActivePass active;
    return active;
}
}  // namespace

namespace {
// values has the latest value of each name, writes has every set call in order. Setting one name
// twice leaves one value and two writes.
struct ShaderGlobals {
    std::map<std::string, std::variant<float, Vector4, Color>> values;
    std::vector<Shader::GlobalWrite> writes;
};
ShaderGlobals& Globals() {
    static ShaderGlobals globals;
    return globals;
}
// The log grows with each call, even when the value is unchanged, and is emptied only by
// ClearGlobals.
void SetGlobal(const std::string& name, std::variant<float, Vector4, Color> value) {
    Globals().values[name] = value;
    Globals().writes.push_back({name, value});
}
// The stored type must match exactly: a global set as a Color and read as a Vector4 gives the
// fallback, although HasGlobal is true. PropertySet, in contrast, converts between these two.
template <class T>
T GetGlobal(const std::string& name, T fallback) {
    auto it = Globals().values.find(name);
    if (it == Globals().values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

void Shader::SetGlobalFloat(const std::string& name, float value) { SetGlobal(name, value); }
void Shader::SetGlobalVector(const std::string& name, Vector4 value) { SetGlobal(name, value); }
void Shader::SetGlobalColor(const std::string& name, Color value) { SetGlobal(name, value); }
float Shader::GetGlobalFloat(const std::string& name) { return GetGlobal(name, 0.0f); }
Vector4 Shader::GetGlobalVector(const std::string& name) { return GetGlobal(name, Vector4{}); }
Color Shader::GetGlobalColor(const std::string& name) { return GetGlobal(name, Color{0.0f, 0.0f, 0.0f, 0.0f}); }
bool Shader::HasGlobal(const std::string& name) { return Globals().values.count(name) != 0; }
const std::vector<Shader::GlobalWrite>& Shader::GlobalWrites() { return Globals().writes; }
void Shader::ClearGlobals() {
    Globals().values.clear();
    Globals().writes.clear();
}

const Shader* Shader::Find(std::string_view name) {
    if (const Shader* s = Shaders().Find(name)) return s;
    ShaderFile file;
    std::string error;
    // Reached only for names not in the table. A successful load is registered, so the file is
    // read once per name; a failed one is not remembered and is tried again on the next call.
    if (LoadShaderFile(std::string(name), ".glsl", &file, &error)) {
        // The cast is valid because Register returns an object that was created non-const. Tags
        // and source path are set afterwards since Register does not take them.
        Shader* s = const_cast<Shader*>(Register(std::string(name), file.passes, file.queue, file.blend, file.zWrite));
        s->SetTags(file.tags);
        s->SetSourceFile(file.path);
        return s;
    }
    Log::Warning("Shader not found: " + std::string(name));
    // An error text that begins with "no shader file" means a plain miss and gets the warning
    // alone. Other failures, where a file was found but not usable, are logged as errors too, so
    // this test depends on the loader's wording.
    if (error.find("no shader file") != 0) Log::Error("Shader " + std::string(name) + ": " + error);
    return nullptr;
}

std::string Shader::GetTag(const std::string& key) const {
    const auto it = tags_.find(key);
    return it == tags_.end() ? std::string() : it->second;
}

const Shader* Shader::Register(std::string name, int passCount, int renderQueue, BlendMode blend, bool zWrite) {
    // A known name is overwritten in place instead of added again, so materials that already point
    // at the shader see the new definition. Pass counts below 1 are raised to 1.
    if (Shader* s = Shaders().Find(name)) {
        *s = Shader(std::move(name), passCount < 1 ? 1 : passCount, renderQueue, blend, zWrite);
        return s;
    }
    Shaders().shaders.push_back(
        std::make_unique<Shader>(std::move(name), passCount < 1 ? 1 : passCount, renderQueue, blend, zWrite));
    return Shaders().shaders.back().get();
}

// ---- PropertySet ----

const MaterialValue* PropertySet::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

// An int property is converted; a missing name or another type reads as 0.
float PropertySet::GetFloat(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return 0.0f;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0.0f;
}

int PropertySet::GetInt(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return 0;
    if (auto* i = std::get_if<int>(v)) return *i;
    // The cast cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

// A Color is read as (r, g, b, a) in x, y, z, w; GetColor does the reverse, so either getter works
// for both types.
Vector4 PropertySet::GetVector(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return {};
    if (auto* x = std::get_if<Vector4>(v)) return *x;
    if (auto* c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    return {};
}

Color PropertySet::GetColor(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return Color::clear();
    if (auto* c = std::get_if<Color>(v)) return *c;
    if (auto* x = std::get_if<Vector4>(v)) return {x->x, x->y, x->z, x->w};
    return Color::clear();
}

Matrix4x4 PropertySet::GetMatrix(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return Matrix4x4::identity();
    if (auto* m = std::get_if<Matrix4x4>(v)) return *m;
    return Matrix4x4::identity();
}

std::shared_ptr<Texture> PropertySet::GetTexture(const std::string& name) const {
    const MaterialValue* v = Find(name);
    if (!v) return nullptr;
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

// ---- Material ----

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) { shader_ = Shader::Find(shaderName_); }

// A null shader is allowed and leaves the shader name empty.
Material::Material(const Shader* shader) : shader_(shader) {
    if (shader_) shaderName_ = shader_->name();
}

// Copies the settings under a new name: "Wood" becomes "Wood (Instance)", and a copy of that gets
// the suffix again, while an empty name stays empty. Textures are shared with the source, not
// duplicated, because the properties hold them by shared_ptr.
Material::Material(const Material& other)
    : Trackable(other),
      name_(other.name_.empty() ? std::string() : other.name_ + " (Instance)"),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      props_(other.props_),
      textureTransforms_(other.textureTransforms_),
      matrixArrays_(other.matrixArrays_),
      buffers_(other.buffers_) {}

void Material::SetMatrixArray(const std::string& n, std::span<const Matrix4x4> values) {
    // Assigning into the kept array reuses its storage when the length stays the same.
    std::vector<Matrix4x4>& kept = matrixArrays_[n];
    kept.assign(values.begin(), values.end());
}

// The span views the material's own storage, so it must not be used after SetMatrixArray on the
// same name, which may reallocate it. An unknown name gives an empty span.
std::span<const Matrix4x4> Material::GetMatrixArray(const std::string& n) const {
    auto it = matrixArrays_.find(n);
    if (it == matrixArrays_.end()) return {};
    return it->second;
}

void Material::SetBuffer(const std::string& n, const ComputeBuffer& buffer) {
    buffers_[n] = Handle<const ComputeBuffer>(&buffer);
}

void Material::SetTextureOffset(const std::string& n, Vector2 offset) {
    // Tested before the map is indexed, so a refused offset does not create an entry for the
    // texture.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Warning("Material.SetTextureOffset: the offset of " + n + " on '" + name_ + "' is not finite; ignored");
        return;
    }
    textureTransforms_[n].offset = offset;
}

void Material::SetTextureScale(const std::string& n, Vector2 scale) {
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) {
        Log::Warning("Material.SetTextureScale: the scale of " + n + " on '" + name_ + "' is not finite; ignored");
        return;
    }
    textureTransforms_[n].scale = scale;
}

Vector2 Material::GetTextureOffset(const std::string& n) const {
    const auto it = textureTransforms_.find(n);
    return it != textureTransforms_.end() ? it->second.offset : Vector2{0.0f, 0.0f};
}

Vector2 Material::GetTextureScale(const std::string& n) const {
    const auto it = textureTransforms_.find(n);
    return it != textureTransforms_.end() ? it->second.scale : Vector2{1.0f, 1.0f};
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader;
    shaderName_ = shader ? shader->name() : std::string();
}

// A negative renderQueue_ means that the material has no queue of its own and follows its shader;
// 0 counts as set.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : RenderQueue::Geometry;
}

// A refused pass leaves the previously active material and pass in force, so callers should check
// the result before drawing.
bool Material::SetPass(int pass) {
    if (pass < 0 || pass >= passCount()) {
        Log::Error("Material '" + name_ + "': pass " + std::to_string(pass) + " does not exist (" +
                   std::to_string(passCount()) + " passes)");
        return false;
    }
    Active().material.Reset(this);
    Active().pass = pass;
    return true;
}

const Material::ActivePass& Material::activePass() { return Active(); }

void Material::ClearActivePass() {
    Active().material.Reset();
    // -1 can never be a valid pass, since SetPass refuses negative numbers.
    Active().pass = -1;
}

}  // namespace engine
