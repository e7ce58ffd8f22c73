// GLSL shader files under the assets root's shaders/ folder, found by name: NAME.glsl
// for drawing shaders (stages selected by VERTEX, GEOMETRY and FRAGMENT, passes by
// PASS_0, PASS_1, ...), NAME.comp for compute shaders (kernels by KERNEL_<name>).
// Settings are pragma lines:
//   #pragma passes 2            #pragma queue Transparent (or a number)
//   #pragma blend alpha|additive|opaque
//   #pragma zwrite on|off       #pragma ztest on|off       #pragma cull back|front|off
//   #pragma geometry            #pragma tag RenderType Opaque
//   #pragma kernel CSMain       (compute; one line per kernel, in index order)
// `#include "file"` inserts another file of the folder (up to 8 deep).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

enum class CullMode { Off, Back, Front };

struct ShaderFile {
    std::string name;
    std::string path;
    std::string body;  // includes inserted, pragma lines blanked
    int passes = 1;
    int queue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Off;
    bool geometry = false;
    std::map<std::string, std::string> tags;
    std::vector<std::string> kernels;
};

// Reads NAME + extension (".glsl" or ".comp"). False with *error naming the file and
// line when it is missing, too large (1 MiB), or holds a bad pragma or include.
bool LoadShaderFile(const std::string& name, const std::string& extension, ShaderFile* out, std::string* error);

// The full text of one stage: "#version 450 core", the defines, then the body.
std::string ShaderStageSource(const ShaderFile& file, const std::vector<std::string>& defines);

}  // namespace engine
