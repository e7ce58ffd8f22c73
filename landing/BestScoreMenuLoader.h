// The menu's board of best landings: when it starts it removes the rows of an earlier showing
// (objects tagged "BestScoreContainer") and makes one row per stored landing from the row
// template, highest score first, 20 units apart. The file is only read here: a damaged file shows
// the rows that read strictly, the rest is logged, and the file stays as it is.
//
// Row children, found by name at any depth: "Score", "UsedGyro", "PerformanceStar1".."3",
// "LocationText", "InformationText", "Time", "Date".
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Sprite.h"
#include "landing/data/BestScoreData.h"

class BestScoreMenuLoader : public engine::Component {
public:
    static constexpr const char* JSONFileName = BestScoreData::JSONFileName;
    static constexpr int NumberOfScoresToSave = BestScoreData::NumberOfScoresToSave;
    static constexpr float RowSpacing = 20.0f;

    engine::Handle<engine::Object> _ScoreContainerTemplate;
    engine::Handle<engine::Object> _ScoreContainerParent;
    std::shared_ptr<engine::ui::Sprite> _RatingStar;
    std::vector<BestScoreData> _bestScores;

    // The folder holding the file; empty means the persistent data folder.
    std::filesystem::path folder;

    void Start() override;

private:
    void FillRow(engine::Object& row, const BestScoreData& record) const;
};
