/*
 * Starts the host for each movie test and answers its modal dialogs from the test's `answer`. The
 * handler receives the address of that member, runs the test's callback first, then fills in the
 * controls it finds and returns the chosen button. Image buffers come from the host's numbered
 * table, and the teardown empties it for the next test.
 */
#include "movie_fixture.h"

#include <kpx/buffers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>

void MovieFixture::SetUp() {
    HostFixture::SetUp();
    ASSERT_TRUE(start(SW_SHOWNORMAL));
    winSetModalDialogHandler(
        [](HWND dialog, void* context) -> int {
            auto* a = static_cast<DialogAnswer*>(context);
            ++a->dialogsSeen;
            if (a->onDialog) a->onDialog(dialog);
            // One handler serves every modal dialog, so each control is looked up before it is
            // set.
            if (GetDlgItem(dialog, 1000) && !a->fileName.empty()) SetDlgItemText(dialog, 1000, a->fileName.c_str());
            if (GetDlgItem(dialog, 1050)) CheckDlgButton(dialog, 1050, BST_UNCHECKED);
            if (a->frameRate >= 0 && GetDlgItem(dialog, 1095)) SetDlgItemInt(dialog, 1095, UINT(a->frameRate), FALSE);
            if (a->blendingFrames >= 0 && GetDlgItem(dialog, 1096))
                SetDlgItemInt(dialog, 1096, UINT(a->blendingFrames), FALSE);
            return a->button;
        },
        &answer);
}

void MovieFixture::TearDown() {
    // Removed first, as the handler holds a pointer into this fixture, which is about to go.
    winSetModalDialogHandler(nullptr, nullptr);
    for (WORD b = 1; b < 255; ++b) {
        imgSetSelection(b, FALSE);
        imgFree(b);
    }
    HostFixture::TearDown();
}

WORD MovieFixture::makeImage(int width, int height, int pixelSize, const std::function<DWORD(int, int)>& f, int type) {
    const WORD b = imgAlloc(width, height, pixelSize);
    EXPECT_NE(b, 0xFFFF);
    if (type) bmpSetType(b, type);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmpWritePixel(b, x, y, f(x, y), 1);
    return b;
}

std::string MovieFixture::moviePath(const std::string& name) const { return (orvtest::tempDir() / name).string(); }
