#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services::web {

struct Flag {
    int id = 0;
    std::string nameJa;
    std::string nameEn;
    std::string textureName;
    int requiredMoney = 0;
};

// The flags on sale, read once at start from a JSON array of objects with the members of the
// client's flag record ("id", "nameJa", "nameEn", "textureName", "requiredMoney").
class FlagCatalogue {
public:
    // Flags with an id below this belong to every player.
    static constexpr int kFirstPaidId = 200;

    // Throws std::runtime_error naming the file and the fault (bad JSON, a missing member, a
    // repeated or non-positive id, a negative price).
    static FlagCatalogue Load(const std::filesystem::path& file);
    static FlagCatalogue FromJson(const std::string& text);

    const Flag* Find(int id) const;
    const std::vector<Flag>& Flags() const { return flags_; }
    // The reply of "players/all_flag": a bare JSON array, built once.
    const std::string& ArrayJson() const { return arrayJson_; }

private:
    std::vector<Flag> flags_;
    std::string arrayJson_;
};

}  // namespace services::web
