/*
 * Downloads asset bundles, checks them against the manifest's hashes, caches them on disk and
 * records which bundle holds each asset. DownloadManifest has to succeed first, as DownloadAll and
 * DownloadBundle stop with an error without it. DownloadBundle then fills LoadedBundles and
 * AssetMap, which Locate and BundleOf read. These tables are static, shared by all callers and
 * emptied by ResetBundles. Failed downloads are logged, while failed lookups throw
 * std::out_of_range.
 */
#include "game/core/AssetLoader.h"

#include "engine/core/Application.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Log.h"
#include "engine/net/http/HttpClient.h"
#include "game/core/Sha256.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace game {
namespace {

engine::HttpClient& Client() {
    static engine::HttpClient client(2);
    return client;
}

// Turns the client's callback into a task; a failure arrives as a response, which callers test
// with Succeeded.
engine::Task<engine::HttpResponse> SendOnce(engine::HttpRequest request) {
    engine::TaskCompletionSource<engine::HttpResponse> reply;
    Client().Send(std::move(request), [reply](engine::HttpResponse response) {
        reply.TrySetResult(std::move(response));
    });
    co_return co_await reply.GetTask();
}

bool Succeeded(const engine::HttpResponse& r) {
    return !r.networkError && r.error == engine::HttpError::None && r.status >= 200 &&
           r.status < 300;
}

// Binary mode matters: newline translation would change the bytes and with them the hash. An empty
// file gives an empty string, not nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

engine::HttpRequest Get(const std::string& url) {
    engine::HttpRequest request;
    request.url = url;
    return request;
}

// The bytes of one version of a bundle: from the cache when that version is there, else
// downloaded. Either way they must match the manifest's hash before anyone uses them; a
// download that does is kept in the cache.
engine::Task<std::optional<std::string>> Fetch(std::string name, std::string hash, bool logCached) {
    const std::string url = AssetLoader::bundleBaseUrl + "/" + name;
    const std::filesystem::path cached = AssetLoader::CachedFile(url, hash);
    std::error_code ec;
    // The error_code overload does not throw, so a cache that cannot be examined counts as a miss,
    // as does an empty hash.
    const bool isCached = !hash.empty() && std::filesystem::is_regular_file(cached, ec);
    if (logCached) {
        engine::Debug::Log("versionCached : {0}", isCached);
    }
    std::optional<std::string> bytes;
    if (isCached) {
        bytes = ReadFile(cached);
    }
    // A cached file that is damaged or unreadable is removed and downloaded again, so it does not
    // block the bundle for good.
    if (!bytes || Sha256Hex(*bytes) != hash) {
        if (isCached) {
            std::filesystem::remove(cached, ec);
        }
        bytes.reset();
        engine::Task<engine::HttpResponse> download = AssetLoader::SendWithRetry(Get(url));
        engine::HttpResponse response = co_await std::move(download);
        if (!Succeeded(response)) {
            engine::Debug::LogError("Could not download asset bundle.");
            co_return std::nullopt;
        }
        if (Sha256Hex(response.body) != hash) {
            engine::Debug::LogError("!! bundle {0} does not match its manifest hash; not loaded",
                                    name);
            co_return std::nullopt;
        }
        bytes = std::move(response.body);
        // A failed write costs only another download later; the bytes in memory already match the
        // hash and are still returned.
        if (auto error = engine::WriteFileAtomically(cached, *bytes)) {
            engine::Debug::LogWarning("could not cache bundle {0}: {1}", name, *error);
        }
    }
    co_return bytes;
}

}  // namespace

std::map<std::string, std::shared_ptr<AssetBundle>>& AssetLoader::LoadedBundles() {
    static std::map<std::string, std::shared_ptr<AssetBundle>> bundles;
    return bundles;
}

std::shared_ptr<BundleManifest>& AssetLoader::Manifest() {
    static std::shared_ptr<BundleManifest> manifest;
    return manifest;
}

std::map<std::string, AssetEntry>& AssetLoader::AssetMap() {
    static std::map<std::string, AssetEntry> map;
    return map;
}

// All three go together, because AssetMap entries name bundles in LoadedBundles. References from
// Locate and BundleOf must not be used afterwards; the files on disk stay.
void AssetLoader::ResetBundles() {
    LoadedBundles().clear();
    Manifest().reset();
    AssetMap().clear();
}

// The path is lowered because keys are built from stored names, which are in lower case. Adding
// bundles leaves the returned reference valid.
const AssetEntry& AssetLoader::Locate(const std::string& path) {
    const auto it = AssetMap().find(Lower(path));
    if (it == AssetMap().end()) {
        throw std::out_of_range("no bundle holds the asset '" + path + "'");
    }
    return it->second;
}

const AssetBundle& AssetLoader::BundleOf(const AssetEntry& entry) {
    const auto it = LoadedBundles().find(entry.bundleName);
    if (it == LoadedBundles().end()) {
        throw std::out_of_range("the bundle '" + entry.bundleName + "' is not loaded");
    }
    return *it->second;
}

