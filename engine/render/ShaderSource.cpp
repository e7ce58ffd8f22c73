#include "engine/render/ShaderSource.h"

#include <filesystem>
#include <sstream>

#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"

namespace engine {

namespace {

constexpr size_t kMaxShaderBytes = size_t{1} << 20;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Any other word returns false and leaves *out as it was.
bool OnOff(const std::string& v, bool* out) {
    if (v == "on")
        *out = true;
    else if (v == "off")
        *out = false;
    else
        return false;
    return true;
}

bool Expand(const std::filesystem::path& folder, const std::string& relative, int depth, ShaderFile* out,
            std::string& body, std::string* error) {
    std::filesystem::path file;
    std::string text;
    try {
        // Both calls report failure by throwing, which is turned into the error text here.
        file = ResolveInside(folder, relative);
        text = ReadTextFile(file, kMaxShaderBytes);
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const auto w = Words(line);
        const std::string where = file.string() + ":" + std::to_string(lineNo) + ": ";
        if (w.size() >= 2 && w[0] == "#include") {
            // The named file has depth 0, so a file at depth 8 is still read but may not include
            // another. This limit is also what ends a file that includes itself.
            if (depth >= 8) {
                *error = where + "includes nested more than 8 deep";
                return false;
            }
            std::string inc = w[1];
            // The line was split at whitespace, so a quoted name containing a space arrives cut in
            // two and is refused here.
            if (inc.size() < 2 || inc.front() != '"' || inc.back() != '"') {
                *error = where + "#include needs a quoted file name";
                return false;
            }
            if (!Expand(folder, inc.substr(1, inc.size() - 2), depth + 1, out, body, error)) return false;
            body += "\n";
            continue;
        }
        if (w.size() >= 2 && w[0] == "#pragma") {
            const std::string& key = w[1];
            bool ok = true;
            if (key == "passes" && w.size() == 3) {
                try {
                    out->passes = std::stoi(w[2]);
                } catch (...) {
                    ok = false;
                }
                // The value is already stored when the range is tested; that does no harm, because
                // a failed load discards the whole ShaderFile.
                ok = ok && out->passes >= 1 && out->passes <= 16;
            } else if (key == "queue" && w.size() == 3) {
                static const std::map<std::string, int> queues{{"Background", RenderQueue::Background},
                                                               {"Geometry", RenderQueue::Geometry},
                                                               {"AlphaTest", RenderQueue::AlphaTest},
                                                               {"Transparent", RenderQueue::Transparent},
                                                               {"Overlay", RenderQueue::Overlay}};
                // Names are tried first, then a number, so "Transparent" and "3100" are both
                // accepted.
                if (auto it = queues.find(w[2]); it != queues.end()) {
                    out->queue = it->second;
                } else {
                    try {
                        out->queue = std::stoi(w[2]);
                    } catch (...) {
                        ok = false;
                    }
                }
            } else if (key == "blend" && w.size() == 3) {
                if (w[2] == "opaque")
                    out->blend = BlendMode::Opaque;
                else if (w[2] == "alpha")
                    out->blend = BlendMode::Alpha;
                else if (w[2] == "additive")
                    out->blend = BlendMode::Additive;
                else
                    ok = false;
            } else if (key == "zwrite" && w.size() == 3) {
                ok = OnOff(w[2], &out->zWrite);
            } else if (key == "ztest" && w.size() == 3) {
                ok = OnOff(w[2], &out->zTest);
            } else if (key == "cull" && w.size() == 3) {
                if (w[2] == "off")
                    out->cull = CullMode::Off;
                else if (w[2] == "back")
                    out->cull = CullMode::Back;
                else if (w[2] == "front")
                    out->cull = CullMode::Front;
                else
                    ok = false;
            } else if (key == "geometry" && w.size() == 2) {
                out->geometry = true;
            } else if (key == "tag" && w.size() == 4) {
                out->tags[w[2]] = w[3];
            } else if (key == "kernel" && w.size() == 3) {
                out->kernels.push_back(w[2]);
            } else {
                ok = false;
            }
            if (!ok) {
                *error = where + "bad pragma '" + line + "'";
                return false;
            }
            body += "\n";
            continue;
        }
        if (!w.empty() && w[0] == "#version") {
            body += "\n";  // the engine writes the version line
            continue;
        }
        body += line;
        body += "\n";
    }
    return true;
}

}  // namespace

bool LoadShaderFile(const std::string& name, const std::string& extension, ShaderFile* out, std::string* error) {
    const std::filesystem::path folder = DataFolders::AssetsRoot() / "shaders";
    // Filled locally and moved out only on success, so a failed load leaves *out untouched.
    ShaderFile f;
    f.name = name;
    std::string ignored;
    // Callers may pass a null error; the code below can then write its message without testing for
    // that.
    std::string* err = error ? error : &ignored;
    try {
        f.path = ResolveInside(folder, name + extension).string();
    } catch (const std::exception& e) {
        *err = e.what();
        return false;
    }
    if (!std::filesystem::exists(f.path)) {
        *err = "no shader file " + f.path;
        return false;
    }
    if (!Expand(folder, name + extension, 0, &f, f.body, err)) return false;
    *out = std::move(f);
    return true;
}

std::string ShaderStageSource(const ShaderFile& file, const std::vector<std::string>& defines) {
    std::string s = "#version 450 core\n";
    // The define "VERTEX" becomes "#define VERTEX 1", which the body can test with #ifdef or #if.
    for (const auto& d : defines) s += "#define " + d + " 1\n";
    s += "#line 1\n";
    s += file.body;
    return s;
}

}  // namespace engine
