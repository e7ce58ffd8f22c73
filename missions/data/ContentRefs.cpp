/*
 * Turns clip and picture names in mission JSON into shared pointers, and back into names on
 * writing. The readers look names up in the content of the innermost ContentScope on the thread,
 * so a scope must be alive while a file with named references is read.
 */
#include "missions/data/ContentRefs.h"

namespace VXA::Data {

namespace {
thread_local const MissionContent* g_content = nullptr;
}

// Only the address is kept, so the content must outlive the scope; nested scopes must end in
// reverse order for the right one to return.
ContentScope::ContentScope(const MissionContent& content) : previous_(g_content) { g_content = &content; }
ContentScope::~ContentScope() { g_content = previous_; }
const MissionContent* ContentScope::Current() { return g_content; }

void ShuttleJsonRead(engine::JsonTag<ClipRef>, const engine::Json& j, ClipRef& out, const engine::JsonPath& path) {
    if (j.is_null()) {
        out = {};
        return;
    }
    std::string name;
    engine::ReadJsonAt(j, name, path);
    const MissionContent* content = ContentScope::Current();
    if (content == nullptr || content->clips == nullptr)
        engine::JsonFail(path, "no clip list to name the clip \"" + name + "\" from");
    auto clip = content->clips->Find(name);
    if (!clip) engine::JsonFail(path, "the clip \"" + name + "\" is not in the clip list");
    // Assigned only after the lookup has succeeded, so name and clip change together.
    out.name = std::move(name);
    out.clip = std::move(clip);
}

engine::Json ShuttleJsonWrite(engine::JsonTag<ClipRef>, const ClipRef& ref) {
    // The pointer decides, not the name: a name without a clip is written as null.
    return ref.clip ? engine::Json(ref.name) : engine::Json(nullptr);
}

void ShuttleJsonRead(engine::JsonTag<SpriteRef>, const engine::Json& j, SpriteRef& out, const engine::JsonPath& path) {
    if (j.is_null()) {
        out = {};
        return;
    }
    std::string name;
    engine::ReadJsonAt(j, name, path);
    const MissionContent* content = ContentScope::Current();
    if (content == nullptr || content->pictures == nullptr)
        engine::JsonFail(path, "no picture table to name the picture \"" + name + "\" from");
    const auto it = content->pictures->find(name);
    // An entry holding a null sprite counts as missing.
    if (it == content->pictures->end() || !it->second)
        engine::JsonFail(path, "the picture \"" + name + "\" is not in the picture table");
    out.name = std::move(name);
    out.sprite = it->second;
}

engine::Json ShuttleJsonWrite(engine::JsonTag<SpriteRef>, const SpriteRef& ref) {
    return ref.sprite ? engine::Json(ref.name) : engine::Json(nullptr);
}

}  // namespace VXA::Data
