/*
 * Runs compute kernels and procedural draws through OpenGL, handing buffers out as ids and
 * readbacks as tickets. Dispatch and PrepareDraw follow the same path: find or build the cached
 * program, resolve its storage blocks against the buffers given by name, make it current, then set
 * its uniforms from a PropertySet. The buffers, programs, volume textures and pending readbacks
 * live in one Impl, whose alive flag falls in Shutdown and turns later work into failures or
 * no-ops. A readback takes three steps in order: BeginReadback copies and sets a fence, Poll
 * notices that the copy is done, FinishReadback hands the bytes over.
 */
#include "engine/render/GLComputeDevice.h"

#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture3D.h"

namespace engine {

namespace {

// The error pointer may be null throughout, so failures go through here instead of writing to it
// directly.
void Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// What SetUniforms needs for one uniform: the type picks the glUniform call, the location is its
// target. Link stores entries with a location of 0 or more, so -1 is just the initial value.
struct Uniform {
    GLint location = -1;
    GLenum type = 0;
};

// One linked program, or the record of a failed build. An id of 0 marks the failure, and error
// then holds the text that later requests get back.
struct Program {
    GLuint id = 0;
    std::string error;                // compile or link failure, kept so that it is not retried every frame
    // BindBlocks relies on this order: the position in the vector is both the block's resource
    // index and its binding point.
    std::vector<std::string> blocks;  // storage blocks, binding point = index
    std::map<std::string, Uniform> uniforms;
    std::array<uint32_t, 3> groupSize{0, 0, 0};
    ShaderFile file;  // of a drawing program: its pass state
};

}  // namespace

// State shared by the device's methods. The maps are std::map, so pointers and references to their
// entries stay valid while other entries are added; CopyCount, ComputeProgram and DrawProgram hold
// such pointers.
struct GLComputeDevice::Impl {
    GLFunctions gl;
    std::function<bool()> makeCurrent;
    // Maps a 2D texture to its GL name; the second argument is true when it will be bound as a
    // writable image. Until it is set, 2D samplers are skipped and image uniforms fail.
    TextureLookup textureFor;
    struct Buffer {
        // The append counter sits in a GL buffer of its own, 4 bytes long, so it can be bound as a
        // separate storage block. It stays 0 for the other buffer types, and that is how the code
        // tells that there is no counter.
        GLuint data = 0, counter = 0;
        size_t bytes = 0;
        ComputeBufferType type = ComputeBufferType::Default;
    };
    std::map<DeviceBufferId, Buffer> buffers;
    // Ids start at 1 because CreateBuffer returns 0 on failure. They only count up, so the id of a
    // released buffer does not come to mean a newer one.
    DeviceBufferId next = 1;
    // A readback in flight owns a staging buffer and a fence. Once Poll has fetched the bytes into
    // data, both are deleted and zeroed and ready is set.
    struct Pending {
        GLuint staging = 0;
        GLsync fence = nullptr;
        size_t bytes = 0;
        bool ready = false;
        std::vector<uint8_t> data;
    };
    std::map<uint64_t, Pending> readbacks;
    uint64_t nextTicket = 1;
    std::map<std::string, ShaderFile> computeFiles;
    std::map<std::string, Program> programs;  // "name#kernel" / "name@pass"
    GLuint emptyVao = 0;
    // The GL copy of a Texture3D, with the version of the pixels last uploaded.
    struct Volume {
        GLuint name = 0;
        uint64_t version = 0;
    };
    std::map<uint64_t, Volume> volumes;  // by texture id
    std::array<uint32_t, 3> maxGroups{65535, 65535, 65535};
    // True while the GL objects may be used. DeleteAll clears it, after which Get, CreateBuffer,
    // Dispatch and PrepareDraw fail without touching GL.
    bool alive = true;

    // Looks an id up and makes the context current as well, so callers such as Write, Read and
    // CopyCount can issue GL calls straight after it. A null result means *error, if given, is
    // set.
    Buffer* Get(DeviceBufferId id, std::string* error) {
        auto it = buffers.find(id);
        if (!alive || it == buffers.end()) {
            Fail(error, "the buffer is released or was never created");
            return nullptr;
        }
        makeCurrent();
        return &it->second;
    }

