// The byte form of "persistHYG.dat".
//
//   magic       8 bytes "HYGCAT\r\n"
//   version     u32 (1)
//   rows        u32
//   columns     u32 (38), then per column in table order: u8 name length, the name, u8 type
//               (0 int, 1 float, 2 text)
//   data        per column in table order: int and float columns rows x 4 bytes; text columns
//               rows + 1 u32 offsets (from 0 to the byte count), an absent map of one bit per
//               row (least significant first, (rows + 7) / 8 bytes) and the UTF-8 bytes
//   crc         u32: zlib CRC-32 of every byte before it
//
// Every number is little-endian; float is IEEE 754 single precision.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "exploration/persistHYG.h"

namespace ZELT::SpaceVis {

// A persisted catalogue that cannot be used; the message names the file and the fault (magic,
// version, column k, truncated at byte n, CRC).
class CatalogueFileError : public engine::DataError {
public:
    using engine::DataError::DataError;
};

inline constexpr std::uint32_t kCatalogueFileVersion = 1;
// Largest persisted catalogue read.
inline constexpr std::size_t kMaxCatalogueFileBytes = std::size_t{512} << 20;

// Throws std::invalid_argument when the columns differ in length.
std::vector<std::uint8_t> EncodeCatalogue(const persistHYG& catalogue);
// `source` names the bytes in messages.
persistHYG DecodeCatalogue(std::span<const std::uint8_t> bytes, std::string_view source);
// Reads and decodes a file (size-capped); CatalogueFileError or engine::DataError on failure.
persistHYG ReadCatalogueFile(const std::string& file);

}  // namespace ZELT::SpaceVis
