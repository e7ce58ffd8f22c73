// The operations that content may call: responses written as data (a mission's completion event,
// a node's timed actions, a timeline's events) reach only what the owning code registered here.
//
//     Bindables::Register<SceneLoader>("VXA.SceneLoader", "LoadScene", &SceneLoader::LoadScene);
//
// An operation takes nothing or one int, float, bool or string; it is found by the component
// type as content spells it, the operation name and the kind of its argument.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

// The argument of a call written in content: none, or an int, float, bool or string literal.
using PersistentLiteral = std::variant<std::monostate, int, float, bool, std::string>;

enum class BindableArgument { None, Int, Float, Bool, String };

// "", "int", "float", "bool", "string".
std::string_view ArgumentKindName(BindableArgument kind);
BindableArgument KindOf(const PersistentLiteral& literal);

// One registered operation.
struct Bindable {
    std::string type;
    std::string operation;
    BindableArgument argument = BindableArgument::None;
    std::function<void(Component&, const PersistentLiteral&)> call;
    // The component of this type on an object (disabled ones included), or nullptr.
    Component* (*onObject)(const Object&) = nullptr;
    // The live instance of this type in the world (active objects), or nullptr.
    Component* (*live)(const World&) = nullptr;
};

class Bindables {
public:
    // Registers `member` of T under (type, operation, argument kind). Registering the same
    // again changes nothing; a type name already taken by another class is a logic_error.
    template <class T, class B, class R, class... A>
    static void Register(std::string_view type, std::string_view operation, R (B::*member)(A...)) {
        Add<T, A...>(type, operation, [member](T& self, auto&&... a) { (void)(self.*member)(a...); });
    }
    template <class T, class B, class R, class... A>
    static void Register(std::string_view type, std::string_view operation, R (B::*member)(A...) const) {
        Add<T, A...>(type, operation, [member](T& self, auto&&... a) { (void)(self.*member)(a...); });
    }

    // The operation for a literal of that kind; an int literal also reaches a float operation
    // when no int one is registered. nullptr when none fits.
    static const Bindable* Find(std::string_view type, std::string_view operation, BindableArgument argument);
    static bool HasType(std::string_view type);

private:
    template <class... A>
    struct OnlyArgument {
        using type = void;
    };
    template <class A>
    struct OnlyArgument<A> {
        using type = A;
    };

    template <class A>
    static constexpr BindableArgument KindFor() {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, bool>)
            return BindableArgument::Bool;
        else if constexpr (std::is_same_v<D, int>)
            return BindableArgument::Int;
        else if constexpr (std::is_same_v<D, float>)
            return BindableArgument::Float;
        else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
            return BindableArgument::String;
        else
            static_assert(sizeof(A) == 0, "a bindable operation takes nothing or one int, float, bool or string");
    }

    template <class T, class... A, class F>
    static void Add(std::string_view type, std::string_view operation, F invoke) {
        static_assert(std::is_base_of_v<Component, T>, "bindable operations belong to components");
        static_assert(sizeof...(A) <= 1, "a bindable operation takes at most one argument");
        Bindable b;
        b.type = type;
        b.operation = operation;
        b.onObject = [](const Object& o) -> Component* { return o.GetComponent<T>(); };
        b.live = [](const World& w) -> Component* { return w.FindObjectOfType<T>(); };
        if constexpr (sizeof...(A) == 0) {
            b.argument = BindableArgument::None;
            b.call = [invoke](Component& c, const PersistentLiteral&) { invoke(static_cast<T&>(c)); };
        } else {
            using Arg = std::remove_cvref_t<typename OnlyArgument<A...>::type>;
            constexpr BindableArgument kind = KindFor<Arg>();
            b.argument = kind;
            b.call = [invoke](Component& c, const PersistentLiteral& literal) {
                if constexpr (kind == BindableArgument::String) {
                    invoke(static_cast<T&>(c), Arg(std::get<std::string>(literal)));
                } else if constexpr (kind == BindableArgument::Float) {
                    // An int literal bound to a float operation.
                    const float v = std::holds_alternative<int>(literal) ? static_cast<float>(std::get<int>(literal))
                                                                         : std::get<float>(literal);
                    invoke(static_cast<T&>(c), v);
                } else {
                    invoke(static_cast<T&>(c), std::get<Arg>(literal));
                }
            };
        }
        AddEntry(std::type_index(typeid(T)), std::move(b));
    }
    static void AddEntry(std::type_index cls, Bindable b);
};

}  // namespace engine
