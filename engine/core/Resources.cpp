/*
 * Finds and reads files under a resource folder and holds the cache behind the typed loads. The
 * folder and the cache share one function-local static and one mutex, which the methods touching
 * them lock for themselves. ReadText goes through Locate, which asks Root for the folder; Root
 * settles it on first use and keeps it until SetRoot replaces it.
 */
#include "engine/core/Resources.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/core/Application.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#ifndef ENGINE_DEFAULT_RESOURCES_DIR
#define ENGINE_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace engine {
namespace {

struct Store_ {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
    // Values lose their type here, so the type in the key is what makes the cast back in Load
    // correct.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

Store_& TheStore() {
    static Store_ store;
    return store;
}

}  // namespace

std::filesystem::path Resources::Root() {
    std::lock_guard lock(TheStore().mutex);
    if (!TheStore().root) {
        if (const char* v = Application::Environment("RESOURCES_DIR")) {
            TheStore().root = std::filesystem::path(v);
        } else {
            TheStore().root = std::filesystem::path(ENGINE_DEFAULT_RESOURCES_DIR);
        }
    }
    return *TheStore().root;
}

void Resources::SetRoot(std::filesystem::path root) {
    {
        // The inner block releases the mutex before ClearCache locks it again; std::mutex is not
        // recursive, so holding it across that call would deadlock.
        std::lock_guard lock(TheStore().mutex);
        TheStore().root = std::move(root);
    }
    ClearCache();
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path,
                                                        const std::string& extension) {
    // Resource paths come from documents and peers: never let one leave the resource folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    // The extension is appended as text, so "a.b" with ".json" becomes "a.b.json".
    std::filesystem::path file = Root() / (path + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(const std::string& path,
                                               const std::string& extension) {
    auto file = Locate(path, extension);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Resources::ClearCache() {
    std::lock_guard lock(TheStore().mutex);
    // Drops only the store's references; assets held elsewhere stay alive.
    TheStore().cache.clear();
}

std::shared_ptr<void> Resources::Cached(std::type_index type, const std::string& path) {
    std::lock_guard lock(TheStore().mutex);
    auto it = TheStore().cache.find({type, path});
    return it == TheStore().cache.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, const std::string& path, std::shared_ptr<void> value) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().cache[{type, path}] = std::move(value);
}

void Resources::PostToMainThread(std::function<void()> work) {
    MainThreadQueue::Post(std::move(work));
}

}  // namespace engine
