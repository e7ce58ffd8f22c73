/*
 * Keeps a short list of landing results, best score first, by reading a whole JSON file, adding
 * one result and writing the whole list back. MergeNewResult drives this: ReadBestScores parses
 * the file and FromBestScoreJSONNode turns its elements into records, then the merge sorts, trims
 * and sends the records through CreateBestScoreJSONNode to an atomic write. The damaged flag
 * raised while reading travels back to the merge, which must call KeepAside before the write
 * replaces the file. The records live only for the duration of a call; the file is the sole state
 * that lasts.
 */
#include "landing/data/BestScoreData.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"

namespace fs = std::filesystem;

namespace {

const engine::Culture& Invariant() { return engine::Culture::Invariant(); }

// A missing key becomes an engine::JsonError, which the loop in ReadBestScores turns into one
// rejected element. The reference returned points into node and is valid only while node lives.
const engine::Json& Member(const engine::Json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end()) throw engine::JsonError(std::string("member \"") + key + "\" is missing");
    return *it;
}

int IntegerMember(const engine::Json& node, const char* key) {
    const engine::Json& v = Member(node, key);
    if (!v.is_number_integer()) {
        throw engine::JsonError(std::string("member \"") + key + "\" is not an integer: " + engine::DumpJson(v));
    }
    // Each value is fetched in its own signedness and narrowed only after in_range agrees, so a
    // huge unsigned number cannot turn negative, nor a large one wrap to a plausible score, before
    // the check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (std::in_range<int>(u)) return static_cast<int>(u);
    } else {
        const auto s = v.get<std::int64_t>();
        if (std::in_range<int>(s)) return static_cast<int>(s);
    }
    // Both branches fall through to here when the value does not fit: with a 32-bit int,
    // 2147483647 is returned above and 2147483648 is refused.
    throw engine::JsonError(std::string("member \"") + key + "\" is out of range: " + engine::DumpJson(v));
}

std::string StringMember(const engine::Json& node, const char* key) {
    const engine::Json& v = Member(node, key);
    if (!v.is_string()) {
        throw engine::JsonError(std::string("member \"") + key + "\" is not a string: " + engine::DumpJson(v));
    }
    return v.get<std::string>();
}

// Copies the file's bytes to the first free "<file>.corrupt-<n>", n from 1; false when no
// copy could be made.
bool KeepAside(const fs::path& file) {
    // Earlier copies are never reused: with ".corrupt-1" and ".corrupt-2" present, the copy goes
    // to ".corrupt-3". The search gives up after 9999.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // A name whose check fails with an error is treated like a taken one and passed over.
        if (fs::exists(aside, ec) || ec) continue;
        // With copy_options::none an existing target is an error, so a name taken since the check
        // above is not overwritten.
        if (fs::copy_file(file, aside, fs::copy_options::none, ec)) {
            engine::Log::Warning(std::string(BestScoreData::JSONFileName) + ": the damaged file was kept as " +
                                 aside.filename().string());
            return true;
        }
        engine::Log::Error(std::string(BestScoreData::JSONFileName) + ": cannot keep the damaged file as " +
                           aside.string() + ": " + ec.message());
        // A failed copy ends the search instead of trying the next number; false makes
        // MergeNewResult return without writing.
        return false;
    }
    engine::Log::Error(std::string(BestScoreData::JSONFileName) + ": no free name to keep the damaged file aside");
    return false;
}

}  // namespace

engine::DateTime BestScoreData::LocalNow() { return engine::DateTime::Now(); }

BestScoreData::BestScoreData(int score, int penalty, int rating, std::string location, std::string information,
                             int usedgyro, int stability, int glideslope, int hud)
    : BestScoreData(score, penalty, rating, std::move(location), std::move(information), usedgyro, stability,
                    glideslope, hud, engine::DateTime::Now()) {}

