#pragma once

#include <string>

namespace game {

// The localized texts of the online dialogs (errors, maintenance, new version).
class DialogTexts {
public:
    static std::string NetworkErrorTitle();
    static std::string NetworkErrorBody();
    static std::string TimeoutErrorBody();
    static std::string MaintenanceTitle();
    static std::string MaintenanceBody();
    static std::string UpdateTitle();
    static std::string UpdateBody();
};

}  // namespace game
