// JSON on nlohmann::ordered_json, for records whose member names and member order are
// part of a file format.
//
// A record declares its members once, in declaration order:
//
//     struct WindParameters { float Direction = 0, Speed = 0; };
//     SHUTTLE_JSON_RECORD(WindParameters, Direction, Speed)      // in WindParameters' namespace
//
// and then ToJson / FromJson / WriteJson / ReadJson work on it, and so do nlohmann's own
// `Json j = record;` and `j.get<Record>()`. When a key differs from the member's name, write the
// field list by hand instead of using the macro:
//
//     inline auto ShuttleJsonFields(engine::JsonTag<ElementVisibility>) {
//         return engine::JsonFields(engine::Field("_mode", &ElementVisibility::mode));
//     }
//
// Encoding rules:
// - Members are written in the declared order; nested records are nested objects, std::vector
//   and std::array are arrays, strings are strings, bools are true/false, enumerations are their
//   integer values, Vector2/3/4, Quaternion and Color are objects with x, y(, z, w) / r, g, b, a.
// - Integers and floats stay distinct: an integer member is written as a JSON integer and only a
//   JSON integer in its range is read into it (3.0 or 3.5 into an int is an error); a float member
//   is written with a fraction or exponent ("1.0", shortest text that reads back to the same
//   float) and accepts any JSON number that fits its type.
// - Non-finite floats: JSON has no NaN or infinity, so a non-finite float member is written as
//   null, and null read into a float member gives a quiet NaN. A NaN therefore reads back as NaN;
//   +-infinity reads back as NaN too (no information about its sign is kept). null is accepted
//   nowhere else (not in ints, bools, strings, records).
// - Reading: members missing from the text keep the value the record has when default
//   constructed; unknown members are ignored, except in a strict read (FromJsonStrict,
//   ReadJsonStrict, and always for a record declared with SHUTTLE_JSON_STRICT), where an unknown
//   member is a JsonError naming its place ("$.tracks[2].mute: unknown member"); a member of the wrong JSON type or out
//   of range is a JsonError whose message names the place ("$.replayData[3].Wind.Speed"). FromJson builds a new record
//   and returns it only when the whole document was read, so a failure leaves no partial result.
// - A type with its own form (a class with private state, a list whose elements are tagged with
//   their kind) declares, in its namespace,
//       void ShuttleJsonRead(engine::JsonTag<T>, const engine::Json&, T&, const engine::JsonPath&);
//       engine::Json ShuttleJsonWrite(engine::JsonTag<T>, const T&);       // when it is written
//   and reads its parts with ReadJsonAt, checks its members with CheckJsonMembers and reports
//   faults with JsonFail, so that errors name the place and strictness carries through.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/DataError.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A JSON text that does not parse, or a document that does not fit the record read from it.
class JsonError : public DataError {
public:
    using DataError::DataError;
};

// Parses a complete JSON text (no comments, nothing after the value). `source` (a file name, an
// asset name) is put at the front of the error message.
Json ParseJson(std::string_view text, std::string_view source = {});

// Compact text when indent < 0, else indented by that many spaces. Strings must be valid UTF-8.
std::string DumpJson(const Json& value, int indent = -1);

// ---- declaring records -------------------------------------------------------------------

template <class T>
struct JsonTag {};

template <class T, class M>
struct JsonField {
    const char* name;
    M T::*member;
};

template <class T, class M>
constexpr JsonField<T, M> Field(const char* name, M T::*member) {
    return {name, member};
}

template <class... F>
constexpr auto JsonFields(F... fields) {
    return std::make_tuple(fields...);
}

// A type with a field list found by argument-dependent lookup.
template <class T>
concept JsonRecord = requires {
    ShuttleJsonFields(JsonTag<T>{});
};

// An enumeration may declare the range of values a document may hold:
//     SHUTTLE_JSON_ENUM_RANGE(HAC_SIDE, 0, 1)
// Without one any value of the underlying type is accepted.
// A record whose unknown members are errors in every read (content written by hand).
template <class T>
concept JsonStrictRecord = JsonRecord<T> && requires {
    ShuttleJsonStrict(JsonTag<T>{});
};

template <class E>
concept JsonEnumWithRange = std::is_enum_v<E> && requires {
    ShuttleJsonEnumRange(JsonTag<E>{});
};