    // Links the stages and reads what the program declares.
    void Link(Program& p, const std::vector<std::pair<GLenum, std::string>>& stages, const std::string& what) {
        std::vector<GLuint> shaders;
        for (const auto& [kind, src] : stages) {
            // A stage that does not compile ends the build with p.id still 0; the shaders compiled
            // before it belong to no program yet, so they are deleted by hand.
            GLuint s = CompileShaderStage(gl, kind, src.c_str(), what, p.error);
            if (!s) {
                for (GLuint x : shaders) gl.DeleteShader(x);
                return;
            }
            shaders.push_back(s);
        }
        p.id = gl.CreateProgram();
        for (GLuint s : shaders) gl.AttachShader(p.id, s);
        gl.LinkProgram(p.id);
        // Deleting an attached shader only marks it: GL frees it together with the program. Doing
        // it before the status check covers the failed link too.
        for (GLuint s : shaders) gl.DeleteShader(s);
        GLint ok = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            p.error = "link error in " + what + ": " + ProgramInfoLog(gl, p.id);
            gl.DeleteProgram(p.id);
            p.id = 0;
            return;
        }
        GLint count = 0;
        gl.GetProgramInterfaceiv(p.id, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            gl.GetProgramResourceName(p.id, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), sizeof name, nullptr,
                                      name);
            // Sets each block's binding point to its index, whatever the shader text declares. The
            // third block, index 2, is bound at point 2, where BindBlocks later puts its buffer.
            gl.ShaderStorageBlockBinding(p.id, static_cast<GLuint>(i), static_cast<GLuint>(i));
            p.blocks.emplace_back(name);
        }
        gl.GetProgramInterfaceiv(p.id, GL_UNIFORM, GL_ACTIVE_RESOURCES, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            gl.GetProgramResourceName(p.id, GL_UNIFORM, static_cast<GLuint>(i), sizeof name, nullptr, name);
            // The values come back in the order of this list: vals[0] is the type, vals[1] the
            // location, vals[2] the block index, which is -1 for a uniform outside any block.
            const GLenum props[3] = {GL_TYPE, GL_LOCATION, GL_BLOCK_INDEX};
            GLint vals[3] = {0, -1, -1};
            gl.GetProgramResourceiv(p.id, GL_UNIFORM, static_cast<GLuint>(i), 3, props, 3, nullptr, vals);
            if (vals[2] != -1 || vals[1] < 0) continue;  // in a block, or not settable
            std::string n = name;
            // GL reports an array by its first element, so "uWeights[0]" is stored as "uWeights",
            // the plain name that a PropertySet is searched for.
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            p.uniforms[n] = {vals[1], static_cast<GLenum>(vals[0])};
        }
    }

    // Parsed compute files are cached by shader name, for their kernel list and their source. A
    // failed load is not cached, so the next call tries the file again. No GL call is made here.
    ShaderFile* ComputeFile(const std::string& shader, std::string* error) {
        if (auto it = computeFiles.find(shader); it != computeFiles.end()) return &it->second;
        ShaderFile f;
        if (!LoadShaderFile(shader, ".comp", &f, error)) return nullptr;
        if (f.kernels.empty()) {
            Fail(error, f.path + " declares no kernel (#pragma kernel NAME)");
            return nullptr;
        }
        return &(computeFiles[shader] = std::move(f));
    }

    // Compiles a kernel on first use, under a key such as "sim#1". If the file's kernels are Clear
    // and Step, index 1 builds the same source with KERNEL_Step defined.
    Program* ComputeProgram(const std::string& shader, int kernel, std::string* error) {
        ShaderFile* f = ComputeFile(shader, error);
        if (!f) return nullptr;
        if (kernel < 0 || kernel >= static_cast<int>(f->kernels.size())) {
            Fail(error, "no kernel " + std::to_string(kernel) + " in " + shader);
            return nullptr;
        }
        const std::string key = shader + "#" + std::to_string(kernel);
        auto it = programs.find(key);
        if (it == programs.end()) {
            makeCurrent();
            // The entry is made before linking and stays there if the link fails. The failure is
            // therefore logged once, and later calls find id 0 and return the stored text without
            // compiling again.
            Program& p = programs[key];
            const std::string& k = f->kernels[static_cast<size_t>(kernel)];
            Link(p, {{GL_COMPUTE_SHADER, ShaderStageSource(*f, {"KERNEL_" + k})}},
                 "compute shader " + shader + " kernel " + k);
            if (p.id) {
                GLint size[3] = {0, 0, 0};
                // The local size is declared in the shader, so it can only be asked of a linked
                // program. It is kept for ThreadGroupSize.
                gl.GetProgramiv(p.id, GL_COMPUTE_WORK_GROUP_SIZE, size);
                p.groupSize = {static_cast<uint32_t>(size[0]), static_cast<uint32_t>(size[1]),
                               static_cast<uint32_t>(size[2])};
            } else {
                Log::Error("GL compute: " + p.error);
            }
            it = programs.find(key);
        }
        if (!it->second.id) {
            Fail(error, it->second.error);
            return nullptr;
        }
        return &it->second;
    }

    // Draw programs are cached by shader name and pass, such as "Sprites@0". Each stage is built
    // from the same file with its stage name and PASS_n defined; the geometry stage is added only
    // if the file has one.
    Program* DrawProgram(const Shader& shader, int pass, std::string* error) {
        const std::string key = shader.name() + "@" + std::to_string(pass);
        auto it = programs.find(key);
        if (it == programs.end()) {
            Program& p = programs[key];
            ShaderFile f;
            if (!LoadShaderFile(shader.name(), ".glsl", &f, &p.error)) {
                Log::Error("GL draw: " + p.error);
            } else {
                const std::string passDef = "PASS_" + std::to_string(pass);
                std::vector<std::pair<GLenum, std::string>> stages{
                    {GL_VERTEX_SHADER, ShaderStageSource(f, {"VERTEX", passDef})}};
                if (f.geometry) stages.push_back({GL_GEOMETRY_SHADER, ShaderStageSource(f, {"GEOMETRY", passDef})});
                stages.push_back({GL_FRAGMENT_SHADER, ShaderStageSource(f, {"FRAGMENT", passDef})});
                Link(p, stages, "shader " + shader.name() + " pass " + std::to_string(pass));
                // The source text is no longer needed once the stages are built. The rest of the
                // file record is kept because PrepareDraw reads its depth, cull and blend
                // settings.
                f.body.clear();
                p.file = std::move(f);
                if (!p.id) Log::Error("GL draw: " + p.error);
            }
            it = programs.find(key);
        }
        if (!it->second.id) {
            Fail(error, it->second.error);
            return nullptr;
        }
        return &it->second;
    }

    // Returns the GL texture for a volume, creating it on first use. TextureStorage3D fixes the
    // size for good, with a single level, which is why the filters below are the ones without
    // mipmaps.
    GLuint VolumeFor(const Texture3D& tex) {
        Volume& v = volumes[tex.id()];
        if (!v.name) {
            gl.CreateTextures(GL_TEXTURE_3D, 1, &v.name);
            gl.TextureStorage3D(v.name, 1, GL_RGBA32F, tex.width(), tex.height(), tex.depth());
        }
        // Uploading a whole volume is costly, so it happens only when the version differs from the
        // one last sent. The upload reads width × height × depth texels of four floats each.
        if (v.version != tex.version()) {
            gl.TextureSubImage3D(v.name, 0, 0, 0, 0, tex.width(), tex.height(), tex.depth(), GL_RGBA, GL_FLOAT,
                                 tex.GetPixels().data());
            v.version = tex.version();
        }
        // Filter and wrap are set on every use, outside the version check, so a change to them
        // takes effect without a new upload.
        const GLint filter = tex.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl.TextureParameteri(v.name, GL_TEXTURE_MIN_FILTER, filter);
        gl.TextureParameteri(v.name, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = tex.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        gl.TextureParameteri(v.name, GL_TEXTURE_WRAP_S, wrap);
        gl.TextureParameteri(v.name, GL_TEXTURE_WRAP_T, wrap);
        gl.TextureParameteri(v.name, GL_TEXTURE_WRAP_R, wrap);
        return v.name;
    }

    // Values by name into the program's uniforms; names it lacks are ignored, and so
    // are values of a kind the uniform cannot take. False, with *error, for an image
    // that is not a random-write render texture.
    bool SetUniforms(const Program& p, const PropertySet& values, std::string* error = nullptr) {
        // Sampler units and image units are separate number spaces in GL, hence two counters. Both
        // are handed out in the map's name order: samplers uAlbedo and uNoise get texture units 0
        // and 1, while a first image still gets image unit 0.
        int unit = 0;
        GLuint imageUnit = 0;
        // The glUniform calls write to the program in use, so UseProgram must come before this
        // method. Walking the program's uniforms, not the values, is what lets surplus values pass
        // unnoticed.
        for (const auto& [name, u] : p.uniforms) {
            const MaterialValue* v = values.Find(name);
            if (!v) continue;
            switch (u.type) {
                case GL_FLOAT: gl.Uniform1f(u.location, values.GetFloat(name)); break;
                case GL_INT:
                case GL_BOOL: gl.Uniform1i(u.location, values.GetInt(name)); break;
                case GL_UNSIGNED_INT: gl.Uniform1ui(u.location, static_cast<GLuint>(values.GetInt(name))); break;
                case GL_FLOAT_VEC2: {
                    const Vector4 x = values.GetVector(name);
                    gl.Uniform2f(u.location, x.x, x.y);
                    break;
                }
                case GL_FLOAT_VEC3: {
                    const Vector4 x = values.GetVector(name);
                    gl.Uniform3f(u.location, x.x, x.y, x.z);
                    break;
                }
                case GL_FLOAT_VEC4: {
                    const Vector4 x = values.GetVector(name);
                    gl.Uniform4f(u.location, x.x, x.y, x.z, x.w);
                    break;
                }
                case GL_FLOAT_MAT4: gl.UniformMatrix4fv(u.location, 1, GL_FALSE, values.GetMatrix(name).data()); break;
                case GL_SAMPLER_2D: {
                    auto tex = values.GetTexture(name);
                    // A volume cannot be bound to a 2D target, so a Texture3D under this name is
                    // skipped. The break leaves the switch before a unit is taken.
                    if (!tex || !textureFor || dynamic_cast<const Texture3D*>(tex.get())) break;
                    gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                    gl.BindTexture(GL_TEXTURE_2D, textureFor(*tex, false));
                    gl.Uniform1i(u.location, unit);
                    ++unit;
                    break;
                }
                case GL_SAMPLER_3D: {
                    auto tex = std::dynamic_pointer_cast<Texture3D>(values.GetTexture(name));
                    if (!tex) break;
                    gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                    gl.BindTexture(GL_TEXTURE_3D, VolumeFor(*tex));
                    gl.Uniform1i(u.location, unit);
                    ++unit;
                    break;
                }
                case GL_IMAGE_2D: {
                    auto rt = std::dynamic_pointer_cast<RenderTexture>(values.GetTexture(name));
                    // Unlike the other kinds, an unsuitable image is an error: the shader may
                    // write to it, and the result would be lost.
                    if (!rt || !rt->enableRandomWrite() || !textureFor) {
                        Fail(error, "image '" + name + "' needs a render texture with random write enabled");
                        return false;
                    }
                    // The format given here tells GL how the shader's loads and stores address the
                    // texels: four floats for ARGBFloat, four 8-bit channels for any other format.
                    const GLenum format = rt->format() == RenderTextureFormat::ARGBFloat ? GL_RGBA32F : GL_RGBA8;
                    gl.BindImageTexture(imageUnit, textureFor(*rt, true), 0, GL_FALSE, 0, GL_READ_WRITE, format);
                    gl.Uniform1i(u.location, static_cast<GLint>(imageUnit));
                    ++imageUnit;
                    break;
                }
                default: break;
            }
        }
        return true;
    }

    // Storage blocks: NAME takes the data of the buffer bound as NAME, NAME_Counter its
    // counter. Every block must be bound.
    bool BindBlocks(const Program& p, const std::map<std::string, DeviceBufferId>& bound, std::string* error) {
        for (size_t i = 0; i < p.blocks.size(); ++i) {
            const std::string& b = p.blocks[i];
            bool counter = false;
            std::string base = b;
            // "Particles_Counter" has 17 characters; dropping the last 8 leaves "Particles", whose
            // counter is then bound. A buffer bound under the full name takes precedence and is
            // used as plain data.
            if (b.size() > 8 && b.compare(b.size() - 8, 8, "_Counter") == 0 && !bound.count(b)) {
                counter = true;
                base = b.substr(0, b.size() - 8);
            }
            auto it = bound.find(base);
            if (it == bound.end()) {
                Fail(error, "buffer '" + base + "' is not bound");
                return false;
            }
            Buffer* buf = Get(it->second, error);
            // Replaces the text set by Get with one that names the buffer.
            if (!buf) {
                Fail(error, "buffer '" + base + "' is released");
                return false;
            }
            if (counter && !buf->counter) {
                Fail(error, "buffer '" + base + "' has no counter (not an append buffer)");
                return false;
            }
            gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(i), counter ? buf->counter : buf->data);
        }
        return true;
    }

    // Deletes the GL objects and drops alive last. A second call returns at once, and tickets
    // still pending are forgotten, so FinishReadback answers false for them.
    void DeleteAll() {
        if (!alive) return;
        // GL names belong to a context, so the deletes must run with the right one current.
        makeCurrent();
        for (auto& [id, b] : buffers) {
            gl.DeleteBuffers(1, &b.data);
            if (b.counter) gl.DeleteBuffers(1, &b.counter);
        }
        buffers.clear();
        for (auto& [t, r] : readbacks) {
            if (r.staging) gl.DeleteBuffers(1, &r.staging);
            if (r.fence) gl.DeleteSync(r.fence);
        }
        readbacks.clear();
        for (auto& [k, p] : programs)
            if (p.id) gl.DeleteProgram(p.id);
        programs.clear();
        if (emptyVao) gl.DeleteVertexArrays(1, &emptyVao);
        for (auto& [id, v] : volumes) gl.DeleteTextures(1, &v.name);
        volumes.clear();
        alive = false;
    }
};

