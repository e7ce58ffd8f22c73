// The logical scenes of the experience, in the order of the full experience.
//
// The enumeration belongs to the product scene loader, which stands above the layers that
// need it (the landing record names the scene that follows a landing). It therefore lives in
// a small base of that loader: the loader derives from SceneLoaderBase, so code above reads
// it as VXA::SceneLoader::SceneIndex, and code below the loader as
// VXA::SceneLoaderBase::SceneIndex (the same type).
#pragma once

namespace VXA {

struct SceneLoaderBase {
    enum class SceneIndex : int {
        Start = 0,
        Loader = 1,
        MainMenu = 2,
        Launch = 3,
        Deploy = 4,
        LandingDayEdwards = 5,
        ServiceMission1 = 6,
        PhotoViewer = 7,
        LandingNightKSC = 8,
        ServiceMission3B = 9,
        ScaleOfStars = 10,
        LandingDayKSC = 11,
        ServiceMission4 = 12,
        SpaceVisualization = 13,
        LandingNightEdwards = 14,
        LandingDayWhiteSands = 15,
        LandingNightWhiteSands = 16,
        ExploreShuttle = 17,
    };
};

}  // namespace VXA
