// Live components of one interface type, so that lookups up the tree compare
// object addresses instead of casting every component of every ancestor
// (internal to the interface layer). Members join when they awaken and leave
// when they are destroyed.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {
class Object;
}

namespace engine::ui::detail {

template <class T>
class Registry {
public:
    static void Add(T* t) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    }
    static void Remove(T* t) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
    static bool empty() { return Items().empty(); }
    // Calls f for each member on the object, in the order they joined; stops when f returns false.
    template <class F>
    static bool ForEachOn(const Object& o, F&& f) {
        for (T* t : Items())
            if (&t->object() == &o && !f(*t)) return false;
        return true;
    }
    static T* FirstOn(const Object& o) {
        for (T* t : Items())
            if (&t->object() == &o) return t;
        return nullptr;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine::ui::detail