// The function table can only be loaded with a context current, so makeCurrent is called first. A
// missing entry point gives nullptr, with its name in *error.
std::shared_ptr<GLComputeDevice> GLComputeDevice::Create(std::function<bool()> makeCurrent, std::string* error) {
    std::shared_ptr<GLComputeDevice> d(new GLComputeDevice());
    d->impl_ = std::make_unique<Impl>();
    Impl& im = *d->impl_;
    im.makeCurrent = std::move(makeCurrent);
    im.makeCurrent();
    const std::string missing = im.gl.LoadCoreAnd45();
    if (!missing.empty()) {
        Fail(error, "OpenGL entry point missing: " + missing);
        im.alive = false;
        return nullptr;
    }
    for (GLuint i = 0; i < 3; ++i) {
        GLint v = 0;
        im.gl.GetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, i, &v);
        // A limit that the query leaves at 0 keeps its starting value.
        if (v > 0) im.maxGroups[i] = static_cast<uint32_t>(v);
    }
    im.gl.GenVertexArrays(1, &im.emptyVao);
    return d;
}

// Makes no GL calls. The GL objects are released by Shutdown, which has to run while the context
// can still be made current.
GLComputeDevice::~GLComputeDevice() = default;

void GLComputeDevice::Shutdown() { impl_->DeleteAll(); }

