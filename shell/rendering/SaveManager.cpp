/*
 * Writes and reads a small auto-save through a mount-based save service backed by folders on disk.
 * A save mounts a folder, runs its file operation, writes icon and parameters, and unmounts;
 * mounts, byte budgets and injected failures sit in one process-wide state. Service calls finish
 * before they return and clear the response's lock, on which the manager's routines wait frame by
 * frame. The manager also renders a screenshot and encodes it a frame later, and those bytes
 * become the icon of the next save.
 */
#include "shell/rendering/SaveManager.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace ZELT::FileIO {

namespace fs = std::filesystem;

// ---- The stand-in service ----
namespace SaveData {
namespace {

// One instance serves the whole process, with no lock around it, so calls to the service belong on
// one thread.
struct ServiceState {
    fs::path root;
    // 0 means no limit beyond the blocks asked for at the mount.
    uint64_t limit = 0;
    Injection inject;
    std::set<fs::path> mounted;
    std::map<fs::path, uint64_t> budgets;  // bytes a mount may hold
};
ServiceState& State() {
    static ServiceState s;
    return s;
}

// A failure of the service, with its code.
struct Failure {
    // Thrown by WriteChecked and turned into an error response by the service call around it, so
    // it must not be thrown outside one.
    uint32_t code;
    std::string why;
};

// Fills in the response and returns false, so a caller can report and leave in one statement.
// Clearing the lock matters on failure too: a routine waiting on it would otherwise never
// continue.
bool Fail(Response& r, uint32_t code, const std::string& why) {
    r.locked = false;
    r.isErrorCode = true;
    r.returnCode = AsReturnCode(code);
    engine::Log::Warning("Save data: " + why);
    return false;
}

bool Succeed(Response& r) {
    r.locked = false;
    r.isErrorCode = false;
    r.returnCode = 0;
    return true;
}

// Asks the installed hook whether the named step is to fail, and with which code; without a hook
// each step runs normally.
std::optional<uint32_t> Injected(std::string_view op) { return State().inject ? State().inject(op) : std::nullopt; }

// Counts files in subfolders too. A folder that cannot be opened gives an empty walk and a total
// of 0.
uint64_t FolderBytes(const fs::path& folder) {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file(ec)) total += static_cast<uint64_t>(e.file_size(ec));
    return total;
}

// 4 MiB, the most that WriteChecked reads back.
constexpr size_t kMaxSaveFile = 4u << 20;

// Writes a file of the mount atomically within its budget, then reads it back.
void WriteChecked(const fs::path& folder, std::string_view name, std::span<const uint8_t> bytes) {
    const fs::path file = engine::ResolveInside(folder, name);
    std::error_code ec;
    // The size of the version about to be replaced, or 0 for a new file.
    const uint64_t old = fs::exists(file, ec) ? static_cast<uint64_t>(fs::file_size(file, ec)) : 0;
    const auto it = State().budgets.find(folder);
    const uint64_t budget = it == State().budgets.end() ? 0 : it->second;
    // The old version's bytes are taken off first because the write replaces them. With a budget
    // of 1000 and 900 bytes in the folder, 300 of them this file, a new version of 400 just fits
    // and 401 fails. A budget of 0, or none recorded, skips the check.
    if (budget && FolderBytes(folder) - old + bytes.size() > budget)
        throw Failure{kNoSpace,
                      "'" + file.string() + "' would pass the size limit of " + std::to_string(budget) + " bytes"};
    try {
        engine::WriteFileAtomically(file, bytes);
        // A Failure thrown in this block keeps its own code, as the handler below takes only
        // DataError. By now the new file is in place, and it stays there when the read-back fails.
        if (auto code = Injected("readback")) throw Failure{*code, "'" + file.string() + "' failed to read back"};
        const std::vector<uint8_t> back = engine::ReadFileBytes(file, kMaxSaveFile);
        // Given both ends of both ranges, the comparison also catches a file of the wrong length.
        if (!std::equal(back.begin(), back.end(), bytes.begin(), bytes.end()))
            throw Failure{kCorrupt, "'" + file.string() + "' reads back different bytes"};
    } catch (const engine::DataError& e) {
        throw Failure{kCorrupt, e.what()};
    }
}

}  // namespace

