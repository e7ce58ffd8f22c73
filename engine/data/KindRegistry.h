// Lists whose elements name their kind: [{"kind": "activation", ...}, {"kind": "transform", ...}].
// The code that owns each kind registers a reader for it; an element of a kind nobody registered
// is a JsonError at its place ("$.tracks[2].kind: unknown track kind \"actvation\"").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

template <class Base>
class KindRegistry {
public:
    // Reads one element (the whole object, "kind" member included) at its place.
    using Reader = std::function<std::unique_ptr<Base>(const Json& element, const JsonPath& path)>;

    // `label` names the elements in messages ("track" gives "unknown track kind").
    explicit KindRegistry(std::string label) : label_(std::move(label)) {}

    // False (and nothing changed) when the kind is registered already.
    bool Register(std::string kind, Reader reader) {
        if (kind.empty() || !reader) return false;
        return readers_.emplace(std::move(kind), std::move(reader)).second;
    }
    bool Has(std::string_view kind) const { return readers_.find(kind) != readers_.end(); }
    // Registered kinds in name order.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& [kind, reader] : readers_) out.push_back(kind);
        return out;
    }
    const std::string& label() const { return label_; }

    std::unique_ptr<Base> Read(const Json& element, const JsonPath& path) const {
        if (!element.is_object()) json_detail::FailType(path, "an object", element);
        const auto it = element.find("kind");
        if (it == element.end()) JsonFail(path, "the " + label_ + " names no kind");
        const JsonPath at = path.Member("kind");
        std::string kind;
        ReadJsonAt(*it, kind, at);
        const auto reader = readers_.find(kind);
        if (reader == readers_.end()) JsonFail(at, "unknown " + label_ + " kind \"" + kind + "\"");
        std::unique_ptr<Base> out = reader->second(element, path);
        if (!out) JsonFail(path, "the " + label_ + " of kind \"" + kind + "\" could not be read");
        return out;
    }

    std::vector<std::unique_ptr<Base>> ReadList(const Json& array, const JsonPath& path) const {
        if (!array.is_array()) json_detail::FailType(path, "an array", array);
        std::vector<std::unique_ptr<Base>> out;
        out.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) out.push_back(Read(array[i], path.Element(i)));
        return out;
    }

private:
    std::string label_;
    std::map<std::string, Reader, std::less<>> readers_;
};

}  // namespace engine