void GLComputeDevice::SetTextureLookup(TextureLookup lookup) { impl_->textureFor = std::move(lookup); }

// Returns 0 on failure. The buffer is entered in the map only after GL has accepted the storage,
// so a failed creation leaves no id behind.
DeviceBufferId GLComputeDevice::CreateBuffer(size_t bytes, ComputeBufferType type, std::string* error) {
    Impl& im = *impl_;
    if (!im.alive) {
        Fail(error, "the GL context is gone");
        return 0;
    }
    if (bytes == 0) {
        Fail(error, "a buffer needs at least one byte");
        return 0;
    }
    im.makeCurrent();
    Impl::Buffer b;
    b.bytes = bytes;
    b.type = type;
    im.gl.CreateBuffers(1, &b.data);
    // Zeroed, as the CPU device's buffers are.
    std::vector<uint8_t> zeros(bytes, 0);
    im.gl.NamedBufferData(b.data, static_cast<GLsizeiptr>(bytes), zeros.data(), GL_DYNAMIC_DRAW);
    if (type == ComputeBufferType::Append) {
        const uint32_t zero = 0;
        im.gl.CreateBuffers(1, &b.counter);
        im.gl.NamedBufferData(b.counter, 4, &zero, GL_DYNAMIC_DRAW);
    }
    if (const GLenum e = im.gl.GetError(); e != GL_NO_ERROR) {
        // If the allocation was refused, the names already generated are given back before
        // returning.
        im.gl.DeleteBuffers(1, &b.data);
        if (b.counter) im.gl.DeleteBuffers(1, &b.counter);
        Fail(error, "OpenGL error " + std::to_string(e) + " creating a buffer of " + std::to_string(bytes) + " bytes");
        return 0;
    }
    const DeviceBufferId id = im.next++;
    im.buffers[id] = b;
    return id;
}

