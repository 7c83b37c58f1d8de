/*
 * Shares by copying text and link to the clipboard through SDL and logging the outcome; a picture
 * is only pointed to by its path.
 */
#include "engine/window/SdlShareSheet.h"

#include "engine/data/Log.h"

#include <SDL2/SDL.h>

namespace engine {

std::string SdlShareSheet::ClipboardText(const ShareRequest& request) {
    if (request.url.empty()) {
        return request.text;
    }
    if (request.text.empty()) {
        return request.url;
    }
    return request.text + "\n" + request.url;
}

void SdlShareSheet::Share(const ShareRequest& request) {
    if (SDL_SetClipboardText(ClipboardText(request).c_str()) != 0) {
        Debug::LogError("Share: the clipboard refused the text: {0}", SDL_GetError());
    } else {
        Debug::Log("Share: text and link copied to the clipboard");
    }
    // Reported whether or not the clipboard took the text.
    if (!request.imagePath.empty()) {
        Debug::Log("Share: the picture is at {0}", request.imagePath);
    }
}

}  // namespace engine
