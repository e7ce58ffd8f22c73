/*
 * Turns the JSON library's exceptions into JsonError and builds the messages that name a place in
 * a document. The templates in Json.h pass a Path down as they read, each node pointing to its
 * parent. Text is made from that chain only when FailType, CheckMembers or another caller reaches
 * Fail, which throws.
 */
#include "engine/data/Json.h"

#include <charconv>
#include <system_error>

namespace engine {

Json ParseJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/false);
    } catch (const Json::exception& e) {
        std::string message;
        if (!source.empty()) {
            message += source;
            message += ": ";
        }
        message += "invalid JSON: ";
        message += e.what();
        throw JsonError(message);
    }
}

std::string DumpJson(const Json& value, int indent) {
    try {
        // The strict handler throws on invalid UTF-8 instead of replacing bytes, so bad text
        // surfaces as a JsonError.
        return value.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception& e) {
        throw JsonError(std::string("cannot write JSON: ") + e.what());
    }
}

namespace json_detail {

std::string Path::ToString() const {
    // Links run from the value up to the root, so they are collected first and then walked
    // backwards: mute, 2, tracks, root gives "$.tracks[2].mute".
    std::vector<const Path*> chain;
    for (const Path* p = this; p != nullptr; p = p->parent) chain.push_back(p);
    std::string text = "$";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path* p = *it;
        // A Strictly() node has a null key and index 0, and would otherwise print a false "[0]".
        if (p->parent == nullptr || p->passThrough) continue;  // the root, or no place of its own
        if (p->key != nullptr) {
            text += '.';
            text += p->key;
        } else {
            text += '[';
            text += std::to_string(p->index);
            text += ']';
        }
    }
    return text;
}

void Fail(const Path& path, std::string_view what) {
    const Path* root = &path;
    while (root->parent != nullptr) root = root->parent;
    std::string message;
    if (!root->source.empty()) {
        message += root->source;
        message += ": ";
    }
    message += "at ";
    message += path.ToString();
    message += ": ";
    message += what;
    throw JsonError(message);
}

void FailType(const Path& path, std::string_view expected, const Json& found) {
    std::string what = "expected ";
    what += expected;
    what += ", found ";
    if (found.is_number_float()) {
        what += "a number with a fraction or exponent";
    } else if (found.is_number_integer()) {
        what += "an integer";
    } else {
        what += found.type_name();
    }
    Fail(path, what);
}

void CheckMembers(const Json& object, const Path& path, std::initializer_list<std::string_view> known) {
    // A non-object passes silently, so the caller must check the type itself.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) Fail(path.Member(it.key().c_str()), "unknown member");
    }
}

double FloatAsShortestDouble(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The plain cast is the fallback. For 0.1f it gives 0.10000000149011612, while parsing the
    // shortest text "0.1" gives the double that prints as 0.1.
    double result = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, result);
    return result;
}

}  // namespace json_detail
}  // namespace engine
