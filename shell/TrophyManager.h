// The single entry point for unlocking trophies by number. The platform's trophy service is not
// called: an unlock is logged, nothing more. Instance is set when the manager runs its first
// frame and cleared when it is destroyed; callers skip the unlock while there is none.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace ZELT::PSVR {

class TrophyManager : public engine::Component {
public:
    static TrophyManager* Instance() { return instance_.get(); }

    // Logs "TrophyID Unlocked: <number>".
    void UnlockTrophy(int trophyNumber);
    // UnlockTrophy on the live manager; nothing when there is none.
    static void TryUnlock(int trophyNumber);

    void Start() override;
    void OnDestroy() override;

private:
    inline static engine::Handle<TrophyManager> instance_;
};

}  // namespace ZELT::PSVR
