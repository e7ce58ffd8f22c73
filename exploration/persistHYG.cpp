/*
 * Answers two questions about the whole record, whether its columns line up and how much heap they
 * hold, by visiting every column through ForEachColumn.
 */
#include "exploration/persistHYG.h"

#include <type_traits>

namespace ZELT::SpaceVis {

bool persistHYG::ColumnsAgree() const {
    const std::size_t n = RowCount();
    bool agree = true;
    ForEachColumn([&](const ColumnInfo&, const auto& column) { agree = agree && column.size() == n; });
    return agree;
}

std::size_t persistHYG::MemoryBytes() const {
    std::size_t bytes = 0;
    ForEachColumn([&](const ColumnInfo&, const auto& column) {
        using C = std::decay_t<decltype(column)>;
        if constexpr (std::is_same_v<C, TextColumn>) {
            bytes += column.MemoryBytes();
        } else {
            // Counts reserved room, not only the filled elements.
            bytes += column.capacity() * sizeof(typename C::value_type);
        }
    });
    return bytes;
}

}  // namespace ZELT::SpaceVis