// Several int parameters stand side by side, so swapped arguments still compile. The order is
// score, penalty, rating, the two texts, then gyro, stability, glideslope and HUD.
BestScoreData::BestScoreData(int score, int penalty, int rating, std::string location, std::string information,
                             int usedgyro, int stability, int glideslope, int hud, const engine::DateTime& dateTime)
    : m_score(score),
      m_penalty(penalty),
      m_rating(rating),
      m_location(std::move(location)),
      m_information(std::move(information)),
      m_usedgyro(usedgyro),
      m_usedstability(stability),
      m_glideslope(glideslope),
      m_hud(hud),
      m_datetime(dateTime) {}

// Pattern and culture must stay the same as in the ParseExact call of FromBestScoreJSONNode, or
// written records could not be read back. The pattern has no seconds: a stamp of 14:05:37 is
// stored as 14:05.
std::string BestScoreData::GetDateTime() const { return m_datetime.ToString(DateTimeCultureInfo, Invariant()); }
std::string BestScoreData::GetDateOnly() const { return m_datetime.ToString(DateOnlyCultureInfo); }
std::string BestScoreData::GetTimeOnly() const { return m_datetime.ToString(TimeOnlyCultureInfo); }

// Counterpart of FromBestScoreJSONNode, and the two must change together. A new member that is
// required there would make every element of an already written file fail, since Member throws on
// a missing key.
engine::Json BestScoreData::CreateBestScoreJSONNode() const {
    engine::Json node = engine::Json::object();
    node[ScoreKey] = m_score;
    node[PenaltyKey] = m_penalty;
    node[RatingKey] = m_rating;
    node[LocationKey] = m_location;
    node[InformationKey] = m_information;
    node[UsedGyroKey] = m_usedgyro;
    node[UsedStabilityKey] = m_usedstability;
    node[GlideslopeKey] = m_glideslope;
    node[HUDKey] = m_hud;
    node[DateTimeKey] = GetDateTime();
    return node;
}

// The first member that fails ends the reading, so the log names one problem per element. Members
// with other names are not looked at, and they vanish at the next merge because only the known
// ones are written.
BestScoreData BestScoreData::FromBestScoreJSONNode(const engine::Json& node) {
    if (!node.is_object()) throw engine::JsonError("not an object: " + engine::DumpJson(node));
    const int score = IntegerMember(node, ScoreKey);
    const int penalty = IntegerMember(node, PenaltyKey);
    const int rating = IntegerMember(node, RatingKey);
    const int usedgyro = IntegerMember(node, UsedGyroKey);
    const int stability = IntegerMember(node, UsedStabilityKey);
    const int glideslope = IntegerMember(node, GlideslopeKey);
    const int hud = IntegerMember(node, HUDKey);
    std::string location = StringMember(node, LocationKey);
    std::string information = StringMember(node, InformationKey);
    const std::string text = StringMember(node, DateTimeKey);
    const auto dateTime = engine::DateTime::ParseExact(text, DateTimeCultureInfo, Invariant());
    // An empty result means the text did not match, for instance a month of 13; it is thrown as a
    // JsonError so that the caller rejects this element like any other bad one.
    if (!dateTime) {
        throw engine::JsonError(std::string("member \"") + DateTimeKey + "\" is not a date in the form " +
                                DateTimeCultureInfo + ": \"" + text + "\"");
    }
    return BestScoreData(score, penalty, rating, std::move(location), std::move(information), usedgyro, stability,
                         glideslope, hud, *dateTime);
}

BestScoreData::FileContent BestScoreData::ReadBestScores(const fs::path& folder) {
    FileContent content;
    const fs::path file = folder / JSONFileName;
    std::error_code ec;
    content.exists = fs::exists(file, ec);
    if (!content.exists) return content;

    engine::Json array;
    try {
        array = engine::ParseJson(engine::ReadTextFile(file, MaxFileSize), file.string());
    } catch (const engine::DataError& e) {
        engine::Log::Error(std::string(JSONFileName) + ": unreadable, no scores kept: " + e.what());
        // Both exists and damaged are now true and records is empty, so a merge goes on with the
        // new result alone, once the old bytes are copied aside.
        content.damaged = true;
        return content;
    }
    if (!array.is_array()) {
        engine::Log::Error(std::string(JSONFileName) + ": unreadable, no scores kept: " + file.string() +
                           " does not hold a JSON array");
        content.damaged = true;
        return content;
    }
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The try sits inside the loop so that one bad element does not cost the rest. If element
        // 1 of three lacks "hud", elements 0 and 2 are kept; the logged index counts positions in
        // the file, not in records.
        try {
            content.records.push_back(FromBestScoreJSONNode(array[i]));
        } catch (const engine::JsonError& e) {
            engine::Log::Error(std::string(JSONFileName) + ": element " + std::to_string(i) + " rejected: " + e.what());
            content.damaged = true;
        }
    }
    return content;
}

