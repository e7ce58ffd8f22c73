/*
 * Loads the aerodynamic asset from JSON, checks the values it takes from it and turns the stored
 * records into live surfaces. Construction reads the file, then the five tables, then the surface
 * records. The first problem found throws with the path and the place in the asset, so a
 * constructed model has passed all these checks. The helpers are handed a text such as
 * "surfaces[3].chord" to name that place. CreateSurfaces later builds fresh surfaces from the kept
 * records, and these share the model's tables.
 */
#include "flight/aero/AeroModel.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/Files.h"

using engine::Vector3;
using Json = nlohmann::json;

namespace {

// Names and component tables of the six control surfaces, in array order.
struct NamedSlot {
    const char* name;
    const char* table;
};
// The position in this array is the position required in the asset's surface list, and the names
// are the ones ControlSurfaceGroups searches for, so a change here must be made in the asset and
// there too.
constexpr NamedSlot kNamedSlots[] = {
    {"leftRudder", "RudderTable"},      {"rightRudder", "RudderTable"},      {"leftInnerElevon", "ElevonTable"},
    {"leftOuterElevon", "ElevonTable"}, {"rightInnerElevon", "ElevonTable"}, {"rightOuterElevon", "ElevonTable"},
};
constexpr int kNamedCount = 6;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
    throw std::runtime_error("aero asset " + path.string() + ": " + what);
}

float Number(const std::filesystem::path& path, const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(path, where + " is not a number");
    const double v = j.get<double>();
    const float f = static_cast<float>(v);
    // Finiteness is tested after narrowing: 1e39 is a finite double, but becomes infinite as a
    // float and is refused here.
    if (!std::isfinite(f)) Fail(path, where + " is not a finite float");
    return f;
}

Vector3 Vector(const std::filesystem::path& path, const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(path, where + " is not an array of three numbers");
    return {Number(path, j[0], where + "[0]"), Number(path, j[1], where + "[1]"), Number(path, j[2], where + "[2]")};
}

std::shared_ptr<const AeroTable> ReadTable(const std::filesystem::path& path, const Json& tables, const char* name) {
    if (!tables.contains(name)) Fail(path, std::string("table ") + name + " is missing");
    const Json& rows = tables[name];
    if (!rows.is_array() || rows.size() != AeroTable::EntryCount)
        Fail(path, std::string("table ") + name + " does not have 721 rows");
    std::array<AeroCoefficients, AeroTable::EntryCount> entries;
    for (int i = 0; i < AeroTable::EntryCount; ++i) {
        const Json& row = rows[static_cast<size_t>(i)];
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!row.is_array() || row.size() != 4) Fail(path, where + " is not [angle, lift, drag, moment]");
        const float angle = Number(path, row[0], where);
        // The angle is only compared and then dropped, because an entry's place in the array
        // stands for its angle. A shifted or re-spaced table would otherwise load and give the
        // coefficients of the wrong angles.
        if (std::fabs(angle - AeroTable::AngleAt(i)) > 1e-3f)
            Fail(path,
                 where + " is at " + std::to_string(angle) + " deg, expected " + std::to_string(AeroTable::AngleAt(i)));
        const float lift = Number(path, row[1], where), drag = Number(path, row[2], where),
                    moment = Number(path, row[3], where);
        for (const float c : {lift, drag, moment}) {
            if (std::fabs(c) > AeroModel::MaxCoefficient)
                Fail(path, where + " has a coefficient of " + std::to_string(c) + ", beyond +-" +
                               std::to_string(AeroModel::MaxCoefficient));
        }
        entries[static_cast<size_t>(i)] = AeroCoefficients(lift, drag, moment);
    }
    return std::make_shared<const AeroTable>(entries);
}

}  // namespace

AeroModel::AeroModel() : AeroModel(DefaultPath()) {}