namespace json_detail {

// Where a value sits in the document being read; turned into text only for an error message.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr;  // member name, or nullptr for an array element
    std::size_t index = 0;
    std::string_view source;   // set on the root only
    bool strict = false;       // unknown members are errors here and below
    bool passThrough = false;  // adds nothing to the place (made by Strictly)

    Path Member(const char* k) const { return Path{this, k, 0, {}, false, false}; }
    Path Element(std::size_t i) const { return Path{this, nullptr, i, {}, false, false}; }
    // The same place, with everything read below it strict.
    Path Strictly() const { return Path{this, nullptr, 0, {}, true, true}; }
    std::string ToString() const;
    bool Strict() const {
        for (const Path* p = this; p != nullptr; p = p->parent)
            if (p->strict) return true;
        return false;
    }
};

[[noreturn]] void Fail(const Path& path, std::string_view what);
[[noreturn]] void FailType(const Path& path, std::string_view expected, const Json& found);
// Fails at the first member of `object` whose name is not in `known`.
void CheckMembers(const Json& object, const Path& path, std::initializer_list<std::string_view> known);

// Shortest decimal text of a float, as the double it denotes, so that 0.1f is written "0.1".
double FloatAsShortestDouble(float value);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
concept NlohmannReadable = requires(const Json& j) {
    j.template get<T>();
};

template <class T>
concept CustomRead = requires(const Json& j, T& out, const Path& path) {
    ShuttleJsonRead(JsonTag<T>{}, j, out, path);
};
template <class T>
concept CustomWrite = requires(const T& in) {
    { ShuttleJsonWrite(JsonTag<T>{}, in) } -> std::same_as<Json>;
};

template <class T>
Json Write(const T& value);
template <class T>
void Read(const Json& j, T& out, const Path& path);

template <class T>
Json WriteInteger(T value) {
    if constexpr (std::is_signed_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else {
        return Json(static_cast<std::uint64_t>(value));
    }
}

template <class T>
T ReadInteger(const Json& j, const Path& path) {
    if (!j.is_number_integer()) FailType(path, "an integer", j);
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (!std::in_range<T>(u)) Fail(path, "integer " + std::to_string(u) + " is out of range");
        return static_cast<T>(u);
    }
    const auto s = j.get<std::int64_t>();
    if (!std::in_range<T>(s)) Fail(path, "integer " + std::to_string(s) + " is out of range");
    return static_cast<T>(s);
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return WriteInteger(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return WriteInteger(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return Json(nullptr);
        if constexpr (std::is_same_v<T, float>) {
            return Json(FloatAsShortestDouble(value));
        } else {
            return Json(static_cast<double>(value));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (CustomWrite<T>) {
        return ShuttleJsonWrite(JsonTag<T>{}, value);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(value.size());
        for (const auto& element : value) array.push_back(Write(element));
        return array;
    } else if constexpr (JsonRecord<T>) {
        Json object = Json::object();
        std::apply([&](const auto&... field) { (object.emplace(field.name, Write(value.*(field.member))), ...); },
                   ShuttleJsonFields(JsonTag<T>{}));
        return object;
    } else {
        // A type with its own nlohmann serialiser.
        return Json(value);
    }
}

template <class T>
void Read(const Json& j, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) FailType(path, "true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        const U raw = ReadInteger<U>(j, path);
        if constexpr (JsonEnumWithRange<T>) {
            constexpr auto range = ShuttleJsonEnumRange(JsonTag<T>{});
            if (raw < range.first || raw > range.second) {
                Fail(path, "value " + std::to_string(raw) + " is not one of " + std::to_string(range.first) + " to " +
                               std::to_string(range.second));
            }
        }
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_null()) {
            out = std::numeric_limits<T>::quiet_NaN();
            return;
        }
        if (!j.is_number()) FailType(path, "a number", j);
        const double d = j.get<double>();
        // A number in range is one that rounds to a finite value of T. The largest float is written
        // as "3.4028235e+38", a little above its exact value, and must read back; anything from half
        // a step past the largest float on rounds to infinity.
        double limit = std::numeric_limits<double>::infinity();
        if constexpr (std::is_same_v<T, float>) {
            limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        }
        if (!std::isfinite(d) || std::fabs(d) >= limit) Fail(path, "number is out of range");
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) FailType(path, "a string", j);
        out = j.get<std::string>();
    } else if constexpr (CustomRead<T>) {
        ShuttleJsonRead(JsonTag<T>{}, j, out, path);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) FailType(path, "an array", j);
        T result;
        result.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], result[i], path.Element(i));
        out = std::move(result);
    } else if constexpr (IsArray<T>::value) {
        if (!j.is_array()) FailType(path, "an array", j);
        if (j.size() != out.size()) {
            Fail(path, "array of " + std::to_string(j.size()) + " elements where " + std::to_string(out.size()) +
                           " are expected");
        }
        for (std::size_t i = 0; i < out.size(); ++i) Read(j[i], out[i], path.Element(i));
    } else if constexpr (JsonRecord<T>) {
        if (!j.is_object()) FailType(path, "an object", j);
        const Path strictly = path.Strictly();
        const Path& at = JsonStrictRecord<T> ? strictly : path;
        if (at.Strict()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const bool known = std::apply([&](const auto&... field) { return ((it.key() == field.name) || ...); },
                                              ShuttleJsonFields(JsonTag<T>{}));
                if (!known) Fail(at.Member(it.key().c_str()), "unknown member");
            }
        }
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    const auto it = j.find(f.name);
                    if (it != j.end()) Read(*it, out.*(f.member), at.Member(f.name));
                };
                (one(field), ...);
            },
            ShuttleJsonFields(JsonTag<T>{}));
    } else if constexpr (NlohmannReadable<T>) {
        try {
            out = j.template get<T>();
        } catch (const JsonError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(path, e.what());
        }
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this type: declare it with SHUTTLE_JSON_RECORD");
    }
}

}  // namespace json_detail

