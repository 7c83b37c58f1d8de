/*
 * Parses the flag list, checks it and keeps it in two forms: records for lookup and a ready-made
 * JSON reply. Load reads the file and passes its text to FromJson, which builds both forms in one
 * pass, so they hold the same flags in the same order. One bad entry rejects the whole catalogue.
 */
#include "services/web/FlagCatalogue.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace services::web {

FlagCatalogue FlagCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open flag catalogue " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // An empty file arrives here as empty text and fails as "not JSON".
        return FromJson(text.str());
    } catch (const std::exception& e) {
        throw std::runtime_error("flag catalogue " + file.string() + ": " + e.what());
    }
}

FlagCatalogue FlagCatalogue::FromJson(const std::string& text) {
    FlagCatalogue catalogue;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_array()) {
        throw std::runtime_error("not a JSON array");
    }
    std::set<int> seen;
    // Made an array explicitly, so a catalogue without flags is sent as [] and not as null.
    nlohmann::json reply = nlohmann::json::array();
    for (const auto& item : doc) {
        Flag flag;
        try {
            flag.id = item.at("id").get<int>();
            flag.nameJa = item.at("nameJa").get<std::string>();
            flag.nameEn = item.at("nameEn").get<std::string>();
            flag.textureName = item.at("textureName").get<std::string>();
            flag.requiredMoney = item.at("requiredMoney").get<int>();
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(std::string("bad flag entry: ") + e.what());
        }
        // The insert both tests and records the id, so the second of two entries with id 7 is the
        // one refused.
        if (flag.id < 1 || !seen.insert(flag.id).second) {
            throw std::runtime_error("flag id " + std::to_string(flag.id) +
                                     " is not positive or repeats");
        }
        if (flag.requiredMoney < 0) {
            throw std::runtime_error("flag " + std::to_string(flag.id) + " has a negative price");
        }
        // Built from the parsed record, so extra members in the source do not reach clients. It
        // must precede the move below, which empties the strings.
        reply.push_back({{"id", flag.id},
                         {"nameJa", flag.nameJa},
                         {"nameEn", flag.nameEn},
                         {"textureName", flag.textureName},
                         {"requiredMoney", flag.requiredMoney}});
        catalogue.flags_.push_back(std::move(flag));
    }
    catalogue.arrayJson_ = reply.dump();
    return catalogue;
}

// Returns null for an unknown id. The pointer refers into flags_, so it must not outlive the
// catalogue.
const Flag* FlagCatalogue::Find(int id) const {
    for (const auto& flag : flags_) {
        if (flag.id == id) {
            return &flag;
        }
    }
    return nullptr;
}

}  // namespace services::web
