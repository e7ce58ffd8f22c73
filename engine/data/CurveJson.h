// JSON forms of AnimationCurve and Gradient, for content files.
//
//     curve:    {"keys": [{"time": 0.0, "value": 1.0, "inTangent": 0.0, "outTangent": "inf"}]}
//     gradient: {"colorKeys": [{"color": {"r": 1.0, "g": 1.0, "b": 1.0, "a": 1.0}, "time": 0.0}],
//                "alphaKeys": [{"alpha": 1.0, "time": 0.0}], "mode": "Blend"}
//
// Key times and values must be finite; a tangent is a finite number or "inf" / "-inf" (a key
// that holds its value over the segment). Gradient key times lie in 0..1; the mode is "Blend"
// or "Fixed". Members left out keep the default (an empty curve, an opaque white gradient).
#pragma once

#include "engine/core/Curve.h"
#include "engine/data/Json.h"

namespace engine {

void ShuttleJsonRead(JsonTag<Keyframe>, const Json& j, Keyframe& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<Keyframe>, const Keyframe& key);

void ShuttleJsonRead(JsonTag<AnimationCurve>, const Json& j, AnimationCurve& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<AnimationCurve>, const AnimationCurve& curve);

void ShuttleJsonRead(JsonTag<GradientColorKey>, const Json& j, GradientColorKey& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<GradientColorKey>, const GradientColorKey& key);

void ShuttleJsonRead(JsonTag<GradientAlphaKey>, const Json& j, GradientAlphaKey& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<GradientAlphaKey>, const GradientAlphaKey& key);

void ShuttleJsonRead(JsonTag<Gradient>, const Json& j, Gradient& out, const JsonPath& path);
Json ShuttleJsonWrite(JsonTag<Gradient>, const Gradient& gradient);

}  // namespace engine
