/*
 * Loads files by name from below one root folder and shares each loaded object between its callers
 * as a read-only pointer. A load turns the name into a path, looks in the cache, and on a miss
 * reads the file and stores the result. The cache mutex is held only for the lookup and for the
 * insert, not while reading or parsing, so slow files do not block other loads, though two threads
 * may parse the same one. A DataError raised on the way is thrown again with the asset's name in
 * front.
 */
#include "engine/data/Assets.h"

#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/data/DataFolders.h"

namespace fs = std::filesystem;

namespace engine {

// The root is set once in the constructor and then read without the lock; the mutex guards only
// the cache. The type is part of the key, so one file loaded as two types has two entries, and a
// stored pointer may be cast back only to the type in its key.
struct AssetStore::State {
    fs::path root;
    mutable std::mutex mutex;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
};

namespace {

std::unique_ptr<AssetStore>& DefaultStore() {
    static std::unique_ptr<AssetStore> store;
    return store;
}

std::mutex& DefaultMutex() {
    static std::mutex m;
    return m;
}

bool IsFile(const fs::path& p) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing a
    // filesystem error.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Returns null on a miss. The pointer is copied under the lock, so its use count has already risen
// when UnloadUnused next looks.
std::shared_ptr<const void> Lookup(AssetStore::State& s, std::type_index type, const fs::path& file) {
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.cache.find({type, file.string()});
    return it == s.cache.end() ? nullptr : it->second;
}

std::shared_ptr<const void> Insert(AssetStore::State& s, std::type_index type, const fs::path& file,
                                   std::shared_ptr<const void> asset) {
    std::lock_guard<std::mutex> lock(s.mutex);
    // When two loads of one asset race, the first one kept wins, so all holders share it.
    auto [it, inserted] = s.cache.emplace(std::make_pair(type, file.string()), std::move(asset));
    return it->second;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

AssetStore::AssetStore(fs::path root) : state_(std::make_shared<State>()) { state_->root = std::move(root); }

// The lock covers only the creation; the returned reference is good until ResetDefault destroys
// the store. The root folder is asked for again when the next store is made.
AssetStore& AssetStore::Default() {
    std::lock_guard<std::mutex> lock(DefaultMutex());
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<AssetStore>(DataFolders::AssetsRoot());
    return *store;
}

void AssetStore::ResetDefault() {
    std::lock_guard<std::mutex> lock(DefaultMutex());
    DefaultStore().reset();
}

const fs::path& AssetStore::Root() const { return state_->root; }

std::shared_ptr<const void> AssetStore::LoadCached(const std::shared_ptr<State>& state, std::type_index type,
                                                   std::string_view name, Parser parse) {
    if (name.empty()) throw DataError("asset with an empty name");
    std::string fileName(name);
    // Both "car" and "car.json" lead to car.json. The comparison is case-sensitive, so "car.JSON"
    // becomes "car.JSON.json".
    if (!fileName.ends_with(".json")) fileName += ".json";
    fs::path file;
    try {
        file = ResolveInside(state->root, fileName);
    } catch (const DataError& e) {
        throw DataError("asset " + Quoted(name) + ": " + e.what());
    }
    // The cache comes before the file check, so a loaded asset is still returned after its file
    // has changed or gone, until its entry is dropped.
    if (auto cached = Lookup(*state, type, file)) return cached;
    if (!IsFile(file)) throw DataError("asset " + Quoted(name) + " not found: no file " + file.string());
    try {
        // When parse throws, nothing is stored and the next load tries again. Exceptions other
        // than DataError pass through unchanged.
        return Insert(*state, type, file, parse(file));
    } catch (const DataError& e) {
        // The reader's message already names the file.
        throw DataError("asset " + Quoted(name) + ": " + e.what());
    }
}

std::shared_ptr<const std::string> AssetStore::LoadText(std::string_view name) {
    fs::path file;
    try {
        const fs::path exact = ResolveInside(state_->root, name);
        if (IsFile(exact)) {
            file = exact;
        } else {
            // The exact name wins, then the first extension in this order: with notes.txt and
            // notes.csv both present, "notes" gives the .txt file.
            for (const char* ext : {".txt", ".csv", ".json"}) {
                const fs::path candidate = ResolveInside(state_->root, std::string(name) + ext);
                if (IsFile(candidate)) {
                    file = candidate;
                    break;
                }
            }
        }
    } catch (const DataError& e) {
        throw DataError("text resource " + Quoted(name) + ": " + e.what());
    }
    // An empty path means that neither the name nor a candidate was a file.
    if (file.empty()) {
        throw DataError("text resource " + Quoted(name) + " not found under " + state_->root.string() +
                        " (tried the name and .txt, .csv, .json)");
    }
    const std::type_index type = typeid(std::string);
    if (auto cached = Lookup(*state_, type, file)) return std::static_pointer_cast<const std::string>(cached);
    std::shared_ptr<const void> text;
    try {
        text = std::make_shared<const std::string>(ReadTextFile(file, std::size_t{64} << 20));
    } catch (const DataError& e) {
        throw DataError("text resource " + Quoted(name) + ": " + e.what());
    }
    return std::static_pointer_cast<const std::string>(Insert(*state_, type, file, std::move(text)));
}

std::size_t AssetStore::UnloadUnused() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::size_t dropped = 0;
    for (auto it = state_->cache.begin(); it != state_->cache.end();) {
        // A count of 1 means that only the cache holds the asset. The lock keeps Lookup from
        // handing out a new copy between this test and the erase.
        if (it->second.use_count() == 1) {
            // erase returns the next entry; stepping on from the erased iterator would be invalid.
            it = state_->cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::size_t AssetStore::CachedCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->cache.size();
}

}  // namespace engine
