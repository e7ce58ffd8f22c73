// The save-data adapter on the local stand-in service: the capture, the auto-save
// routine's happy path and its error paths, the load, and the service's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/data/tests/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"
#include "shell/rendering/SaveManager.h"

namespace {

namespace fs = std::filesystem;
using ZELT::FileIO::SaveManager;
namespace SD = ZELT::FileIO::SaveData;

// Fixture for a world with a SaveManager and its screenshot camera. Members are destroyed in
// reverse order, so the world goes before the temp folder, and render, which is built on the
// world, goes before it. shotCam and save point at components that belong to world objects; they
// dangle once those objects are destroyed.
struct SaveWorld {
    engine::testing::TempFolder temp;
    engine::World world;
    engine::RenderSystem render{world};
    engine::Camera* shotCam = nullptr;
    SaveManager* save = nullptr;

    SaveWorld() {
        // The service keeps its mounts, size limit and injection in static state, so it is reset
        // here and again in the destructor to stop one test from influencing the next.
        SD::LocalSaveData::Reset();
        engine::DataFolders::SetPersistentDataPath(temp.path());
        // Activation is held back until this batch goes out of scope at the end of the
        // constructor. The SaveManager therefore wakes with screenshotCamera already set, and
        // tests can check its textures right after construction.
        auto batch = world.DeferActivation();
        engine::Object& cam = world.CreateObject("ScreenshotCamera");
        shotCam = &cam.AddComponent<engine::Camera>();
        engine::Object& o = world.CreateObject("SaveManager");
        save = &o.AddComponent<SaveManager>();
        save->screenshotCamera = shotCam;
    }
    ~SaveWorld() {
        SD::LocalSaveData::Reset();
        engine::DataFolders::SetPersistentDataPath({});
    }
    // Where user 0's "Autosave" directory ends up on disk. The user id and the directory name must
    // match those passed to StartAutoSaveProcess below.
    fs::path Folder() const { return temp.path() / "SaveData" / "0" / "Autosave"; }
};

TEST(SaveManager, CreatesTargetsAndCapturesOnRequest) {
    SaveWorld w;
    EXPECT_EQ(SaveManager::Instance(), w.save);
    ASSERT_NE(w.save->rendTex, nullptr);
    EXPECT_EQ(w.save->rendTex->width(), 912);
    EXPECT_EQ(w.save->rendTex->depth(), 24);
    EXPECT_EQ(w.save->iconRTex->width(), 228);
    EXPECT_EQ(w.save->iconRTex->filterMode(), engine::FilterMode::Bilinear);
    EXPECT_EQ(w.save->screenshotTex->height(), 228);
    EXPECT_EQ(w.shotCam->targetTexture(), w.save->rendTex);
    EXPECT_FALSE(w.shotCam->enabled());
    EXPECT_EQ(w.shotCam->clearFlags(), engine::CameraClearFlags::SolidColor);

    // A null source camera is ignored: no capture becomes pending.
    w.save->DoScreenShot(nullptr);
    EXPECT_FALSE(w.save->IsWaiting());

    engine::Object& src = w.world.CreateObject("Main");
    auto& main = src.AddComponent<engine::Camera>();
    src.transform().SetPosition({1, 2, 3});
    src.transform().SetLocalScale({2, 2, 2});
    main.SetFarClipPlane(77);
    // Stale bytes are planted so that the empty check below proves the request itself drops the
    // previous picture, before any frame has run.
    w.save->screenShotBytes = {1, 2, 3};
    w.save->DoScreenShot(&main);
    EXPECT_TRUE(w.save->IsWaiting());
    EXPECT_TRUE(w.save->screenShotBytes.empty());
    EXPECT_EQ(w.shotCam->fieldOfView(), 45.0f);
    EXPECT_EQ(w.shotCam->farClipPlane(), 77.0f);
    EXPECT_EQ(w.shotCam->transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(w.shotCam->targetTexture(), w.save->rendTex) << "keeps its own target";

    // Marks where the new recordings begin, so a camera drawn before the request cannot satisfy
    // the check for a render into rendTex.
    const size_t cams = w.render.recording()->cameras().size();
    w.world.RunFrame();
    EXPECT_FALSE(w.save->IsWaiting());
    EXPECT_FALSE(w.shotCam->enabled());
    const auto& rec = w.render.recording()->cameras();
    bool shot = false;
    for (size_t i = cams; i < rec.size(); ++i) shot = shot || rec[i].target == w.save->rendTex.get();
    EXPECT_TRUE(shot) << "one render into rendTex";
    w.world.RunFrame();
    // The recording backend renders no pixels; the read-back logs that and leaves no bytes.
    // (The GL test checks the picture.)
}

TEST(SaveManager, AutoSaveWritesTextsIconAndParamsThenUnmounts) {
    SaveWorld w;
    // The icon bytes are supplied directly, because a capture yields none on the recording
    // backend. The same bytes are expected back from icon.png.
    w.save->screenShotBytes = w.save->screenshotTex->EncodeToPNG();
    engine::LogCapture log;
    w.save->StartAutoSave();
    w.world.RunFrames(10);
    EXPECT_EQ(w.save->state(), SaveManager::SaveState::Exit);
    EXPECT_EQ(SD::LocalSaveData::mountedCount(), 0);
    // Both messages in the error test's table contain "auto-save", so this one substring rules out
    // either having been logged.
    EXPECT_FALSE(log.Contains("auto-save"));
    ASSERT_TRUE(fs::exists(w.Folder() / "Autosave1.txt"));
    EXPECT_EQ(engine::ReadTextFile(w.Folder() / "Autosave2.txt"), "Auto-save text two");
    const auto png = engine::ReadFileBytes(w.Folder() / "icon.png");
    EXPECT_EQ(png, w.save->screenShotBytes);
    const engine::Json params = engine::ParseJson(engine::ReadTextFile(w.Folder() / "params.json"));
    EXPECT_EQ(params["title"], "Autosave - ");
    EXPECT_EQ(params["subTitle"], "Subtitle for auto-save ");
    EXPECT_EQ(params["detail"], "Details for auto-save ");

    // The load reads the files written by the save above, so it has to run second in the same
    // world. It must also give back its own mount.
    w.save->StartAutoSaveLoad();
    w.world.RunFrames(5);
    EXPECT_EQ(w.save->loadedTexts(), (std::vector<std::string>{"Auto-save text one", "Auto-save text two"}));
    EXPECT_EQ(SD::LocalSaveData::mountedCount(), 0);
}

// Runs the same save once per row with a different failure. Each pass builds a fresh SaveWorld,
// whose reset clears the limit or injection of the row before.
TEST(SaveManager, ErrorPathsReportAndUnmount) {
    struct Case {
        const char* name;
        std::optional<uint64_t> limit;
        const char* injectAt;
        uint32_t code;
        const char* message;  // nullptr: ignored by the handler
    };
    const Case cases[] = {
        {"no space", 1000, nullptr, SD::kNoSpace, "There is no space available for the auto-save"},
        {"corrupt read-back", std::nullopt, "readback", SD::kCorrupt, "The auto-save file is corrupt"},
        {"icon refused", std::nullopt, "icon", SD::kCorrupt, "The auto-save file is corrupt"},
        {"mount refused", std::nullopt, "mount", SD::kNoMountPoint, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWorld w;
        if (c.limit) SD::LocalSaveData::SetSizeLimit(*c.limit);
        if (c.injectAt) {
            const std::string at = c.injectAt;
            // The service holds on to this function after the enclosing block ends, so the name
            // and code are captured by copy. Returning a code makes the named operation fail;
            // nullopt lets the others proceed.
            SD::LocalSaveData::SetInjection([at, code = c.code](std::string_view op) -> std::optional<uint32_t> {
                if (op == at) return code;
                return std::nullopt;
            });
        }
        std::vector<uint32_t> codes;
        auto item = SD::SaveIconItem{"t", w.save->screenshotTex->EncodeToPNG(), ""};
        SD::FileRequest request;
        // Two files of 600 bytes against the 1000-byte limit of the first row: a.txt fits, while
        // b.txt would bring the total to 1200 and is refused. The other rows set no limit, so both
        // writes can succeed there.
        request.operation = [](const fs::path& folder, SD::FileResponse&) {
            SD::WriteText(folder, "a.txt", std::string(600, 'a'));
            SD::WriteText(folder, "b.txt", std::string(600, 'b'));
        };
        engine::LogCapture log;
        // The callback refers to codes and w by reference, so the routine has to finish within the
        // frames run below, while both still exist. It passes the code on to HandleAutoSaveError,
        // which is what the log checks exercise.
        w.save->StartRoutine(
            w.save->StartAutoSaveProcess(0, item, "Autosave", 224, {}, request, nullptr, false, [&](uint32_t code) {
                codes.push_back(code);
                w.save->HandleAutoSaveError(code);
            }));
        w.world.RunFrames(10);
        // The comparison is with a one-element list: a failure has to be reported exactly once,
        // with the code unchanged.
        ASSERT_EQ(codes, (std::vector<uint32_t>{c.code}));
        EXPECT_EQ(SD::LocalSaveData::mountedCount(), 0) << "unmounted after the failure";
        EXPECT_EQ(w.save->state(), SaveManager::SaveState::Exit);
        if (c.message) {
            EXPECT_TRUE(log.Contains(c.message));
        } else {
            EXPECT_FALSE(log.Contains("auto-save"));
        }
        // Holds for all four rows, including the refused icon, so the parameters have to be
        // written after the icon step.
        EXPECT_FALSE(fs::exists(w.Folder() / "params.json")) << "nothing after the failed step";
        if (c.limit) {
            EXPECT_FALSE(fs::exists(w.Folder() / "b.txt")) << "the write past the limit is refused";
        }
    }
}

// The rule: 0 means success, and a failure returns the service's unsigned code cast to int32_t,
// which is why the expected values are cast too.
TEST(SaveManager, StaticOperationsFollowTheReturnRule) {
    SaveWorld w;
    SD::EmptyResponse r;
    EXPECT_EQ(SaveManager::WriteIcon(0, r, nullptr, {}), static_cast<int32_t>(SD::kNoMountPoint));
    EXPECT_EQ(SaveManager::WriteParams(0, r, nullptr, {}), static_cast<int32_t>(SD::kNoMountPoint));
    SD::MountResponse m;
    // Asks for a single block; the mount raises it to the minimum of 96.
    ASSERT_EQ(SaveManager::MountSaveData(3, 1, m, "Slot", 34), 0);
    ASSERT_TRUE(m.mountPoint);
    EXPECT_EQ(m.mountPoint->blocks, 96u) << "at least 96 blocks";
    EXPECT_EQ(m.mountPoint->path, w.temp.path() / "SaveData" / "3" / "Slot");
    EXPECT_EQ(SaveManager::WriteParams(3, r, &*m.mountPoint, {"T", "S", "D", 5}), 0);
    EXPECT_EQ(SaveManager::UnmountSaveData(3, r, &*m.mountPoint, false), 0);
    // The first unmount ended the mount, although m still holds its description, so a repeat
    // reports that there is no mount point.
    EXPECT_EQ(SaveManager::UnmountSaveData(3, r, &*m.mountPoint, false), static_cast<int32_t>(SD::kNoMountPoint));
    // A directory name that leaves the user's folder is refused.
    SD::MountResponse bad;
    EXPECT_EQ(SaveManager::MountSaveData(0, 96, bad, "../../escape", 34), static_cast<int32_t>(SD::kNoMountPoint));
    EXPECT_FALSE(bad.mountPoint);

    engine::LogCapture log;
    // The request id is printed in decimal, the user id as eight upper-case hex digits: 0x1a2b
    // becomes 0x00001A2B.
    w.save->OnAsyncEvent({"Mount", 12, 0x1a2bu});
    EXPECT_TRUE(log.Contains("API Called = (Mount) : Request Id = (12) : Calling User Id = (0x00001A2B)"));
    w.save->HandleAutoSaveError(0x80000000u);
    // The single entry is the event line logged above, so the unknown code added nothing.
    EXPECT_EQ(log.Entries().size(), 1u) << "other codes are ignored";
}

TEST(SaveManager, DestroyReleasesEveryTarget) {
    SaveWorld w;
    // Weak pointers observe the textures without keeping them alive. rendTex was also set as the
    // target of the screenshot camera, which sits on another object and survives, so expiry shows
    // that no owner is left there either.
    std::weak_ptr<engine::RenderTexture> icon = w.save->iconRTex, rend = w.save->rendTex;
    w.world.DestroyImmediate(w.save->object());
    EXPECT_TRUE(icon.expired());
    EXPECT_TRUE(rend.expired());
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

}  // namespace
