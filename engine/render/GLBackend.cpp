/*
 * Renders cameras without a window, in an EGL context on a display shared by the process.
 * BeginCamera picks and clears a framebuffer, Draw and DrawProcedural add to it, and EndCamera
 * marks the result as rendered; draws outside that pair are ignored. Framebuffers are kept by
 * texture id, with 0 for the screen. Meshes go through one built-in program, or through the
 * compute device when their shader has a source file. Pixels stay on the GPU until a texture's CPU
 * reader or lastScreenImage fetches them with ReadTarget. The context must be current before GL
 * calls.
 */
#include "engine/render/GLBackend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLComputeDevice.h"
#include "engine/render/GLFunctions.h"

namespace engine {

namespace {

// Setup ties these attribute names to locations 0, 1 and 2, and Draw packs its vertices in the
// same order, so a change here has to be made in all three places.
const char* kVertexShader = R"(#version 330 core
in vec3 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPosition, 1.0);
}
)";

// One program covers the built-in shaders: texture × vertex colour × colour,
// with the texture and vertex colours switched off for the plain colour shader.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uUseTexture;
uniform int uUseVertexColor;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uUseTexture != 0) c *= texture(uTex, vUV);
    if (uUseVertexColor != 0) c *= vColor;
    fragColor = c;
}
)";

std::string EglErrorText(EGLint e) {
    switch (e) {
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "EGL error " + std::to_string(e);
    }
}

// One surfaceless display for the whole process: initialised on first use and
// never terminated, since the driver is unloaded at termination and a new
// initialisation per backend costs time for nothing. Each backend has its own
// context on it.
EGLDisplay SharedDisplay(PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay, std::string& why) {
    // Guards the two statics below, so backends created on different threads share one
    // initialisation.
    static std::mutex mutex;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    if (display != EGL_NO_DISPLAY) return display;
    // A failure is final for the process: later callers get the first reason again and no new
    // attempt is made.
    if (!failure.empty()) {
        why = failure;
        return EGL_NO_DISPLAY;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
        failure = "no surfaceless EGL display";
    } else {
        EGLint major = 0, minor = 0;
        if (eglInitialize(d, &major, &minor))
            display = d;
        else
            failure = "eglInitialize failed (" + EglErrorText(eglGetError()) + ")";
    }
    // After a success failure is still empty, so the caller's text is cleared as well.
    why = failure;
    return display;
}

}  // namespace

