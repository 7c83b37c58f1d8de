#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

// Screenshots of good moments for sharing: the main camera drawn off-screen at the end of the
// frame, a 4:3 landscape cut of it saved as one PNG in the temporary cache, replaced by every
// shot.
class ScreenShotUtility {
public:
    // Fixed at the first use of the class: the screen's width then, and 3/4 of it.
    static int shotWidth();
    static int shotHeight();

    // "<temporary cache>/ScreenShot.png".
    static std::string ScreenShotPath();

    // Logs the screen size and starts the capture, which runs at the end of this frame; the
    // caller goes on at once. A missing main camera or a failed write faults the capture
    // (logged) and leaves the file as it was.
    static void TakeShot(glm::vec2 offset);

    // The area of the drawn screen that a shot with `offset` saves: shotWidth × shotHeight,
    // centred vertically, lowered by a fifth of its height, moved by the offset.
    static engine::RectInt ShotArea(glm::vec2 offset);

    static engine::Task<> CaptureRoutine(glm::vec2 offset);

    // Forgets the sizes fixed at first use (tests that change the screen).
    static void ResetForTests();
};

// A developer tool: saves a capture of the whole screen under the data folder.
class CaptureScreenshot : public engine::Component {
public:
    std::string saveImagePath;

    // Writes to the data folder's path followed directly by `saveImagePath`.
    void CaptureScreen();
};

}  // namespace game