AeroModel::AeroModel(const std::filesystem::path& path) {
    std::string text;
    try {
        text = engine::ReadTextFile(path, MaxFileBytes);
    } catch (const std::exception& e) {
        Fail(path, std::string("cannot be read (") + e.what() + ")");
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        Fail(path, std::string("is not valid JSON (") + e.what() + ")");
    }
    // The tests run left to right: contains guards the lookup, since operator[] on this non-const
    // document would insert a null for an absent key.
    if (!doc.is_object() || !doc.contains("tables") || !doc["tables"].is_object())
        Fail(path, "has no \"tables\" object");
    const Json& tables = doc["tables"];
    RudderTable = ReadTable(path, tables, "RudderTable");
    SupersonicTable = ReadTable(path, tables, "SupersonicTable");
    HypersonicTable = ReadTable(path, tables, "HypersonicTable");
    ElevonTable = ReadTable(path, tables, "ElevonTable");
    PanelTable = ReadTable(path, tables, "PanelTable");

    if (!doc.contains("surfaces") || !doc["surfaces"].is_array() || doc["surfaces"].size() != SurfaceCount)
        Fail(path, "does not have 57 \"surfaces\"");
    for (int i = 0; i < SurfaceCount; ++i) {
        const Json& s = doc["surfaces"][static_cast<size_t>(i)];
        const std::string where = "surfaces[" + std::to_string(i) + "]";
        if (!s.is_object()) Fail(path, where + " is not an object");
        auto field = [&](const char* key) -> const Json& {
            if (!s.contains(key)) Fail(path, where + " has no \"" + key + "\"");
            return s[key];
        };
        SurfaceRecord r;
        if (!field("name").is_string() || !field("table").is_string())
            Fail(path, where + " name and table must be strings");
        r.Name = field("name").get<std::string>();
        r.Table = field("table").get<std::string>();
        // Index 2, for example, must be "leftInnerElevon" with ElevonTable, while index 6 and
        // beyond must have an empty name and PanelTable.
        const std::string wantName = i < kNamedCount ? kNamedSlots[i].name : "";
        const std::string wantTable = i < kNamedCount ? kNamedSlots[i].table : "PanelTable";
        if (r.Name != wantName) Fail(path, where + " must be named \"" + wantName + "\"");
        if (r.Table != wantTable) Fail(path, where + " must use " + wantTable);
        r.Chord = Number(path, field("chord"), where + ".chord");
        r.Area = Number(path, field("area"), where + ".area");
        r.AspectRatio = Number(path, field("aspectRatio"), where + ".aspectRatio");
        r.Efficiency = Number(path, field("efficiency"), where + ".efficiency");
        // AeroSurface multiplies aspect ratio and efficiency into its induced-drag denominator, so
        // neither may be zero.
        if (!(r.Chord > 0.0f && r.Area > 0.0f && r.AspectRatio > 0.0f && r.Efficiency > 0.0f))
            Fail(path, where + " needs a positive chord, area, aspect ratio and efficiency");
        if (r.Chord > MaxChordM || r.Area > MaxAreaM2 || r.AspectRatio > MaxAspectRatio || r.Efficiency > MaxEfficiency)
            Fail(path, where + " has a chord, area, aspect ratio or efficiency beyond any vehicle (at most " +
                           std::to_string(MaxChordM) + " m, " + std::to_string(MaxAreaM2) + " m2, " +
                           std::to_string(MaxAspectRatio) + ", " + std::to_string(MaxEfficiency) + ")");
        r.HingePoint = Vector(path, field("hingePoint"), where + ".hingePoint");
        r.HingeAxis = Vector(path, field("hingeAxis"), where + ".hingeAxis");
        r.CentreOfPressure = Vector(path, field("centreOfPressure"), where + ".centreOfPressure");
        r.Normal = Vector(path, field("normal"), where + ".normal");
        r.ChordAxis = Vector(path, field("chordAxis"), where + ".chordAxis");
        for (const Vector3* v : {&r.HingePoint, &r.CentreOfPressure}) {
            if (std::fabs(v->x) > MaxPositionM || std::fabs(v->y) > MaxPositionM || std::fabs(v->z) > MaxPositionM)
                Fail(path, where + " hinge point and centre of pressure must lie within " +
                               std::to_string(MaxPositionM) + " m of the origin");
        }
        // A length of 1.0005 passes and 1.002 fails. The vectors are kept as read, not normalised,
        // so the tolerance bounds the error that reaches the surfaces.
        for (const Vector3* v : {&r.HingeAxis, &r.Normal, &r.ChordAxis}) {
            if (std::fabs(v->magnitude() - 1.0f) > 1e-3f)
                Fail(path, where + " hinge axis, normal and chord axis must be unit vectors");
        }
        // For unit vectors the dot product is the cosine of the angle between them, so 1e-3 allows
        // about 0.06 degrees from square. The surface takes its span as their cross product, which
        // has unit length only when they are perpendicular.
        if (std::fabs(Vector3::Dot(r.Normal, r.ChordAxis)) > 1e-3f)
            Fail(path, where + " normal and chord axis must be perpendicular");
        mSurfaces.push_back(std::move(r));
    }
}

