/*
 * Turns a replay record into JSON text, compresses it and puts it on disk, and takes the opposite
 * path from bytes back to a record. The gzipped forms are thin layers over the plain text forms,
 * so both ways of reading end in the same check for finite numbers. Nothing is kept between calls:
 * failures leave as exceptions, and no half-read record reaches the caller.
 */
#include "landing/data/SerializableReplay.h"

#include <cmath>
#include <system_error>

#include "engine/data/DataError.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "landing/data/ParallelGzip.h"
#include "landing/data/RecordJson.h"

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Frames reach the physics body as they are: their time, pose and velocities must be numbers.
void CheckFrames(const std::vector<KORV::Replay::ReplayFrame>& frames) {
    // The JSON reader accepts null for a float and stores NaN, so a well-formed text can still
    // fail here. A null time in the third frame is reported as $.replayData[2].time; only the
    // first bad member found is named.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const KORV::Replay::ReplayFrame& f = frames[i];
        const KORV::Replay::VehicleConfiguration& v = f.vehicleConfig;
        const char* bad = nullptr;
        if (!std::isfinite(f.time)) {
            bad = "time";
        } else if (!Finite(v.VehiclePosition)) {
            bad = "vehicleConfig.VehiclePosition";
        } else if (!Finite(v.VehicleRotation)) {
            bad = "vehicleConfig.VehicleRotation";
        } else if (!Finite(v.VehicleVelocity)) {
            bad = "vehicleConfig.VehicleVelocity";
        } else if (!Finite(v.VehicleAngularVelocity)) {
            bad = "vehicleConfig.VehicleAngularVelocity";
        }
        if (bad != nullptr) {
            throw engine::JsonError("replay: $.replayData[" + std::to_string(i) + "]." + bad +
                                    " is not a finite number");
        }
    }
}

}  // namespace

int ZlibLevel(CompressionLevel level) {
    switch (level) {
        case CompressionLevel::Optimal: return 6;
        case CompressionLevel::Fastest: return 1;
        case CompressionLevel::NoCompression: return 0;
        case CompressionLevel::SmallestSize: return 9;
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then gets the
    // level of Optimal.
    return 6;
}

std::string SerializableReplay::SerializeToJson() const {
    // Reserving up front spares the string repeated growing and copying: 10,000 frames reserve
    // 30,721,024 bytes. It is an estimate and no limit, so longer text still fits.
    std::string text;
    // About 2.8 KB a frame.
    text.reserve(1024 + replayData.size() * 3072);
    landing_data::AppendJson(text, *this);
    return text;
}

std::vector<std::uint8_t> SerializableReplay::SerializeToGZippedJson(CompressionLevel level) const {
    // The compressor sees the text through a string_view; the temporary string lives until the
    // whole expression ends, hence beyond the call.
    return landing_data::GzipCompressParallel(SerializeToJson(), ZlibLevel(level));
}

SerializableReplay SerializableReplay::DeserializeFromJson(std::string_view text) {
    SerializableReplay record = landing_data::ReadRecordJson<SerializableReplay>(text, "replay");
    CheckFrames(record.replayData);
    return record;
}

SerializableReplay SerializableReplay::DeserializeFromGZippedJson(std::span<const std::uint8_t> bytes) {
    return DeserializeFromJson(engine::GzipDecompressToString(bytes, MaxInflatedSize));
}

std::filesystem::path WriteReplayFile(const std::filesystem::path& folder, std::string_view name,
                                      const SerializableReplay& record, CompressionLevel level) {
    // Both separators are refused on every platform, and before the folder is created, so a bad
    // name leaves nothing behind on disk.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        throw engine::DataError("replay file name \"" + std::string(name) + "\" is not a file name inside " +
                                folder.string());
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error for create_directories and leaves ec clear.
    if (ec) throw engine::DataError("cannot create the replay folder " + folder.string() + ": " + ec.message());
    const std::filesystem::path file = engine::ResolveInside(folder, name);
    // The record is serialised and compressed in full before the file function is entered, so a
    // failure there cannot touch the target.
    engine::WriteFileAtomically(file, record.SerializeToGZippedJson(level));
    return file;
}
