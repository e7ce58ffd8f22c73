// The orbiter's aerodynamic model: five coefficient tables and the geometry of its
// 57 surfaces, read from the asset "aero/orbiter.json" (made by tools/aerogen).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "flight/aero/AeroSurface.h"
#include "flight/aero/AeroTable.h"

class AeroModel {
public:
    static constexpr int SurfaceCount = 57;

    // Geometry of one surface as stored in the asset (body frame).
    struct SurfaceRecord {
        std::string Name;
        std::string Table;  // "RudderTable", "ElevonTable" or "PanelTable"
        float Chord = 0.0f;
        float Area = 0.0f;
        float AspectRatio = 0.0f;
        float Efficiency = 0.0f;
        engine::Vector3 HingePoint;
        engine::Vector3 HingeAxis;
        engine::Vector3 CentreOfPressure;
        engine::Vector3 Normal;
        engine::Vector3 ChordAxis;
    };

    // Reads DefaultPath(). Throws std::runtime_error when the asset is missing or invalid.
    AeroModel();
    // Reads the asset at the path. Throws std::runtime_error naming the path and the
    // problem when the file is missing, is not JSON, or its tables or surfaces are not
    // what the model needs (sizes, angles, finite numbers, names and tables in order).
    explicit AeroModel(const std::filesystem::path& path);
    static AeroModel Load(const std::filesystem::path& path) { return AeroModel(path); }

    // "aero/orbiter.json" under $SHUTTLE_ASSETS_DIR when that is set and not empty,
    // else under assetsRoot (relative paths resolve against the working directory).
    static std::filesystem::path DefaultPath(const std::filesystem::path& assetsRoot = "assets");

    // A new array of the 57 surfaces in the model's order (rudder halves, elevons, panels).
    std::vector<std::shared_ptr<AeroSurface>> CreateSurfaces() const;

    const std::vector<SurfaceRecord>& Surfaces() const { return mSurfaces; }

    // Largest asset file read, and the plausible bounds every value of it is held to.
    static constexpr std::size_t MaxFileBytes = std::size_t{32} << 20;
    static constexpr float MaxCoefficient = 10.0f;  // |lift|, |drag|, |moment|
    static constexpr float MaxChordM = 100.0f;
    static constexpr float MaxAreaM2 = 1000.0f;
    static constexpr float MaxAspectRatio = 50.0f;
    static constexpr float MaxEfficiency = 10.0f;
    static constexpr float MaxPositionM = 100.0f;  // |x|, |y|, |z| of hinge points and centres

    // Tables that read well but are wrong (all zero, negated, a sign lost): every
    // table must give positive drag at 0 and 10 degrees, no lift to speak of at 0
    // and lift at 10. Empty when the model passes, else what failed.
    std::string CheckKnownEvaluation() const;

    std::shared_ptr<const AeroTable> RudderTable;
    std::shared_ptr<const AeroTable> SupersonicTable;
    std::shared_ptr<const AeroTable> HypersonicTable;
    std::shared_ptr<const AeroTable> ElevonTable;
    std::shared_ptr<const AeroTable> PanelTable;

private:
    std::vector<SurfaceRecord> mSurfaces;
};