// An unknown or already released id is ignored, so releasing twice does no harm. A readback begun
// earlier still completes, since it reads its own staging copy.
void GLComputeDevice::ReleaseBuffer(DeviceBufferId id) {
    Impl& im = *impl_;
    auto it = im.buffers.find(id);
    if (!im.alive || it == im.buffers.end()) return;
    im.makeCurrent();
    im.gl.DeleteBuffers(1, &it->second.data);
    if (it->second.counter) im.gl.DeleteBuffers(1, &it->second.counter);
    im.buffers.erase(it);
}

bool GLComputeDevice::IsLive(DeviceBufferId id) const { return impl_->alive && impl_->buffers.count(id) != 0; }

bool GLComputeDevice::Write(DeviceBufferId id, size_t offset, std::span<const uint8_t> bytes, std::string* error) {
    Impl::Buffer* b = impl_->Get(id, error);
    if (!b) return false;
    // Written as a subtraction because offset + size could wrap around. For a 64-byte buffer and
    // offset 60, 4 bytes remain, so 8 bytes are refused; an offset of 64 passes only with empty
    // data.
    if (offset > b->bytes || bytes.size() > b->bytes - offset) {
        Fail(error, "the data goes beyond the buffer");
        return false;
    }
    if (!bytes.empty())
        impl_->gl.NamedBufferSubData(b->data, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                                     bytes.data());
    return true;
}

