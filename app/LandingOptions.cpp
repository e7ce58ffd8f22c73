#include "app/LandingOptions.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app {

namespace {
// Runway directions and positions from published site figures.
const SiteInfo kSites[] = {
    {"kennedy", "KennedySpaceCenter", 28.615f, -80.695f, 3.0f, 150.0f},
    {"edwards", "EdwardsAirforceBase", 34.905f, -117.884f, 700.0f, 220.0f},
    {"whitesands", "WhiteSandsSpaceHarbor", 32.94f, -106.42f, 1190.0f, 170.0f},
};

std::runtime_error ScriptError(size_t index, const std::string& what) {
    return std::runtime_error("input script entry " + std::to_string(index) + ": " + what);
}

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
    return static_cast<float>(d);
}
}  // namespace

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

const InputStep& InputScript::At(double t) const {
    size_t i = 0;
    while (i + 1 < steps.size() && steps[i + 1].time <= t) ++i;
    return steps.at(i);
}

InputScript ParseInputScript(const std::string& jsonText) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("input script is not valid JSON: ") + e.what());
    }
    if (!doc.is_array()) throw std::runtime_error("input script must be a JSON array of steps");
    if (doc.empty()) throw std::runtime_error("input script has no steps");
    InputScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        if (!e.is_object()) throw ScriptError(i, "not an object");
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k != "time" && k != "stickX" && k != "stickY" && k != "trigger" && k != "buttons")
                throw ScriptError(i, "unknown key \"" + k + "\"");
        }
        if (!e.contains("time") || !e.at("time").is_number()) throw ScriptError(i, "missing numeric \"time\"");
        InputStep step;
        step.time = e.at("time").get<double>();
        if (!std::isfinite(step.time) || step.time < 0.0) throw ScriptError(i, "\"time\" must be finite and >= 0");
        if (!script.steps.empty() && step.time <= script.steps.back().time)
            throw ScriptError(i, "times must increase strictly");
        step.stickX = RangedValue(e, "stickX", -1.0f, 1.0f, i);
        step.stickY = RangedValue(e, "stickY", -1.0f, 1.0f, i);
        step.trigger = RangedValue(e, "trigger", 0.0f, 1.0f, i);
        if (e.contains("buttons")) {
            const auto& b = e.at("buttons");
            if (!b.is_array()) throw ScriptError(i, "\"buttons\" must be an array of names");
            for (const auto& name : b) {
                if (!name.is_string()) throw ScriptError(i, "button names must be strings");
                const std::string n = name.get<std::string>();
                if (n.size() != 7 || n.rfind("Button", 0) != 0 || n[6] < '0' || n[6] > '5')
                    throw ScriptError(i, "unknown button \"" + n + "\" (Button0..Button5)");
                step.buttons.push_back(n[6] - '0');
            }
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input script \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return ParseInputScript(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace app
