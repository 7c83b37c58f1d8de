#pragma once

#include "engine/core/AsyncOperation.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Typed loads from the application's resource folder by path without extension
// ("Prefabs/Views/CommonDialogs", "Sounds/SE/sfx_tap"). A resource type T provides
//   static std::shared_ptr<T> FromResource(const std::string& path);
// which returns none when no file of its kind is there (or the file is of another kind).
// Loads are cached per type and path.
class Resources {
public:
    // <PRODUCT>_RESOURCES_DIR (see Application::Environment), else the folder the build was
    // configured with.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);

    // The file <root>/<path><extension>, when it exists.
    static std::optional<std::filesystem::path> Locate(const std::string& path,
                                                        const std::string& extension);
    static std::optional<std::string> ReadText(const std::string& path,
                                               const std::string& extension);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);

    template <class T>
    class Request : public AsyncOperation {
    public:
        const std::shared_ptr<T>& Asset() const { return asset_; }

    private:
        friend class Resources;
        std::shared_ptr<T> asset_;
    };

    // Completes on the main thread in a later frame; the asset is none when missing.
    template <class T>
    static std::shared_ptr<Request<T>> LoadAsync(const std::string& path);

    static void ClearCache();

private:
    static std::shared_ptr<void> Cached(std::type_index type, const std::string& path);
    static void Store(std::type_index type, const std::string& path, std::shared_ptr<void> value);
    static void PostToMainThread(std::function<void()> work);
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    if (auto cached = Cached(typeid(T), path)) {
        return std::static_pointer_cast<T>(cached);
    }
    std::shared_ptr<T> loaded = T::FromResource(path);
    if (loaded) {
        Store(typeid(T), path, loaded);
    }
    return loaded;
}

template <class T>
std::shared_ptr<Resources::Request<T>> Resources::LoadAsync(const std::string& path) {
    auto request = std::make_shared<Request<T>>();
    PostToMainThread([request, path] {
        request->asset_ = Load<T>(path);
        request->Complete();
    });
    return request;
}

}  // namespace engine