// Blocks until the GPU has finished the work that writes this buffer. BeginReadback is the way to
// get the bytes without that wait.
bool GLComputeDevice::Read(DeviceBufferId id, size_t offset, std::span<uint8_t> out, std::string* error) {
    Impl::Buffer* b = impl_->Get(id, error);
    if (!b) return false;
    if (offset > b->bytes || out.size() > b->bytes - offset) {
        Fail(error, "the read goes beyond the buffer");
        return false;
    }
    if (!out.empty())
        impl_->gl.GetNamedBufferSubData(b->data, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(out.size()),
                                        out.data());
    return true;
}

bool GLComputeDevice::SetCounter(DeviceBufferId id, uint32_t value, std::string* error) {
    Impl::Buffer* b = impl_->Get(id, error);
    if (!b) return false;
    if (!b->counter) {
        Fail(error, "the buffer has no counter (not an append buffer)");
        return false;
    }
    impl_->gl.NamedBufferSubData(b->counter, 0, 4, &value);
    return true;
}

bool GLComputeDevice::GetCounter(DeviceBufferId id, uint32_t* value, std::string* error) {
    Impl::Buffer* b = impl_->Get(id, error);
    if (!b) return false;
    if (!b->counter) {
        Fail(error, "the buffer has no counter (not an append buffer)");
        return false;
    }
    impl_->gl.GetNamedBufferSubData(b->counter, 0, 4, value);
    return true;
}

// Copies the counter on the GPU, without a round trip through the CPU. This is how an append count
// can become the vertex or instance count of an indirect draw.
bool GLComputeDevice::CopyCount(DeviceBufferId source, DeviceBufferId destination, size_t dstOffset,
                                std::string* error) {
    Impl::Buffer* s = impl_->Get(source, error);
    if (!s) return false;
    Impl::Buffer* d = impl_->Get(destination, error);
    if (!d) return false;
    if (!s->counter) {
        Fail(error, "the source has no counter (not an append buffer)");
        return false;
    }
    // The count is 4 bytes at a 4-byte boundary. In a 16-byte destination, offset 12 fits exactly,
    // 14 is not aligned, and 16 leaves no room.
    if (dstOffset % 4 != 0 || dstOffset > d->bytes || d->bytes - dstOffset < 4) {
        Fail(error, "the count does not fit at that offset of the destination");
        return false;
    }
    impl_->gl.CopyNamedBufferSubData(s->counter, d->data, 0, static_cast<GLintptr>(dstOffset), 4);
    return true;
}

bool GLComputeDevice::KernelNames(const std::string& shader, std::vector<std::string>* names, std::string* error) {
    ShaderFile* f = impl_->ComputeFile(shader, error);
    if (!f) return false;
    *names = f->kernels;
    return true;
}

// May compile the kernel, as its size is known only after linking. Zeros stand for a kernel that
// does not exist or does not build.
std::array<uint32_t, 3> GLComputeDevice::ThreadGroupSize(const std::string& shader, int kernel) {
    Program* p = impl_->ComputeProgram(shader, kernel, nullptr);
    return p ? p->groupSize : std::array<uint32_t, 3>{0, 0, 0};
}

std::array<uint32_t, 3> GLComputeDevice::MaxGroups() const { return impl_->maxGroups; }

