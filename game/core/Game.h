#pragma once

#include "game/core/Singleton.h"

#include <filesystem>

namespace game {

// The program's entry and its process-wide state: the start-up hook, the flags every
// subsystem reads, and the client constants. Flags are never saved; they start with these
// values in every process.
class Game : public Singleton<Game> {
public:
    static constexpr const char* clientVersion = "1.3";
    static constexpr int buildNumber = 8;
    static constexpr int kTargetFrameRate = 30;

    static inline bool isOnline = true;
    static inline bool useLocalServer = false;
    static inline bool adsEnabled = true;
    static inline bool isAuthenticated = false;
    static inline int channelId = 0;

    // Runs once per process before the first scene loads.
    static void Start();
    // True when the run has no graphics device (a batch, bot or server instance).
    static bool IsHeadless();
    // The screenshot shared from the title, kept in the temporary cache between runs.
    static std::filesystem::path SharedScreenshotPath();

private:
    friend class Singleton<Game>;
    Game() = default;
};

}  // namespace game
