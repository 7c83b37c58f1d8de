/*
 * Holds preferences as one JSON object in memory, filled by Load during construction and written
 * out whole after each effective change. Public methods take the mutex; the setters meet in Set,
 * which compares, stores and then calls WriteLocked with the lock still held. Load takes no lock
 * because only the constructor calls it.
 */
#include "engine/data/PrefsStore.h"

#include "engine/data/AtomicFile.h"
#include "engine/data/Json.h"
#include "engine/data/Log.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// The unsigned test has to come first, since is_number_integer is also true for unsigned values
// and reading a huge one as int64 could wrap into range. A stored 3000000000 is refused here, not
// truncated.
bool IsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (v.is_number_integer())
        return std::in_range<int>(v.get<std::int64_t>());
    return false;
}

// Only the three kinds of value a key can hold survive loading.
bool IsPrefValue(const nlohmann::json& v) {
    return v.is_string() || v.is_number_float() || IsInt(v);
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : path_(std::move(file)) {
    Load();
}

void PrefsStore::Load() {
    if (path_.empty())
        return;
    std::string error;
    const auto text = ReadWholeFile(path_, error);
    if (!error.empty()) {
        Debug::LogError(fmt::format("Prefs file {0} could not be read and was read as empty: {1}",
                                    path_.string(), error));
        return;
    }
    // Neither text nor an error means starting empty without a log line.
    if (!text)
        return;
    auto parsed = ParseJson(*text);
    std::string problem;
    if (!parsed)
        problem = parsed.Error().ToString();
    else if (!parsed.Value().is_object())
        problem = std::string("expected an object, got ") + parsed.Value().type_name();
    // The rename moves the damaged text out of the way before a later write can replace it. If the
    // rename fails, the log says so and loading still ends with no values.
    if (!problem.empty()) {
        auto aside = path_;
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        Debug::LogError(fmt::format(
            "Prefs file {0} is damaged and was read as empty ({1}); {2}", path_.string(), problem,
            ec ? "it could not be set aside: " + ec.message() : "kept as " + aside.string()));
        return;
    }
    std::size_t dropped = 0;
    for (auto& [key, value] : parsed.Value().items()) {
        if (IsPrefValue(value))
            values_[key] = std::move(value);
        else
            ++dropped;
    }
    if (dropped > 0)
        Debug::LogWarning(fmt::format("Prefs file {0}: {1} value(s) of an unknown kind ignored",
                                      path_.string(), dropped));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string())
        return std::string(fallback);
    return it->get<std::string>();
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !IsInt(*it))
        return fallback;
    return static_cast<int>(it->get<std::int64_t>());
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // No conversion between kinds: a key holding the integer 1 gives the fallback here.
    if (it == values_.end() || !it->is_number_float())
        return fallback;
    const double v = it->get<double>();
    // A double such as 1e300 does not fit a float, and casting it would be undefined.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return fallback;
    return static_cast<float>(v);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; such a value would come back as null and be lost.
    if (!std::isfinite(value)) {
        Debug::LogError(
            fmt::format("Prefs: float {0} for key \"{1}\" is not finite; not stored", value, key));
        return;
    }
    // Widening to double is exact, so the cast back in GetFloat returns the same float.
    Set(key, static_cast<double>(value));
}

void PrefsStore::Set(std::string_view key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    auto& slot = values_[std::string(key)];
    // JSON numbers compare equal across kinds (2 == 2.0), so the type is checked too; otherwise
    // SetFloat(2.0) over an integer 2 would be skipped and GetFloat would keep giving its
    // fallback. A new key starts as null, which differs from any stored kind, so it is written.
    if (slot == value && slot.type() == value.type())
        return;
    slot = std::move(value);
    WriteLocked();
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Deleting an absent key leaves the file untouched.
    if (values_.erase(std::string(key)) > 0)
        WriteLocked();
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_ = nlohmann::json::object();
    WriteLocked();
}

bool PrefsStore::Save() {
    std::lock_guard lock(mutex_);
    return WriteLocked();
}

// The caller must hold mutex_. False also covers a store without a path, where nothing is logged.
bool PrefsStore::WriteLocked() {
    if (path_.empty())
        return false;
    if (auto error = WriteFileAtomically(path_, DumpJson(values_))) {
        // Only the first failure in a row is logged; a successful write re-arms the message.
        if (!writeFailureReported_)
            Debug::LogError(fmt::format("Prefs could not be saved: {0}", *error));
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    return true;
}

}  // namespace engine