std::vector<BestScoreData> BestScoreData::MergeNewResult(const fs::path& folder, int score, int penalty, int rating,
                                                         const std::string& location, const std::string& information,
                                                         int usedgyro, int stability, int glideslope, int hud,
                                                         const Clock& clock) {
    // The result is stamped before the file is touched. An empty clock falls back to LocalNow,
    // because calling an empty std::function throws.
    BestScoreData result(score, penalty, rating, location, information, usedgyro, stability, glideslope, hud,
                         clock ? clock() : LocalNow());
    const fs::path file = folder / JSONFileName;

    std::vector<BestScoreData> scores;
    bool damaged = false;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        engine::Log::Warning(std::string("FILE EXISTS: Reading BestScores JSON file: ") + JSONFileName);
        FileContent content = ReadBestScores(folder);
        scores = std::move(content.records);
        damaged = content.damaged;
        // The new result must go in last: the stable sort then leaves it behind older records of
        // equal score. When ten are held and the lowest is 500, a new 500 ends up eleventh and is
        // trimmed.
        scores.push_back(std::move(result));
        // The comparison has to be a strict greater-than; with >= equal scores would each come
        // before the other, which the sort does not allow.
        std::stable_sort(scores.begin(), scores.end(),
                         [](const BestScoreData& a, const BestScoreData& b) { return a.m_score > b.m_score; });
        // Without this test, begin() + 10 would point past the end of a shorter list.
        if (scores.size() > static_cast<std::size_t>(NumberOfScoresToSave)) {
            scores.erase(scores.begin() + NumberOfScoresToSave, scores.end());
        }
        engine::Log::Message(std::string("Writing BestScores JSON file: ") + JSONFileName);
    } else {
        engine::Log::Warning(std::string("FILE DOES NOT EXIST: ") + JSONFileName);
        scores.push_back(std::move(result));
    }

    // A damaged file is kept before it is replaced; when it cannot be, it is left alone.
    if (damaged && !KeepAside(file)) return scores;

    try {
        // Building the array and dumping it happen inside the same try as the write, so an
        // exception from any of these steps is logged and the merged list is still returned.
        engine::Json array = engine::Json::array();
        for (const BestScoreData& s : scores) array.push_back(s.CreateBestScoreJSONNode());
        engine::WriteFileAtomically(file, engine::DumpJson(array) + "\n");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot write ") + file.string() + ", the old file is kept: " + e.what());
    }
    return scores;
}

std::vector<BestScoreData> BestScoreData::MergeNewResult(int score, int penalty, int rating,
                                                         const std::string& location, const std::string& information,
                                                         int usedgyro, int stability, int glideslope, int hud,
                                                         const Clock& clock) {
    fs::path folder;
    try {
        folder = engine::DataFolders::PersistentDataPath();
    } catch (const std::exception& e) {
        // Without a folder nothing is merged, and the list returned is empty, without even the new
        // result. A failed write differs: there the merged list comes back.
        engine::Log::Error(std::string("cannot merge the best scores: ") + e.what());
        return {};
    }
    return MergeNewResult(folder, score, penalty, rating, location, information, usedgyro, stability, glideslope, hud,
                          clock);
}

void NoltBestScoresWorking::Start() {
    // The flags read gyro 1, stability 0, glideslope 1, HUD 0. Each start adds the same 12100
    // again with a fresh stamp, so ten starts on a list of lower scores fill all ten places.
    BestScoreData::MergeNewResult(12100, 1000, 5, "White Sands", "You landed too hard!", 1, 0, 1, 0);
}