// Holds one context and the GL objects made in it. Apart from ReadTarget, the methods that call GL
// expect the context to be current already. Callbacks keep a raw pointer to this object, so it
// must stay at one address, which the unique_ptr in GLBackend ensures.
struct GLBackend::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLFunctions gl;
    GLuint program = 0;
    // -1 is what GL reports for a uniform that does not exist, and setting location -1 is silently
    // ignored.
    GLint uMVP = -1, uColor = -1, uTex = -1, uUseTexture = -1, uUseVertexColor = -1;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint whiteTexture = 0;

    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool floatColor = false;
    };
    std::map<uint64_t, Target> targets;  // by texture id; 0 is the screen
    struct CachedTexture {
        GLuint name = 0;
        // Texture::version() at the last upload; a different value there means the pixels must be
        // sent again.
        uint64_t version = 0;
    };
    std::map<uint64_t, CachedTexture> textures;

    // Null on a 3.3 context or when the device could not be made, so users test it first.
    std::shared_ptr<GLComputeDevice> compute;
    // Major times ten plus minor, 45 or 33; 0 until a context exists.
    int version = 0;

    // Read-backs wait until a CPU reader asks; this token tells them the backend is gone.
    std::shared_ptr<char> alive = std::make_shared<char>();
    // Set when a camera without a target texture ends, cleared when lastScreenImage has fetched
    // the pixels.
    bool screenStale = false;

    bool inCamera = false;
    CameraRenderInfo info;
    // Points into targets. A std::map leaves its elements in place when others are added, so a
    // render texture first used in the middle of a camera does not invalidate it.
    Target* target = nullptr;
    Texture2D screen{1, 1};
    // Kept between draws so that their memory is reused.
    std::vector<float> vertexScratch;
    std::vector<GLuint> indexScratch;

    // Also runs for a backend that Create gave up halfway, which is why each stage is tested
    // before it is undone.
    ~Impl() {
        if (display == EGL_NO_DISPLAY) return;
        if (context != EGL_NO_CONTEXT) {
            // GL deletes act on the current context, so this one must be current before anything
            // is freed.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            // Callers may still hold the pointer from compute(), so the device gives up its GL
            // objects here, while their context exists, instead of waiting for its own destructor.
            if (compute) compute->Shutdown();
            // Setup stops before making any object when an entry point is missing, so there is
            // nothing to delete in that case.
            if (gl.DeleteProgram) {
                for (auto& [id, t] : targets) {
                    gl.DeleteFramebuffers(1, &t.fbo);
                    gl.DeleteTextures(1, &t.color);
                    gl.DeleteRenderbuffers(1, &t.depth);
                }
                for (auto& [id, t] : textures) gl.DeleteTextures(1, &t.name);
                if (whiteTexture) gl.DeleteTextures(1, &whiteTexture);
                if (vbo) gl.DeleteBuffers(1, &vbo);
                if (ebo) gl.DeleteBuffers(1, &ebo);
                if (vao) gl.DeleteVertexArrays(1, &vao);
                if (program) gl.DeleteProgram(program);
            }
            // A context that is still current is only marked for destruction, so it is released
            // from the thread first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display stays initialised for the process (see SharedDisplay).
    }

    // The pixels of a target as last rendered, bottom row first; the framebuffer
    // binding of a camera render in progress is kept.
    std::vector<Color32> ReadTarget(uint64_t id) {
        auto it = targets.find(id);
        // An id that was never rendered gives an empty vector, not black pixels.
        if (it == targets.end()) return {};
        MakeCurrent();
        const Target& t = it->second;
        GLint previous = 0;
        // A reader may ask in the middle of a camera render; without putting this binding back,
        // the camera's next draws would land in the framebuffer being read.
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        std::vector<Color32> px(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // The driver converts to 8 bits per channel, so a float target loses its precision and its
        // values outside 0 to 1 in this copy.
        gl.ReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // GL keeps an error until someone asks, so the one reported may stem from a call before
        // this read.
        if (const GLenum e = gl.GetError(); e != GL_NO_ERROR)
            Log::Error("GL backend: OpenGL error " + std::to_string(e) + " reading a render back");
        return px;
    }

    // The scratch vertices (position, uv, colour at attribute locations 0, 1, 2) and
    // indices, drawn with the program now current.
    void UploadAndDraw(GLenum mode) {
        // Bound first, because the index buffer binding below is stored in the vertex array. The
        // attribute pointers recorded in Setup refer to vbo itself, so refilling that buffer needs
        // no new pointers.
        gl.BindVertexArray(vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        // Replaces the whole store, so sizes may differ freely from draw to draw.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(float)),
                      vertexScratch.data(), GL_STREAM_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(GLuint)),
                      indexScratch.data(), GL_STREAM_DRAW);
        // With an index buffer bound, the null pointer means byte offset 0 in it.
        gl.DrawElements(mode, static_cast<GLsizei>(indexScratch.size()), GL_UNSIGNED_INT, nullptr);
    }

    // Current without any surface, so there is no window framebuffer to draw to; the screen is
    // therefore a framebuffer object like the render textures.
    bool MakeCurrent() { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE; }

    // Runs once per backend with its context current. On failure it returns a reason and leaves
    // what it already stored in the members to the destructor.
    bool Setup(std::string& error) {
        std::string missing = gl.LoadCore();
        if (!missing.empty()) {
            error = "OpenGL entry point missing: " + missing;
            return false;
        }
        GLuint vs = CompileShaderStage(gl, GL_VERTEX_SHADER, kVertexShader, "the built-in vertex shader", error);
        if (!vs) return false;
        GLuint fs = CompileShaderStage(gl, GL_FRAGMENT_SHADER, kFragmentShader, "the built-in fragment shader", error);
        if (!fs) {
            gl.DeleteShader(vs);
            return false;
        }
        program = gl.CreateProgram();
        gl.AttachShader(program, vs);
        gl.AttachShader(program, fs);
        // Locations take effect at link time, so these calls must come before LinkProgram.
        gl.BindAttribLocation(program, 0, "aPosition");
        gl.BindAttribLocation(program, 1, "aUV");
        gl.BindAttribLocation(program, 2, "aColor");
        gl.LinkProgram(program);
        // An attached shader is only flagged here and goes away with the program.
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint ok = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "link error in the built-in shader: " + ProgramInfoLog(gl, program);
            return false;
        }
        uMVP = gl.GetUniformLocation(program, "uMVP");
        uColor = gl.GetUniformLocation(program, "uColor");
        uTex = gl.GetUniformLocation(program, "uTex");
        uUseTexture = gl.GetUniformLocation(program, "uUseTexture");
        uUseVertexColor = gl.GetUniformLocation(program, "uUseVertexColor");

        gl.GenVertexArrays(1, &vao);
        gl.BindVertexArray(vao);
        gl.GenBuffers(1, &vbo);
        gl.GenBuffers(1, &ebo);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        // Nine floats make 36 bytes per vertex: position at byte 0, uv at 12, colour at 20. Draw
        // fills vertexScratch in this layout.
        const GLsizei stride = 9 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo has
        // to be bound before these lines.
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));

        // Stands in where no texture applies: multiplying by white leaves the colour as it is.
        const uint8_t white[4] = {255, 255, 255, 255};
        gl.GenTextures(1, &whiteTexture);
        gl.BindTexture(GL_TEXTURE_2D, whiteTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter needs mipmaps; without this setting a texture with one
        // level counts as incomplete and does not sample properly.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (gl.GetError() != GL_NO_ERROR) {
            error = "OpenGL set-up failed";
            return false;
        }
        return true;
    }

    // Finds or builds the framebuffer for an id. A change of size or format reallocates the
    // storage under the same GL names, and the old contents are lost. Building leaves the
    // framebuffer bound and the viewport, clear values and depth mask changed, so a caller in the
    // middle of a camera has to restore what it needs.
    Target& TargetFor(uint64_t id, int width, int height, bool floatColor = false) {
        Target& t = targets[id];
        // An unchanged target keeps its pixels, which cameras that clear only depth, or nothing,
        // build on.
        if (t.fbo && t.width == width && t.height == height && t.floatColor == floatColor) return t;
        t.floatColor = floatColor;
        if (!t.fbo) {
            gl.GenFramebuffers(1, &t.fbo);
            gl.GenTextures(1, &t.color);
            gl.GenRenderbuffers(1, &t.depth);
        }
        t.width = width;
        t.height = height;
        gl.BindTexture(GL_TEXTURE_2D, t.color);
        if (floatColor)
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        else
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("GL backend: incomplete framebuffer " + std::to_string(width) + "x" + std::to_string(height));
        // A fresh target starts cleared, so that a depth-only camera reads black.
        gl.Viewport(0, 0, width, height);
        gl.ClearColor(0, 0, 0, 0);
        gl.ClearDepth(1.0);
        // Clear obeys the depth mask, so after a draw with depth writes off the depth buffer would
        // otherwise stay uncleared.
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return t;
    }

    // The device target of a render texture, made at its size and format.
    Target& TargetOf(const RenderTexture& rt) {
        // TargetFor may bind the new framebuffer; the earlier binding is put back because kernels
        // and materials can ask for a render texture while a camera is drawing.
        GLint previous = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        Target& t = TargetFor(rt.id(), rt.width(), rt.height(), rt.format() == RenderTextureFormat::ARGBFloat);
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return t;
    }

    // A render texture's pixels are read back from the device at the first CPU read.
    void MarkRendered(RenderTexture& rt) {
        // The closure keeps the id and not the texture. It tests the token before it touches raw,
        // so a texture that outlives the backend reads as empty instead of following a dangling
        // pointer.
        const uint64_t id = rt.id();
        std::weak_ptr<char> token = alive;
        Impl* raw = this;
        rt.StoreRenderedSource([token, raw, id]() -> std::vector<Color32> {
            if (token.expired()) return {};
            return raw->ReadTarget(id);
        });
    }

    // For the compute device: a render texture kernels write is its device target.
    GLuint ImageFor(const Texture& tex, bool forWrite) {
        if (const auto* rt = dynamic_cast<const RenderTexture*>(&tex)) {
            // Building a target sets the viewport to its own size, which would distort the rest of
            // a camera render in progress, so the old one is restored for a texture met for the
            // first time.
            GLint viewport[4] = {0, 0, 0, 0};
            gl.GetIntegerv(GL_VIEWPORT, viewport);
            const bool fresh = !targets.count(rt->id());
            const GLuint name = TargetOf(*rt).color;
            if (fresh) gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            // A write on the device makes the CPU copy outdated, so the next CPU read has to fetch
            // the pixels again.
            if (forWrite) MarkRendered(const_cast<RenderTexture&>(*rt));
            return name;
        }
        return TextureFor(tex);
    }

    // Gives the GL texture to sample for tex, uploading its CPU pixels when they changed. It binds
    // to whichever texture unit is active, so callers choose the unit first.
    GLuint TextureFor(const Texture& tex) {
        // A render texture drawn by this backend is used directly.
        auto tt = targets.find(tex.id());
        if (tt != targets.end() && dynamic_cast<const RenderTexture*>(&tex)) return tt->second.color;
        const auto px = tex.pixels();
        // An upload reads width times height pixels; with any other count the white texture is
        // used, so GL does not read past the data.
        if (px.size() != static_cast<size_t>(tex.width()) * static_cast<size_t>(tex.height())) return whiteTexture;
        CachedTexture& c = textures[tex.id()];
        if (!c.name) gl.GenTextures(1, &c.name);
        gl.BindTexture(GL_TEXTURE_2D, c.name);
        if (c.version != tex.version()) {
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          px.data());
            c.version = tex.version();
        }
        // Set on each use, outside the version test, so a new filter or wrap mode works without
        // another upload.
        const GLint filter = tex.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = tex.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return c.name;
    }
};

