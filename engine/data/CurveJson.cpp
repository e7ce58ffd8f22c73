/*
 * Converts curves, gradients and their keys to and from JSON through overloads picked by a
 * JsonTag. Each reader requires an object, passes its member names to CheckJsonMembers, reads into
 * locals and assigns the result last, so a read that throws leaves the caller's value as it was.
 * The curve and gradient forms hold arrays of keys. The writers use the same member names as the
 * readers, so a name changed on one side must change on the other.
 */
#include "engine/data/CurveJson.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Runs first in the readers, so that an array or a number in place of an object is reported as a
// wrong type at its own path, before members are looked up.
void RequireObject(const Json& j, const JsonPath& path) {
    if (!j.is_object()) json_detail::FailType(path, "an object", j);
}

// An absent member gives the fallback, which is not checked itself. A member that is present must
// be finite, and the error path points at the member rather than at the object around it.
float ReadFinite(const Json& object, const char* name, float fallback, const JsonPath& path) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    const JsonPath at = path.Member(name);
    float v = 0.0f;
    ReadJsonAt(*it, v, at);
    if (!std::isfinite(v)) JsonFail(at, "expected a finite number");
    return v;
}

// An absent tangent is 0, a flat one. Infinity has no JSON number, so it travels as the exact
// strings "inf" and "-inf"; "Inf" or "+inf" is refused.
float ReadTangent(const Json& object, const char* name, const JsonPath& path) {
    const auto it = object.find(name);
    if (it == object.end()) return 0.0f;
    const JsonPath at = path.Member(name);
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        JsonFail(at, "expected a number, \"inf\" or \"-inf\", found \"" + text + "\"");
    }
    float v = 0.0f;
    ReadJsonAt(*it, v, at);
    // Only NaN is refused here, not infinity, so this check is weaker than the one in ReadFinite.
    if (std::isnan(v)) JsonFail(at, "expected a number, \"inf\" or \"-inf\", found null");
    return v;
}

// The inverse of ReadTangent: the sign of an infinite tangent picks the string, and other values
// are written as numbers.
Json WriteTangent(float v) {
    if (std::isinf(v)) return Json(v > 0.0f ? "inf" : "-inf");
    return ToJson(v);
}

// Both ends are allowed, so 0 and 1 pass and 1.01 fails. NaN would slip through these two
// comparisons; ReadFinite has already refused it.
float ReadFraction(const Json& object, const JsonPath& path) {
    const float t = ReadFinite(object, "time", 0.0f, path);
    if (t < 0.0f || t > 1.0f) JsonFail(path.Member("time"), "a gradient key's time must lie in 0 to 1");
    return t;
}

}  // namespace

void ShuttleJsonRead(JsonTag<Keyframe>, const Json& j, Keyframe& out, const JsonPath& path) {
    RequireObject(j, path);
    CheckJsonMembers(j, path, {"time", "value", "inTangent", "outTangent"});
    Keyframe k;
    k.time = ReadFinite(j, "time", 0.0f, path);
    k.value = ReadFinite(j, "value", 0.0f, path);
    k.inTangent = ReadTangent(j, "inTangent", path);
    k.outTangent = ReadTangent(j, "outTangent", path);
    out = k;
}

Json ShuttleJsonWrite(JsonTag<Keyframe>, const Keyframe& key) {
    Json j = Json::object();
    j["time"] = ToJson(key.time);
    j["value"] = ToJson(key.value);
    j["inTangent"] = WriteTangent(key.inTangent);
    j["outTangent"] = WriteTangent(key.outTangent);
    return j;
}

void ShuttleJsonRead(JsonTag<AnimationCurve>, const Json& j, AnimationCurve& out, const JsonPath& path) {
    RequireObject(j, path);
    CheckJsonMembers(j, path, {"keys"});
    std::vector<Keyframe> keys;
    ReadJsonMember(j, "keys", keys, path);
    out = AnimationCurve(std::move(keys));
}

Json ShuttleJsonWrite(JsonTag<AnimationCurve>, const AnimationCurve& curve) {
    Json j = Json::object();
    j["keys"] = ToJson(curve.keys());
    return j;
}

void ShuttleJsonRead(JsonTag<GradientColorKey>, const Json& j, GradientColorKey& out, const JsonPath& path) {
    RequireObject(j, path);
    CheckJsonMembers(j, path, {"color", "time"});
    GradientColorKey k;
    // Set before the read so that a key without "color" is white.
    k.color = Color::white();
    ReadJsonMember(j, "color", k.color, path);
    const float channels[] = {k.color.r, k.color.g, k.color.b, k.color.a};
    // Channels, alpha included, need only be finite. There is no range check, so 2.5 is accepted.
    for (float c : channels)
        if (!std::isfinite(c)) JsonFail(path.Member("color"), "colour channels must be finite");
    k.time = ReadFraction(j, path);
    out = k;
}

Json ShuttleJsonWrite(JsonTag<GradientColorKey>, const GradientColorKey& key) {
    Json j = Json::object();
    j["color"] = ToJson(key.color);
    j["time"] = ToJson(key.time);
    return j;
}

void ShuttleJsonRead(JsonTag<GradientAlphaKey>, const Json& j, GradientAlphaKey& out, const JsonPath& path) {
    RequireObject(j, path);
    CheckJsonMembers(j, path, {"alpha", "time"});
    GradientAlphaKey k;
    // A key without "alpha" is opaque. As with colour channels, a finite value outside 0 to 1 is
    // accepted.
    k.alpha = ReadFinite(j, "alpha", 1.0f, path);
    k.time = ReadFraction(j, path);
    out = k;
}

Json ShuttleJsonWrite(JsonTag<GradientAlphaKey>, const GradientAlphaKey& key) {
    Json j = Json::object();
    j["alpha"] = ToJson(key.alpha);
    j["time"] = ToJson(key.time);
    return j;
}

void ShuttleJsonRead(JsonTag<Gradient>, const Json& j, Gradient& out, const JsonPath& path) {
    RequireObject(j, path);
    CheckJsonMembers(j, path, {"colorKeys", "alphaKeys", "mode"});
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    ReadJsonMember(j, "colorKeys", colors, path);
    ReadJsonMember(j, "alphaKeys", alphas, path);
    // Used when "mode" is absent. A mode that is present must match one of the two names exactly,
    // so "blend" is an error.
    GradientMode mode = GradientMode::Blend;
    if (const auto it = j.find("mode"); it != j.end()) {
        const JsonPath at = path.Member("mode");
        std::string text;
        ReadJsonAt(*it, text, at);
        if (text == "Blend")
            mode = GradientMode::Blend;
        else if (text == "Fixed")
            mode = GradientMode::Fixed;
        else
            JsonFail(at, "expected \"Blend\" or \"Fixed\", found \"" + text + "\"");
    }
    out = Gradient(std::move(colors), std::move(alphas), mode);
}

Json ShuttleJsonWrite(JsonTag<Gradient>, const Gradient& gradient) {
    Json j = Json::object();
    j["colorKeys"] = ToJson(gradient.colorKeys());
    j["alphaKeys"] = ToJson(gradient.alphaKeys());
    // Any mode other than Fixed is written as "Blend", so a new mode needs a case here and in the
    // reader.
    j["mode"] = gradient.mode == GradientMode::Fixed ? "Fixed" : "Blend";
    return j;
}

}  // namespace engine
