// Assets by name: typed data assets read from JSON files under the assets root, and text
// resources, loaded synchronously or on a worker thread, and cached.
//
// A data asset's name is its path under the root without the ".json" extension
// ("presets/KennedyDay" is <root>/presets/KennedyDay.json); T is read from it with ReadJson
// (Json.h), so it is a record declared with SHUTTLE_JSON_RECORD or another type with a JSON form.
// A text resource's name is its path under the root, with or without its extension: the exact
// file first, then the name with ".txt", ".csv" and ".json" in that order.
//
// Loaded assets are shared and immutable. The cache holds each (type, file) once;
// UnloadUnused drops the entries that nobody outside the cache holds any more.
//
// Failures are DataError exceptions whose message names the asset and the file: a name that
// leaves the root, a missing file, a file that cannot be read, JSON that does not parse or does
// not fit T. TryLoad logs the error instead and returns null.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"

namespace engine {

// An asset being loaded on a worker thread.
template <class T>
class AssetRequest {
public:
    AssetRequest() = default;
    explicit AssetRequest(std::shared_future<std::shared_ptr<const T>> future) : future_(std::move(future)) {}

    bool valid() const { return future_.valid(); }
    // True once the load has finished, with the asset or with an error.
    bool isDone() const {
        return future_.valid() && future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    void Wait() const {
        if (future_.valid()) future_.wait();
    }
    // Waits for the load; the asset, or the load's DataError thrown again.
    std::shared_ptr<const T> asset() const {
        if (!future_.valid()) throw DataError("asset request that was never started");
        return future_.get();
    }

private:
    std::shared_future<std::shared_ptr<const T>> future_;
};

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);

    // The application's store on DataFolders::AssetsRoot(), made on first use.
    static AssetStore& Default();
    // Drops the application's store, so the next Default() looks at the assets root again.
    static void ResetDefault();

    const std::filesystem::path& Root() const;

    template <class T>
    std::shared_ptr<const T> Load(std::string_view name) {
        return std::static_pointer_cast<const T>(LoadCached(state_, typeid(T), name, &ParseAsset<T>));
    }

    template <class T>
    std::shared_ptr<const T> TryLoad(std::string_view name) {
        try {
            return Load<T>(name);
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return nullptr;
        }
    }

    template <class T>
    AssetRequest<T> LoadAsync(std::string_view name) {
        auto state = state_;
        std::string key(name);
        std::shared_future<std::shared_ptr<const T>> future =
            std::async(std::launch::async, [state, key]() -> std::shared_ptr<const T> {
                return std::static_pointer_cast<const T>(LoadCached(state, typeid(T), key, &ParseAsset<T>));
            }).share();
        return AssetRequest<T>(std::move(future));
    }

    std::shared_ptr<const std::string> LoadText(std::string_view name);

    // Drops the cached assets that nobody else holds; returns how many were dropped.
    std::size_t UnloadUnused();
    std::size_t CachedCount() const;

    struct State;

private:
    using Parser = std::shared_ptr<const void> (*)(const std::filesystem::path& file);

    template <class T>
    static std::shared_ptr<const void> ParseAsset(const std::filesystem::path& file) {
        return std::make_shared<const T>(ReadJson<T>(ReadTextFile(file), file.string()));
    }

    static std::shared_ptr<const void> LoadCached(const std::shared_ptr<State>& state, std::type_index type,
                                                  std::string_view name, Parser parse);

    std::shared_ptr<State> state_;
};

}  // namespace engine
