/*
 * Passes `firstSceneIndex` to the loader's LoadNewScene; without a loader instance, enabling does
 * nothing.
 */
#include "shell/LoadSceneOnEnable.h"

#include "shell/S_SceneLoader.h"

namespace ZELT::SceneManagement {

void LoadSceneOnEnable::OnEnable() {
    if (S_SceneLoader* loader = S_SceneLoader::Instance()) loader->LoadNewScene(firstSceneIndex);
}

}  // namespace ZELT::SceneManagement
