/*
 * Turns listed assets into vectors of intro cards and music clips. Both loaders read from the
 * given store and keep the list order, so an index into the result is also an index into the list.
 */
#include "shell/interaction/IntroContent.h"

#include <cmath>

#include "engine/audio/AudioClipList.h"
#include "engine/data/DataError.h"

namespace VXA::Data {

std::vector<std::shared_ptr<IntroCard>> LoadIntroCards(std::string_view asset, engine::AssetStore& store) {
    const auto list = store.Load<IntroCardList>(asset);
    std::vector<std::shared_ptr<IntroCard>> cards;
    for (std::size_t i = 0; i < list->Cards.size(); ++i) {
        const IntroCardEntry& entry = list->Cards[i];
        // NaN needs the isfinite test, since it would pass both comparisons. 0 and 60 are
        // accepted, 60.5 is not; a single bad entry throws, so the caller gets no cards rather
        // than a shortened list with shifted indices.
        if (!std::isfinite(entry.Duration) || entry.Duration < 0.0f || entry.Duration > kMaxCardSeconds)
            throw engine::DataError(std::string(asset) + ": Cards[" + std::to_string(i) + "] \"" + entry.Name +
                                    "\": the duration must be 0 to " +
                                    std::to_string(static_cast<int>(kMaxCardSeconds)) + " seconds");
        auto card = std::make_shared<IntroCard>();
        card->_useCard = entry.UseCard;
        card->_textlines = entry.Lines;
        card->duration = entry.Duration;
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<std::shared_ptr<engine::AudioClip>> LoadIntroClips(std::string_view asset, engine::AssetStore& store) {
    engine::AudioClipListOptions options;
    options.silence = engine::ListedSilence::LengthOnly;
    const engine::AudioClipSet set = engine::LoadAudioClipList(asset, options, store);
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // The clips are handed out as shared pointers, so they outlive the local set.
    for (const auto& item : set.items()) clips.push_back(item.clip);
    return clips;
}

}  // namespace VXA::Data
