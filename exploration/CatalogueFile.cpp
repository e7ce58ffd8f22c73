/*
 * Turns a catalogue into one block of bytes and back, checking the bytes on the way in. Encoder
 * and decoder walk kColumns for the header and ForEachColumn for the data, so a change to the
 * order or form of anything written must be made in both. Reader throws CatalogueFileError at the
 * first thing that does not fit, and the CRC is compared last, once the whole structure has been
 * read. The decoder therefore returns either a complete catalogue or nothing.
 */
#include "exploration/CatalogueFile.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "engine/data/Files.h"

namespace ZELT::SpaceVis {

namespace {

constexpr unsigned char kMagic[8] = {'H', 'Y', 'G', 'C', 'A', 'T', '\r', '\n'};
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// zlib takes the length as a uInt, so the span is fed in pieces of at most 2^30 bytes and the
// running value is carried over: 2.5 GiB takes three calls. An empty span gives zlib's initial
// value.
std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(chunk));
        done += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U32(std::uint32_t v) {
        // Shifting rather than copying memory makes the byte order independent of the machine:
        // 0x01020304 is stored as 04 03 02 01.
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
    }
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // 32-bit values, little-endian.
    template <class T>
    void Words(const std::vector<T>& v) {
        static_assert(sizeof(T) == 4);
        // On a little-endian machine the vector's memory already has the file's layout and is
        // copied whole; otherwise each value goes through U32 by its bit pattern, so floats keep
        // their exact bits.
        if constexpr (std::endian::native == std::endian::little) {
            Raw(v.data(), v.size() * 4);
        } else {
            for (T x : v) U32(std::bit_cast<std::uint32_t>(x));
        }
    }
};

// A cursor over bytes it does not own; both the span and the source name must outlive it. Every
// read passes through Need before pos_ moves, so pos_ never exceeds the size.
class Reader {
public:
    Reader(std::span<const std::uint8_t> b, std::string_view source) : bytes_(b), source_(source) {}
    std::size_t pos() const { return pos_; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw CatalogueFileError(std::string(source_) + ": " + what);
    }
    void Need(std::uint64_t n) const {
        // Compares with what is left instead of adding n to pos_, since the sum could wrap for a
        // huge n while this difference cannot go below zero.
        if (n > bytes_.size() - pos_) Fail("truncated at byte " + std::to_string(bytes_.size()));
    }
    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int s = 0; s < 32; s += 8) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << s;
        return v;
    }
    std::span<const std::uint8_t> Take(std::uint64_t n) {
        Need(n);
        auto s = bytes_.subspan(pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return s;
    }
    template <class T>
    std::vector<T> Words(std::uint64_t count) {
        // Take comes before the allocation, so a row count larger than the data fails as truncated
        // instead of first reserving gigabytes.
        const auto raw = Take(count * 4);
        std::vector<T> v(static_cast<std::size_t>(count));
        if constexpr (std::endian::native == std::endian::little) {
            if (count) std::memcpy(v.data(), raw.data(), raw.size());
        } else {
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::uint32_t w = 0;
                for (int s = 0; s < 4; ++s) w |= static_cast<std::uint32_t>(raw[i * 4 + s]) << (8 * s);
                v[i] = std::bit_cast<T>(w);
            }
        }
        return v;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::string_view source_;
    std::size_t pos_ = 0;
};

const char* TypeName(ColumnType t) {
    switch (t) {
        case ColumnType::Int: return "int";
        case ColumnType::Float: return "float";
        case ColumnType::Text: return "text";
    }
    return "?";
}

}  // namespace

