#pragma once
// The imaging engine's own monitor window ("Images"), which the first grid
// call makes: closed before and after each test that uses the grid.
#include <orvtest/message_boxes.h>
#include <windows.h>

namespace pixtest {

inline void closeEngineMonitor() {
    if (HWND monitor = ::FindWindow(nullptr, "Images")) ::DestroyWindow(monitor);
    orvtest::drainQueue();
}

}  // namespace pixtest
