/*
 * Packs and unpacks asset bundles, reads and writes their JSON manifest, and turns stored bytes
 * into typed assets. AssetBundle::Decode walks the input with Reader and copies it into an ordered
 * list plus a name index; LoadAsset then passes one asset's bytes to the matching codec. The
 * manifest is itself such an asset. Bundle decoding reports bad input by throwing
 * std::invalid_argument, while the JSON codecs catch that exception and return null.
 */
#include "game/core/AssetBundle.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "game/core/LocalizedData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>

namespace game {
namespace {

using Json = nlohmann::json;

// A forward-only cursor over bytes it does not own. Each read checks what is left before at_
// moves, which keeps Left() from wrapping below zero.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Reads a little-endian number: 05 01 00 00 gives 5 + 1 * 256 = 261. size may be at most 8,
    // the width of the result.
    std::uint64_t Number(int size, const char* what) {
        Need(static_cast<std::size_t>(size), what);
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            // Without the cast to unsigned char, a byte such as 0xFF could be sign-extended and
            // set the higher bits as well.
            value |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        }
        at_ += static_cast<std::size_t>(size);
        return value;
    }
    std::string_view Take(std::uint64_t size, const char* what) {
        // size can come straight from the input, so it is compared as 64 bits before being
        // narrowed, and with Left() rather than through at_ + size, which could wrap.
        if (size > Left()) {
            throw std::invalid_argument(std::string("truncated ") + what);
        }
        const std::string_view out = bytes_.substr(at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return out;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    void Need(std::size_t n, const char* what) const {
        if (n > Left()) {
            throw std::invalid_argument(std::string("truncated ") + what);
        }
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The inverse of Reader::Number: 261 in 4 bytes is written as 05 01 00 00. value must fit in size
// bytes, as higher bits are dropped.
void Put(std::string& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// "assets/se/hit.wav" gives "hit". The folder is cut off first, so a dot in a folder name is not
// taken for the extension.
std::string_view Stem(std::string_view assetName) {
    const auto slash = assetName.rfind('/');
    std::string_view file =
        slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
    const auto dot = file.rfind('.');
    return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// With exceptions turned off, nlohmann returns a discarded value for broken JSON; it fails
// is_object(), so callers can test the result.
Json ParseJson(const std::string& bytes) {
    return Json::parse(bytes, nullptr, false);
}

// Upper-case digits are refused: the loader compares digests as plain text, where A and a differ.
bool IsHexDigest(const std::string& s) {
    if (s.size() != 64) {
        return false;
    }
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Decode(std::string name, std::string_view bytes) {
    Reader reader(bytes);
    if (reader.Take(kMagic.size(), "header") != kMagic) {
        throw std::invalid_argument("not an asset bundle");
    }
    // The 12 bytes in the check below are the 4-byte name length and the 8-byte data length, so
    // 100 bytes left allow at most 8 entries.
    const std::uint64_t count = reader.Number(4, "asset count");
    // Every entry takes at least 12 bytes: a count beyond that is a lie.
    if (count > reader.Left() / 12) {
        throw std::invalid_argument("asset count larger than the bundle");
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name_ = std::move(name);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t nameLength = reader.Number(4, "asset name length");
        if (nameLength == 0 || nameLength > kMaxNameLength) {
            throw std::invalid_argument("asset name length out of range");
        }
        std::string assetName(reader.Take(nameLength, "asset name"));
        const std::uint64_t dataLength = reader.Number(8, "asset data length");
        std::string data(reader.Take(dataLength, "asset data"));
        // The index stores the position the asset is about to take, so this must come before the
        // emplace_back below, which also moves assetName away.
        if (!bundle->index_.emplace(assetName, bundle->assets_.size()).second) {
            throw std::invalid_argument("asset listed twice: " + assetName);
        }
        bundle->assets_.emplace_back(std::move(assetName), std::move(data));
    }
    if (reader.Left() != 0) {
        throw std::invalid_argument("bytes after the last asset");
    }
    return bundle;
}

// One asset "a" holding "xyz" takes 8 + 4 + 4 + 1 + 8 + 3 = 28 bytes. Names are not checked here;
// Decode refuses empty, repeated or over-long ones.
std::string AssetBundle::Encode(const std::vector<std::pair<std::string, std::string>>& assets) {
    std::string out(kMagic);
    Put(out, assets.size(), 4);
    for (const auto& [name, data] : assets) {
        Put(out, name.size(), 4);
        out += name;
        Put(out, data.size(), 8);
        out += data;
    }
    return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& entry : assets_) {
        names.push_back(entry.first);
    }
    return names;
}

// Names are matched exactly, case included. The pointer is valid while the bundle lives; null
// means no such asset, while an empty asset gives an empty string.
const std::string* AssetBundle::Bytes(const std::string& assetName) const {
    const auto it = index_.find(assetName);
    return it == index_.end() ? nullptr : &assets_[it->second].second;
}

std::shared_ptr<BundleManifest> BundleManifest::FromJson(std::string_view text) {
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object() || document.value("kind", "") != "bundleManifest" ||
        !document.contains("bundles") || !document["bundles"].is_array()) {
        throw std::invalid_argument("not a bundle manifest");
    }
    auto manifest = std::make_shared<BundleManifest>();
    for (const auto& item : document["bundles"]) {
        Entry entry;
        // One bad entry rejects the whole manifest. contains() guards each lookup, since
        // operator[] on a const object needs an existing key.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            !item.contains("hash") || !item["hash"].is_string()) {
            throw std::invalid_argument("a manifest entry needs a name and a hash");
        }
        entry.name = item["name"].get<std::string>();
        entry.hash = item["hash"].get<std::string>();
        if (entry.name.empty() || !IsHexDigest(entry.hash)) {
            throw std::invalid_argument("manifest entry '" + entry.name + "' has a bad hash");
        }
        if (item.contains("dependencies")) {
            if (!item["dependencies"].is_array()) {
                throw std::invalid_argument("dependencies of '" + entry.name + "' not a list");
            }
            for (const auto& d : item["dependencies"]) {
                if (!d.is_string()) {
                    throw std::invalid_argument("a dependency of '" + entry.name +
                                                "' is not a name");
                }
                entry.dependencies.push_back(d.get<std::string>());
            }
        }
        manifest->entries_.push_back(std::move(entry));
    }
    return manifest;
}

std::string BundleManifest::ToJson(const std::vector<Entry>& entries) {
    Json bundles = Json::array();
    for (const auto& e : entries) {
        // nlohmann turns a brace list of string-first pairs into an object, so each item becomes
        // an object and not a nested array.
        bundles.push_back({{"name", e.name}, {"hash", e.hash}, {"dependencies", e.dependencies}});
    }
    return Json{{"kind", "bundleManifest"}, {"bundles", bundles}}.dump();
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        names.push_back(e.name);
    }
    return names;
}

// If a name is listed twice, the first entry wins. The empty result makes the loader's Fetch
// reject whatever it downloads, as no digest equals it.
std::string BundleManifest::GetAssetBundleHash(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e.name == name) {
            return e.hash;
        }
    }
    return {};
}

// Returns the list as written in the manifest; dependencies of dependencies are not followed.
std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e.name == name) {
            return e.dependencies;
        }
    }
    return {};
}