std::vector<std::uint8_t> EncodeCatalogue(const persistHYG& catalogue) {
    if (!catalogue.ColumnsAgree()) throw std::invalid_argument("catalogue columns differ in length");
    const std::size_t n = catalogue.RowCount();
    // Leaves room for the rows + 1 offsets of a text column to be counted in 32 bits as well.
    if (n > 0xFFFFFFFEu) throw std::invalid_argument("catalogue has too many rows");
    Writer w;
    // Only an estimate to save reallocations; longer text still grows the vector.
    w.bytes.reserve(64 + n * (kColumnCount * 4 + 16));
    w.Raw(kMagic, sizeof kMagic);
    w.U32(kCatalogueFileVersion);
    w.U32(static_cast<std::uint32_t>(n));
    w.U32(kColumnCount);
    for (const ColumnInfo& c : kColumns) {
        // The length is stored in one byte, so a column's field name can have at most 255 bytes.
        w.U8(static_cast<std::uint8_t>(c.field.size()));
        w.Raw(c.field.data(), c.field.size());
        w.U8(static_cast<std::uint8_t>(c.type));
    }
    catalogue.ForEachColumn([&](const ColumnInfo&, const auto& column) {
        using C = std::decay_t<decltype(column)>;
        if constexpr (std::is_same_v<C, TextColumn>) {
            // The decoder reads rows + 1 offsets, so even a text column of zero rows needs a
            // single 0 in the file.
            if (column.offsets().empty())
                w.U32(0);  // a moved-from column: no entries
            else
                w.Words(column.offsets());
            w.Raw(column.absentMap().data(), column.absentMap().size());
            w.Raw(column.bytes().data(), column.bytes().size());
        } else {
            w.Words(column);
        }
    });
    // The argument is evaluated before U32 appends, so the CRC covers everything up to its own
    // position and not itself.
    w.U32(Crc(w.bytes));
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // buffer would be copied.
    return std::move(w.bytes);
}

persistHYG DecodeCatalogue(std::span<const std::uint8_t> bytes, std::string_view source) {
    Reader r(bytes, source);
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        r.Fail("not a star catalogue file (bad magic)");
    r.Take(sizeof kMagic);
    const std::uint32_t version = r.U32();
    if (version != kCatalogueFileVersion)
        r.Fail("version " + std::to_string(version) + " is not the supported version " +
               std::to_string(kCatalogueFileVersion));
    // Widened to 64 bits so that the sizes below cannot wrap. With 32 bits, 0xFFFFFFFF rows would
    // give n + 1 = 0 offsets, and back() would then be called on an empty vector.
    const std::uint64_t n = r.U32();
    const std::uint32_t columns = r.U32();
    if (columns != kColumnCount)
        r.Fail(std::to_string(columns) + " columns where " + std::to_string(kColumnCount) + " were expected");
    for (const ColumnInfo& c : kColumns) {
        const std::uint8_t len = r.U8();
        const auto name = r.Take(len);
        const std::uint8_t type = r.U8();
        const std::string_view got(reinterpret_cast<const char*>(name.data()), name.size());
        // Name and type must both match at each position, so a file with columns swapped or
        // retyped is refused before any data is read.
        if (got != c.field || type != static_cast<std::uint8_t>(c.type))
            r.Fail("column " + std::to_string(c.index + 1) + ": expected \"" + std::string(c.field) + "\" (" +
                   TypeName(c.type) + "), found \"" + std::string(got) + "\" (type " + std::to_string(type) + ")");
    }
    persistHYG out;
    out.ForEachColumn([&](const ColumnInfo& info, auto& column) {
        using C = std::decay_t<decltype(column)>;
        if constexpr (std::is_same_v<C, TextColumn>) {
            // There is at least one offset even for zero rows, so back() is valid; it gives the
            // length of the text and has to be read before the vector is moved from. The map is
            // rounded up to whole bytes: 9 rows take 2.
            std::vector<std::uint32_t> offsets = r.Words<std::uint32_t>(n + 1);
            const auto map = r.Take((n + 7) / 8);
            const auto text = r.Take(offsets.back());
            try {
                column = TextColumn::FromParts(std::move(offsets), std::vector<std::uint8_t>(map.begin(), map.end()),
                                               std::string(reinterpret_cast<const char*>(text.data()), text.size()));
            } catch (const std::invalid_argument& e) {
                // Rethrown as the decoder's own error type so that the message carries the source
                // and the column, counted from 1.
                r.Fail("column " + std::to_string(info.index + 1) + " (" + std::string(info.field) + "): " + e.what());
            }
        } else {
            column = r.Words<typename C::value_type>(n);
        }
    });
    // Taken before the stored CRC is read, because the checksum covers only the bytes in front of
    // it.
    const std::size_t crcAt = r.pos();
    const std::uint32_t stored = r.U32();
    if (r.pos() != bytes.size())
        r.Fail(std::to_string(bytes.size() - r.pos()) + " unexpected bytes after the CRC at byte " +
               std::to_string(crcAt));
    const std::uint32_t computed = Crc(bytes.first(crcAt));
    if (stored != computed) r.Fail("CRC mismatch: the content is damaged");
    return out;
}

persistHYG ReadCatalogueFile(const std::string& file) {
    const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(file, kMaxCatalogueFileBytes);
    return DecodeCatalogue(bytes, file);
}

}  // namespace ZELT::SpaceVis
