// Fast JSON text for large declared records (a replay holds tens of thousands of frames), with
// the rules of engine/data/Json.h:
//
// - AppendJson writes the document that engine::WriteJson writes (members, order, types and
//   values), straight into a string instead of building a document first. A float is written in
//   its shortest text that reads back to the same float, which is at times shorter than the
//   platform's (it may write 0.24778530000000001 for 0.2477853).
// - ReadRecordJson reads what engine::ReadJson reads, by the same rules (members missing keep
//   their defaults, unknown members are ignored, integers and floats stay distinct, null reads
//   as NaN into a float, enumerations within their declared range, errors name the place), from
//   a document parsed by simdjson instead of nlohmann. One difference: the text of the largest
//   float, which the writers give, reads back here (a float member takes any number that rounds
//   to a finite float).
//
// Types with a hand-written nlohmann serialiser go through a small nlohmann document.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <simdjson.h>

#include "engine/data/Json.h"

namespace landing_data {

namespace record_json_detail {

using engine::json_detail::IsArray;
using engine::json_detail::IsVector;
using engine::json_detail::Path;

// ---- writing ------------------------------------------------------------------------------

template <class I>
void AppendInteger(std::string& out, I value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// A float as nlohmann writes the double of its shortest text: fixed notation for decimal points
// from -4 to 15 places (with ".0" after a whole number), else d.ddde+XX.
inline void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[16];
    int k = 0;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits[k++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    const int n = exponent + 1;  // digits before the decimal point
    if (k <= n && n <= 15) {
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        const int a = e < 0 ? -e : e;
        if (a < 10) out += '0';
        AppendInteger(out, a);
    }
}

template <class T>
void Append(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            Append(out, element);
        }
        out += ']';
    } else if constexpr (engine::JsonRecord<T>) {
        out += '{';
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    if (!first) out += ',';
                    first = false;
                    out += '"';
                    out += f.name;
                    out += "\":";
                    Append(out, value.*(f.member));
                };
                (one(field), ...);
            },
            ShuttleJsonFields(engine::JsonTag<T>{}));
        out += '}';
    } else {
        // Strings (escaped and checked by nlohmann), doubles and types with their own serialiser.
        out += engine::DumpJson(engine::ToJson(value));
    }
}

// ---- reading ------------------------------------------------------------------------------

using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

inline const char* TypeName(const Element& e) {
    switch (e.type()) {
        case Type::ARRAY: return "array";
        case Type::OBJECT: return "object";
        case Type::INT64:
        case Type::UINT64: return "an integer";
        case Type::DOUBLE: return "a number with a fraction or exponent";
        case Type::STRING: return "string";
        case Type::BOOL: return "boolean";
        case Type::NULL_VALUE: return "null";
    }
    return "value";
}

[[noreturn]] inline void FailType(const Path& path, std::string_view expected, const Element& found) {
    engine::json_detail::Fail(path, "expected " + std::string(expected) + ", found " + TypeName(found));
}

// The value as an nlohmann document, for the types that read themselves from one.
inline engine::Json ToNlohmann(const Element& e) {
    switch (e.type()) {
        case Type::ARRAY: {
            engine::Json array = engine::Json::array();
            const simdjson::dom::array elements = e.get_array().value_unsafe();
            for (Element child : elements) array.push_back(ToNlohmann(child));
            return array;
        }
        case Type::OBJECT: {
            engine::Json object = engine::Json::object();
            const simdjson::dom::object members = e.get_object().value_unsafe();
            for (auto field : members) {
                object[std::string(field.key)] = ToNlohmann(field.value);
            }
            return object;
        }
        case Type::INT64: return engine::Json(e.get_int64().value_unsafe());
        case Type::UINT64: return engine::Json(e.get_uint64().value_unsafe());
        case Type::DOUBLE: return engine::Json(e.get_double().value_unsafe());
        case Type::STRING: return engine::Json(std::string(e.get_string().value_unsafe()));
        case Type::BOOL: return engine::Json(e.get_bool().value_unsafe());
        case Type::NULL_VALUE: return engine::Json(nullptr);
    }
    return engine::Json();
}

template <class T>
T ReadInteger(const Element& e, const Path& path) {
    if (e.type() == Type::INT64) {
        const std::int64_t s = e.get_int64().value_unsafe();
        if (!std::in_range<T>(s)) engine::json_detail::Fail(path, "integer " + std::to_string(s) + " is out of range");
        return static_cast<T>(s);
    }
    if (e.type() == Type::UINT64) {
        const std::uint64_t u = e.get_uint64().value_unsafe();
        if (!std::in_range<T>(u)) engine::json_detail::Fail(path, "integer " + std::to_string(u) + " is out of range");
        return static_cast<T>(u);
    }
    FailType(path, "an integer", e);
}

