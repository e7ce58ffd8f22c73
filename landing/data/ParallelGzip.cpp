/*
 * Compresses a buffer into one gzip stream by cutting it into pieces that several threads deflate
 * at once. DeflatePiece primes each later piece with the data before it and ends it so that the
 * next can follow directly. GzipCompressParallel waits for all threads, then joins the pieces in
 * order and merges their checksums for the trailer.
 */
#include "landing/data/ParallelGzip.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include <zlib.h>

#include "engine/data/DataError.h"

namespace landing_data {

namespace {

// The farthest distance a deflate match can reach back, 2 to the power 15; a longer dictionary
// would bring nothing.
constexpr std::size_t kWindow = 32768;

// One piece as raw deflate data: byte-aligned at its end (a sync flush) unless it is the last,
// which ends the stream.
std::vector<std::uint8_t> DeflatePiece(std::string_view data, std::size_t begin, std::size_t end, int level,
                                       bool last) {
    z_stream z{};
    // Negative window bits select raw deflate without header or trailer, which is what lets the
    // pieces be joined inside one gzip stream.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw engine::DataError("gzip: cannot start the compressor");
    }
    // Declared only after a successful start, so deflateEnd runs on every later exit, throws
    // included.
    struct End {
        z_stream* z;
        ~End() { deflateEnd(z); }
    } guard{&z};
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    if (begin > 0) {
        // A piece starting at 100000 is primed from 67232; one starting at 20000 from 0.
        const std::size_t from = begin > kWindow ? begin - kWindow : 0;
        if (deflateSetDictionary(&z, bytes + from, static_cast<uInt>(begin - from)) != Z_OK) {
            throw engine::DataError("gzip: cannot set the dictionary");
        }
    }
    // The whole piece must fit in one deflate call. The extra 16 bytes leave room for the empty
    // block that a sync flush appends.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(end - begin)) + 16);
    z.next_in = const_cast<Bytef*>(bytes + begin);
    z.avail_in = static_cast<uInt>(end - begin);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    const int rc = deflate(&z, flush);
    if ((last && rc != Z_STREAM_END) || (!last && rc != Z_OK) || z.avail_in != 0) {
        throw engine::DataError("gzip: compression failed (" + std::to_string(rc) + ")");
    }
    out.resize(out.size() - z.avail_out);
    return out;
}

void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> GzipCompressParallel(std::string_view data, int level, unsigned maxThreads) {
    if (level < 0 || level > 9) throw engine::DataError("gzip: level " + std::to_string(level) + " is not 0 to 9");
    // Rounds up, so one byte beyond a full piece makes a second. Empty input still gets one piece,
    // which is needed to end the stream.
    const std::size_t pieces = std::max<std::size_t>(1, (data.size() + kGzipPieceSize - 1) / kGzipPieceSize);
    std::vector<std::vector<std::uint8_t>> deflated(pieces);
    std::vector<uLong> crcs(pieces);
    std::vector<std::exception_ptr> errors(pieces);

    // Threads stride through the pieces: with three threads and seven pieces, thread 0 takes 0, 3
    // and 6. No two write the same slot, so no lock is needed. Exceptions are stored, because one
    // leaving a thread's function would terminate the program.
    auto work = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < pieces; i += step) {
            const std::size_t begin = i * kGzipPieceSize;
            const std::size_t end = std::min(data.size(), begin + kGzipPieceSize);
            try {
                deflated[i] = DeflatePiece(data, begin, end, level, i + 1 == pieces);
                crcs[i] =
                    crc32(0L, reinterpret_cast<const Bytef*>(data.data()) + begin, static_cast<uInt>(end - begin));
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<std::size_t>(std::min<std::size_t>({pieces, hardware, std::max(1u, maxThreads)}));
    {
        // The jthreads join when this block closes, so the results are complete before they are
        // read below.
        std::vector<std::jthread> workers;
        for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work, t, threads);
        work(0, threads);
    }
    for (const auto& e : errors) {
        if (e) std::rethrow_exception(e);
    }

    // 10 bytes of header plus 8 of trailer.
    std::size_t total = 18;
    for (const auto& d : deflated) total += d.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    // Header: no name, no time; the extra flags as zlib sets them; Unix.
    const std::uint8_t xfl = level == 9 ? 2 : (level < 2 ? 4 : 0);
    out.insert(out.end(), {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, xfl, 3});
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::size_t i = 0; i < pieces; ++i) {
        out.insert(out.end(), deflated[i].begin(), deflated[i].end());
        const std::size_t begin = i * kGzipPieceSize;
        const std::size_t length = std::min(data.size(), begin + kGzipPieceSize) - begin;
        // Combining needs the length of the piece being added, and the pieces must come in order.
        crc = crc32_combine(crc, crcs[i], static_cast<z_off_t>(length));
    }
    PutLittleEndian32(out, static_cast<std::uint32_t>(crc));
    // The trailer holds the size modulo 2 to the power 32.
    PutLittleEndian32(out, static_cast<std::uint32_t>(data.size() & 0xffffffffu));
    return out;
}

}  // namespace landing_data
