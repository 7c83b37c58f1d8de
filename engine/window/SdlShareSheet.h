#pragma once

#include "engine/platform/ShareSheet.h"

#include <string>

namespace engine {

// The desktop's share sheet: the text and the link go to the clipboard, for the player to
// paste wherever they share; the picture stays where it is, and its path is logged.
class SdlShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override;

    // What goes to the clipboard: the text, then the link on a line of its own.
    static std::string ClipboardText(const ShareRequest& request);
};

}  // namespace engine