// "assets/resources/prefabs/chara/usagi.json" becomes "prefabs/chara/usagi", the form of path that
// Locate looks up.
std::string AssetLoader::AssetKey(const std::string& assetName) {
    static constexpr std::string_view kRoot = "assets/resources/";
    std::string key = assetName;
    // The search goes on from at itself, since erase has moved the rest of the text there.
    for (auto at = key.find(kRoot); at != std::string::npos; at = key.find(kRoot, at)) {
        key.erase(at, kRoot.size());
    }
    const auto slash = key.rfind('/');
    const auto dot = key.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        key.erase(dot);
    }
    return key;
}

// The URL picks the folder and the hash the file, so versions of one bundle sit side by side and a
// changed hash leads to a new file.
std::filesystem::path AssetLoader::CachedFile(const std::string& url, const std::string& hash) {
    // Both parts are digests, so nothing from the server names a path.
    return engine::Application::TemporaryCachePath() / "AssetBundles" /
           Sha256Hex(url).substr(0, 32) / Sha256Hex(hash).substr(0, 32);
}

// Coroutine calls are made into named tasks before they are awaited: temporaries inside a
// co_await expression are not safe with every compiler this builds with.
engine::Task<engine::HttpResponse> AssetLoader::SendWithRetry(engine::HttpRequest request) {
    // Sends up to kRetries + 1 times: with 3 retries, attempts 0 to 3 make four sends. After the
    // last one the failed response is returned, not thrown, so callers must test it.
    for (int attempt = 0;; ++attempt) {
        engine::Task<engine::HttpResponse> once = SendOnce(request);
        engine::HttpResponse response = co_await std::move(once);
        const bool ok = Succeeded(response);
        engine::Debug::Log("req.downloadProgress : {0}", ok ? 1 : 0);
        if (ok || attempt >= kRetries) {
            engine::Debug::Log("download completed. : {0}", request.url);
            co_return response;
        }
        engine::Debug::LogException(fmt::format("{0} : {1}", request.url,
                                                response.error != engine::HttpError::None
                                                    ? response.errorText
                                                    : "status " + std::to_string(response.status)));
        co_await engine::Wait::Seconds(retryIntervalSeconds, engine::TimeKind::Unscaled);
    }
}

engine::Task<> AssetLoader::DownloadManifest() {
    // Goes round Fetch and its cache, because the hashes Fetch compares with come from this very
    // manifest.
    const std::string url = bundleBaseUrl + "/" + platformName;
    engine::Task<engine::HttpResponse> download = SendWithRetry(Get(url));
    engine::HttpResponse response = co_await std::move(download);
    std::shared_ptr<AssetBundle> bundle;
    if (Succeeded(response)) {
        try {
            bundle = AssetBundle::Decode(platformName, response.body);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError("!! bundle {0} can't be read: {1}", platformName, e.what());
        }
    }
    if (!bundle) {
        engine::Debug::LogError("Could not download asset bundle.");
        co_return;
    }
    auto manifest = bundle->LoadAsset<BundleManifest>("AssetBundleManifest");
    if (!manifest) {
        engine::Debug::LogError("manifest is null.");
        co_return;
    }
    // Assigned only after everything above worked, so a failed download leaves the earlier
    // manifest in use.
    Manifest() = manifest;
}

engine::Task<> AssetLoader::DownloadAll() {
    if (!Manifest()) {
        engine::Debug::LogError("manifest is null.");
        co_return;
    }
    const auto manifest = Manifest();
    // Bundles load one at a time; one that fails to download or decode does not stop the rest.
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        engine::Task<> bundle = DownloadBundle(name);
        co_await std::move(bundle);
    }
}

engine::Task<> AssetLoader::DownloadBundle(std::string name) {
    engine::Debug::Log("start bundle download. : {0}", name);
    // One manifest is held for the whole call, so the hash and the dependencies come from the same
    // version even if Manifest() changes during an await.
    const auto manifest = Manifest();
    if (!manifest) {
        engine::Debug::LogError("manifest is null.");
        co_return;
    }
    engine::Task<std::optional<std::string>> fetch =
        Fetch(name, manifest->GetAssetBundleHash(name), true);
    std::optional<std::string> bytes = co_await std::move(fetch);
    if (!bytes) {
        co_return;
    }
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = AssetBundle::Decode(name, *bytes);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError("!! bundle {0} can't be read: {1}", name, e.what());
        co_return;
    }
    LoadedBundles()[name] = bundle;
    for (const std::string& assetName : bundle->GetAllAssetNames()) {
        // try_emplace keeps the first owner of a key. Since the extension is dropped, "ui/hit.wav"
        // and "ui/hit.json" share the key "ui/hit".
        AssetMap().try_emplace(AssetKey(assetName), AssetEntry{name, assetName});
    }
    for (std::string dependency : manifest->GetAllDependencies(name)) {
        // A dependency may be written with a folder: "common/shared" is looked up and downloaded
        // as "shared".
        if (const auto slash = dependency.rfind('/'); slash != std::string::npos) {
            dependency = dependency.substr(slash + 1);
        }
        engine::Task<std::optional<std::string>> fetch =
            Fetch(dependency, manifest->GetAssetBundleHash(dependency), false);
        // This only brings the bytes into the disk cache; LoadedBundles and AssetMap gain a
        // dependency when DownloadBundle is called with its name.
        co_await std::move(fetch);
    }
    engine::Debug::Log("end bundle download. : {0}", name);
}

}  // namespace game