// ---- reading and writing -------------------------------------------------------------------

// A place in a document being read, for types with their own form.
using JsonPath = json_detail::Path;

// Throws a JsonError naming the place: "<source>: at $.tracks[2].clips[0].start: <what>".
[[noreturn]] inline void JsonFail(const JsonPath& path, std::string_view what) { json_detail::Fail(path, what); }

// Reads one part of a document at its place (strictness carries through).
template <class T>
void ReadJsonAt(const Json& j, T& out, const JsonPath& path) {
    json_detail::Read(j, out, path);
}

// Reads the member `name` of an object into `out` when present (else `out` is kept).
template <class T>
void ReadJsonMember(const Json& object, const char* name, T& out, const JsonPath& path) {
    const auto it = object.find(name);
    if (it != object.end()) json_detail::Read(*it, out, path.Member(name));
}

// In a strict read, an unknown member of `object` is an error at its place.
inline void CheckJsonMembers(const Json& object, const JsonPath& path, std::initializer_list<std::string_view> known) {
    if (path.Strict()) json_detail::CheckMembers(object, path, known);
}

template <class T>
Json ToJson(const T& value) {
    return json_detail::Write(value);
}

// A new T, default constructed and then filled from the document. Throws JsonError.
template <class T>
T FromJson(const Json& j, std::string_view source = {}) {
    T result{};
    json_detail::Path root;
    root.source = source;
    json_detail::Read(j, result, root);
    return result;
}

// As FromJson, with every unknown member an error (content written by hand).
template <class T>
T FromJsonStrict(const Json& j, std::string_view source = {}) {
    T result{};
    json_detail::Path root;
    root.source = source;
    root.strict = true;
    json_detail::Read(j, result, root);
    return result;
}

template <class T>
std::string WriteJson(const T& value, int indent = -1) {
    return DumpJson(ToJson(value), indent);
}

template <class T>
T ReadJson(std::string_view text, std::string_view source = {}) {
    return FromJson<T>(ParseJson(text, source), source);
}

template <class T>
T ReadJsonStrict(std::string_view text, std::string_view source = {}) {
    return FromJsonStrict<T>(ParseJson(text, source), source);
}

// ---- the maths types --------------------------------------------------------------------------

inline auto ShuttleJsonFields(JsonTag<Vector2>) { return JsonFields(Field("x", &Vector2::x), Field("y", &Vector2::y)); }
inline auto ShuttleJsonFields(JsonTag<Vector3>) {
    return JsonFields(Field("x", &Vector3::x), Field("y", &Vector3::y), Field("z", &Vector3::z));
}
inline auto ShuttleJsonFields(JsonTag<Vector4>) {
    return JsonFields(Field("x", &Vector4::x), Field("y", &Vector4::y), Field("z", &Vector4::z),
                      Field("w", &Vector4::w));
}
inline auto ShuttleJsonFields(JsonTag<Quaternion>) {
    return JsonFields(Field("x", &Quaternion::x), Field("y", &Quaternion::y), Field("z", &Quaternion::z),
                      Field("w", &Quaternion::w));
}
inline auto ShuttleJsonFields(JsonTag<Color>) {
    return JsonFields(Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b), Field("a", &Color::a));
}

}  // namespace engine

