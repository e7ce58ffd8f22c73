// The persisted catalogue: what is saved loads back equal, and damaged files are refused with
// their fault named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/Files.h"
#include "exploration/CatalogueFile.h"
#include "exploration/PersistedDataHYG.h"
#include "exploration/tests/TestCatalogue.h"

namespace {

using namespace ZELT::SpaceVis;
using catalogue_test::Sample;
using catalogue_test::ScratchFolder;

// Turns the outcome of a decode into text the tests can search: the error's message, or
// "(accepted)" when nothing is thrown. Only CatalogueFileError is caught, so an exception of
// another kind escapes and fails the calling test.
std::string Refusal(const std::vector<std::uint8_t>& bytes) {
    try {
        DecodeCatalogue(bytes, "persistHYG.dat");
    } catch (const CatalogueFileError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(CatalogueFile, SampleSavesAndLoadsEqualInEveryColumn) {
    const persistHYG sample = Sample();
    ASSERT_GT(sample.RowCount(), 40u);
    // The sample holds both kinds of missing text: absent Gliese numbers and empty names.
    bool absentGl = false, emptyProper = false;
    for (std::size_t i = 0; i < sample.RowCount(); ++i) {
        absentGl = absentGl || sample.gl.IsAbsent(i);
        emptyProper = emptyProper || (!sample.proper.IsAbsent(i) && sample.proper[i].empty());
    }
    ASSERT_TRUE(absentGl && emptyProper);

    ScratchFolder dir;
    const auto file = dir.path() / "persistHYG.dat";
    PersistedDataHYG::SaveFile(sample, file);
    const persistHYG loaded = ReadCatalogueFile(file.string());
    EXPECT_TRUE(loaded == sample);
    // For each sample column the inner walk runs through all 38 loaded ones. if constexpr keeps ==
    // from being compiled for columns of different storage types, and the index check then picks
    // the one matching pair, so a failure names its column.
    sample.ForEachColumn([&](const ColumnInfo& info, const auto& column) {
        loaded.ForEachColumn([&](const ColumnInfo& other, const auto& back) {
            if constexpr (std::is_same_v<decltype(column), decltype(back)>) {
                if (info.index == other.index) {
                    EXPECT_TRUE(column == back) << info.field;
                }
            }
        });
    });
    for (std::size_t i = 0; i < sample.RowCount(); ++i) {
        // operator[] reads an absent entry as empty text, so only IsAbsent shows whether the two
        // were mixed up.
        EXPECT_EQ(loaded.gl.IsAbsent(i), sample.gl.IsAbsent(i)) << i;
        EXPECT_EQ(loaded.proper.IsAbsent(i), sample.proper.IsAbsent(i)) << i;
    }
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CatalogueFile, EmptyCatalogueRoundTrips) {
    const persistHYG empty;
    const persistHYG back = DecodeCatalogue(EncodeCatalogue(empty), "empty");
    EXPECT_EQ(back.RowCount(), 0u);
    // Equality also covers the private parts: an empty text column must come back with its single
    // offset 0, since a column with no offsets has size 0 too but compares unequal.
    EXPECT_TRUE(back == empty);
}

TEST(CatalogueFile, TruncationsAreRefusedAtEveryLength) {
    const std::vector<std::uint8_t> bytes = EncodeCatalogue(Sample());
    // 0 and 5 end inside the 8-byte magic and 8 right after it. The CRC takes the last 4 bytes, so
    // size - 5 also loses the last data byte and size - 1 cuts into the CRC itself.
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{8}, std::size_t{13}, std::size_t{40},
                               std::size_t{400}, bytes.size() / 2, bytes.size() - 5, bytes.size() - 1}) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const std::string why = Refusal(cut);
        if (length < 8) {
            EXPECT_NE(why.find("magic"), std::string::npos) << length << ": " << why;
        } else {
            EXPECT_NE(why.find("truncated at byte " + std::to_string(length)), std::string::npos)
                << length << ": " << why;
        }
        EXPECT_EQ(why.rfind("persistHYG.dat: ", 0), 0u) << why;
    }
}