bool GLComputeDevice::Dispatch(const DispatchCall& call, std::string* error) {
    Impl& im = *impl_;
    if (!im.alive) {
        Fail(error, "the GL context is gone");
        return false;
    }
    im.makeCurrent();
    Program* p = im.ComputeProgram(call.shader, call.kernelIndex, error);
    if (!p) return false;
    std::map<std::string, DeviceBufferId> bound;
    // If a name occurs twice in the call, the later buffer wins.
    for (const auto& b : call.buffers) bound[b.name] = b.buffer;
    // Comes before UseProgram, so an unbound or released buffer is reported without the current
    // program having changed.
    if (!im.BindBlocks(*p, bound, error)) return false;
    im.gl.UseProgram(p->id);
    if (!im.SetUniforms(*p, call.values, error)) return false;
    im.gl.DispatchCompute(call.groups[0], call.groups[1], call.groups[2]);
    // What the kernel wrote is seen by every later use: reads, copies, draws, dispatches.
    im.gl.MemoryBarrier(GL_ALL_BARRIER_BITS);
    if (const GLenum e = im.gl.GetError(); e != GL_NO_ERROR) {
        Fail(error, "OpenGL error " + std::to_string(e));
        return false;
    }
    return true;
}

// Starts a copy of the whole buffer and returns a ticket, or 0 on failure. The bytes are those at
// this point in the command stream: later writes to the buffer do not alter them.
uint64_t GLComputeDevice::BeginReadback(DeviceBufferId id, std::string* error) {
    Impl& im = *impl_;
    Impl::Buffer* b = im.Get(id, error);
    if (!b) return 0;
    Impl::Pending r;
    r.bytes = b->bytes;
    im.gl.CreateBuffers(1, &r.staging);
    im.gl.NamedBufferData(r.staging, static_cast<GLsizeiptr>(b->bytes), nullptr, GL_STREAM_READ);
    im.gl.CopyNamedBufferSubData(b->data, r.staging, 0, 0, static_cast<GLsizeiptr>(b->bytes));
    r.fence = im.gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the copy and the fence to the GPU now. Otherwise they could sit in the command queue
    // until something else flushed it.
    im.gl.Flush();
    const uint64_t t = im.nextTicket++;
    im.readbacks[t] = std::move(r);
    return t;
}

// Does not wait or ask GL: it is false until a Poll has marked the ticket ready. The ticket is
// spent on success, so a second call with it gives false.
bool GLComputeDevice::FinishReadback(uint64_t ticket, std::vector<uint8_t>* out) {
    auto it = impl_->readbacks.find(ticket);
    if (it == impl_->readbacks.end() || !it->second.ready) return false;
    *out = std::move(it->second.data);
    impl_->readbacks.erase(it);
    return true;
}

// Has to be called repeatedly for readbacks to make progress, since ready is set nowhere else.
void GLComputeDevice::Poll() {
    Impl& im = *impl_;
    if (!im.alive || im.readbacks.empty()) return;
    im.makeCurrent();
    for (auto& [t, r] : im.readbacks) {
        if (r.ready) continue;
        // A timeout of 0 only asks for the state, so a copy still running is left for the next
        // Poll and the caller is not held up.
        const GLenum s = im.gl.ClientWaitSync(r.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
        if (s != GL_ALREADY_SIGNALED && s != GL_CONDITION_SATISFIED) continue;
        r.data.resize(r.bytes);
        im.gl.GetNamedBufferSubData(r.staging, 0, static_cast<GLsizeiptr>(r.bytes), r.data.data());
        im.gl.DeleteBuffers(1, &r.staging);
        im.gl.DeleteSync(r.fence);
        // Zeroed so that DeleteAll, meeting a finished but uncollected readback, does not delete
        // these again.
        r.staging = 0;
        r.fence = nullptr;
        r.ready = true;
    }
}

// Sets up the program, buffers, uniforms and fixed state for one draw. Each failure returns before
// the first state change at the point size switch, so FinishDraw is owed only after true.
bool GLComputeDevice::PrepareDraw(const Material& material, int pass, const Matrix4x4& model, const Matrix4x4& view,
                                  const Matrix4x4& projection, std::string* error) {
    Impl& im = *impl_;
    auto& gl = im.gl;
    if (!im.alive) {
        Fail(error, "the GL context is gone");
        return false;
    }
    const Shader* shader = material.shader();
    if (!shader) {
        Fail(error, "the material has no shader");
        return false;
    }
    Program* p = im.DrawProgram(*shader, pass, error);
    if (!p) return false;
    std::map<std::string, DeviceBufferId> bound;
    for (const auto& [n, handle] : material.buffers()) {
        const ComputeBuffer* b = handle.get();
        // Buffers that are released or live on another device are left out, since their ids mean
        // nothing here. If the shader uses such a block, BindBlocks then reports it as not bound.
        if (b && b->IsValid() && b->device().get() == this) bound[n] = b->deviceId();
    }
    if (!im.BindBlocks(*p, bound, error)) return false;
    gl.UseProgram(p->id);
    // A copy, so that the matrices do not end up in the material. They are set after copying and
    // so replace material values of the same names.
    PropertySet values = material.properties();
    const Matrix4x4 vp = projection * view;
    values.SetMatrix("uModel", model);
    values.SetMatrix("uView", view);
    values.SetMatrix("uProjection", projection);
    values.SetMatrix("uViewProjection", vp);
    // Matrices apply from right to left: a vertex goes through model, then view, then projection.
    values.SetMatrix("uMVP", vp * model);
    if (!im.SetUniforms(*p, values, error)) return false;

    const ShaderFile& settings = p->file;
    // Lets the vertex or geometry shader set the size of points through gl_PointSize; without it
    // GL uses its fixed point size.
    gl.Enable(GL_PROGRAM_POINT_SIZE);
    if (settings.zTest) {
        gl.Enable(GL_DEPTH_TEST);
        // LEQUAL lets a fragment through at the depth already stored, so a second pass over the
        // same geometry is not rejected.
        gl.DepthFunc(GL_LEQUAL);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    gl.DepthMask(settings.zWrite ? GL_TRUE : GL_FALSE);
    switch (settings.cull) {
        case CullMode::Off: gl.Disable(GL_CULL_FACE); break;
        case CullMode::Back:
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_BACK);
            break;
        case CullMode::Front:
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_FRONT);
            break;
    }
    SetBlendState(gl, settings.blend);
    return true;
}

