/*
 * Tests the download, check, cache and lookup of asset bundles against a local HTTP server, and
 * the bundle, hash and manifest formats on their own. The fixture encodes three small bundles,
 * serves them and publishes a manifest with their hashes. A test that downloads fetches the
 * manifest first, since the bundles' hashes and dependencies come from it. The server answers on
 * its own threads while the test steps frames until the loader's task is done. AssetLoader keeps
 * its state in statics, so the fixture resets it both before and after each test.
 */
#include "game/core/AssetLoader.h"
#include "game/core/CommonExtensions.h"
#include "game/core/LocalizedData.h"
#include "game/core/Sha256.h"

#include "CoreFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace game {
namespace {

using Json = nlohmann::json;

// Serves bundles under /AssetBundles/Android/<name>; counts the requests per name and can
// answer the first few requests of a name with 500.
class BundleServer {
public:
    BundleServer() {
        // Runs on a server thread while the test may be calling Put, FailNext or Requests, so the
        // whole handler holds the mutex.
        server_.Get(R"(/AssetBundles/Android/(.+))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard lock(mutex_);
                        const std::string name = req.matches[1];
                        // Counted before the outcome is known, so requests answered with 500 or
                        // 404 count too.
                        ++requests_[name];
                        if (failures_[name] > 0) {
                            --failures_[name];
                            res.status = 500;
                            return;
                        }
                        const auto it = files_.find(name);
                        if (it == files_.end()) {
                            res.status = 404;
                            return;
                        }
                        res.set_content(it->second, "application/octet-stream");
                    });
        // Binding here, before the thread starts, means the port is known when BaseUrl is called.
        // Letting the system pick it avoids clashes between test runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed and leave the thread listening.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~BundleServer() {
        // The listening loop has to be stopped first, or the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/AssetBundles/Android";
    }
    void Put(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    // Sets the number of failures still to come and does not add to it. Each failed answer uses
    // one up, and then the file is served again.
    void FailNext(const std::string& name, int count) {
        std::lock_guard lock(mutex_);
        failures_[name] = count;
    }
    // Counts since the server was made; resetting the loader does not clear it, so a test can
    // compare counts across a reset.
    int Requests(const std::string& name) {
        std::lock_guard lock(mutex_);
        return requests_[name];
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards the three maps below. The port needs no lock, as it is written before the thread
    // starts and only read afterwards.
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> failures_;
    std::map<std::string, int> requests_;
};

// A prefab with just a named root. The name comes back as Prefab::Name, which tells the tests
// which bundle entry they were given.
std::string PrefabBytes(const std::string& name) {
    return Json{{"kind", "prefab"}, {"root", {{"name", name}}}}.dump();
}

class AssetLoaderTest : public CoreFixture {
protected:
    AssetLoaderTest() {
        AssetLoader::ResetBundles();
        AssetLoader::bundleBaseUrl = server.BaseUrl();
        // A short wait between attempts, so that the retry test does not slow the run down.
        AssetLoader::retryIntervalSeconds = 0.02;
        // The keys are chosen for the lookup tests: `extra` repeats the usagi path with another
        // root name, so two bundles compete for one key, and `readme` has no extension.
        chara = AssetBundle::Encode(
            {{"assets/resources/prefabs/chara/usagi.json", PrefabBytes("Usagi")},
             {"assets/resources/prefabs/chara/kuma.json", PrefabBytes("Kuma")},
             {"assets/resources/readme", "plain"}});
        extra = AssetBundle::Encode(
            {{"assets/resources/prefabs/chara/usagi.json", PrefabBytes("Other")}});
        shared = AssetBundle::Encode({{"assets/resources/materials/common.json", "{}"}});
        server.Put("chara", chara);
        server.Put("extra", extra);
        server.Put("shared", shared);
        // The dependency is written with a folder, `deps/shared`, while the server has the bundle
        // as `shared`. The loader must ask for the last part of the name only.
        PublishManifest({{"chara", Sha256Hex(chara), {"deps/shared"}},
                         {"extra", Sha256Hex(extra), {}},
                         {"shared", Sha256Hex(shared), {}}});
    }
    ~AssetLoaderTest() override {
        // A test may have switched to bundles; without this the next test would look there for its
        // resources.
        AssetLoader::useResources = true;
        AssetLoader::ResetBundles();
    }
    void PublishManifest(const std::vector<BundleManifest::Entry>& entries) {
        // The manifest is served as a bundle of its own, named `Android`, with the JSON as its
        // single asset. Publishing again replaces the one before.
        server.Put("Android",
                   AssetBundle::Encode({{"AssetBundleManifest", BundleManifest::ToJson(entries)}}));
    }
    // Runs frames until the task ends; HTTP replies arrive on worker threads meanwhile.
    void Run(engine::Task<> task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    BundleServer server;
    std::string chara, extra, shared;
};

TEST_F(AssetLoaderTest, DownloadsVerifiedBundlesMapsTheirAssetsAndServesLoadsFromThem) {
    Run(AssetLoader::DownloadManifest());
    ASSERT_TRUE(AssetLoader::Manifest());
    Run(AssetLoader::DownloadAll());
    // The three bundles only; the manifest's own bundle is not listed.
    EXPECT_EQ(AssetLoader::LoadedBundles().size(), 3u);
    EXPECT_TRUE(log.Contains("start bundle download. : chara"));
    EXPECT_TRUE(log.Contains("versionCached : false"));
    EXPECT_TRUE(log.Contains("end bundle download. : chara"));
    EXPECT_TRUE(log.Contains("download completed. : " + server.BaseUrl() + "/chara"));

    // The first bundle to list a key keeps it; a name without extension keeps its whole path.
    const auto& map = AssetLoader::AssetMap();
    EXPECT_EQ(map.at("prefabs/chara/usagi").bundleName, "chara");
    EXPECT_EQ(map.at("readme").assetName, "assets/resources/readme");

    AssetLoader::useResources = false;
    // The path is in mixed case while the map's keys are lower case, so the lookup must fold the
    // case.
    auto usagi = AssetLoader::Load<engine::Prefab>("Prefabs/Chara/Usagi");
    ASSERT_TRUE(usagi);
    EXPECT_EQ(usagi->Name(), "Usagi");
    // An asset of another kind gives null, but a path that no bundle lists throws, as the next
    // check shows. Loads from resources give null in both cases.
    EXPECT_EQ(AssetLoader::Load<engine::AudioClip>("Prefabs/Chara/Usagi"), nullptr);
    EXPECT_THROW(AssetLoader::Load<engine::Prefab>("Prefabs/Chara/Tora"), std::out_of_range);
    // Resources stay reachable on demand.
    EXPECT_TRUE(AssetLoader::Load<LocalizedData>("ScriptableObjects/LocalizedData", true));

    std::shared_ptr<engine::Prefab> loaded;
    bool called = false;
    AssetLoader::LoadAsync<engine::Prefab>("prefabs/chara/kuma",
                                           [&](std::shared_ptr<engine::Prefab> p) {
                                               called = true;
                                               loaded = p;
                                           });
    // The callback must not run inside LoadAsync itself; it comes with the next frame.
    EXPECT_FALSE(called);
    Frames(1);
    ASSERT_TRUE(called);
    EXPECT_EQ(loaded->Name(), "Kuma");
}

TEST_F(AssetLoaderTest, ABundleThatFailsItsHashIsLoggedAndNotLoaded) {
    // The manifest still holds the hash of the original bytes, so any change to the served file
    // must be noticed.
    server.Put("chara", chara + "tampered");
    Run(AssetLoader::DownloadManifest());
    Run(AssetLoader::DownloadBundle("chara"));
    EXPECT_TRUE(log.Contains("!! bundle chara does not match its manifest hash; not loaded"));
    EXPECT_FALSE(AssetLoader::LoadedBundles().contains("chara"));
    EXPECT_FALSE(AssetLoader::AssetMap().contains("prefabs/chara/usagi"));
    EXPECT_FALSE(log.Contains("end bundle download. : chara"));
    // Bundles fetched before or after stay usable.
    Run(AssetLoader::DownloadBundle("extra"));
    // The refused bundle has claimed no keys, so the path it shares with `extra` now goes to
    // `extra`.
    EXPECT_EQ(AssetLoader::AssetMap().at("prefabs/chara/usagi").bundleName, "extra");
}

TEST_F(AssetLoaderTest, ACachedVersionIsServedWithoutADownload) {
    Run(AssetLoader::DownloadManifest());
    Run(AssetLoader::DownloadBundle("extra"));
    EXPECT_EQ(server.Requests("extra"), 1);
    // Forgets the loaded bundles and the manifest but keeps the cache, much like a restart. The
    // manifest is therefore fetched again before the bundle.
    AssetLoader::ResetBundles();
    Run(AssetLoader::DownloadManifest());
    // Drops the lines of the first download, so the cache message below can only come from the
    // second.
    log.Clear();
    Run(AssetLoader::DownloadBundle("extra"));
    EXPECT_TRUE(log.Contains("versionCached : true"));
    EXPECT_EQ(server.Requests("extra"), 1);
    EXPECT_TRUE(AssetLoader::LoadedBundles().contains("extra"));
    // Dependencies only go to the cache.
    Run(AssetLoader::DownloadBundle("chara"));
    // One request under the plain name shows that the dependency was fetched without its `deps/`
    // folder.
    EXPECT_EQ(server.Requests("shared"), 1);
    EXPECT_FALSE(AssetLoader::LoadedBundles().contains("shared"));
}

TEST_F(AssetLoaderTest, FailedRequestsAreRetriedThreeTimesThenGivenUp) {
    server.FailNext("Android", 2);
    Run(AssetLoader::DownloadManifest());
    EXPECT_TRUE(AssetLoader::Manifest());
    // Two failures and then the success make three requests.
    EXPECT_EQ(server.Requests("Android"), 3);

    // Ten failures outlast all the retries: the first request and three more make four, and then
    // the loader gives up.
    server.FailNext("extra", 10);
    // Without this, lines logged during the manifest's failed attempts could be counted below.
    log.Clear();
    Run(AssetLoader::DownloadBundle("extra"));
    EXPECT_EQ(server.Requests("extra"), 4);
    std::size_t exceptions = 0;
    for (const auto& line : log.Lines()) {
        exceptions += line.type == engine::LogType::Exception;
    }
    EXPECT_EQ(exceptions, 3u);
    EXPECT_TRUE(log.Contains("Could not download asset bundle."));
    EXPECT_FALSE(AssetLoader::LoadedBundles().contains("extra"));
}

TEST_F(AssetLoaderTest, AnUnreadableManifestIsReported) {
    // A well-formed bundle that lacks the manifest asset. It is reported differently from bytes
    // that are no bundle at all, which follow below.
    server.Put("Android", AssetBundle::Encode({{"Other", "{}"}}));
    Run(AssetLoader::DownloadManifest());
    EXPECT_TRUE(log.Contains("manifest is null."));
    server.Put("Android", "not a bundle");
    Run(AssetLoader::DownloadManifest());
    EXPECT_TRUE(log.Contains("Could not download asset bundle."));
    EXPECT_FALSE(AssetLoader::Manifest());
}

TEST_F(AssetLoaderTest, ResourceLoadsGiveNoneWhenMissingOrOfAnotherKind) {
    EXPECT_EQ(AssetLoader::Load<engine::Prefab>("Prefabs/Nothing/Here"), nullptr);
    EXPECT_TRUE(AssetLoader::Load<engine::AudioClip>("Sounds/SE/ifx_btn_tap"));
    bool called = false;
    // Starts out non-null, so the null found later must have been delivered by the callback.
    std::shared_ptr<engine::Prefab> asset = std::make_shared<engine::Prefab>();
    AssetLoader::LoadAsync<engine::Prefab>("ScriptableObjects/LocalizedData",
                                           [&](std::shared_ptr<engine::Prefab> p) {
                                               called = true;
                                               asset = p;
                                           });
    // The same asset asked for as its real kind and left as an operation to poll; one frame is
    // enough to finish both loads.
    auto table = AssetLoader::LoadAsyncOperation<LocalizedData>("ScriptableObjects/LocalizedData");
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(asset, nullptr);
    ASSERT_TRUE(table->IsDone());
    EXPECT_TRUE(CommonExtensions::AsAsset<LocalizedData>(*table));
    EXPECT_EQ(CommonExtensions::AsAsset<engine::Prefab>(*table), nullptr);
}

TEST(AssetBundleTest, MalformedBundlesAreRefused) {
    const std::string good = AssetBundle::Encode({{"a", "1"}, {"b", "22"}});
    // The intact bundle has to decode first, so that the cases built from it fail because of their
    // change and nothing else.
    ASSERT_EQ(AssetBundle::Decode("x", good)->GetAllAssetNames(),
              (std::vector<std::string>{"a", "b"}));
    std::string hugeCount = good;
    hugeCount[8] = '\xff';
    hugeCount[9] = '\xff';
    std::string hugeData = AssetBundle::Encode({{"a", "1"}});
    // Offset 24 skips 8 bytes of header, 4 of count, 4 of name length and the one-letter name, and
    // lands on the last byte of the 8-byte data length. The length then claims far more than the
    // bundle holds.
    hugeData[8 + 4 + 4 + 1 + 7] = '\x7f';
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Encode writes empty and repeated names without complaint, which is how the last two cases
    // are made; refusing them is up to Decode.
    for (const auto& c : std::vector<Case>{
             {"empty", ""},
             {"foreign header", "PK\x03\x04 not ours"},
             {"truncated count", good.substr(0, 10)},
             {"truncated entry", good.substr(0, good.size() - 1)},
             {"trailing bytes", good + "x"},
             {"count beyond the data", hugeCount},
             {"data length beyond the data", hugeData},
             {"empty name", AssetBundle::Encode({{"", "1"}})},
             {"repeated name", AssetBundle::Encode({{"a", "1"}, {"a", "2"}})},
         }) {
        EXPECT_THROW(AssetBundle::Decode("x", c.bytes), std::invalid_argument) << c.what;
    }
}

TEST(AssetBundleTest, KeysDigestsAndManifests) {
    EXPECT_EQ(AssetLoader::AssetKey("assets/resources/prefabs/chara/usagi.json"),
              "prefabs/chara/usagi");
    EXPECT_EQ(AssetLoader::AssetKey("assets/resources/sounds/se/tap"), "sounds/se/tap");
    // Only a dot in the last part of the path starts an extension, so the folder `a.b` stays
    // whole.
    EXPECT_EQ(AssetLoader::AssetKey("assets/resources/a.b/c"), "a.b/c");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // SHA-256 works on blocks of 64 bytes. The two inputs above fit in one block, while these 1000
    // bytes fill fifteen and leave 40 over, so the carry from block to block is tested too.
    EXPECT_EQ(Sha256Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
    // A hash that is not a hex digest, and below it a document that is an array and not an object,
    // must both throw instead of giving a partly filled manifest.
    EXPECT_THROW(BundleManifest::FromJson(
                     R"({"kind": "bundleManifest", "bundles": [{"name": "a", "hash": "../x"}]})"),
                 std::invalid_argument);
    EXPECT_THROW(BundleManifest::FromJson("[]"), std::invalid_argument);
}

}  // namespace
}  // namespace game
