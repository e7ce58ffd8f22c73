// The star catalogue's 38 columns, in table order, and the record that holds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "exploration/TextColumn.h"

namespace ZELT::SpaceVis {

enum class ColumnType : std::uint8_t { Int = 0, Float = 1, Text = 2 };

// X(field, csv header name, type): the catalogue's columns in order; the last one comes from
// the label file.
#define ZELT_HYG_COLUMNS(X)              \
    X(id, "id", Int)                     \
    X(hip, "hip", Int)                   \
    X(hd, "hd", Int)                     \
    X(hr, "hr", Int)                     \
    X(gl, "gl", Text)                    \
    X(bf, "bf", Text)                    \
    X(proper, "proper", Text)            \
    X(ra, "ra", Float)                   \
    X(dec, "dec", Float)                 \
    X(dist, "dist", Float)               \
    X(pmra, "pmra", Float)               \
    X(pmdec, "pmdec", Float)             \
    X(rv, "rv", Float)                   \
    X(mag, "mag", Float)                 \
    X(absmag, "absmag", Float)           \
    X(spect, "spect", Text)              \
    X(ci, "ci", Float)                   \
    X(x, "x", Float)                     \
    X(y, "y", Float)                     \
    X(z, "z", Float)                     \
    X(vx, "vx", Float)                   \
    X(vy, "vy", Float)                   \
    X(vz, "vz", Float)                   \
    X(rarad, "rarad", Float)             \
    X(decrad, "decrad", Float)           \
    X(pmrarad, "pmrarad", Float)         \
    X(pmdecrad, "pmdecrad", Float)       \
    X(bayer, "bayer", Text)              \
    X(flam, "flam", Int)                 \
    X(con, "con", Text)                  \
    X(comp, "comp", Int)                 \
    X(comp_primary, "comp_primary", Int) \
    X(base_, "base", Text)               \
    X(lum, "lum", Float)                 \
    X(var, "var", Text)                  \
    X(var_min, "var_min", Float)         \
    X(var_max, "var_max", Float)         \
    X(label, "label", Text)

template <ColumnType T>
struct ColumnStorage;
template <>
struct ColumnStorage<ColumnType::Int> {
    using type = std::vector<std::int32_t>;
};
template <>
struct ColumnStorage<ColumnType::Float> {
    using type = std::vector<float>;
};
template <>
struct ColumnStorage<ColumnType::Text> {
    using type = TextColumn;
};

struct ColumnInfo {
    int index;               // 0-based position in table order
    std::string_view field;  // member name
    std::string_view csv;    // header name in the source file
    ColumnType type;
};

inline constexpr int kColumnCount = 38;
// The columns that come from the catalogue file (every one but the label).
inline constexpr int kCatalogueColumnCount = 37;

#define ZELT_HYG_INFO(f, c, t) ColumnInfo{0, #f, c, ColumnType::t},
namespace detail {
inline constexpr std::array<ColumnInfo, kColumnCount> MakeColumns() {
    std::array<ColumnInfo, kColumnCount> a{ZELT_HYG_COLUMNS(ZELT_HYG_INFO)};
    for (int i = 0; i < kColumnCount; ++i) a[static_cast<std::size_t>(i)].index = i;
    return a;
}
}  // namespace detail
#undef ZELT_HYG_INFO
inline constexpr std::array<ColumnInfo, kColumnCount> kColumns = detail::MakeColumns();

// The stored form of the catalogue: the 38 columns and nothing else.
struct persistHYG {
#define ZELT_HYG_FIELD(f, c, t) ColumnStorage<ColumnType::t>::type f;
    ZELT_HYG_COLUMNS(ZELT_HYG_FIELD)
#undef ZELT_HYG_FIELD

    // Calls f(info, column) for every column in table order.
    template <class F>
    void ForEachColumn(F&& f) {
        int k = 0;
#define ZELT_HYG_VISIT(f_, c_, t_) f(kColumns[static_cast<std::size_t>(k++)], f_);
        ZELT_HYG_COLUMNS(ZELT_HYG_VISIT)
#undef ZELT_HYG_VISIT
    }
    template <class F>
    void ForEachColumn(F&& f) const {
        int k = 0;
#define ZELT_HYG_VISIT(f_, c_, t_) f(kColumns[static_cast<std::size_t>(k++)], f_);
        ZELT_HYG_COLUMNS(ZELT_HYG_VISIT)
#undef ZELT_HYG_VISIT
    }

    // Rows of the first column (every column has this length in a well-formed record).
    std::size_t RowCount() const { return id.size(); }
    // True when all 38 columns have the same length.
    bool ColumnsAgree() const;
    // Heap bytes held by the columns.
    std::size_t MemoryBytes() const;

    friend bool operator==(const persistHYG&, const persistHYG&) = default;
};

}  // namespace ZELT::SpaceVis
