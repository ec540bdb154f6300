// The load handler's frame choice through the "Load Frames" dialog, and the
// flat entries around it: the choice for a file name, freeing the list,
// the test entry, and loading the chosen frames of a file as one stack.
#include <afx/module_state.h>
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <pixutil/load_frames.h>
#include <pixutil/multi_load.h>
#include <win/global_ptr.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_events.h>
#include <zylbase/status.h>
#include <zylutil/system.h>

#include <cstdio>

#include "frame_append.h"
#include "library.h"
#include "load_frames_dialog.h"
#include "scoped_buffer.h"

namespace pixutil {
namespace load_frames_exports_local {

constexpr DWORD kTestModeMask = 0x4E;
constexpr UINT kFrameText = 590;
constexpr DWORD kPlainFile = 1;
constexpr UINT kLoadFailedText = 523;  // "When processing file '%s', there was a not further specified error."
constexpr DWORD kPagePropertyOfFrame = 1;  // the page a frame came from (LONG)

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

// Loads the chosen frames one after another into the stack, whose number is
// taken; in colour each frame is made 24-bit RGB first. The number of
// frames loaded before the first that failed.
DWORD loadFrames(CBmpxMultiLoadHandler& handler, WORD stack, const DWORD* list, DWORD count, bool inColour)
{
    const FrameProgress progress(count);
    for (DWORD loaded = 0; loaded < count; ++loaded) {
        progress.show(loaded);
        const int append = loaded > 0 ? 1 : 0;
        if (!inColour) {
            if (handler.LoadFrameToFB(stack, list[loaded], append) != 1)
                return loaded;
            continue;
        }
        const ScopedBuffer frame(16, 16, 1);
        if (frame.buffer() == KPX_NO_BUFFER || handler.LoadFrameToFB(frame.buffer(), list[loaded], 0) != 1
            || !bmpxConvertColorSpace(frame.buffer(), frame.buffer(), 24, KIT_CRF_BYTEORDERBGR, 0)
            || !(append ? appendImageAsFrame(frame.buffer(), stack) : imgCopy(frame.buffer(), stack)))
            return loaded;
        const LONG page = LONG(list[loaded]);
        bmpSetFrameProp(stack, bmpGetFrame(stack), kPagePropertyOfFrame, &page);
    }
    return count;
}

// Whether frame `index` could not join the stack only because its colour
// table is another than the stack's, as with most animated GIFs.
bool hasOtherColourTable(CBmpxMultiLoadHandler& handler, WORD stack, DWORD index)
{
    const ScopedBuffer frame(16, 16, 1);
    return frame.buffer() != KPX_NO_BUFFER && handler.LoadFrameToFB(frame.buffer(), index, 0) == 1
        && bmpGetType(frame.buffer()) == KPX_TYPE_PALETTE && bmpGetType(stack) == KPX_TYPE_PALETTE
        && !canBeFramesOfOneStack(frame.buffer(), stack);
}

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
    DWORD loaded = loadFrames(handler, buffer, list, count, false);
    if (loaded > 0 && loaded < count && hasOtherColourTable(handler, buffer, list[loaded])) {
        // A stack has one colour table: frames with tables of their own
        // make it a colour stack.
        imgFree(buffer);
        loaded = bmpAlloc(buffer) ? loadFrames(handler, buffer, list, count, true) : 0;
    }
    handler.FreeIndexList(list);
    if (loaded < count) {
        // A stack with frames missing is no stack of the chosen frames: the
        // buffer is given back empty, as it came.
        imgFree(buffer);
        bmpxFormatErrorMessage(kLoadFailedText, DWORD_PTR(handler.GetFilePathPtr()), 0xFFFFFFFF, 0);
        return 0;
    }
    bmpSetFrame(buffer, 0);
    imgRaiseChanged(buffer, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    return count;
}
