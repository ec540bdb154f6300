#pragma once
// The mouse on the spectrum view in tests: messages posted at logical
// points of the graph or at channels of the active slot, and actions run
// once a modal pick has started (its loop then takes the posted messages).
#include <windows.h>

#include <functional>

namespace spectratest {

HWND viewWindow();
// A mouse message at a logical point of the graph (keys as the message
// carries them: the left button is held for moves and downs).
void postAt(UINT message, POINT logical, WPARAM keys);
void postAt(UINT message, POINT logical);
// At the logical x of a channel of the active slot.
void postAtChannel(UINT message, LONG channel, LONG logicalY = 5000);
// `action` runs once one of the picks runs.
void whenPicking(std::function<void()> action);

}  // namespace spectratest
