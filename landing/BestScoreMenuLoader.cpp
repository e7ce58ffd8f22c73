/*
 * Builds the score board once, at start: old rows are removed, the stored landings are read and
 * sorted, and each becomes a copy of the template that `FillRow` writes into. Leaving early, for
 * want of a file or a template, leaves the board without rows.
 */
#include "landing/BestScoreMenuLoader.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/runtime/World.h"
#include "engine/ui/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// A row without a child of that name is left as it is, so a template may omit fields.
void SetChildText(engine::Object& row, const char* child, const std::string& text) {
    if (auto* widget = engine::ui::FindChildComponent<engine::ui::Text>(row, child)) widget->SetText(text);
}

}  // namespace

void BestScoreMenuLoader::Start() {
    for (engine::Object* old : world().FindObjectsWithTag("BestScoreContainer")) {
        // The template may carry the tag itself and must survive, as the rows below are copied
        // from it.
        if (old != _ScoreContainerTemplate.get()) world().Destroy(*old);
    }

    const std::filesystem::path where = folder.empty() ? engine::DataFolders::PersistentDataPath() : folder;
    _bestScores.clear();
    std::error_code ec;
    // With the error code this overload does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::exists(where / JSONFileName, ec)) {
        engine::Log::Warning("Not BestScores currently saved");
        return;
    }
    engine::Log::Warning(std::string("FILE EXISTS: Reading BestScores JSON file: ") + JSONFileName);
    BestScoreData::FileContent content = BestScoreData::ReadBestScores(where);
    _bestScores = std::move(content.records);
    // Stable, so equal scores keep their order in the file.
    std::stable_sort(_bestScores.begin(), _bestScores.end(),
                     [](const BestScoreData& a, const BestScoreData& b) { return a.GetScore() > b.GetScore(); });

    if (!_ScoreContainerTemplate || !_ScoreContainerParent) {
        engine::Log::Error("BestScoreMenuLoader: the row template or its parent is not set");
        return;
    }
    for (size_t i = 0; i < _bestScores.size(); ++i) {
        engine::Object& row = world().Instantiate(*_ScoreContainerTemplate, &_ScoreContainerParent->transform());
        row.SetActive(false);
        engine::Vector3 local = row.transform().localPosition();
        // Measured from the template's own position: rows 0, 1 and 2 sit 0, 20 and 40 units below
        // it.
        local.y -= RowSpacing * static_cast<float>(i);
        row.transform().SetLocalPosition(local);
        FillRow(row, _bestScores[i]);
        row.SetActive(true);
    }
}

void BestScoreMenuLoader::FillRow(engine::Object& row, const BestScoreData& record) const {
    SetChildText(row, "Score", std::to_string(record.GetScore()));
    SetChildText(row, "UsedGyro", record.GetUsedGyro() == 1 ? "Gyro" : "");
    const int rating = record.GetRating();
    // A rating of 2 changes the first two stars; one outside 1 to 3 leaves the template's images
    // alone.
    if (rating >= 1 && rating <= 3) {
        static constexpr const char* kStars[] = {"PerformanceStar1", "PerformanceStar2", "PerformanceStar3"};
        for (int s = 0; s < rating; ++s) {
            if (auto* image = engine::ui::FindChildComponent<engine::ui::Image>(row, kStars[s]))
                image->SetSprite(_RatingStar);
        }
    }
    const std::string& location = record.GetLocation();
    SetChildText(row, "LocationText", location.find("White") != std::string::npos ? "White Sands" : location);
    SetChildText(row, "InformationText", record.GetInformation());
    SetChildText(row, "Time", record.GetTimeOnly());
    SetChildText(row, "Date", record.GetDateOnly());
}
