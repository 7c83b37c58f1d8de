#pragma once

#include "engine/core/AsyncOperation.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class Prefab;
}  // namespace engine

namespace game {

class LocalizedData;
class AssetBundle;

// Turns one stored asset's bytes into a typed asset; none when the bytes are not of that kind.
// Defined for templates, audio clips, text tables and bundle manifests.
template <class T>
struct BundleAssetCodec {
    static std::shared_ptr<T> Decode(const std::string& assetName, const std::string& bytes);
};

template <>
std::shared_ptr<engine::Prefab> BundleAssetCodec<engine::Prefab>::Decode(const std::string&,
                                                                         const std::string&);
template <>
std::shared_ptr<engine::AudioClip> BundleAssetCodec<engine::AudioClip>::Decode(const std::string&,
                                                                               const std::string&);
template <>
std::shared_ptr<LocalizedData> BundleAssetCodec<LocalizedData>::Decode(const std::string&,
                                                                       const std::string&);
class BundleManifest;
template <>
std::shared_ptr<BundleManifest> BundleAssetCodec<BundleManifest>::Decode(const std::string&,
                                                                         const std::string&);

// A bundle of assets as the bundle server stores them: the bytes
//   "RGBUNDL1", u32 count, then per asset: u32 name length, name, u64 data length, data
// (little-endian), names in lower case ("assets/resources/prefabs/chara/usagi.json").
class AssetBundle {
public:
    static constexpr std::string_view kMagic = "RGBUNDL1";
    static constexpr std::size_t kMaxNameLength = 1024;

    // Throws std::invalid_argument naming what is wrong: a short or foreign header, a
    // truncated or oversized entry, a repeated name, trailing bytes.
    static std::shared_ptr<AssetBundle> Decode(std::string name, std::string_view bytes);
    static std::string Encode(const std::vector<std::pair<std::string, std::string>>& assets);

    const std::string& Name() const { return name_; }
    // In stored order.
    std::vector<std::string> GetAllAssetNames() const;
    const std::string* Bytes(const std::string& assetName) const;

    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) const {
        const std::string* bytes = Bytes(assetName);
        return bytes ? BundleAssetCodec<T>::Decode(assetName, *bytes) : nullptr;
    }

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> assets_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

// The bundle list of the manifest bundle's asset "AssetBundleManifest":
//   {"kind": "bundleManifest", "bundles": [{"name", "hash" (SHA-256 hex), "dependencies"}]}
class BundleManifest {
public:
    struct Entry {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
    };

    // Throws std::invalid_argument naming what is wrong.
    static std::shared_ptr<BundleManifest> FromJson(std::string_view text);
    static std::string ToJson(const std::vector<Entry>& entries);

    std::vector<std::string> GetAllAssetBundles() const;
    // Empty for a bundle the manifest does not list.
    std::string GetAssetBundleHash(const std::string& name) const;
    std::vector<std::string> GetAllDependencies(const std::string& name) const;

private:
    std::vector<Entry> entries_;
};

// An asynchronous load by the asset loader, from either source; completes in a later frame
// with the asset, or none when it is missing or of another kind.
template <class T>
class AssetRequest : public engine::AsyncOperation {
public:
    std::shared_ptr<T> asset;
};

}  // namespace game
