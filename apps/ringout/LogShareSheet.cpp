/*
 * Writes the text, URL and image path of a share request to the log.
 */
#include "LogShareSheet.h"

#include "engine/data/Log.h"

namespace ringout {

void LogShareSheet::Share(const engine::ShareRequest& request) {
    engine::Debug::Log("Share: text \"{0}\", url \"{1}\", image \"{2}\"", request.text, request.url,
                       request.imagePath);
}

}  // namespace ringout