TEST(CatalogueFile, DamageIsNamedByItsFault) {
    const persistHYG sample = Sample();
    const std::size_t rows = sample.RowCount();
    const std::vector<std::uint8_t> good = EncodeCatalogue(sample);
    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
        const char* says;
    };
    // Byte 20 holds the first column name's length and byte 21 its first letter; column 5 (gl)
    // starts after the names of id, hip, hd and hr.
    const std::size_t glName = 20 + (1 + 2 + 1) + (1 + 3 + 1) + (1 + 2 + 1) + (1 + 2 + 1) + 1;
    // A column's header entry is a length byte, the name and a type byte, hence the 2 extra bytes
    // per column. For gl that gives 20 + 4 + 5 + 4 + 4 = 37 for its length byte, 38 for its g and
    // 40 for its type. The loop's sum ends at the first byte of the id data.
    std::size_t dataStart = 20;
    for (const ColumnInfo& c : kColumns) dataStart += 2 + c.field.size();
    const Case cases[] = {
        {"magic", 0, 'X', "bad magic"},
        {"version", 8, 2, "version 2"},
        {"column count", 16, 37, "37 columns"},
        {"column name", glName, 'G', "column 5: expected \"gl\""},
        {"column type", glName + 2, 0, "column 5: expected \"gl\" (text)"},
        {"id data", dataStart + 1, 0x55, "CRC"},
        {"hip data", dataStart + 4 * rows, 0x55, "CRC"},
        {"last data byte", good.size() - 5, 0x7F, "CRC"},
        {"stored CRC", good.size() - 1, 0, "CRC"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        // Writing a value that is already there would leave the file intact, so in that case the
        // lowest bit is flipped: a stored CRC byte of 0 becomes 1.
        bad[c.at] = bad[c.at] == c.value ? static_cast<std::uint8_t>(c.value ^ 1) : c.value;
        const std::string why = Refusal(bad);
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_NE(Refusal(longer).find("1 unexpected bytes after the CRC"), std::string::npos);
    // The untouched bytes must pass, or the refusals above could have some cause other than the
    // damage.
    EXPECT_EQ(Refusal(good), "(accepted)");
}

TEST(CatalogueFile, EveryFlippedByteIsRefused) {
    // A small catalogue, so that every byte position is tried.
    persistHYG c;
    c.ForEachColumn([](const ColumnInfo& info, auto& column) {
        using C = std::decay_t<decltype(column)>;
        // hip, index 1, gets 10, 11 and 12; gl gets "gl0", an absent entry and "gl2", so both the
        // numeric data and the absent maps hold something to damage.
        for (int i = 0; i < 3; ++i) {
            if constexpr (std::is_same_v<C, TextColumn>) {
                if (i == 1)
                    column.AppendAbsent();
                else
                    column.Append(std::string(info.field) + std::to_string(i));
            } else {
                column.push_back(static_cast<typename C::value_type>(info.index * 10 + i));
            }
        }
    });
    const std::vector<std::uint8_t> good = EncodeCatalogue(c);
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::vector<std::uint8_t> bad = good;
        // XOR with a set bit changes the byte whatever its value was.
        bad[at] ^= 0x10;
        EXPECT_NE(Refusal(bad), "(accepted)") << "byte " << at;
    }
}

TEST(CatalogueFile, SaveWritesTheNamedFileAtomically) {
    ScratchFolder dir;
    const auto file = dir.path() / "sub.dat";
    const persistHYG sample = Sample();
    engine::WriteFileAtomically(file, std::string_view("old content"));
    PersistedDataHYG::SaveFile(sample, file);
    EXPECT_TRUE(ReadCatalogueFile(file.string()) == sample);
    // A folder that does not exist: an error, and nothing written.
    EXPECT_THROW(PersistedDataHYG::SaveFile(sample, dir.path() / "missing" / "x.dat"), engine::DataError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_THROW(ReadCatalogueFile((dir.path() / "none.dat").string()), engine::DataError);
}

TEST(CatalogueFile, ColumnsOfDifferentLengthsAreNotSaved) {
    persistHYG c = Sample();
    // label now has one entry more than id, which ColumnsAgree would report as false.
    c.label.AppendAbsent();
    EXPECT_THROW(EncodeCatalogue(c), std::invalid_argument);
}

}  // namespace
