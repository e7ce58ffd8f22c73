/*
 * Holds the layer names and the layer collision matrix as function-local statics shared by the
 * whole process. Physics changes the matrix through row pairs that stay symmetric, and a version
 * number grows with a change. Each physics scene compares that number with the one it last saw and
 * filters its pairs again when they differ, so code that edits the rows must also raise the
 * version.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

struct Matrix {
    // Bit j of rows[i] is set when layers i and j collide; the same fact is repeated as bit i of
    // rows[j].
    std::array<uint32_t, LayerMask::kLayerCount> rows;
    uint64_t version = 1;
    Matrix() { rows.fill(0xffffffffu); }
};

Matrix& TheMatrix() {
    static Matrix m;
    return m;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

namespace detail {
// An invalid layer has an empty row, so it collides with nothing.
uint32_t LayerCollisionRow(int layer) { return ValidLayer(layer) ? TheMatrix().rows[static_cast<size_t>(layer)] : 0u; }
uint64_t LayerMatrixVersion() { return TheMatrix().version; }
}  // namespace detail

int LayerMask::NameToLayer(std::string_view name) {
    // Layers without a name hold an empty string, layer 3 at start-up for example, so an empty
    // name would otherwise match one of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        // When two layers share a name, the lower number wins.
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return ValidLayer(layer) ? Names()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& n : names) mask |= LayerBit(NameToLayer(n));
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Warning("SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layers must be within 0..31 (got " + std::to_string(layer1) + ", " +
                   std::to_string(layer2) + ")");
        return;
    }
    Matrix& m = TheMatrix();
    const uint32_t bit1 = 1u << layer1;
    const uint32_t bit2 = 1u << layer2;
    // With layer1 equal to layer2 both references name the same row and both bits are equal, so
    // the second update changes nothing more.
    uint32_t& row1 = m.rows[static_cast<size_t>(layer1)];
    uint32_t& row2 = m.rows[static_cast<size_t>(layer2)];
    const uint32_t before1 = row1;
    const uint32_t before2 = row2;
    if (ignore) {
        // Ignoring layers 0 and 4 clears bit 4 of row 0 (0xffffffef) and bit 0 of row 4
        // (0xfffffffe).
        row1 &= ~bit2;
        row2 &= ~bit1;
    } else {
        row1 |= bit2;
        row2 |= bit1;
    }
    // Repeating a setting keeps the version, which spares the scenes a rebuild of their bodies.
    if (row1 != before1 || row2 != before2) ++m.version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !detail::LayersCollide(layer1, layer2);
}

// A full row turns into -1, the same value as Physics::AllLayers.
int Physics::GetLayerCollisionMask(int layer) { return static_cast<int>(detail::LayerCollisionRow(layer)); }

void Physics::ResetLayerCollisionMatrix() {
    Matrix& m = TheMatrix();
    m.rows.fill(0xffffffffu);
    ++m.version;
}

}  // namespace engine