void LocalSaveData::SetRoot(fs::path root) { State().root = std::move(root); }
fs::path LocalSaveData::Root() {
    return State().root.empty() ? engine::DataFolders::PersistentDataPath() : State().root;
}
void LocalSaveData::SetSizeLimit(uint64_t bytes) { State().limit = bytes; }
void LocalSaveData::SetInjection(Injection inject) { State().inject = std::move(inject); }
// Forgets root, limit, hook and mounts together; files on disk stay.
void LocalSaveData::Reset() { State() = ServiceState{}; }
// Compares with the exact path stored by Mount, so callers pass on the path from the mount
// response.
bool LocalSaveData::IsMounted(const fs::path& path) { return State().mounted.count(path) != 0; }
int LocalSaveData::mountedCount() { return static_cast<int>(State().mounted.size()); }

bool LocalSaveData::Mount(int userId, const std::string& dirName, uint32_t mountFlags, uint64_t blocks,
                          MountResponse& response) {
    (void)mountFlags;
    // Cleared before anything can fail, so a reused response never keeps an earlier mount point.
    response.mountPoint.reset();
    if (auto code = Injected("mount")) return Fail(response, *code, "mount of '" + dirName + "' refused");
    try {
        const fs::path users = Root() / "SaveData";
        // User 0 and "Autosave" give SaveData/0/Autosave under the root.
        const fs::path folder = engine::ResolveInside(users, std::to_string(userId) + "/" + dirName);
        std::error_code ec;
        // An existing folder is no error, so mounting again finds the files of earlier saves.
        fs::create_directories(folder, ec);
        if (ec) return Fail(response, kNoMountPoint, "cannot make '" + folder.string() + "': " + ec.message());
        // The smaller of the requested blocks and the configured limit counts; the limit can lower
        // a request but never raise it.
        uint64_t budget = blocks * kBlockSize;
        if (State().limit && State().limit < budget) budget = State().limit;
        // A second mount of the same folder succeeds and replaces its budget. The set holds the
        // folder once, so a single unmount ends both.
        State().mounted.insert(folder);
        State().budgets[folder] = budget;
        response.mountPoint = MountPoint{dirName, folder, blocks};
        return Succeed(response);
    } catch (const engine::DataError& e) {
        return Fail(response, kNoMountPoint, e.what());
    }
}

bool LocalSaveData::Unmount(const MountPoint& mountPoint, bool backup, EmptyResponse& response) {
    (void)backup;
    if (!IsMounted(mountPoint.path))
        return Fail(response, kNoMountPoint, "'" + mountPoint.path.string() + "' is not mounted");
    State().mounted.erase(mountPoint.path);
    State().budgets.erase(mountPoint.path);
    // Asked only after the mount is removed: even a refused unmount leaves the folder unmounted,
    // and the error path of the save then does not try again.
    if (auto code = Injected("unmount")) return Fail(response, *code, "unmount refused");
    return Succeed(response);
}

// Runs the operation at once, on the caller's stack. Failure and DataError become error responses,
// other exceptions pass through, and a request without an operation succeeds.
bool LocalSaveData::RunFiles(const FileRequest& request, FileResponse& response) {
    if (!IsMounted(request.mountPointPath))
        return Fail(response, kNoMountPoint, "'" + request.mountPointPath.string() + "' is not mounted");
    if (auto code = Injected("files")) return Fail(response, *code, "file request refused");
    try {
        if (request.operation) request.operation(request.mountPointPath, response);
    } catch (const Failure& f) {
        return Fail(response, f.code, f.why);
    } catch (const engine::DataError& e) {
        return Fail(response, kCorrupt, e.what());
    }
    return Succeed(response);
}