// ---- the declaration macros ------------------------------------------------------------------

#define SHUTTLE_JSON_PARENS_ ()
#define SHUTTLE_JSON_EXPAND_(...) \
    SHUTTLE_JSON_EXPAND3_(SHUTTLE_JSON_EXPAND3_(SHUTTLE_JSON_EXPAND3_(SHUTTLE_JSON_EXPAND3_(__VA_ARGS__))))
#define SHUTTLE_JSON_EXPAND3_(...) \
    SHUTTLE_JSON_EXPAND2_(SHUTTLE_JSON_EXPAND2_(SHUTTLE_JSON_EXPAND2_(SHUTTLE_JSON_EXPAND2_(__VA_ARGS__))))
#define SHUTTLE_JSON_EXPAND2_(...) \
    SHUTTLE_JSON_EXPAND1_(SHUTTLE_JSON_EXPAND1_(SHUTTLE_JSON_EXPAND1_(SHUTTLE_JSON_EXPAND1_(__VA_ARGS__))))
#define SHUTTLE_JSON_EXPAND1_(...) __VA_ARGS__
#define SHUTTLE_JSON_FOR_EACH_(macro, type, ...) \
    __VA_OPT__(SHUTTLE_JSON_EXPAND_(SHUTTLE_JSON_FOR_EACH_STEP_(macro, type, __VA_ARGS__)))
#define SHUTTLE_JSON_FOR_EACH_STEP_(macro, type, first, ...) \
    macro(type, first) __VA_OPT__(, SHUTTLE_JSON_FOR_EACH_AGAIN_ SHUTTLE_JSON_PARENS_(macro, type, __VA_ARGS__))
#define SHUTTLE_JSON_FOR_EACH_AGAIN_() SHUTTLE_JSON_FOR_EACH_STEP_
#define SHUTTLE_JSON_FIELD_(type, member) ::engine::Field(#member, &type::member)

// Declares the JSON members of `Type`, keys equal to the member names, in the order given (the
// declaration order of a file format). Use it at namespace scope in Type's own namespace.
#define SHUTTLE_JSON_RECORD(Type, ...)                                                               \
    [[maybe_unused]] inline auto ShuttleJsonFields(::engine::JsonTag<Type>) {                        \
        return ::engine::JsonFields(SHUTTLE_JSON_FOR_EACH_(SHUTTLE_JSON_FIELD_, Type, __VA_ARGS__)); \
    }                                                                                                \
    SHUTTLE_JSON_NLOHMANN_HOOKS(Type)

// nlohmann's hooks for a type that has a field list, so `Json j = value` and `j.get<Type>()`
// follow the same rules. SHUTTLE_JSON_RECORD includes them.
#define SHUTTLE_JSON_NLOHMANN_HOOKS(Type)                                                               \
    [[maybe_unused]] inline void to_json(::engine::Json& j, const Type& v) { j = ::engine::ToJson(v); } \
    [[maybe_unused]] inline void from_json(const ::engine::Json& j, Type& v) { v = ::engine::FromJson<Type>(j); }

// Makes every read of `Type` (and of what it holds) strict: an unknown member is an error at its
// place. Use it after
// SHUTTLE_JSON_RECORD (or a hand-written field list), in the same namespace.
#define SHUTTLE_JSON_STRICT(Type) \
    [[maybe_unused]] constexpr bool ShuttleJsonStrict(::engine::JsonTag<Type>) { return true; }

// Declares the values an enumeration may take in a document (inclusive bounds).
#define SHUTTLE_JSON_ENUM_RANGE(Enum, lowest, highest)                                                 \
    [[maybe_unused]] constexpr auto ShuttleJsonEnumRange(::engine::JsonTag<Enum>) {                    \
        return std::pair<std::underlying_type_t<Enum>, std::underlying_type_t<Enum>>(lowest, highest); \
    }
