// The OpenGL entry points the GL backend and the GL compute device call,
// fetched through EGL once a context is current, and the shader helpers both
// use. The core set is what an OpenGL 3.3 context offers; the 4.5 set adds the
// compute, storage-buffer and direct-state entry points the compute device
// needs. Internal to the GL backend.
#pragma once

#include <EGL/egl.h>
#include <GL/glcorearb.h>

#include <string>

namespace engine {

// Declared without its enumerators so that this header need not include Material.h. An enum class
// declared this way has int as its underlying type, which is enough to pass it by value, and the
// full definition must keep that type. GLFunctions.cpp includes Material.h because it names the
// enumerators.
enum class BlendMode;

// A list that applies the macro X to pairs of pointer type and GL name without its "gl" prefix.
// The same list declares the members and loads them, so one new line here does both:
// X(PFNGLCLEARPROC, Clear) becomes a member Clear, and LoadCore looks up "glClear" for it. An
// entry added here is also required by LoadCore, which fails when the lookup finds nothing. The
// list order is the lookup order and decides which missing name is reported. Every line but the
// last needs its trailing backslash.
#define SHUTTLE_GL_CORE_FUNCTIONS(X)                             \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETINTEGERI_VPROC, GetIntegeri_v)                     \
    X(PFNGLFLUSHPROC, Flush)                                     \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1UIPROC, Uniform1ui)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)         \
    X(PFNGLFENCESYNCPROC, FenceSync)                             \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                   \
    X(PFNGLDELETESYNCPROC, DeleteSync)

#define SHUTTLE_GL45_FUNCTIONS(X)                                    \
    X(PFNGLCREATEBUFFERSPROC, CreateBuffers)                         \
    X(PFNGLNAMEDBUFFERDATAPROC, NamedBufferData)                     \
    X(PFNGLNAMEDBUFFERSUBDATAPROC, NamedBufferSubData)               \
    X(PFNGLGETNAMEDBUFFERSUBDATAPROC, GetNamedBufferSubData)         \
    X(PFNGLCOPYNAMEDBUFFERSUBDATAPROC, CopyNamedBufferSubData)       \
    X(PFNGLGETPROGRAMINTERFACEIVPROC, GetProgramInterfaceiv)         \
    X(PFNGLGETPROGRAMRESOURCENAMEPROC, GetProgramResourceName)       \
    X(PFNGLGETPROGRAMRESOURCEIVPROC, GetProgramResourceiv)           \
    X(PFNGLSHADERSTORAGEBLOCKBINDINGPROC, ShaderStorageBlockBinding) \
    X(PFNGLDISPATCHCOMPUTEPROC, DispatchCompute)                     \
    X(PFNGLMEMORYBARRIERPROC, MemoryBarrier)                         \
    X(PFNGLDRAWARRAYSINDIRECTPROC, DrawArraysIndirect)               \
    X(PFNGLCREATETEXTURESPROC, CreateTextures)                       \
    X(PFNGLTEXTURESTORAGE3DPROC, TextureStorage3D)                   \
    X(PFNGLTEXTURESUBIMAGE3DPROC, TextureSubImage3D)                 \
    X(PFNGLTEXTUREPARAMETERIPROC, TextureParameteri)                 \
    X(PFNGLBINDIMAGETEXTUREPROC, BindImageTexture)

// A plain table of function pointers, all null until one of the load methods has run with a
// context current. A load that fails partway leaves the table partly filled: entries before the
// missing one are set, the missing one is null, and later ones keep what they held. After a
// non-empty result the table should therefore not be used.
struct GLFunctions {
// Turns each list entry into a member that starts as null. The member names are the ones the
// loading macro assigns to, which is why both must be driven by the same lists.
#define SHUTTLE_GL_FIELD(type, name) type name = nullptr;
    // Both sets become members whichever load method is used, so the compiler accepts a 4.5 call
    // even where only the core set was loaded.
    SHUTTLE_GL_CORE_FUNCTIONS(SHUTTLE_GL_FIELD)
    SHUTTLE_GL45_FUNCTIONS(SHUTTLE_GL_FIELD)
#undef SHUTTLE_GL_FIELD

    // Fetch the core set, or the core and 4.5 sets, from the current context.
    // They return the name of the first entry point missing, or empty when all
    // were found.
    std::string LoadCore();
    // Runs LoadCore first, so a missing core name is reported before any 4.5 name. The result
    // reads the opposite way from a success flag: a non-empty string means failure. If
    // glDispatchCompute is not found, for example, the result is "glDispatchCompute", and
    // MemoryBarrier and the members listed after it are not looked up.
    std::string LoadCoreAnd45();
};

// Compiles one shader stage. 0 on failure, with "compile error in <what>:
// <driver log>" in error.
GLuint CompileShaderStage(const GLFunctions& gl, GLenum kind, const char* source, const std::string& what,
                          std::string& error);
// The info log of a program that failed to link.
std::string ProgramInfoLog(const GLFunctions& gl, GLuint program);
// Blending off, alpha over what is drawn, or added to it.
void SetBlendState(const GLFunctions& gl, BlendMode blend);

}  // namespace engine
