// The ten best landings: one record per scored landing, and the file that keeps them,
// persistent data folder + "/BestScoresJSON.json".
//
// The file is UTF-8 text holding one compact JSON array and a line end. Each element is an
// object with exactly the members "score", "penalty", "rating" (integers), "location",
// "information" (strings), "usedgyro", "stability", "glideslope", "hud" (0 or 1) and
// "datetime" ("MM/dd/yyyy HH:mm" in the invariant culture), in that order. The array holds at
// most ten elements, highest score first, the older first among equal scores.
//
// Reading is strict: the integer members must be JSON integers in the range of an int, the
// strings strings, and the date must match its pattern exactly. A file that cannot be read
// whole (no JSON, not an array, larger than 1 MiB) or with elements that fail that reading is
// copied aside, byte for byte, as "BestScoresJSON.json.corrupt-<n>" before the merge writes
// its result; the elements that do read are kept and each rejected one is logged with its
// index and the reason. The merge never throws: a failure to write is logged, the old file
// stays as it was and the caller goes on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/data/Json.h"
#include "engine/runtime/Component.h"

class BestScoreData {
public:
    static constexpr const char* ScoreKey = "score";
    static constexpr const char* PenaltyKey = "penalty";
    static constexpr const char* DateTimeKey = "datetime";
    static constexpr const char* RatingKey = "rating";
    static constexpr const char* LocationKey = "location";
    static constexpr const char* InformationKey = "information";
    static constexpr const char* UsedGyroKey = "usedgyro";
    static constexpr const char* UsedStabilityKey = "stability";
    static constexpr const char* GlideslopeKey = "glideslope";
    static constexpr const char* HUDKey = "hud";
    static constexpr const char* DateTimeCultureInfo = "MM/dd/yyyy HH:mm";
    static constexpr const char* DateOnlyCultureInfo = "MM/dd/yyyy";
    static constexpr const char* TimeOnlyCultureInfo = "HH:mm";

    static constexpr const char* JSONFileName = "BestScoresJSON.json";
    static constexpr int NumberOfScoresToSave = 10;
    // Larger files are not read.
    static constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

    // Where a new result's date and time come from: the local clock, or a fixed one in tests.
    using Clock = std::function<engine::DateTime()>;
    static engine::DateTime LocalNow();

    // Stamped with the local date and time.
    BestScoreData(int score, int penalty, int rating, std::string location, std::string information, int usedgyro,
                  int stability, int glideslope, int hud);
    BestScoreData(int score, int penalty, int rating, std::string location, std::string information, int usedgyro,
                  int stability, int glideslope, int hud, const engine::DateTime& dateTime);

    int GetScore() const { return m_score; }
    int GetPenalty() const { return m_penalty; }
    int GetRating() const { return m_rating; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetInformation() const { return m_information; }
    int GetUsedGyro() const { return m_usedgyro; }
    int GetUsedStability() const { return m_usedstability; }
    int GetGlideslope() const { return m_glideslope; }
    int GetHUD() const { return m_hud; }
    // "MM/dd/yyyy HH:mm" in the invariant culture: the stored form.
    std::string GetDateTime() const;
    // Display forms in the device's current culture.
    std::string GetDateOnly() const;
    std::string GetTimeOnly() const;

    // The record as an object with the ten members of the file, in the file's order.
    engine::Json CreateBestScoreJSONNode() const;
    // One element of the file, read strictly. Throws engine::JsonError saying what is wrong.
    static BestScoreData FromBestScoreJSONNode(const engine::Json& node);

    // The records of folder/BestScoresJSON.json in file order; none when the file does not
    // exist. `damaged` tells whether anything was rejected; each rejection is logged.
    struct FileContent {
        bool exists = false;
        bool damaged = false;
        std::vector<BestScoreData> records;
    };
    static FileContent ReadBestScores(const std::filesystem::path& folder);

    // Merges a new result, stamped by `clock`, into folder/BestScoresJSON.json and returns the
    // list as written (or as it would have been when the write failed).
    static std::vector<BestScoreData> MergeNewResult(const std::filesystem::path& folder, int score, int penalty,
                                                     int rating, const std::string& location,
                                                     const std::string& information, int usedgyro, int stability,
                                                     int glideslope, int hud, const Clock& clock = LocalNow);
    // The same in the persistent data folder.
    static std::vector<BestScoreData> MergeNewResult(int score, int penalty, int rating, const std::string& location,
                                                     const std::string& information, int usedgyro, int stability,
                                                     int glideslope, int hud, const Clock& clock = LocalNow);

private:
    int m_score;
    int m_penalty;
    int m_rating;
    std::string m_location;
    std::string m_information;
    int m_usedgyro;
    int m_usedstability;
    int m_glideslope;
    int m_hud;
    engine::DateTime m_datetime;
};

// Developer component: when it starts, merges a fixed sample result into the best scores of the
// persistent data folder.
class NoltBestScoresWorking : public engine::Component {
public:
    static constexpr int NumberOfScoresToSave = BestScoreData::NumberOfScoresToSave;

    void Start() override;
};
