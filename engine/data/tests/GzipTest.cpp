#include "engine/data/Gzip.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/data/Files.h"
#include "engine/data/tests/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string SampleText(std::size_t size) {
    std::string text;
    std::mt19937 random(7);
    while (text.size() < size) {
        text += "{\"time\":" + std::to_string(random() % 100000) + ",\"alt\":" + std::to_string(random() % 9) + "}";
    }
    text.resize(size);
    return text;
}

std::string DecompressError(const Bytes& data, std::size_t cap = engine::kGzipDefaultMaxInflated) {
    try {
        (void)engine::GzipDecompress(data, cap);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(Gzip, RoundTripsAtEveryLevelAndSize) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{70000}, std::size_t{3} << 20}) {
        const std::string text = SampleText(size);
        for (const int level : {engine::kGzipDefaultLevel, 0, engine::kGzipFastest, engine::kGzipSmallest}) {
            const Bytes packed = engine::GzipCompress(text, level);
            ASSERT_GE(packed.size(), 18u);
            EXPECT_EQ(packed[0], 0x1f);  // gzip magic, not a raw zlib stream
            EXPECT_EQ(packed[1], 0x8b);
            EXPECT_EQ(engine::GzipDecompressToString(packed), text) << size << " at level " << level;
        }
    }
    EXPECT_THROW((void)engine::GzipCompress("x", 10), engine::DataError);
}

TEST(Gzip, InteroperatesWithZlibsGzipFilesAndConcatenatedMembers) {
    const engine::testing::TempFolder folder;
    const std::string text = SampleText(50000);
    const std::string path = (folder.path() / "other.gz").string();

    // A file written by zlib's own gzip file writer reads back here...
    gzFile out = gzopen(path.c_str(), "wb9");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    ASSERT_EQ(gzclose(out), Z_OK);
    EXPECT_EQ(engine::GzipDecompressToString(engine::ReadFileBytes(path)), text);

    // ...and what is written here reads back through zlib's gzip file reader.
    engine::WriteFileAtomically(path, engine::GzipCompress(text));
    gzFile in = gzopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string back(text.size() + 10, '\0');
    const int n = gzread(in, back.data(), static_cast<unsigned>(back.size()));
    gzclose(in);
    back.resize(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(back, text);

    // Members written one after another read as one stream, as gunzip reads them.
    const std::string a = SampleText(5000), b = SampleText(100);
    Bytes joined = engine::GzipCompress(a);
    const Bytes second = engine::GzipCompress(b, 9);
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(engine::GzipDecompressToString(joined), a + b);
}

TEST(Gzip, RejectsTruncatedGarbageAndWrongFormats) {
    const std::string text = SampleText(200000);
    const Bytes good = engine::GzipCompress(text);

    // Every cut of the stream is refused, including those that lose only the trailer.
    for (const std::size_t keep : {std::size_t{1}, std::size_t{9}, std::size_t{10}, good.size() / 2, good.size() - 8,
                                   good.size() - 4, good.size() - 1}) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        const std::string error = DecompressError(cut);
        EXPECT_NE(error.find("truncated"), std::string::npos) << keep << ": " << error;
    }

    Bytes flipped = good;  // a damaged body or checksum
    flipped[good.size() / 2] ^= 0x55;
    Bytes badCrc = good;
    badCrc[good.size() - 6] ^= 0x01;
    Bytes trailing = good;  // bytes after the stream that are not another member
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k', '!', '!', '!', '!', '!', '!'});

    // The same text as a raw zlib stream (deflate with the zlib wrapper, not gzip).
    uLongf zsize = compressBound(static_cast<uLong>(text.size()));
    Bytes zlibStream(zsize);
    ASSERT_EQ(compress(zlibStream.data(), &zsize, reinterpret_cast<const Bytef*>(text.data()),
                       static_cast<uLong>(text.size())),
              Z_OK);
    zlibStream.resize(zsize);

    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"empty", {}},
        {"text", Bytes(text.begin(), text.begin() + 100)},
        {"zeros", Bytes(64, 0)},
        {"zlib stream", zlibStream},
        {"damaged body", flipped},
        {"damaged checksum", badCrc},
        {"trailing garbage", trailing},
    };
    for (const auto& [what, data] : bad) {
        EXPECT_FALSE(DecompressError(data).empty()) << what << " was accepted";
    }
}

TEST(Gzip, CapsTheInflatedSize) {
    const std::string text(1 << 20, 'a');  // a megabyte of one letter packs into about 1 KiB
    const Bytes packed = engine::GzipCompress(text, 9);
    ASSERT_LT(packed.size(), 2000u);
    EXPECT_EQ(engine::GzipDecompress(packed, text.size()).size(), text.size());  // exactly at the cap
    const std::string error = DecompressError(packed, text.size() - 1);
    EXPECT_NE(error.find("exceeds the limit of 1048575 bytes"), std::string::npos) << error;
    EXPECT_FALSE(DecompressError(packed, 0).empty());
    // The cap counts all members together.
    Bytes twice = packed;
    twice.insert(twice.end(), packed.begin(), packed.end());
    EXPECT_FALSE(DecompressError(twice, text.size() + 10).empty());
}

}  // namespace