// Switches off point size and culling after a draw. Depth and blend state stay as PrepareDraw set
// them, so whoever draws next must set its own.
void GLComputeDevice::FinishDraw() {
    impl_->gl.Disable(GL_PROGRAM_POINT_SIZE);
    impl_->gl.Disable(GL_CULL_FACE);
}

bool GLComputeDevice::DrawProcedural(const ProceduralDrawCall& call, const Matrix4x4& view, const Matrix4x4& projection,
                                     std::string* error) {
    Impl& im = *impl_;
    auto& gl = im.gl;
    if (!call.material) {
        Fail(error, "no material");
        return false;
    }
    GLuint args = 0;
    if (call.arguments) {
        // Checked before PrepareDraw, so a bad arguments buffer fails before any draw state is
        // set.
        if (!call.arguments->IsValid() || call.arguments->device().get() != this) {
            Fail(error, "the arguments buffer is released or not on the GL device");
            return false;
        }
        Impl::Buffer* a = im.Get(call.arguments->deviceId(), error);
        if (!a) return false;
        args = a->data;
    }
    if (!PrepareDraw(*call.material, call.pass, call.model, view, projection, error)) return false;
    GLenum mode = GL_POINTS;
    switch (call.topology) {
        case MeshTopology::Points: mode = GL_POINTS; break;
        case MeshTopology::Lines: mode = GL_LINES; break;
        case MeshTopology::LineStrip: mode = GL_LINE_STRIP; break;
        case MeshTopology::Triangles: mode = GL_TRIANGLES; break;
        case MeshTopology::Quads: mode = GL_TRIANGLES; break;  // no quads in core GL
    }
    // The vertices come from the shader, by vertex index and storage blocks, so there are no
    // attributes. A core context still refuses to draw without a vertex array bound, hence the
    // empty one.
    gl.BindVertexArray(im.emptyVao);
    if (args) {
        gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, args);
        // With a buffer bound to the indirect target, GL takes this pointer as a byte offset into
        // it. The counts are read from there by the GPU, and the call's own vertexCount and
        // instanceCount play no part.
        gl.DrawArraysIndirect(mode, reinterpret_cast<const void*>(call.argumentsOffset));
        gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    } else if (call.vertexCount > 0 && call.instanceCount > 0) {
        // Reached only with both counts above 0; with a count of 0 nothing is drawn, and that is
        // not an error.
        gl.DrawArraysInstanced(mode, 0, call.vertexCount, call.instanceCount);
    }
    FinishDraw();
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        Fail(error, "OpenGL error " + std::to_string(e));
        return false;
    }
    return true;
}

}  // namespace engine
