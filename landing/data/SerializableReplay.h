// The replay file of a finished landing: the approach flown, the event times and the recorded
// frames, as compact UTF-8 JSON {"approachData":..,"replayMetadata":..,"replayData":[..]}
// (members in declaration order), usually gzip-compressed.
//
// The text is written straight from the record and read through simdjson (RecordJson.h), and the
// gzip stream is compressed on several threads (ParallelGzip.h): a landing's ten thousand frames
// are some 27 MB of text.
//
// Reading builds a whole new record or throws: bytes that are not gzip, a stream that inflates
// past 64 MiB, text that is not JSON or not shaped like the record (engine::DataError and
// engine::JsonError, naming the place in the document), and frames whose time, pose or
// velocities are not finite (they would be handed to the physics body). Members missing from
// the text keep their empty values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"
#include "flight/records/VehicleRecords.h"
#include "orbiter/Replay.h"

// zlib levels: Optimal 6, Fastest 1, NoCompression 0, SmallestSize 9.
enum class CompressionLevel { Optimal, Fastest, NoCompression, SmallestSize };

int ZlibLevel(CompressionLevel level);

class SerializableReplay {
public:
    static constexpr std::size_t MaxInflatedSize = std::size_t{64} << 20;

    SerializableReplay() = default;

    KORV::ApproachPreset::ApproachPresetData approachData;
    KORV::Replay::ReplayMetadata replayMetadata;
    std::vector<KORV::Replay::ReplayFrame> replayData;

    std::string SerializeToJson() const;
    std::vector<std::uint8_t> SerializeToGZippedJson(CompressionLevel level) const;

    static SerializableReplay DeserializeFromJson(std::string_view text);
    static SerializableReplay DeserializeFromGZippedJson(std::span<const std::uint8_t> bytes);
};

SHUTTLE_JSON_RECORD(SerializableReplay, approachData, replayMetadata, replayData)

// Writes the record gzip-compressed to folder/name: a file name inside the folder (not empty,
// ".", "..", nor a path that leaves it), the folder created when missing, the bytes written to a
// temporary file and renamed over the target. Throws engine::DataError and leaves any old file
// as it was. Returns the path written.
std::filesystem::path WriteReplayFile(const std::filesystem::path& folder, std::string_view name,
                                      const SerializableReplay& record,
                                      CompressionLevel level = CompressionLevel::Optimal);