GLBackend::GLBackend() : impl_(std::make_unique<Impl>()) {}
GLBackend::~GLBackend() = default;

// Goes from the display over the config and context to GL set-up and the compute device. A failure
// up to Setup returns nullptr with the reason, and the half-built backend cleans up through its
// destructor. A missing compute device is not a failure: the backend then only draws.
std::unique_ptr<GLBackend> GLBackend::Create(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<GLBackend> {
        if (error) *error = "GL backend unavailable: " + why;
        return nullptr;
    };
    // Asked without a display, EGL lists the client extensions, which tell whether a surfaceless
    // display can be requested at all; null means it does not support the question.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || std::string_view(extensions).find("EGL_MESA_platform_surfaceless") == std::string_view::npos)
        return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT not available");

    std::unique_ptr<GLBackend> backend(new GLBackend());
    Impl& im = *backend->impl_;
    std::string why;
    im.display = SharedDisplay(getPlatformDisplay, why);
    if (im.display == EGL_NO_DISPLAY) return fail(why);
    // EGL creates OpenGL ES contexts unless told otherwise, so this has to precede
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("OpenGL API not available through EGL");
    // The surface type is spelled out because EGL otherwise looks for configs that support
    // windows.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so the count is tested too.
    if (!eglChooseConfig(im.display, configAttribs, &config, 1, &count) || count < 1)
        return fail("no pbuffer-capable OpenGL config");
    // 4.5 core for compute, storage buffers and indirect draws; else 3.3 core, drawing only.
    std::string no45;
    // The minor number selects the pair: 5 gives 4.5 and 3 gives 3.3. The first context that can
    // be created ends the loop.
    for (const EGLint minor : {5, 3}) {
        const EGLint major = minor == 5 ? 4 : 3;
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         major,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         minor,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        im.context = eglCreateContext(im.display, config, EGL_NO_CONTEXT, contextAttribs);
        if (im.context != EGL_NO_CONTEXT) {
            im.version = major * 10 + minor;
            break;
        }
        // Read at once, as the next EGL call overwrites the error; the text is kept for the
        // compute warning below.
        if (minor == 5) no45 = "no OpenGL 4.5 core context (" + EglErrorText(eglGetError()) + ")";
    }
    if (im.context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context (" + EglErrorText(eglGetError()) + ")");
    if (!im.MakeCurrent()) return fail("eglMakeCurrent without a surface failed (" + EglErrorText(eglGetError()) + ")");
    if (!im.Setup(why)) return fail(why);
    if (im.version >= 45) {
        std::string computeWhy;
        Impl* raw = &im;
        // The callbacks hold a raw pointer to Impl, whose destructor shuts the device down before
        // it goes away.
        im.compute = GLComputeDevice::Create([raw] { return raw->MakeCurrent(); }, &computeWhy);
        if (im.compute)
            im.compute->SetTextureLookup([raw](const Texture& t, bool forWrite) { return raw->ImageFor(t, forWrite); });
        else
            no45 = computeWhy;
    }
    if (!im.compute) {
        // One warning per process, however many backends are made.
        static std::once_flag once;
        std::call_once(once, [&] { Log::Warning("GL backend: compute unavailable: " + no45); });
    }
    return backend;
}

std::string GLBackend::rendererInfo() const {
    Impl& im = *impl_;
    im.MakeCurrent();
    const auto* r = reinterpret_cast<const char*>(im.gl.GetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(im.gl.GetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

void GLBackend::BeginCamera(const CameraRenderInfo& info) {
    Impl& im = *impl_;
    im.MakeCurrent();
    im.info = info;
    im.inCamera = true;
    // A size of 0 would give an incomplete framebuffer, so each side is at least 1.
    const int w = std::max(1, info.width), h = std::max(1, info.height);
    im.target = info.target ? &im.TargetOf(*info.target) : &im.TargetFor(0, w, h);
    auto& gl = im.gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, im.target->fbo);
    gl.Viewport(0, 0, w, h);
    // The last draw may have turned depth writes off, and the depth clears below would then do
    // nothing.
    gl.DepthMask(GL_TRUE);
    switch (info.clearFlags) {
        // The skybox case clears to the background colour just as SolidColor does.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = info.backgroundColor;
            gl.ClearColor(c.r, c.g, c.b, c.a);
            gl.ClearDepth(1.0);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours already in the target, so this camera draws over an earlier one.
        case CameraClearFlags::Depth:
            gl.ClearDepth(1.0);
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing: break;
    }
}

// Packs the mesh into the scratch arrays, works out colour, texture and pass state, then draws
// with the shader's own program or the built-in one. Calls outside a camera, or without a mesh or
// material, do nothing.
void GLBackend::Draw(const DrawCall& draw) {
    Impl& im = *impl_;
    if (!im.inCamera || !draw.mesh || !draw.material) return;
    const Mesh& mesh = *draw.mesh;
    const auto& indices = mesh.GetIndices(draw.submesh);
    const int nv = mesh.vertexCount();
    if (indices.empty() || nv == 0) return;
    // An index past the end would make the GPU read outside the vertex buffer. With 4 vertices, 0
    // to 3 pass, and a single 4 or -1 drops the whole draw.
    for (int32_t i : indices) {
        if (i < 0 || i >= nv) {
            Log::Error("GL backend: mesh '" + mesh.name() + "' has an index outside its vertices; draw skipped");
            return;
        }
    }
    auto& gl = im.gl;

    // Vertex data: position, uv, colour (white when the mesh has none).
    const auto& pos = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // The main texture's coordinates go through its offset and scale.
    const Vector2 uvScale = draw.material->GetTextureScale("_MainTex");
    const Vector2 uvOffset = draw.material->GetTextureOffset("_MainTex");
    im.vertexScratch.resize(static_cast<size_t>(nv) * 9);
    for (size_t v = 0; v < static_cast<size_t>(nv); ++v) {
        float* o = &im.vertexScratch[v * 9];
        o[0] = pos[v].x;
        o[1] = pos[v].y;
        o[2] = pos[v].z;
        // Coordinates count only when there is one per vertex; otherwise 0 is used. A uv of 0.5
        // with scale 2 and offset 0.25 becomes 1.25.
        o[3] = uv.size() == pos.size() ? uv[v].x * uvScale.x + uvOffset.x : 0.0f;
        o[4] = uv.size() == pos.size() ? uv[v].y * uvScale.y + uvOffset.y : 0.0f;
        const Color c = col.size() == pos.size() ? col[v] : Color::white();
        o[5] = c.r;
        o[6] = c.g;
        o[7] = c.b;
        o[8] = c.a;
    }
    GLenum mode = GL_TRIANGLES;
    im.indexScratch.clear();
    switch (mesh.GetTopology(draw.submesh)) {
        case MeshTopology::Triangles: mode = GL_TRIANGLES; break;
        case MeshTopology::Lines: mode = GL_LINES; break;
        case MeshTopology::LineStrip: mode = GL_LINE_STRIP; break;
        case MeshTopology::Points: mode = GL_POINTS; break;
        case MeshTopology::Quads:
            mode = GL_TRIANGLES;
            // Core profiles have no quads, so each becomes two triangles sharing a diagonal: 0, 1,
            // 2, 3 turns into 0, 1, 2 and 0, 2, 3. Leftover indices are dropped: 10 indices make
            // two quads and 12 output indices.
            for (size_t q = 0; q + 3 < indices.size(); q += 4) {
                const GLuint a = static_cast<GLuint>(indices[q]), b = static_cast<GLuint>(indices[q + 1]),
                             c = static_cast<GLuint>(indices[q + 2]), d = static_cast<GLuint>(indices[q + 3]);
                im.indexScratch.insert(im.indexScratch.end(), {a, b, c, a, c, d});
            }
            break;
    }
    if (im.indexScratch.empty()) im.indexScratch.assign(indices.begin(), indices.end());

    // Material state.
    const Material& mat = *draw.material;
    const Shader* shader = mat.shader();
    // The draw's own property block wins over the material, name by name.
    auto prop = [&](const std::string& name) -> const MaterialValue* {
        if (draw.block)
            if (const MaterialValue* v = draw.block->Find(name)) return v;
        return mat.properties().Find(name);
    };
    Color color = Color::white();
    // Materials that name their colour "_Tint" (backdrops, overlays) are drawn with it.
    const MaterialValue* colorValue = prop("_Color");
    if (!colorValue) colorValue = prop("_Tint");
    if (const MaterialValue* v = colorValue) {
        // A colour may be stored as a Color or a Vector4; a value of another type leaves white.
        if (auto* c = std::get_if<Color>(v))
            color = *c;
        else if (auto* x = std::get_if<Vector4>(v))
            color = {x->x, x->y, x->z, x->w};
    }
    std::shared_ptr<Texture> tex;
    if (const MaterialValue* v = prop("_MainTex"))
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) tex = *t;
    bool plainColor = false;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    // A material without a shader shows up in plain magenta, opaque and writing depth.
    if (!shader) {
        color = Color::magenta();  // unknown shader
        plainColor = true;
    } else {
        plainColor = shader->name() == "Unlit/Color";
        blend = shader->blend();
        zWrite = shader->zWrite();
    }

    // A shader read from a GLSL file draws with its own program and pass state.
    if (shader && !shader->sourceFile().empty() && im.compute) {
        std::string error;
        // Sets up the shader's program and state; FinishDraw follows only when this succeeded.
        if (!im.compute->PrepareDraw(mat, draw.pass, draw.model, im.info.view, im.info.projection, &error)) {
            Log::Error("GL backend: " + error + "; draw skipped");
            return;
        }
        im.UploadAndDraw(mode);
        im.compute->FinishDraw();
        return;
    }

    gl.UseProgram(im.program);
    // Applied from right to left: model to world, then view, then projection.
    const Matrix4x4 mvp = im.info.projection * im.info.view * draw.model;
    gl.UniformMatrix4fv(im.uMVP, 1, GL_FALSE, mvp.data());
    gl.Uniform4f(im.uColor, color.r, color.g, color.b, color.a);
    gl.Uniform1i(im.uUseTexture, plainColor ? 0 : 1);
    gl.Uniform1i(im.uUseVertexColor, plainColor ? 0 : 1);
    // TextureFor binds while it uploads, so unit 0 must be active before the next line; uTex is
    // then pointed at the same unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, (tex && !plainColor) ? im.TextureFor(*tex) : im.whiteTexture);
    gl.Uniform1i(im.uTex, 0);

    gl.Enable(GL_DEPTH_TEST);
    // Equal depth passes, so a later draw of the same surface still shows.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(zWrite ? GL_TRUE : GL_FALSE);
    SetBlendState(gl, blend);

    im.UploadAndDraw(mode);
}

void GLBackend::EndCamera() {
    Impl& im = *impl_;
    if (!im.inCamera) return;
    im.inCamera = false;
    // Picks up an error left by any call of this camera, so the draws need no check of their own.
    if (const GLenum e = im.gl.GetError(); e != GL_NO_ERROR)
        Log::Error("GL backend: OpenGL error " + std::to_string(e) + " during the camera render");
    // The pixels stay on the device until a CPU reader asks for them.
    if (im.info.target) {
        im.MarkRendered(*im.info.target);
    } else {
        im.screenStale = true;
    }
    im.target = nullptr;
}

// Needs an open camera, whose view and projection it passes on; the compute device does the
// drawing.
void GLBackend::DrawProcedural(const ProceduralDrawCall& call) {
    Impl& im = *impl_;
    if (!im.inCamera) return;
    const std::string what = call.arguments ? "Graphics.DrawProceduralIndirect" : "Graphics.DrawProcedural";
    if (!im.compute) {
        Log::Error(what + ": compute unavailable on this OpenGL context; nothing drawn");
        return;
    }
    std::string error;
    if (!im.compute->DrawProcedural(call, im.info.view, im.info.projection, &error))
        Log::Error(what + ": " + error + "; nothing drawn");
}

std::shared_ptr<ComputeDevice> GLBackend::compute() { return impl_->compute; }

int GLBackend::contextVersion() const { return impl_->version; }

// Fetches the pixels at most once per finished screen camera; further calls return the cached
// image. Before any screen camera has ended, that is the initial 1 x 1 texture. The reference
// points into the backend and its contents change with a later fetch.
const Texture2D& GLBackend::lastScreenImage() const {
    Impl& im = *impl_;
    if (im.screenStale) {
        im.screenStale = false;
        auto it = im.targets.find(0);
        if (it != im.targets.end()) {
            const auto px = im.ReadTarget(0);
            // The image takes the target's size first, so that the pixel count matches in
            // SetPixels32.
            im.screen.Reinitialize(it->second.width, it->second.height);
            im.screen.SetPixels32(px);
            im.screen.Apply();
        }
    }
    return im.screen;
}

bool GLBackend::SaveScreenPNG(const std::string& file, std::string* error) const {
    return lastScreenImage().SavePNG(file, error);
}

}  // namespace engine
