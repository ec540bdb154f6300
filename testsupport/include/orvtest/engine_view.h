#pragma once
// The imaging engine's own view for tests that drive its mouse tools: an
// image shown at zoom 1 in view 1, which gets the focus, and the view's
// window to post mouse messages to (client points are image pixels).
#include <gtest/gtest.h>

#include <kpx/views.h>
#include <win/user.h>

namespace orvtest {

inline HWND showInEngineView(WORD image)
{
    EXPECT_TRUE(viewSetImage(1, image));
    EXPECT_TRUE(viewSetZoom(1, 1.0));
    EXPECT_TRUE(viewSetFocus(1));
    HWND monitor = FindWindow("KpxMonitor", nullptr);
    HWND view = monitor != nullptr ? FindWindowEx(monitor, nullptr, "KpxView", nullptr) : nullptr;
    EXPECT_TRUE(view != nullptr) << "the engine's view window";
    return view;
}

}  // namespace orvtest
