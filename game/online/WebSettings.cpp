/*
 * Builds the web settings in layers: the built-in defaults, then the members of the JSON file,
 * then the command-line options, each layer overwriting the one before. A value of the wrong type
 * and an option without its value throw instead of falling back. The addresses are trimmed last,
 * so one rule covers both sources.
 */
#include "game/online/WebSettings.h"

#include "engine/core/Application.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Json.h"

#include <stdexcept>

namespace game {
namespace {

void TakeString(const nlohmann::json& doc, const char* key, const std::filesystem::path& file,
                std::string& field) {
    auto it = doc.find(key);
    // A missing member and an explicit null both leave the field alone, so its default survives.
    if (it == doc.end() || it->is_null()) {
        return;
    }
    if (!it->is_string()) {
        throw std::runtime_error("settings file " + file.string() + ": \"" + key +
                                 "\" must be a string");
    }
    field = it->get<std::string>();
}

template <class T>
void TakeCount(const nlohmann::json& doc, const char* key, const std::filesystem::path& file,
               T& field) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) {
        return;
    }
    // The integer test comes first, so 20.0 is refused like "20", and get() is only reached for a
    // whole number. 0 and negative numbers fail the second test.
    if (!it->is_number_integer() || it->get<long long>() < 1) {
        throw std::runtime_error("settings file " + file.string() + ": \"" + key +
                                 "\" must be a whole number of at least 1");
    }
    field = it->get<T>();
}

}  // namespace

std::filesystem::path WebSettings::DefaultFile() {
    return engine::Application::ConfigPath() / "web.json";
}

WebSettings WebSettings::Load(const std::filesystem::path& file, std::vector<std::string>& args) {
    WebSettings settings;
    std::string error;
    // No text and no error message leaves the defaults in place; no text with a message throws in
    // the else branch below.
    if (auto text = engine::ReadWholeFile(file, error)) {
        auto doc = engine::ParseJson(*text);
        if (!doc) {
            throw std::runtime_error("settings file " + file.string() + ": " +
                                     doc.Error().ToString());
        }
        if (!doc.Value().is_object()) {
            throw std::runtime_error("settings file " + file.string() + " is not a JSON object");
        }
        TakeString(doc.Value(), "baseUrl", file, settings.baseUrl);
        TakeString(doc.Value(), "magic", file, settings.magic);
        TakeString(doc.Value(), "siteUrl", file, settings.siteUrl);
        TakeCount(doc.Value(), "maxReplyBytes", file, settings.maxReplyBytes);
        TakeCount(doc.Value(), "maxNicknameLength", file, settings.maxNicknameLength);
    } else if (!error.empty()) {
        throw std::runtime_error("settings file " + file.string() + ": " + error);
    }

    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        std::string* field = name == "--web-url"        ? &settings.baseUrl
                             : name == "--web-magic"    ? &settings.magic
                             : name == "--web-site-url" ? &settings.siteUrl
                                                        : nullptr;
        if (!field) {
            rest.push_back(name);
            continue;
        }
        // "--web-url" as the last argument throws here. Otherwise the following argument is
        // consumed together with the name, so neither of them reaches `rest`.
        if (i + 1 >= args.size()) {
            throw std::invalid_argument("option " + name + " needs a value");
        }
        *field = args[++i];
    }
    // Replaced only after the loop, because `name` refers into `args` while it runs. A throw above
    // therefore leaves the caller's arguments as they were.
    args = std::move(rest);
    for (std::string* address : {&settings.baseUrl, &settings.siteUrl}) {
        while (!address->empty() && address->back() == '/') {
            address->pop_back();
        }
    }
    return settings;
}

}  // namespace game
