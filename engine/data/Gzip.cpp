/*
 * Compresses and decompresses gzip data in memory with zlib. Both directions run a loop that
 * refills the input once zlib has used it up, grows the output by a bounded piece and counts what
 * was produced. Small owner structs release zlib's state on return or throw. Decompression joins
 * the output of consecutive gzip members and holds the total to the caller's limit.
 */
#include "engine/data/Gzip.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

namespace engine {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper only
constexpr std::size_t kChunk = std::size_t{64} << 10;
// zlib counts its buffers in uInt, so larger input has to be handed over in pieces.
constexpr std::size_t kMaxFeed = std::numeric_limits<uInt>::max();

// zlib does not set msg for every error, so the bare code is the fallback.
std::string ZlibMessage(const z_stream& s, int code) {
    if (s.msg != nullptr) return s.msg;
    return "zlib error " + std::to_string(code);
}

struct Deflater {
    z_stream s{};
    // Set only after a successful init, so the destructor never ends a stream that was not
    // started. zlib's state points back at its z_stream, so the struct must not be copied or moved
    // once open.
    bool open = false;
    ~Deflater() {
        if (open) deflateEnd(&s);
    }
};

struct Inflater {
    z_stream s{};
    bool open = false;
    ~Inflater() {
        if (open) inflateEnd(&s);
    }
};

template <class Out>
Out Inflate(std::span<const std::uint8_t> data, std::size_t maxInflated) {
    if (data.empty()) throw DataError("gzip: empty input is not a gzip stream");
    Inflater inf;
    if (inflateInit2(&inf.s, kGzipWindowBits) != Z_OK) throw DataError("gzip: cannot start the decompressor");
    inf.open = true;

    Out out;
    std::size_t consumed = 0;  // bytes of data handed to zlib so far
    std::size_t produced = 0;
    for (;;) {
        // Refills only when the last piece is used up; doing so earlier would drop bytes zlib has
        // not read.
        if (inf.s.avail_in == 0 && consumed < data.size()) {
            const std::size_t feed = std::min(kMaxFeed, data.size() - consumed);
            inf.s.next_in = const_cast<Bytef*>(data.data() + consumed);
            inf.s.avail_in = static_cast<uInt>(feed);
            consumed += feed;
        }
        // Room for at most one byte past the cap, so an oversized stream is seen without
        // holding more than the cap.
        const std::size_t left = maxInflated - produced;
        // With a limit of 10 and nothing produced, limit is 11: exactly 10 bytes pass and an
        // eleventh triggers the error below. The test for the maximum keeps left + 1 from wrapping
        // to 0. The subtraction above cannot wrap, because going past the limit has already
        // thrown.
        const std::size_t limit = left == std::numeric_limits<std::size_t>::max() ? left : left + 1;
        const std::size_t room = std::min({kChunk, limit, kMaxFeed});
        out.resize(produced + room);
        // Set again each round, since resize may have moved the buffer.
        inf.s.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        inf.s.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&inf.s, Z_NO_FLUSH);
        produced += room - inf.s.avail_out;
        // Cuts off the unused room, so that out holds just real data when it is returned.
        out.resize(produced);
        if (produced > maxInflated) {
            throw DataError("gzip: inflated data exceeds the limit of " + std::to_string(maxInflated) + " bytes");
        }
        const bool inputExhausted = inf.s.avail_in == 0 && consumed == data.size();
        switch (rc) {
            case Z_STREAM_END:
                // When input remains, inflateReset keeps the input position, so the next round
                // reads on right after the finished member.
                if (inputExhausted) return out;
                // Another member follows; it must be a complete gzip member too.
                if (inflateReset(&inf.s) != Z_OK) throw DataError("gzip: cannot restart the decompressor");
                continue;
            case Z_OK:
            // Not fatal in itself: with the output full, the next round brings new room. With room
            // left over it would mean no progress, and the check below ends the loop.
            case Z_BUF_ERROR:
                // Output not full and nothing left to read: the stream stops before its end.
                if (inputExhausted && inf.s.avail_out != 0) {
                    throw DataError("gzip: truncated stream (the input ends before the end of the data)");
                }
                if (rc == Z_BUF_ERROR && inf.s.avail_out != 0) throw DataError("gzip: decompressor stalled");
                continue;
            case Z_MEM_ERROR: throw DataError("gzip: out of memory while decompressing");
            default:  // Z_DATA_ERROR, Z_NEED_DICT, Z_STREAM_ERROR
                throw DataError("gzip: not a gzip stream or corrupt data (" + ZlibMessage(inf.s, rc) + ")");
        }
    }
}

}  // namespace

std::vector<std::uint8_t> GzipCompress(std::span<const std::uint8_t> data, int level) {
    // -1 asks zlib for its default level.
    if (level < -1 || level > 9) {
        throw DataError("gzip: compression level " + std::to_string(level) + " is not -1 to 9");
    }
    Deflater def;
    if (deflateInit2(&def.s, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw DataError("gzip: cannot start the compressor");
    }
    def.open = true;

    std::vector<std::uint8_t> out;
    std::size_t consumed = 0;
    std::size_t produced = 0;
    int rc = Z_OK;
    do {
        if (def.s.avail_in == 0 && consumed < data.size()) {
            const std::size_t feed = std::min(kMaxFeed, data.size() - consumed);
            def.s.next_in = const_cast<Bytef*>(data.data() + consumed);
            def.s.avail_in = static_cast<uInt>(feed);
            consumed += feed;
        }
        // Z_FINISH starts once the last piece has been handed over, even if zlib has not read it
        // yet, and is repeated until Z_STREAM_END. Empty input finishes at once and gives a valid
        // gzip stream with no content, whereas Inflate refuses input of no bytes.
        const int flush = (consumed == data.size()) ? Z_FINISH : Z_NO_FLUSH;
        out.resize(produced + kChunk);
        def.s.next_out = out.data() + produced;
        def.s.avail_out = static_cast<uInt>(kChunk);
        rc = deflate(&def.s, flush);
        if (rc == Z_STREAM_ERROR) throw DataError("gzip: compressor failed");
        produced += kChunk - def.s.avail_out;
    } while (rc != Z_STREAM_END);
    // The buffer grows by 65536 a round, so 150000 bytes of output end in a buffer of 196608 that
    // is trimmed here.
    out.resize(produced);
    return out;
}

std::vector<std::uint8_t> GzipCompress(std::string_view text, int level) {
    return GzipCompress(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        level);
}

// The limit covers the output of all members together, not each one alone.
std::vector<std::uint8_t> GzipDecompress(std::span<const std::uint8_t> data, std::size_t maxInflated) {
    return Inflate<std::vector<std::uint8_t>>(data, maxInflated);
}

std::string GzipDecompressToString(std::span<const std::uint8_t> data, std::size_t maxInflated) {
    return Inflate<std::string>(data, maxInflated);
}

}  // namespace engine
