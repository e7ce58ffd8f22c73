/*
 * Turns command-line words and a JSON pilot script into the values a landing runs on, and answers
 * which script step is in force at a given time. LoadInputScript reads the file under a size limit
 * and hands its text to ParseInputScript, which builds a DOM, checks each entry and returns a
 * script only if the whole text passes. InputScript::At relies on what that parsing guarantees: at
 * least one step, and strictly increasing times. Problems are reported by throwing
 * std::runtime_error, with text from the script passed through Shown before it enters a message.
 */
#include "app/LandingOptions.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/Files.h"

namespace app {

namespace {
// Runway directions and positions from published site figures.
const SiteInfo kSites[] = {
    {"kennedy", "KennedySpaceCenter", 28.615f, -80.695f, 3.0f, 150.0f},
    {"edwards", "EdwardsAirforceBase", 34.905f, -117.884f, 700.0f, 220.0f},
    {"whitesands", "WhiteSandsSpaceHarbor", 32.94f, -106.42f, 1190.0f, 170.0f},
};

// The index is zero-based, so "entry 0" is the first object of the array.
std::runtime_error ScriptError(size_t index, const std::string& what) {
    return std::runtime_error("input script entry " + std::to_string(index) + ": " + what);
}

// An absent key gives 0, so a channel left out of a step returns to neutral and does not keep the
// previous step's value. The key must be a literal JSON number; a quoted "0.5" is refused.
float RangedValue(const nlohmann::json& entry, const char* key, float lo, float hi, size_t index) {
    if (!entry.contains(key)) return 0.0f;
    const auto& v = entry.at(key);
    if (!v.is_number()) throw ScriptError(index, std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        std::ostringstream s;
        s << "\"" << key << "\" = " << d << " is outside " << lo << ".." << hi;
        throw ScriptError(index, s.str());
    }
    // Narrowed only after the check in double, so the range test sees the number as the file gave
    // it.
    return static_cast<float>(d);
}
}  // namespace

// The enum value is the index into kSites, so the table must keep the order of Site's enumerators.
// ParseSite makes the same conversion the other way.
const SiteInfo& GetSiteInfo(Site site) { return kSites[static_cast<int>(site)]; }

Site ParseSite(const std::string& text) {
    for (int i = 0; i < 3; ++i)
        if (text == kSites[i].key) return static_cast<Site>(i);
    throw std::runtime_error("unknown site \"" + text + "\" (kennedy, edwards, whitesands)");
}

ApproachKind ParseApproach(const std::string& text) {
    if (text == "cone") return ApproachKind::Cone;
    if (text == "short") return ApproachKind::Short;
    if (text == "straight-in") return ApproachKind::StraightIn;
    throw std::runtime_error("unknown approach \"" + text + "\" (cone, short, straight-in)");
}

// Const for the caller, yet each call moves mCursor. With steps at 0, 2 and 5 s, t = 3 gives the
// step at 2 s, and t = 5 already gives the one at 5 s.
const InputStep& InputScript::At(double t) const {
    if (steps.empty()) return steps.at(0);  // throws: a script always has a step
    // Flights ask for times in order: go on from the last step found, and search
    // afresh only when the time goes back.
    size_t i = mCursor < steps.size() ? mCursor : 0;
    // Also taken when t lies before the first step: upper_bound then returns begin() and index 0
    // is used. Otherwise the step wanted is the one just before the first later time; with times
    // 0, 2, 5 and t = 3 that is index 2 - 1 = 1.
    if (t < steps[i].time) {
        const auto after = std::upper_bound(steps.begin(), steps.end(), t,
                                            [](double time, const InputStep& s) { return time < s.time; });
        i = after == steps.begin() ? 0 : static_cast<size_t>(after - steps.begin()) - 1;
    }
    while (i + 1 < steps.size() && steps[i + 1].time <= t) ++i;
    mCursor = i;
    return steps[i];
}

namespace {

// A value from the file as a message shows it: control characters (NUL included)
// as \xNN, and cut after 40 characters.
std::string Shown(std::string_view text) { return engine::PrintableText(text, 40); }

// The DOM builder of the JSON library, keeping where the text went wrong (also for a
// number too large for a double, which the library reports without a place).
class PlacedDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit PlacedDomParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    // Hides the base class's member of the same name; the library calls it on the handler's static
    // type, so no virtual is needed. Returning false stops the parse, and sax_parse then returns
    // false too.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        failed = true;
        where = position;
        lastToken = token;
        const std::string what = e.what();
        // The library's text after its "[json.exception...] " tag, without the token it repeats.
        const size_t tag = what.find("] ");
        reason = tag == std::string::npos ? what : what.substr(tag + 2);
        const size_t token_at = reason.find("; last read:");
        if (token_at != std::string::npos) reason.resize(token_at);
        const size_t quote = reason.find(" '");
        // The overflow message quotes the number itself, which lastToken already holds. "number
        // overflow parsing '1e999'" is cut to "number overflow parsing".
        if (reason.rfind("number overflow", 0) == 0 && quote != std::string::npos) reason.resize(quote);
        return false;
    }
    bool failed = false;
    std::size_t where = 0;
    std::string lastToken;
    std::string reason;
};

}  // namespace

