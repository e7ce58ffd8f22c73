// The auto-save with a picture: a small square screenshot from a chosen camera as PNG
// bytes, and the save-data routine (mount a directory, write its files, its icon and
// its title texts, unmount; errors to a handler). The console's save-data service is
// stood in for by LocalSaveData, which keeps each directory as a folder
// "SaveData/<user>/<directory>" of the persistent data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace ZELT::FileIO {

// ---- The save-data service (stand-in) ----
namespace SaveData {

// Return codes of the service (negative as int32).
inline constexpr uint32_t kNoMountPoint = 0x80B8000Eu;  // no mount point / the mount failed
inline constexpr uint32_t kNoSpace = 0x809F000Au;       // past the size limit
inline constexpr uint32_t kCorrupt = 0x809F000Fu;       // files that fail to read back
inline constexpr int32_t AsReturnCode(uint32_t code) { return static_cast<int32_t>(code); }

struct Response {
    bool locked = false;  // pending
    bool isErrorCode = false;
    int32_t returnCode = 0;
};

struct MountPoint {
    std::string dirName;
    std::filesystem::path path;
    uint64_t blocks = 0;
};

struct MountResponse : Response {
    std::optional<MountPoint> mountPoint;
};
using EmptyResponse = Response;

struct SaveIconItem {
    std::string title;
    std::vector<uint8_t> iconPng;
    std::string iconPath;
};

struct SaveParams {
    std::string title;
    std::string subTitle;
    std::string detail;
    uint32_t userParam = 0;
};

struct FileResponse : Response {
    std::vector<std::string> texts;  // what a read request found
};

// A custom file operation run in the mounted folder; it throws engine::DataError on a
// failed read or write.
struct FileRequest {
    std::filesystem::path mountPointPath;
    int userId = 0;
    bool async = true;
    std::function<void(const std::filesystem::path& folder, FileResponse& response)> operation;
};

// Test hook: given an operation's name ("mount", "files", "icon", "params", "unmount"),
// a code makes that operation fail with it.
using Injection = std::function<std::optional<uint32_t>(std::string_view operation)>;

class LocalSaveData {
public:
    // The root holds "SaveData"; the persistent data folder when empty.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // Bytes a mount may hold in all its files: blocks × kBlockSize, and never more than
    // the limit set here (0: no limit beyond the blocks).
    static constexpr uint64_t kBlockSize = 32768;
    static void SetSizeLimit(uint64_t bytes);
    static void SetInjection(Injection inject);
    static void Reset();  // root, limit and injection back to their defaults; nothing mounted

    static bool Mount(int userId, const std::string& dirName, uint32_t mountFlags, uint64_t blocks,
                      MountResponse& response);
    static bool Unmount(const MountPoint& mountPoint, bool backup, EmptyResponse& response);
    static bool RunFiles(const FileRequest& request, FileResponse& response);
    static bool WriteIcon(const MountPoint& mountPoint, const SaveIconItem& item, EmptyResponse& response);
    static bool WriteParams(const MountPoint& mountPoint, const SaveParams& params, EmptyResponse& response);
    static bool IsMounted(const std::filesystem::path& path);
    static int mountedCount();
};

// Writes a text into a mounted folder within the mount's size budget and reads it back;
// throws the service's failure (caught by RunFiles as its code).
void WriteText(const std::filesystem::path& folder, std::string_view name, std::string_view text);

}  // namespace SaveData

class SaveManager : public engine::Component {
public:
    enum class SaveState {
        Begin = 0,
        SaveFiles = 1,
        WriteIcon = 2,
        WriteParams = 3,
        Unmount = 4,
        HandleError = 5,
        LoadFiles = 6,
        Exit = 7
    };

    static SaveManager* Instance();

    int captureMultiplier = 4;
    int iconWidth = 228;
    int iconHeight = 228;
    engine::Handle<engine::Camera> screenshotCamera;
    std::shared_ptr<engine::Material> crtUpdateMat;
    std::shared_ptr<engine::RenderTexture> rendTex;
    std::shared_ptr<engine::RenderTexture> iconRTex;
    std::shared_ptr<engine::Texture2D> screenshotTex;
    std::vector<uint8_t> screenShotBytes;
    bool doScreenshot = false;
    static uint64_t TestBlockSize;

    SaveManager() = default;
    SaveManager(const SaveManager& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void DoScreenShot(engine::Camera* camera);
    bool IsWaiting() const { return doScreenshot; }

    void StartAutoSave();
    void StartAutoSaveLoad();
    void HandleAutoSaveError(uint32_t errorCode);
    // The service's notice of a finished call.
    struct AsyncEvent {
        std::string callType;
        int requestId = 0;
        uint32_t userId = 0;
    };
    void OnAsyncEvent(const AsyncEvent& event);
    void Initialize() {}
    void HandleAsynEvent() {}

    static int MountSaveData(int userId, uint64_t blocks, SaveData::MountResponse& response, const std::string& dirName,
                             uint32_t mountFlags);
    static int UnmountSaveData(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                               bool backup);
    static int WriteIcon(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                         const SaveData::SaveIconItem& item);
    static int WriteParams(int userId, SaveData::EmptyResponse& response, const SaveData::MountPoint* mountPoint,
                           const SaveData::SaveParams& params);

    using ErrorHandler = std::function<void(uint32_t errorCode)>;
    engine::Routine StartAutoSaveProcess(int userId, SaveData::SaveIconItem item, std::string dirName, uint64_t blocks,
                                         SaveData::SaveParams params, SaveData::FileRequest fileRequest,
                                         std::shared_ptr<SaveData::FileResponse> fileResponse, bool backup,
                                         ErrorHandler errorHandler);
    engine::Routine StartRetrieval();

    // The state the last auto-save routine is in (Exit once it ended).
    SaveState state() const { return state_; }
    // The texts the last load read back.
    const std::vector<std::string>& loadedTexts() const { return loaded_; }

private:
    engine::Routine ReadBack();
    engine::Routine LoadProcess(int userId, std::string dirName, ErrorHandler errorHandler);
    SaveState state_ = SaveState::Exit;
    std::vector<std::string> loaded_;
};

}  // namespace ZELT::FileIO
