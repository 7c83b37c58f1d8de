/*
 * Routes static preference calls to one shared PrefsStore, which starts with an empty path and is
 * replaced as a whole by SetPath. Each call picks up the current store through Current and
 * forwards to it. The mutex here guards only the pointer, while the store guards its own values,
 * so a slow write does not hold up a switch of stores.
 */
#include "engine/data/Prefs.h"

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Shared {
    std::mutex mutex;
    std::shared_ptr<PrefsStore> store = std::make_shared<PrefsStore>(std::filesystem::path());
};

Shared& TheShared() {
    static Shared shared;
    return shared;
}

// Returns a copy of the pointer, so a forwarded call keeps its store alive even if SetPath swaps
// it meanwhile.
std::shared_ptr<PrefsStore> Current() {
    auto& s = TheShared();
    std::lock_guard lock(s.mutex);
    return s.store;
}

}  // namespace

void Prefs::SetPath(const std::filesystem::path& file) {
    // Built before locking, because the constructor reads the file.
    auto store = std::make_shared<PrefsStore>(file);
    auto& s = TheShared();
    std::lock_guard lock(s.mutex);
    s.store = std::move(store);
}

std::filesystem::path Prefs::Path() {
    return Current()->Path();
}
PrefsStore& Prefs::Store() {
    return *Current();
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Current()->GetString(key, fallback);
}
int Prefs::GetInt(std::string_view key, int fallback) {
    return Current()->GetInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    return Current()->GetFloat(key, fallback);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Current()->SetString(key, value);
}
void Prefs::SetInt(std::string_view key, int value) {
    Current()->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Current()->SetFloat(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Current()->HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Current()->DeleteKey(key);
}
void Prefs::DeleteAll() {
    Current()->DeleteAll();
}
bool Prefs::Save() {
    return Current()->Save();
}

}  // namespace engine