// The checks run in file order and the first problem throws, so a caller gets a complete script or
// none.
InputScript ParseInputScript(const std::string& jsonText) {
    nlohmann::json doc;
    PlacedDomParser sax(doc);
    const bool ok = nlohmann::json::sax_parse(jsonText, &sax);
    if (!ok || sax.failed) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < sax.where && i < jsonText.size(); ++i) {
            if (jsonText[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw std::runtime_error("input script is not valid JSON at line " + std::to_string(line) + ", column " +
                                 std::to_string(column) + ": " + Shown(sax.reason) + " (near '" + Shown(sax.lastToken) +
                                 "')");
    }
    if (!doc.is_array()) throw std::runtime_error("input script must be a JSON array of steps");
    // At needs at least one step to return, so an empty array is refused here.
    if (doc.empty()) throw std::runtime_error("input script has no steps");
    InputScript script;
    script.steps.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        if (!e.is_object()) throw ScriptError(i, "not an object");
        // Unknown keys are errors, so a misspelt "stickx" is reported instead of leaving the axis
        // at 0. A key written twice in one object keeps its last value, as the DOM holds one entry
        // per key.
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k != "time" && k != "stickX" && k != "stickY" && k != "trigger" && k != "buttons")
                throw ScriptError(i, "unknown key \"" + Shown(k) + "\"");
        }
        if (!e.contains("time") || !e.at("time").is_number()) throw ScriptError(i, "missing numeric \"time\"");
        InputStep step;
        step.time = e.at("time").get<double>();
        if (!std::isfinite(step.time) || step.time < 0.0) throw ScriptError(i, "\"time\" must be finite and >= 0");
        // Equal times are refused as well: At's binary search needs sorted steps, and with two
        // steps at one time the earlier would never be in force.
        if (!script.steps.empty() && step.time <= script.steps.back().time)
            throw ScriptError(i, "times must increase strictly");
        step.stickX = RangedValue(e, "stickX", -1.0f, 1.0f, i);
        step.stickY = RangedValue(e, "stickY", -1.0f, 1.0f, i);
        step.trigger = RangedValue(e, "trigger", 0.0f, 1.0f, i);
        if (e.contains("buttons")) {
            const auto& b = e.at("buttons");
            if (!b.is_array()) throw ScriptError(i, "\"buttons\" must be an array of names");
            // Counts names, not distinct buttons; a repeated name passes and is stored twice.
            if (b.size() > kMaxButtonsPerStep)
                throw ScriptError(i, "more than " + std::to_string(kMaxButtonsPerStep) + " buttons");
            for (const auto& name : b) {
                if (!name.is_string()) throw ScriptError(i, "button names must be strings");
                const std::string& n = name.get_ref<const std::string&>();
                // The length test comes first, so n[6] exists when its digit is read. "Button3"
                // passes and is stored as 3; "Button6" and "Button10" do not.
                if (n.size() != 7 || n.rfind("Button", 0) != 0 || n[6] < '0' || n[6] > '5')
                    throw ScriptError(i, "unknown button \"" + Shown(n) + "\" (Button0..Button5)");
                step.buttons.push_back(n[6] - '0');
            }
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

// Two separate try blocks give the two kinds of failure their own prefix: "input script: " for a
// file that cannot be read, the path for text that does not parse.
InputScript LoadInputScript(const std::string& path) {
    std::string text;
    try {
        text = engine::ReadTextFile(path, kMaxInputScriptBytes);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("input script: ") + e.what());
    }
    try {
        return ParseInputScript(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace app