template <>
std::shared_ptr<engine::Prefab> BundleAssetCodec<engine::Prefab>::Decode(
    const std::string& assetName, const std::string& bytes) {
    const Json document = ParseJson(bytes);
    if (!document.is_object() || document.value("kind", "") != "prefab") {
        return nullptr;
    }
    try {
        return engine::Prefab::FromJson(document, assetName);
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

template <>
std::shared_ptr<LocalizedData> BundleAssetCodec<LocalizedData>::Decode(const std::string& assetName,
                                                                       const std::string& bytes) {
    try {
        // There is no kind check here: broken JSON reaches FromJson as a discarded value, and a
        // std::invalid_argument from it becomes null.
        return LocalizedData::FromJson(ParseJson(bytes), assetName);
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

template <>
std::shared_ptr<engine::AudioClip> BundleAssetCodec<engine::AudioClip>::Decode(
    const std::string& assetName, const std::string& bytes) {
    auto decoded = engine::DecodeWav(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // The decoder returns a variant, and any alternative but PcmSound means no clip.
    if (auto* sound = std::get_if<engine::PcmSound>(&decoded)) {
        return std::make_shared<engine::AudioClip>(std::string(Stem(assetName)), std::move(*sound),
                                                   assetName);
    }
    return nullptr;
}

template <>
std::shared_ptr<BundleManifest> BundleAssetCodec<BundleManifest>::Decode(const std::string&,
                                                                         const std::string& bytes) {
    try {
        return BundleManifest::FromJson(bytes);
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

}  // namespace game
