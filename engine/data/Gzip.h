// gzip (RFC 1952) compression and decompression of byte buffers on zlib.
//
// Decompression takes a cap on the inflated size: a stream that would inflate past it is
// rejected before more than the cap is held in memory. Input that is empty, not gzip, corrupt,
// truncated, followed by bytes that are not another gzip member, or too large when inflated
// throws DataError and returns nothing. Concatenated gzip members are read as one stream, as
// gunzip does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

// zlib levels: -1 (zlib's default, 6), 0 (stored) to 9 (smallest).
constexpr int kGzipDefaultLevel = -1;
constexpr int kGzipFastest = 1;
constexpr int kGzipSmallest = 9;

// Default cap on the inflated size: 256 MiB.
constexpr std::size_t kGzipDefaultMaxInflated = std::size_t{256} << 20;

std::vector<std::uint8_t> GzipCompress(std::span<const std::uint8_t> data, int level = kGzipDefaultLevel);
std::vector<std::uint8_t> GzipCompress(std::string_view text, int level = kGzipDefaultLevel);

std::vector<std::uint8_t> GzipDecompress(std::span<const std::uint8_t> data,
                                         std::size_t maxInflated = kGzipDefaultMaxInflated);
std::string GzipDecompressToString(std::span<const std::uint8_t> data,
                                   std::size_t maxInflated = kGzipDefaultMaxInflated);

}  // namespace engine