template <class T>
void Read(const Element& e, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (e.type() != Type::BOOL) FailType(path, "true or false", e);
        out = e.get_bool().value_unsafe();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        const U raw = ReadInteger<U>(e, path);
        if constexpr (engine::JsonEnumWithRange<T>) {
            constexpr auto range = ShuttleJsonEnumRange(engine::JsonTag<T>{});
            if (raw < range.first || raw > range.second) {
                engine::json_detail::Fail(path, "value " + std::to_string(raw) + " is not one of " +
                                                    std::to_string(range.first) + " to " +
                                                    std::to_string(range.second));
            }
        }
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(e, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0.0;
        switch (e.type()) {
            case Type::NULL_VALUE: out = std::numeric_limits<T>::quiet_NaN(); return;
            case Type::DOUBLE: d = e.get_double().value_unsafe(); break;
            case Type::INT64: d = static_cast<double>(e.get_int64().value_unsafe()); break;
            case Type::UINT64: d = static_cast<double>(e.get_uint64().value_unsafe()); break;
            default: FailType(path, "a number", e);
        }
        // The largest float's shortest text reads as a double a little above it: whatever rounds
        // to a finite T is in range.
        constexpr double kFloatLimit = 3.4028235677973366e38;  // the largest float plus half a step
        if (!std::isfinite(d) || (std::is_same_v<T, float> && std::fabs(d) >= kFloatLimit)) {
            engine::json_detail::Fail(path, "number is out of range");
        }
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (e.type() != Type::STRING) FailType(path, "a string", e);
        out = std::string(e.get_string().value_unsafe());
    } else if constexpr (IsVector<T>::value) {
        if (e.type() != Type::ARRAY) FailType(path, "an array", e);
        const simdjson::dom::array array = e.get_array().value_unsafe();
        T result;
        result.resize(array.size());
        std::size_t i = 0;
        for (Element child : array) {
            Read(child, result[i], path.Element(i));
            ++i;
        }
        out = std::move(result);
    } else if constexpr (IsArray<T>::value) {
        if (e.type() != Type::ARRAY) FailType(path, "an array", e);
        const simdjson::dom::array array = e.get_array().value_unsafe();
        if (array.size() != out.size()) {
            engine::json_detail::Fail(path, "array of " + std::to_string(array.size()) + " elements where " +
                                                std::to_string(out.size()) + " are expected");
        }
        std::size_t i = 0;
        for (Element child : array) {
            Read(child, out[i], path.Element(i));
            ++i;
        }
    } else if constexpr (engine::JsonRecord<T>) {
        if (e.type() != Type::OBJECT) FailType(path, "an object", e);
        const auto fields = ShuttleJsonFields(engine::JsonTag<T>{});
        constexpr std::size_t count = std::tuple_size_v<decltype(ShuttleJsonFields(engine::JsonTag<T>{}))>;
        const char* names[count];
        std::apply(
            [&](const auto&... f) {
                std::size_t i = 0;
                ((names[i++] = f.name), ...);
            },
            fields);
        // Members usually come in declaration order: look from the one after the last match.
        std::size_t cursor = 0;
        const simdjson::dom::object members = e.get_object().value_unsafe();
        for (auto member : members) {
            std::size_t found = count;
            for (std::size_t step = 0; step < count; ++step) {
                const std::size_t i = (cursor + step) % count;
                if (member.key == names[i]) {
                    found = i;
                    break;
                }
            }
            if (found == count) continue;
            cursor = found + 1;
            std::apply(
                [&](const auto&... f) {
                    std::size_t i = 0;
                    ((i++ == found ? Read(member.value, out.*(f.member), path.Member(f.name)) : void()), ...);
                },
                fields);
        }
    } else {
        engine::json_detail::Read(ToNlohmann(e), out, path);
    }
}

}  // namespace record_json_detail

template <class T>
void AppendJson(std::string& out, const T& value) {
    record_json_detail::Append(out, value);
}

template <class T>
std::string WriteRecordJson(const T& value) {
    std::string out;
    AppendJson(out, value);
    return out;
}

// A new T filled from the text. Throws engine::JsonError naming `source` and the place.
template <class T>
T ReadRecordJson(std::string_view text, std::string_view source) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (const auto error = parser.parse(padded).get(root)) {
        throw engine::JsonError(std::string(source) + ": not valid JSON: " + simdjson::error_message(error));
    }
    T result{};
    record_json_detail::Path path;
    path.source = source;
    record_json_detail::Read(root, result, path);
    return result;
}

}  // namespace landing_data
