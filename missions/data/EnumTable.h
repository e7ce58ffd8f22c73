// Names and stored numbers of the missions' enumerations, and strict JSON reading of records
// that hold them: a number that is not one of its enumeration's values is an error at its place.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/data/Json.h"

namespace VXA::Data {

template <class E>
struct EnumTag {};

template <class E>
struct EnumEntry {
    E value;
    const char* name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumEntries(EnumTag<E>{});
};

// The value's name ("H_Master"); a number outside the enumeration gives its digits.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& e : EnumEntries(EnumTag<E>{}))
        if (e.value == value) return e.name;
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
bool IsEnumValue(E value) {
    for (const auto& e : EnumEntries(EnumTag<E>{}))
        if (e.value == value) return true;
    return false;
}

// Reads a stored enumeration number, refusing one that names no value.
template <NamedEnum E>
void ReadEnumAt(const engine::Json& j, E& out, const engine::JsonPath& path) {
    using U = std::underlying_type_t<E>;
    U raw{};
    engine::ReadJsonAt(j, raw, path);
    const E value = static_cast<E>(raw);
    if (!IsEnumValue(value))
        engine::JsonFail(path, "value " + std::to_string(raw) + " is not a stored value of the enumeration");
    out = value;
}

// A record's members in its declared order, every unknown member an error, and every
// enumeration member checked against its values.
// Reads the listed fields that the object has, enumerations checked against their tables; a
// missing member keeps its value.
template <class Out, class Fields>
void ReadFields(const engine::Json& j, Out& out, const Fields& fields, const engine::JsonPath& path) {
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& field) {
                const auto found = j.find(field.name);
                if (found == j.end()) return;
                auto& member = out.*(field.member);
                using M = std::remove_reference_t<decltype(member)>;
                if constexpr (NamedEnum<M>) {
                    ReadEnumAt(*found, member, path.Member(field.name));
                } else {
                    engine::ReadJsonAt(*found, member, path.Member(field.name));
                }
            };
            (void)one;
            (one(f), ...);
        },
        fields);
}

template <class T>
void ReadCheckedRecord(const engine::Json& j, T& out, const engine::JsonPath& path) {
    if (!j.is_object()) engine::JsonFail(path, "expected an object");
    const auto fields = ShuttleJsonFields(engine::JsonTag<T>{});
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool known = std::apply([&](const auto&... f) { return ((it.key() == f.name) || ...); }, fields);
        if (!known) engine::JsonFail(path.Member(it.key().c_str()), "unknown member");
    }
    ReadFields(j, out, fields, path.Strictly());
}

}  // namespace VXA::Data

// A record read with ReadCheckedRecord (strict, enumerations checked); written by its fields.
#define VXA_CHECKED_RECORD(Type)                                                                              \
    [[maybe_unused]] inline void ShuttleJsonRead(::engine::JsonTag<Type>, const ::engine::Json& j, Type& out, \
                                                 const ::engine::JsonPath& path) {                            \
        ::VXA::Data::ReadCheckedRecord(j, out, path);                                                         \
    }
