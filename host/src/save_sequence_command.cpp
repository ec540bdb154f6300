#include "save_sequence_command.h"

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/stacks.h"
#include "named_exports.h"
#include "pixutil/multi_file.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace save_sequence_local {

constexpr WORD kImageTag = 0x7A03;
constexpr DWORD kPathSize = 260;
constexpr DWORD kKeepColourModes = 0;

struct SequenceCalls {
    decltype(&mfhAlloc) alloc = nullptr;
    decltype(&mfhFree) free = nullptr;
    decltype(&mfhGetSaveFileName) saveFileName = nullptr;
    decltype(&mfhOpenSaveFile) open = nullptr;
    decltype(&mfhAppendFB) appendBuffer = nullptr;
    decltype(&mfhCloseSaveFile) close = nullptr;
    decltype(&mfhSetEnableEditViewport) offerZoom = nullptr;
    decltype(&mfhSetEnableViewport) enableZoom = nullptr;
    decltype(&mfhGetViewport) zoom = nullptr;
    bool bound = false;
};
SequenceCalls g_calls;

// What the command writes: buffers in their order, or one stack's frames.
struct Frames {
    std::vector<WORD> buffers;
    WORD stack = KPX_NO_BUFFER;
    int stackFrames = 0;

    DWORD count() const { return stack != KPX_NO_BUFFER ? DWORD(stackFrames) : DWORD(buffers.size()); }
};

bool holdsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY; }

// Two or more selected images, else the stack in Src (else the displayed
// image; a single image makes a sequence of one frame).
Frames framesToWrite() {
    Frames frames;
    for (int b = 1; b <= opGetImageCount(); ++b)
        if (holdsImage(WORD(b)) && imgGetSelection(WORD(b))) frames.buffers.push_back(WORD(b));
    if (frames.buffers.size() >= 2) return frames;
    frames.buffers.clear();
    WORD source = opGetSource();
    if (!holdsImage(source)) source = displayedImage();
    if (holdsImage(source)) {
        frames.stack = source;
        frames.stackFrames = bmpGetFrameCount(source);
    }
    return frames;
}

// Appends every frame; false at the first one the handler refuses.
bool appendFrames(HMFH handle, const Frames& frames) {
    for (WORD buffer : frames.buffers)
        if (!g_calls.appendBuffer(handle, buffer, FALSE)) return false;
    if (frames.stack == KPX_NO_BUFFER) return true;
    // Each frame as an image of its own, which the handler then owns; the
    // stack shows the frame it showed before.
    const int shown = bmpGetFrame(frames.stack);
    bool appended = true;
    for (int f = 0; appended && f < frames.stackFrames; ++f) {
        bmpSetFrame(frames.stack, f);
        const WORD frame = imgDuplicate(frames.stack, 0, 0, 0, 0);
        appended = frame != KPX_NO_BUFFER && g_calls.appendBuffer(handle, frame, TRUE);
    }
    bmpSetFrame(frames.stack, shown);
    return appended;
}

LRESULT CALLBACK onSaveSequence(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_calls.bound && framesToWrite().count() > 0);
    const Frames frames = framesToWrite();
    if (!g_calls.bound || frames.count() == 0) return 0;
    HMFH handle = g_calls.alloc();
    if (!handle) return 0;
    char path[kPathSize] = "";
    DWORD result = 0;
    // The dialog offers the frame size ("Zoom..."); frames are resized only
    // when the user switched the zoom on, since resizing also leaves TIFF
    // files uncompressed.
    g_calls.offerZoom(handle, TRUE);
    if (g_calls.saveFileName(handle, path, MFH_TYPE_ALL, kKeepColourModes, "Save Sequence")) {
        DWORD zoomed = 0;
        g_calls.zoom(handle, &zoomed, nullptr, nullptr);
        g_calls.enableZoom(handle, zoomed != 0);
        if (g_calls.open(handle, path, frames.count(), MFH_PROGRESS)) {
            appendFrames(handle, frames);
            result = g_calls.close(handle, TRUE) == 0;
        } else if (g_calls.close(handle, TRUE) == 0) {
            // Refused without an error of the handler's: a file type it does not write.
            const std::string text = "'" + std::string(path) +
                                     "' is no image sequence file: choose a name ending in .gif, .avi, .tif or .tfs.";
            ::MessageBox(::GetActiveWindow(), text.c_str(), "Save Sequence", MB_OK | MB_ICONINFORMATION);
        }
    }
    g_calls.free(handle);
    return LRESULT(result);
}

}  // namespace save_sequence_local

bool loadSaveSequenceCommand() {
    using save_sequence_local::g_calls;
    std::string missing;
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "mfhAlloc", g_calls.alloc, missing);
    bindExport(library, "mfhFree", g_calls.free, missing);
    bindExport(library, "mfhGetSaveFileName", g_calls.saveFileName, missing);
    bindExport(library, "mfhOpenSaveFile", g_calls.open, missing);
    bindExport(library, "mfhAppendFB", g_calls.appendBuffer, missing);
    bindExport(library, "mfhCloseSaveFile", g_calls.close, missing);
    bindExport(library, "mfhSetEnableEditViewport", g_calls.offerZoom, missing);
    bindExport(library, "mfhSetEnableViewport", g_calls.enableZoom, missing);
    bindExport(library, "mfhGetViewport", g_calls.zoom, missing);
    g_calls.bound = missing.empty();
    return g_calls.bound;
}

void registerSaveSequenceCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_SAVE_SEQUENCE, 0, 0, IDS_IMAGE_SAVE_SEQUENCE, save_sequence_local::kImageTag,
         &save_sequence_local::onSaveSequence},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
