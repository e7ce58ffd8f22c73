// References from mission content to clips and pictures by name. A mission file names its clips
// from a clip list and its pictures from a picture table; the names are resolved while the file
// is read (inside a ContentScope), so a name that is in neither is an error at its place, and
// the loaded mission holds the clips and pictures themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipList.h"
#include "engine/data/Json.h"
#include "engine/ui/Sprite.h"

namespace VXA::Data {

struct MissionContent {
    // Clips named by the content; none: naming a clip is an error.
    const engine::AudioClipSet* clips = nullptr;
    // Pictures named by the content; none: naming a picture is an error.
    const std::map<std::string, std::shared_ptr<engine::ui::Sprite>, std::less<>>* pictures = nullptr;
};

// Makes `content` the one that references read on this thread resolve against, while it lives.
class ContentScope {
public:
    explicit ContentScope(const MissionContent& content);
    ~ContentScope();
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

    static const MissionContent* Current();

private:
    const MissionContent* previous_;
};

// A clip by name, or none (JSON null, or the member left out).
struct ClipRef {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    explicit operator bool() const { return clip != nullptr; }
};

// A picture by name, or none.
struct SpriteRef {
    std::string name;
    std::shared_ptr<engine::ui::Sprite> sprite;
    explicit operator bool() const { return sprite != nullptr; }
};

void ShuttleJsonRead(engine::JsonTag<ClipRef>, const engine::Json& j, ClipRef& out, const engine::JsonPath& path);
engine::Json ShuttleJsonWrite(engine::JsonTag<ClipRef>, const ClipRef& ref);
void ShuttleJsonRead(engine::JsonTag<SpriteRef>, const engine::Json& j, SpriteRef& out, const engine::JsonPath& path);
engine::Json ShuttleJsonWrite(engine::JsonTag<SpriteRef>, const SpriteRef& ref);

}  // namespace VXA::Data
