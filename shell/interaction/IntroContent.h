// The intro cards and intro music of the logical scenes, read from assets: a card list
// ("cards/IntroCards": one card per logical scene 0-17 and the story-landing card 18) and a clip
// list ("audio/IntroClips": one clip per logical scene 0-17; silence stands in for absent files).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "shell/IntroCard.h"

namespace VXA::Data {

struct IntroCardEntry {
    std::string Name;
    std::vector<std::string> Lines;
    float Duration = 0.0f;
    bool UseCard = true;
};
struct IntroCardList {
    std::vector<IntroCardEntry> Cards;
};
SHUTTLE_JSON_RECORD(IntroCardEntry, Name, Lines, Duration, UseCard)
SHUTTLE_JSON_RECORD(IntroCardList, Cards)
SHUTTLE_JSON_STRICT(IntroCardEntry)
SHUTTLE_JSON_STRICT(IntroCardList)

inline constexpr const char* kIntroCardsAsset = "cards/IntroCards";
inline constexpr const char* kIntroClipsAsset = "audio/IntroClips";
// A card stays at most this long.
inline constexpr float kMaxCardSeconds = 60.0f;

// The cards in list order. Throws engine::DataError naming the asset (and the card for a duration
// that is negative, not finite or above kMaxCardSeconds).
std::vector<std::shared_ptr<IntroCard>> LoadIntroCards(std::string_view asset = kIntroCardsAsset,
                                                       engine::AssetStore& store = engine::AssetStore::Default());
// The clips in list order. Throws engine::DataError naming the asset.
std::vector<std::shared_ptr<engine::AudioClip>> LoadIntroClips(
    std::string_view asset = kIntroClipsAsset, engine::AssetStore& store = engine::AssetStore::Default());

}  // namespace VXA::Data
