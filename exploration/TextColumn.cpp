/*
 * Stores many texts in one byte string: entry i is the bytes between offsets i and i + 1, and a
 * bitmap marks absent entries, which hold no bytes. The texts "ab", absent and "c" give the
 * offsets 0, 2, 2, 3. Appending extends these arrays in step, and FromParts rebuilds a column from
 * such arrays after checking that they agree.
 */
#include "exploration/TextColumn.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace ZELT::SpaceVis {

void TextColumn::Reserve(std::size_t entries, std::size_t bytes) {
    offsets_.reserve(entries + 1);
    absent_.reserve((entries + 7) / 8);
    bytes_.reserve(bytes);
}

void TextColumn::Append(std::string_view text) {
    if (bytes_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("text column larger than 4 GiB");
    // An empty offset list, as a move may leave it, is reset first.
    if (offsets_.empty()) Clear();
    const std::size_t i = size();
    if ((i & 7) == 0) absent_.push_back(0);
    bytes_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void TextColumn::AppendAbsent() {
    if (offsets_.empty()) Clear();
    const std::size_t i = size();
    if ((i & 7) == 0) absent_.push_back(0);
    // Entry 10 sets bit 2 of the second byte; the map gets a new byte at each eighth entry.
    absent_.back() = static_cast<std::uint8_t>(absent_.back() | (1u << (i & 7)));
    offsets_.push_back(offsets_.back());
}

void TextColumn::Clear() { *this = TextColumn(); }

TextColumn TextColumn::FromParts(std::vector<std::uint32_t> offsets, std::vector<std::uint8_t> absentMap,
                                 std::string bytes) {
    if (offsets.empty() || offsets.front() != 0) throw std::invalid_argument("text offsets do not start at 0");
    const std::size_t n = offsets.size() - 1;
    if (absentMap.size() != (n + 7) / 8) throw std::invalid_argument("absent map has the wrong size");
    for (std::size_t i = 0; i < n; ++i) {
        if (offsets[i + 1] < offsets[i])
            throw std::invalid_argument("text offsets decrease at entry " + std::to_string(i));
        const bool absent = (absentMap[i >> 3] >> (i & 7)) & 1u;
        if (absent && offsets[i + 1] != offsets[i])
            throw std::invalid_argument("absent text entry " + std::to_string(i) + " holds bytes");
    }
    if (offsets.back() != bytes.size()) throw std::invalid_argument("text offsets do not end at the byte count");
    // With 10 entries, bits 2 to 7 of the last byte belong to no entry and must be 0.
    if ((n & 7) != 0 && (absentMap.back() >> (n & 7)) != 0) throw std::invalid_argument("absent map has stray bits");
    TextColumn c;
    c.offsets_ = std::move(offsets);
    c.absent_ = std::move(absentMap);
    c.bytes_ = std::move(bytes);
    return c;
}

std::size_t TextColumn::MemoryBytes() const {
    return offsets_.capacity() * sizeof(std::uint32_t) + absent_.capacity() + bytes_.capacity();
}

}  // namespace ZELT::SpaceVis