bool LocalSaveData::WriteIcon(const MountPoint& mountPoint, const SaveIconItem& item, EmptyResponse& response) {
    if (!IsMounted(mountPoint.path))
        return Fail(response, kNoMountPoint, "'" + mountPoint.path.string() + "' is not mounted");
    if (auto code = Injected("icon")) return Fail(response, *code, "icon refused");
    try {
        // Without picture bytes no file is written and the call still succeeds, so a save made
        // before any screenshot goes through; an icon from an earlier save stays.
        if (!item.iconPng.empty()) WriteChecked(mountPoint.path, "icon.png", item.iconPng);
    } catch (const Failure& f) {
        return Fail(response, f.code, f.why);
    }
    return Succeed(response);
}

bool LocalSaveData::WriteParams(const MountPoint& mountPoint, const SaveParams& params, EmptyResponse& response) {
    if (!IsMounted(mountPoint.path))
        return Fail(response, kNoMountPoint, "'" + mountPoint.path.string() + "' is not mounted");
    if (auto code = Injected("params")) return Fail(response, *code, "parameters refused");
    engine::Json j = {{"title", params.title},
                      {"subTitle", params.subTitle},
                      {"detail", params.detail},
                      {"userParam", params.userParam}};
    const std::string text = engine::DumpJson(j, 2) + "\n";
    try {
        WriteChecked(mountPoint.path, "params.json",
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const Failure& f) {
        return Fail(response, f.code, f.why);
    }
    return Succeed(response);
}

// Used by the file requests of the auto-save.
void WriteText(const fs::path& folder, std::string_view name, std::string_view text) {
    // May throw Failure, so it has to run inside a file request, where RunFiles catches it.
    WriteChecked(folder, name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace SaveData

// ---- SaveManager ----

namespace {
SaveManager*& InstanceSlot() {
    static SaveManager* instance = nullptr;
    return instance;
}
const char* const kTextNames[2] = {"Autosave1.txt", "Autosave2.txt"};
const char* const kTexts[2] = {"Auto-save text one", "Auto-save text two"};

// Gives the result for a failed call. A negative code passes through; a code of 0 or above would
// read as success to callers testing for r < 0, so the no-mount-point code replaces it.
int ReturnRule(const SaveData::Response& r) {
    return r.returnCode < 0 ? r.returnCode : SaveData::AsReturnCode(SaveData::kNoMountPoint);
}
}  // namespace

// Counted in blocks, not bytes; Mount multiplies it by the block size.
uint64_t SaveManager::TestBlockSize = 224;

SaveManager* SaveManager::Instance() { return InstanceSlot(); }

SaveManager::SaveManager(const SaveManager& other)
    : Component(other),
      captureMultiplier(other.captureMultiplier),
      iconWidth(other.iconWidth),
      iconHeight(other.iconHeight),
      screenshotCamera(other.screenshotCamera),
      crtUpdateMat(other.crtUpdateMat) {}

void SaveManager::Awake() {
    // Drawn larger than the icon and scaled down in ReadBack, which smooths edges: a multiplier of
    // 2 gives four rendered pixels for each icon pixel. The icon target needs no depth, as it only
    // receives that copy.
    rendTex =
        std::make_shared<engine::RenderTexture>(iconWidth * captureMultiplier, iconHeight * captureMultiplier, 24);
    iconRTex = std::make_shared<engine::RenderTexture>(iconWidth, iconHeight, 0);
    iconRTex->SetFilterMode(engine::FilterMode::Bilinear);
    screenshotTex = std::make_shared<engine::Texture2D>(iconWidth, iconHeight);
    if (engine::Camera* cam = screenshotCamera.get()) {
        cam->SetTargetTexture(rendTex);
        cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
        // Kept off so that it draws only when LateUpdate asks for a picture.
        cam->SetEnabled(false);
    }
}

// The manager enabled last becomes the instance. Disabling does not clear it; only destruction
// does.
void SaveManager::OnEnable() { InstanceSlot() = this; }
void SaveManager::OnDisable() {}

void SaveManager::OnDestroy() {
    // A newer manager may have taken the slot, and it must stay registered.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
    // The camera lets go of the target before its release, unless it has been given another one
    // meanwhile.
    if (engine::Camera* cam = screenshotCamera.get())
        if (cam->targetTexture() == rendTex) cam->SetTargetTexture(nullptr);
    if (rendTex) rendTex->Release();
    if (iconRTex) iconRTex->Release();  // with the other targets
    rendTex.reset();
    iconRTex.reset();
    screenshotTex.reset();
}

void SaveManager::DoScreenShot(engine::Camera* camera) {
    engine::Camera* shot = screenshotCamera.get();
    if (!camera || !shot) return;
    // The source camera's view; the screenshot camera keeps its own target and clearing.
    shot->SetCullingMask(camera->cullingMask());
    shot->SetBackgroundColor(camera->backgroundColor());
    shot->SetNearClipPlane(camera->nearClipPlane());
    shot->SetFarClipPlane(camera->farClipPlane());
    shot->SetOrthographic(camera->orthographic());
    shot->SetOrthographicSize(camera->orthographicSize());
    // The view angle is fixed here, whatever the source camera uses.
    shot->SetFieldOfView(45.0f);
    engine::Transform& t = shot->transform();
    t.SetPosition(camera->transform().position());
    t.SetRotation(camera->transform().rotation());
    t.SetLocalScale(camera->transform().lossyScale());
    // The old picture goes at once, so a save started before the new one is ready carries no icon
    // instead of an outdated one.
    screenShotBytes.clear();
    doScreenshot = true;
}

// Runs after the frame's Update calls, so the picture shows the poses they set. Several requests
// within a frame give one picture, and a request is dropped when the camera is gone.
void SaveManager::LateUpdate() {
    if (!doScreenshot) return;
    if (engine::Camera* shot = screenshotCamera.get()) {
        shot->SetEnabled(true);
        shot->Render();
        shot->SetEnabled(false);
        StartRoutine(ReadBack());
    }
    doScreenshot = false;
}

engine::Routine SaveManager::ReadBack() {
    // Scales the capture down to icon size, through pass 0 of the update material when there is
    // one.
    engine::Graphics::Blit(rendTex.get(), iconRTex.get(), crtUpdateMat.get(), crtUpdateMat ? 0 : -1);
    co_await engine::NextFrame{};
    // OnDestroy resets both textures, which can happen during the wait.
    if (!iconRTex || !screenshotTex) co_return;
    // ReadPixels takes the active target, which other rendering shares, so the previous one is
    // remembered and put back at the end.
    const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(iconRTex);
    // When the read fails, screenShotBytes stays empty and the next save has no icon.
    if (screenshotTex->ReadPixels(0, 0, iconWidth, iconHeight, 0, 0)) {
        // Three channels kept: the picture is opaque.
        for (engine::Color32& p : screenshotTex->mutablePixels()) p.a = 255;
        screenshotTex->Apply();
        screenShotBytes = screenshotTex->EncodeToPNG();
    }
    engine::RenderTexture::SetActive(previous);
}

// Returns 0 or an error code. At least 96 blocks are requested: 10 becomes 96, while 224 stays.
// The lock is set before the call because the service clears it on success and failure alike;
// setting it afterwards would leave waiting routines stuck.
int SaveManager::MountSaveData(int userId, uint64_t blocks, SaveData::MountResponse& response,
                               const std::string& dirName, uint32_t mountFlags) {
    response.locked = true;
    if (!SaveData::LocalSaveData::Mount(userId, dirName, mountFlags, std::max<uint64_t>(blocks, 96), response))
        return ReturnRule(response);
    return 0;
}

int SaveManager::UnmountSaveData(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                                 bool backup) {
    (void)userId;
    // Returns before the response is touched, so its lock and codes keep their earlier values.
    if (!mountPoint) return SaveData::AsReturnCode(SaveData::kNoMountPoint);
    response.locked = true;
    if (!SaveData::LocalSaveData::Unmount(*mountPoint, backup, response)) return ReturnRule(response);
    return 0;
}

int SaveManager::WriteIcon(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                           const SaveData::SaveIconItem& item) {
    (void)userId;
    if (!mountPoint) return SaveData::AsReturnCode(SaveData::kNoMountPoint);
    response.locked = true;
    if (!SaveData::LocalSaveData::WriteIcon(*mountPoint, item, response)) return ReturnRule(response);
    return 0;
}

int SaveManager::WriteParams(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                             const SaveData::SaveParams& params) {
    (void)userId;
    if (!mountPoint) return SaveData::AsReturnCode(SaveData::kNoMountPoint);
    response.locked = true;
    if (!SaveData::LocalSaveData::WriteParams(*mountPoint, params, response)) return ReturnRule(response);
    return 0;
}

// Runs one save as a state machine, resumed over several frames. The arguments are taken by value
// because the routine outlives the call that started it; references to the caller's locals would
// dangle after the first wait. It also uses the manager's members throughout, so the manager has
// to live until it ends.
engine::Routine SaveManager::StartAutoSaveProcess(int userId, SaveData::SaveIconItem item, std::string dirName,
                                                  uint64_t blocks, SaveData::SaveParams params,
                                                  SaveData::FileRequest fileRequest,
                                                  std::shared_ptr<SaveData::FileResponse> fileResponse, bool backup,
                                                  ErrorHandler errorHandler) {
    SaveData::MountResponse mount;
    SaveData::EmptyResponse icon, par, unmount;
    std::optional<SaveData::MountPoint> mp;
    if (!fileResponse) fileResponse = std::make_shared<SaveData::FileResponse>();
    uint32_t error = 0;
    // Records the code and selects the error state; the break that follows at each use leaves the
    // switch, and the next turn of the loop handles the error.
    auto failed = [&](int r) {
        if (r >= 0) return false;
        error = static_cast<uint32_t>(r);
        state_ = SaveState::HandleError;
        return true;
    };
    // LoadProcess drives the same state_, so a save and a load must not run at the same time.
    state_ = SaveState::Begin;
    for (;;) {
        switch (state_) {
            case SaveState::Begin: {
                if (failed(MountSaveData(userId, blocks, mount, dirName, 34))) break;
                while (mount.locked) co_await engine::NextFrame{};
                if (mount.isErrorCode) {
                    error = static_cast<uint32_t>(mount.returnCode);
                    state_ = SaveState::HandleError;
                    break;
                }
                // Set only after a successful mount; the states up to Unmount dereference it
                // without a check.
                mp = mount.mountPoint;
                state_ = SaveState::SaveFiles;
                break;
            }
            case SaveState::SaveFiles: {
                fileRequest.mountPointPath = mp->path;
                fileRequest.async = true;
                fileRequest.userId = userId;
                fileResponse->locked = true;
                if (!SaveData::LocalSaveData::RunFiles(fileRequest, *fileResponse) && failed(ReturnRule(*fileResponse)))
                    break;
                while (fileResponse->locked) co_await engine::NextFrame{};
                if (failed(WriteIcon(userId, icon, &*mp, item))) break;
                if (failed(WriteParams(userId, par, &*mp, params))) break;
                while (icon.locked || par.locked) co_await engine::NextFrame{};
                state_ = SaveState::WriteIcon;
                break;
            }
            case SaveState::WriteIcon:
                if (failed(WriteIcon(userId, icon, &*mp, item))) break;
                while (icon.locked) co_await engine::NextFrame{};
                state_ = SaveState::WriteParams;
                break;
            case SaveState::WriteParams:
                if (failed(WriteParams(userId, par, &*mp, params))) break;
                while (par.locked) co_await engine::NextFrame{};
                state_ = SaveState::Unmount;
                break;
            case SaveState::Unmount:
                if (failed(UnmountSaveData(userId, unmount, &*mp, backup))) break;
                while (unmount.locked) co_await engine::NextFrame{};
                mp.reset();
                state_ = SaveState::Exit;
                break;
            case SaveState::HandleError:
                // Unmounts before the handler runs, so the handler finds the folder free. The
                // result is ignored, which keeps the first error as the one reported. After a
                // failed mount mp is empty and this step is skipped.
                if (mp && SaveData::LocalSaveData::IsMounted(mp->path)) UnmountSaveData(userId, unmount, &*mp, backup);
                mp.reset();
                if (errorHandler) errorHandler(error);
                state_ = SaveState::Exit;
                break;
            case SaveState::LoadFiles:
            case SaveState::Exit:
                co_await engine::NextFrame{};
                state_ = SaveState::Exit;
                co_return;
        }
    }
}

void SaveManager::StartAutoSave() {
    // Copies the picture as it is now; a screenshot finished later does not change a save already
    // under way.
    SaveData::SaveIconItem item{"Autosave - ", screenShotBytes, ""};
    // Takes the title before item is moved into the routine below. The time is cut to whole
    // seconds: 75.9 is stored as 75.
    SaveData::SaveParams params{item.title, "Subtitle for auto-save ", "Details for auto-save ",
                                static_cast<uint32_t>(engine::Time::time())};
    SaveData::FileRequest request;
    // If the first text fails to write, the exception ends the loop and the second is not
    // attempted.
    request.operation = [](const fs::path& folder, SaveData::FileResponse&) {
        for (int i = 0; i < 2; ++i) SaveData::WriteText(folder, kTextNames[i], kTexts[i]);
    };
    StartRoutine(StartAutoSaveProcess(0, std::move(item), "Autosave", TestBlockSize, std::move(params),
                                      std::move(request), nullptr, false,
                                      [this](uint32_t code) { HandleAutoSaveError(code); }));
}

void SaveManager::StartAutoSaveLoad() {
    StartRoutine(LoadProcess(0, "Autosave", [this](uint32_t code) { HandleAutoSaveError(code); }));
}

engine::Routine SaveManager::LoadProcess(int userId, std::string dirName, ErrorHandler errorHandler) {
    SaveData::MountResponse mount;
    SaveData::EmptyResponse unmount;
    state_ = SaveState::Begin;
    // Emptied up front, so after a failed load no texts of an earlier one remain.
    loaded_.clear();
    // Mount creates a missing folder, so a load before the first save still gets past this step.
    int r = MountSaveData(userId, TestBlockSize, mount, dirName, 1);
    if (r < 0 || !mount.mountPoint) {
        if (errorHandler) errorHandler(static_cast<uint32_t>(r < 0 ? r : ReturnRule(mount)));
        state_ = SaveState::Exit;
        co_return;
    }
    state_ = SaveState::LoadFiles;
    SaveData::FileRequest request;
    request.mountPointPath = mount.mountPoint->path;
    request.userId = userId;
    request.operation = [](const fs::path& folder, SaveData::FileResponse& response) {
        // The texts arrive in the order of kTextNames, each limited to 1 MiB.
        for (const char* name : kTextNames)
            response.texts.push_back(engine::ReadTextFile(engine::ResolveInside(folder, name), 1u << 20));
    };
    SaveData::FileResponse files;
    files.locked = true;
    const bool ok = SaveData::LocalSaveData::RunFiles(request, files);
    while (files.locked) co_await engine::NextFrame{};
    // Unmounts whether or not the read succeeded, before either result is passed on.
    UnmountSaveData(userId, unmount, &*mount.mountPoint, false);
    // Assigned only when the whole request succeeded, so a list with just the first text never
    // reaches loaded_.
    if (ok)
        loaded_ = files.texts;
    else if (errorHandler)
        errorHandler(static_cast<uint32_t>(ReturnRule(files)));
    state_ = SaveState::Exit;
    co_await engine::NextFrame{};
}

// Only these two codes give a message here; for others the warning logged by the service is the
// trace that remains.
void SaveManager::HandleAutoSaveError(uint32_t errorCode) {
    if (errorCode == SaveData::kCorrupt)
        engine::Log::Message("The auto-save file is corrupt");
    else if (errorCode == SaveData::kNoSpace)
        engine::Log::Message("There is no space available for the auto-save");
}

void SaveManager::OnAsyncEvent(const AsyncEvent& event) {
    char hex[16];
    // Pads to eight hex digits, so user 1 shows as 00000001; with the terminator that takes 9 of
    // the 16 characters.
    std::snprintf(hex, sizeof hex, "%08X", event.userId);
    engine::Log::Message("API Called = (" + event.callType + ") : Request Id = (" + std::to_string(event.requestId) +
                         ") : Calling User Id = (0x" + hex + ")");
}

engine::Routine SaveManager::StartRetrieval() { co_await engine::NextFrame{}; }

}  // namespace ZELT::FileIO
