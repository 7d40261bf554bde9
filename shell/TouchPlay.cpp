/*
 * Turns the phases of one touch into WM_KEYDOWN messages sent to the well's window. Down resets
 * the state the later phases read, so it has to come first. Moves and Up then share one path,
 * which measures the travel against the current cell size.
 */
#include "shell/TouchPlay.h"

#include "platform/windows/operations/WindowOperations.h"
#include "view/GameSurfaces.h"
#include "view/TileSet.h"

#include <cstdlib>

namespace {

// A cell of the well as shown: the scene's tiles stretched to the client area.
SIZE CellSize(HWND well) {
    RECT client{};
    GetClientRect(well, &client);
    const LONG width = client.right * TileSize / GameSurfaces::SceneWidth;
    const LONG height = client.bottom * TileSize / GameSurfaces::SceneHeight;
    // A width of 0 would keep the loop in OnTouch from ending.
    return {width > 0 ? width : 1, height > 0 ? height : 1};
}

} // namespace

TouchPlay::TouchPlay(HWND wellWindow) : well(wellWindow), touch(wellWindow, *this) {}

void TouchPlay::OnTouch(TouchPhase phase, POINT point) {
    if (phase == TouchPhase::Down) {
        start = point;
        stepFrom = point.x;
        steppedSideways = false;
        dropped = false;
        travelled = false;
        return;
    }
    if (phase == TouchPhase::Cancel) {
        return;
    }
    const SIZE cell = CellSize(well);
    const LONG dx = point.x - start.x;
    const LONG dy = point.y - start.y;
    if (std::abs(dx) * 2 >= cell.cx || std::abs(dy) * 2 >= cell.cy) {
        travelled = true;
    }
    // Moves the origin by whole cells and keeps the remainder: with 20-pixel cells, 50 pixels to
    // the right press Right twice and leave 10.
    while (!dropped && std::abs(point.x - stepFrom) >= cell.cx) {
        const bool right = point.x > stepFrom;
        Press(right ? VK_RIGHT : VK_LEFT);
        stepFrom += right ? cell.cx : -cell.cx;
        steppedSideways = true;
    }
    if (!dropped && !steppedSideways && dy >= cell.cy && dy > std::abs(dx)) {
        dropped = true;
        Press(VK_SPACE);
    }
    // A finger that strayed and came back is no tap, as travelled stays set until the next Down.
    if (phase == TouchPhase::Up && !travelled) {
        Press(VK_UP);
    }
}

void TouchPlay::Press(WPARAM key) const {
    SendMessageW(well, WM_KEYDOWN, key, 1);
}
