// Fuzz target: a bar file loaded into a frame with tool bars (docked on
// every side, one floating, one of a reserved id named by its key), then
// saved again. Damaged counts, numbers and positions must load without a
// crash or an allocation the file's size does not justify.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <afx/bars.h>
#include <afx/winapp.h>
#include <hosa/hooks.h>

#include "zylmain/app.h"
#include "zylmain/bar_states.h"

namespace {

class FuzzApp : public CWinApp {
public:
    FuzzApp() : CWinApp("BarFileFuzz") {}
};

struct Frame {
    FuzzApp app;
    CFrameWnd frame;
    std::vector<std::unique_ptr<CZylToolBar>> bars;
    std::filesystem::path folder;
};

Frame* fixture = nullptr;

void addBar(UINT id, DWORD align, const char* key = nullptr) {
    auto bar = std::make_unique<CZylToolBar>();
    bar->SetFlags(ZYLBAR_SAVESTATE | ZYLBAR_WANTVISIBLE);
    if (key) bar->SetBarKey(key);
    bar->Create(&fixture->frame, WS_CHILD | WS_VISIBLE | align | CBRS_SIZE_DYNAMIC, id);
    tagZYLBUTTONINFO records[3]{};
    for (int i = 0; i < 3; ++i) {
        records[i].button.idCommand = int(id * 10 + UINT(i));
        records[i].button.iBitmap = -1;
        records[i].button.fsState = TBSTATE_ENABLED;
        records[i].button.iString = -1;
    }
    bar->SetButtonsOfToolBar(records, 3);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    fixture->frame.DockControlBar(bar.get());
    fixture->bars.push_back(std::move(bar));
}

LRESULT CALLBACK applyDockState(LPARAM argument) {
    const auto& record = *reinterpret_cast<const tagMHSETDOCKSTATE*>(argument);
    record.pFrame->SetDockState(*record.pDockState);
    return 1;
}

LRESULT CALLBACK showControlBar(LPARAM argument) {
    const auto& record = *reinterpret_cast<const tagMHSHOWCONTROLBAR*>(argument);
    if (record.pFrame)
        record.pFrame->ShowControlBar(record.pBar, record.bShow, record.bDelay);
    else
        record.pBar->ShowWindow(record.bShow ? SW_SHOW : SW_HIDE);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/orvantix-fuzz-bars-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) std::abort();
    setenv("ORVANTIX_HOME", folder, 1);
    fixture = new Frame;
    fixture->folder = folder;
    if (!fixture->frame.Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600))) std::abort();
    fixture->frame.EnableDocking(CBRS_ALIGN_ANY);
    // The events the bar states go through, handled as the core does
    // outside the window modes.
    menuInitHook(MH_SETDOCKSTATE, &applyDockState);
    menuInitHook(MH_SHOWCONTROLBAR, &showControlBar);
    menuInitHook(MH_BARSTATE, nullptr);
    addBar(7301, CBRS_TOP);
    addBar(7302, CBRS_TOP);
    addBar(7303, CBRS_BOTTOM);
    addBar(7304, CBRS_LEFT);
    addBar(7305, CBRS_RIGHT);
    addBar(5, CBRS_LEFT, "Report_edit_bar");
    addBar(7306, CBRS_TOP);
    fixture->frame.FloatControlBar(fixture->bars.back().get(), CPoint(300, 200), CBRS_ALIGN_TOP);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path input = fixture->folder / "input.bar";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // The first byte chooses the load flags' mode bits.
    const DWORD flags = BARLOAD_EVENWHENOFF | (size ? (data[0] & (BARLOAD_VISIBLE | BARLOAD_HIDEMISSING |
                                                                   BARLOAD_HIDE | BARLOAD_EMPTYBARS))
                                                     : 0);
    CZylToolBar::LoadBarStates(input.c_str(), flags, &fixture->frame);
    const std::filesystem::path output = fixture->folder / "output.bar";
    CZylToolBar::SaveBarStates(output.c_str(), &fixture->frame);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    return 0;
}
