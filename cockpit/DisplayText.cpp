/*
 * Keeps one process-wide copy of each distinct text that is not a literal and converts display
 * texts to and from JSON; strings read from JSON pass through that store.
 */
#include "cockpit/DisplayText.h"

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

namespace KORV {

DisplayText DisplayText::Intern(std::string_view text) {
    // Nodes of a set never move, so the kept strings' characters stay where they are.
    static std::mutex mutex;
    // The transparent std::less<> lets a view be looked up directly; a string is built only for a
    // text not kept yet.
    static std::set<std::string, std::less<>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = kept.find(text);
    if (it == kept.end()) it = kept.emplace(text).first;
    return DisplayText(std::string_view(*it));
}

void to_json(engine::Json& j, const DisplayText& text) {
    if (text.HasValue()) {
        j = std::string(text.view());
    } else {
        j = nullptr;
    }
}

void from_json(const engine::Json& j, DisplayText& text) {
    if (j.is_null()) {
        text = DisplayText();
    } else if (j.is_string()) {
        text = DisplayText::Intern(j.get_ref<const std::string&>());
    } else {
        throw std::runtime_error("expected a string or null");
    }
}

}  // namespace KORV
