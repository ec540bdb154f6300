// The load handler's frame choice through the "Load Frames" dialog, and the
// flat entries around it: the choice for a file name, freeing the list,
// the test entry, and loading the chosen frames of a file as one stack.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <pixutil/load_frames.h>
#include <pixutil/multi_load.h>
#include <win/global_ptr.h>
#include <zylbase/image_events.h>
#include <zylbase/status.h>
#include <zylutil/system.h>

#include <cstdio>

#include "library.h"
#include "load_frames_dialog.h"

namespace pixutil {
namespace load_frames_exports_local {

constexpr DWORD kTestModeMask = 0x4E;
constexpr UINT kFrameText = 590;
constexpr DWORD kPlainFile = 1;

// Shows "Frame n/m" in the status bar while a stack of several frames loads,
// and clears it at the end.
class FrameProgress {
public:
    explicit FrameProgress(DWORD count) : m_count(count) {}
    ~FrameProgress()
    {
        if (m_count > 1)
            statusSetText("");
    }
    FrameProgress(const FrameProgress&) = delete;
    FrameProgress& operator=(const FrameProgress&) = delete;

    void show(DWORD frame) const
    {
        if (m_count <= 1)
            return;
        char text[100];
        std::snprintf(text, sizeof text, "%s %u/%u", bmpxLoadString(kFrameText), unsigned(frame + 1),
            unsigned(m_count));
        statusSetText(text);
    }

private:
    DWORD m_count;
};

}  // namespace load_frames_exports_local
}  // namespace pixutil

int CBmpxMultiLoadHandler::GetIndexList(DWORD modeMask, DWORD** list, DWORD* count)
{
    if (list == nullptr || count == nullptr)
        return 0;
    *list = nullptr;
    *count = 0;
    if (!FileIsSpecified(0))
        return 0;
    CAfxResourceScope resources(pixutil::moduleInstance());
    pixutil::CBmpxLoadFramesDlg dialog(this, modeMask, list, count);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int CBmpxMultiLoadHandler::FreeIndexList(DWORD* list)
{
    mfhFreeLoadIndexList(list);
    return 1;
}

extern "C" int mfhGetLoadIndexList(
    LPCSTR path, DWORD** list, DWORD* count, DWORD modeMask, int stream, DWORD information, DWORD /*reserved*/)
{
    using namespace pixutil::load_frames_exports_local;
    if (list == nullptr || count == nullptr)
        return 0;
    *list = nullptr;
    *count = 0;
    if (path == nullptr || !sysExistsFile(path, kPlainFile))
        return 0;
    CBmpxMultiLoadHandler handler;
    if (!handler.SetFilePath(path, stream, information))
        return 0;
    return handler.GetIndexList(modeMask, list, count);
}

extern "C" int mfhFreeLoadIndexList(DWORD* list)
{
    if (list == nullptr)
        return 0;
    GlobalFreePtr(list);
    return 1;
}

extern "C" int bmpxTestMultiLoadHandler(LPSTR path)
{
    using namespace pixutil::load_frames_exports_local;
    CBmpxMultiLoadHandler handler;
    handler.SetFilePath(path, -1, 0);
    const int chosen = handler.GetOpenFileNameA(nullptr);
    if (chosen != 1)
        return chosen;
    if (path != nullptr)
        handler.GetFilePath(path);
    DWORD* list = nullptr;
    DWORD count = 0;
    handler.GetIndexList(kTestModeMask, &list, &count);
    handler.FreeIndexList(list);
    return chosen;
}

extern "C" DWORD bmpxLoadFramesAsStack(WORD buffer, DWORD modeMask)
{
    using namespace pixutil::load_frames_exports_local;
    if (buffer == KPX_NO_BUFFER || bmpGetType(buffer) != KPX_TYPE_EMPTY)
        return 0;
    CBmpxMultiLoadHandler handler;
    if (handler.GetOpenFileNameA(nullptr) != 1)
        return 0;
    DWORD* list = nullptr;
    DWORD count = 0;
    if (handler.GetIndexList(modeMask, &list, &count) != 1 || count == 0) {
        handler.FreeIndexList(list);
        return 0;
    }
    // The number is taken, so that no scratch buffer of the loading gets it.
    if (!bmpAlloc(buffer)) {
        handler.FreeIndexList(list);
        return 0;
    }
    const FrameProgress progress(count);
    DWORD loaded = 0;
    for (; loaded < count; ++loaded) {
        progress.show(loaded);
        if (handler.LoadFrameToFB(buffer, list[loaded], loaded > 0 ? 1 : 0) != 1)
            break;
    }
    handler.FreeIndexList(list);
    if (loaded < count) {
        // A stack with frames missing is no stack of the chosen frames: the
        // buffer is given back empty, as it came.
        imgFree(buffer);
        return 0;
    }
    bmpSetFrame(buffer, 0);
    imgRaiseChanged(buffer, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    return count;
}
