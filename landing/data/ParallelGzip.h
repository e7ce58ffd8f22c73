// gzip compression of a large buffer on several threads, in the manner of pigz: the input is cut
// into fixed pieces, each piece is deflated on its own with the 32 KiB before it as its
// dictionary, and the pieces are joined into one gzip member. The result is one standard gzip
// stream; it depends only on the input and the level (the pieces have a fixed size), not on the
// number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace landing_data {

constexpr std::size_t kGzipPieceSize = std::size_t{1} << 20;

// level: zlib's 0 (stored) to 9. Throws engine::DataError when zlib fails.
std::vector<std::uint8_t> GzipCompressParallel(std::string_view data, int level, unsigned maxThreads = 8);

}  // namespace landing_data