// Stops at the first failing table, in the order listed. The constructor does not call it, so a
// caller who wants this check must ask for it after loading.
std::string AeroModel::CheckKnownEvaluation() const {
    const std::pair<const char*, const std::shared_ptr<const AeroTable>*> tables[] = {
        {"RudderTable", &RudderTable},
        {"SupersonicTable", &SupersonicTable},
        {"HypersonicTable", &HypersonicTable},
        {"ElevonTable", &ElevonTable},
        {"PanelTable", &PanelTable}};
    for (const auto& [name, table] : tables) {
        if (!*table) return std::string(name) + " is missing";
        const AeroCoefficients zero = (*table)->Evaluate(0.0f);
        const AeroCoefficients ten = (*table)->Evaluate(10.0f);
        // The conditions are stated as what must hold and then negated, so that a NaN coefficient,
        // for which these comparisons are false, counts as a failure.
        if (!(zero.Drag > 0.0f && ten.Drag > 0.0f))
            return std::string(name) + " gives no positive drag at 0 and 10 degrees";
        if (!(std::fabs(zero.Lift) < 0.1f)) return std::string(name) + " gives lift at 0 degrees";
        if (!(ten.Lift > 0.01f)) return std::string(name) + " gives no positive lift at 10 degrees";
    }
    return "";
}

std::filesystem::path AeroModel::DefaultPath(const std::filesystem::path& assetsRoot) {
    const char* env = std::getenv("SHUTTLE_ASSETS_DIR");
    // An empty variable counts as unset; otherwise the path would start at the working directory
    // instead of assetsRoot.
    const std::filesystem::path root = env && *env ? std::filesystem::path(env) : assetsRoot;
    return root / "aero" / "orbiter.json";
}

// Each call makes separate surface objects, so deflecting one set changes neither another set nor
// the records. The coefficient tables are shared, and the surfaces' own shared pointers keep them
// alive after the model is gone.
std::vector<std::shared_ptr<AeroSurface>> AeroModel::CreateSurfaces() const {
    std::vector<std::shared_ptr<AeroSurface>> out;
    out.reserve(mSurfaces.size());
    for (const SurfaceRecord& r : mSurfaces) {
        // Any name other than the two tested falls through to PanelTable, the one other name the
        // constructor admits.
        const std::shared_ptr<const AeroTable>& component =
            r.Table == "RudderTable" ? RudderTable : (r.Table == "ElevonTable" ? ElevonTable : PanelTable);
        out.push_back(std::make_shared<AeroSurface>(component, SupersonicTable, HypersonicTable, r.Chord, r.Area,
                                                    r.AspectRatio, r.Efficiency, r.HingePoint, r.HingeAxis,
                                                    r.CentreOfPressure, r.Normal, r.ChordAxis, r.Name));
    }
    return out;
}
