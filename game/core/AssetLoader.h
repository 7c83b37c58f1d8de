#pragma once

#include "engine/async/Async.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/net/http/HttpTypes.h"
#include "game/core/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

// Where an asset of a downloaded bundle lives.
struct AssetEntry {
    std::string bundleName;
    std::string assetName;
};

// The one place templates and clips are loaded by path. Loads come from the packaged
// resources; the bundle source (downloaded from `bundleBaseUrl`, listed by a manifest, cached
// by version, every bundle checked against the manifest's hash before use) is there for a
// build that clears `useResources`.
class AssetLoader {
public:
    static inline bool useResources = true;
    // The bundle server's folder for this platform.
    static inline std::string bundleBaseUrl = "http://127.0.0.1:8080/AssetBundles/Android";
    static inline std::string platformName = "Android";
    static inline double retryIntervalSeconds = 2.0;
    static constexpr int kRetries = 3;

    static std::map<std::string, std::shared_ptr<AssetBundle>>& LoadedBundles();
    static std::shared_ptr<BundleManifest>& Manifest();
    static std::map<std::string, AssetEntry>& AssetMap();
    // Forgets every downloaded bundle and the manifest (the cache on disk stays).
    static void ResetBundles();

    // None when the resource is missing or of another kind. In the bundle source a path that
    // is not mapped, or a bundle not loaded, throws std::out_of_range.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, bool forceResources = false);
    template <class T>
    static std::shared_ptr<AssetRequest<T>> LoadAsyncOperation(const std::string& path,
                                                               bool forceResources = false);
    template <class T>
    static void LoadAsync(const std::string& path,
                          std::function<void(std::shared_ptr<T>)> callback);

    static engine::Task<> DownloadManifest();
    static engine::Task<> DownloadAll();
    static engine::Task<> DownloadBundle(std::string name);
    // Sends, retrying a failed request up to kRetries more times; the last reply either way.
    static engine::Task<engine::HttpResponse> SendWithRetry(engine::HttpRequest request);

    // "assets/resources/prefabs/chara/usagi.json" -> "prefabs/chara/usagi".
    static std::string AssetKey(const std::string& assetName);
    // The version cache: <temporary cache>/AssetBundles/<address digest>/<hash>.
    static std::filesystem::path CachedFile(const std::string& url, const std::string& hash);

private:
    static std::string Lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
    static const AssetEntry& Locate(const std::string& path);
    static const AssetBundle& BundleOf(const AssetEntry& entry);
};

template <class T>
std::shared_ptr<T> AssetLoader::Load(const std::string& path, bool forceResources) {
    if (useResources || forceResources) {
        return engine::Resources::Load<T>(path);
    }
    const AssetEntry& entry = Locate(path);
    return BundleOf(entry).LoadAsset<T>(entry.assetName);
}

template <class T>
std::shared_ptr<AssetRequest<T>> AssetLoader::LoadAsyncOperation(const std::string& path,
                                                                 bool forceResources) {
    auto request = std::make_shared<AssetRequest<T>>();
    if (useResources || forceResources) {
        auto load = engine::Resources::LoadAsync<T>(path);
        load->OnCompleted([request, load](const engine::AsyncOperation&) {
            request->asset = load->Asset();
            request->Complete();
        });
        return request;
    }
    const AssetEntry& entry = Locate(path);
    request->asset = BundleOf(entry).LoadAsset<T>(entry.assetName);
    engine::MainThreadQueue::Post([request] { request->Complete(); });
    return request;
}

template <class T>
void AssetLoader::LoadAsync(const std::string& path,
                            std::function<void(std::shared_ptr<T>)> callback) {
    auto request = LoadAsyncOperation<T>(path, false);
    request->OnCompleted(
        [request, callback](const engine::AsyncOperation&) { callback(request->asset); });
}

}  // namespace game
