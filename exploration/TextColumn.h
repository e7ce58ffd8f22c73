// A column of texts kept compact: one byte buffer, an offset per entry and a bit per entry
// that marks an absent text. An absent text and an empty text are told apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZELT::SpaceVis {

class TextColumn {
public:
    TextColumn() = default;

    // A moved-from column reads as empty.
    std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    bool empty() const { return size() == 0; }

    // Entry i's text; an absent entry reads as the empty text.
    std::string_view operator[](std::size_t i) const {
        return std::string_view(bytes_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
    }
    bool IsAbsent(std::size_t i) const { return (absent_[i >> 3] >> (i & 7)) & 1u; }
    // The entry, or nothing when it is absent.
    std::optional<std::string_view> Get(std::size_t i) const {
        if (IsAbsent(i)) return std::nullopt;
        return (*this)[i];
    }

    void Reserve(std::size_t entries, std::size_t bytes);
    void Append(std::string_view text);
    void AppendAbsent();
    void Clear();

    // The stored form: entry i's bytes are bytes()[offsets()[i], offsets()[i + 1]); bit i of
    // the absent map (least significant bit first) marks an absent entry.
    const std::vector<std::uint32_t>& offsets() const { return offsets_; }
    const std::vector<std::uint8_t>& absentMap() const { return absent_; }
    const std::string& bytes() const { return bytes_; }
    // Adopts a stored form; throws std::invalid_argument unless the offsets start at 0, never
    // decrease and end at the byte count, the map has one bit per entry and absent entries
    // are empty.
    static TextColumn FromParts(std::vector<std::uint32_t> offsets, std::vector<std::uint8_t> absentMap,
                                std::string bytes);

    // Heap bytes held.
    std::size_t MemoryBytes() const;

    friend bool operator==(const TextColumn&, const TextColumn&) = default;

private:
    std::vector<std::uint32_t> offsets_{0};
    std::vector<std::uint8_t> absent_;
    std::string bytes_;
};

}  // namespace ZELT::SpaceVis
