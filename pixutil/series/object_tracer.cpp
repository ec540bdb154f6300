// The object tracer: the series chosen, the object marked in its first
// image, then followed file by file.
#include "pixutil/object_tracer.h"

#include <kpx/mouse.h>
#include <kpx/types.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/open_files.h>
#include <zylbase/status.h>
#include <zylmain/documents.h>
#include <zylutil/keys.h>
#include <zylutil/system.h>
#include <zylutil/windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "object_tracer_search.h"
#include "object_tracer_series.h"
#include "resource.h"

namespace pixutil {
namespace object_tracer_local {

constexpr WORD kSeriesFileType = 40;  // the dialogs' folder is remembered under this type
constexpr int kRedrawAll = 47;
constexpr TracerSearch kSearch{};

// One file chosen in the open dialog, starting from `start`; the long
// form of the path chosen, or "" on Cancel.
std::string chooseFile(const char* start, UINT title) {
    char path[MAX_PATH] = "";
    if (start != nullptr && std::strlen(start) < sizeof path) std::strcpy(path, start);
    WORD fileType = kSeriesFileType;
    if (docOpenFiles(path, &fileType, 1, DOCOPEN_MUST_EXIST, utlGetActiveFrameChild(), bmpxLoadString(title), 0) != 1)
        return {};
    char longPath[MAX_PATH] = "";
    if (!sysCvtToLongFileName(path, longPath, sizeof longPath)) return path;
    return longPath;
}

void giveBack(const std::string& path, LPSTR buffer) {
    if (buffer != nullptr && path.size() < MAX_PATH) std::strcpy(buffer, path.c_str());
}

// The series from the user's first and last file; false when a choice
// was cancelled or the names do not make a series.
bool chooseSeries(CTracerSeries& series, LPSTR firstFile, LPSTR lastFile) {
    const std::string first = chooseFile(firstFile, IDS_PIX_TRACE_FIRST_FILE);
    if (first.empty()) return false;
    giveBack(first, firstFile);
    if (!series.SetFirst(first.c_str())) return false;
    const bool lastGiven = lastFile != nullptr && lastFile[0] != '\0';
    const std::string last = chooseFile(lastGiven ? lastFile : first.c_str(), IDS_PIX_TRACE_LAST_FILE);
    if (last.empty()) return false;
    giveBack(last, lastFile);
    if (!series.SetLast(last.c_str())) return false;
    appRedrawIfNecessary();
    return true;
}

// The buffer shown in the focused view, and the views redrawn. A view of
// another window may show it already; the user works in the focused one.
void showImage(WORD buffer) {
    imgSetDisplay(buffer);
    const int focused = viewGetFocus();
    if (focused != 0 && viewGetImage(focused) != buffer) viewSetImage(focused, buffer);
    viewInvalidate(0, kRedrawAll, 0);
    viewUpdate(0);
}

// Loads file `n` without the status bar's or the image input's own
// reports; false after telling the user which file failed.
bool loadFile(WORD buffer, const CTracerSeries& series, int n) {
    const std::string name = series.FileName(n);
    {
        const CBmpxSilentStatusBar silentStatus;
        const CBmpxSilentImageIO silentIO;
        if (imgLoad(buffer, name.c_str())) return true;
    }
    bmpxFormatErrorMessage2(IDS_PIX_TRACE_LOAD_FAILED, DWORD_PTR(name.c_str()), DWORD_PTR(imgGetFileProblem()),
                            BMPX_NO_LINE, MB_ICONEXCLAMATION);
    return false;
}

// The object's starting position and ray length from the user's
// rectangle around it in the first image; false unless confirmed.
bool markObject(POINT& centre, int& rayLength) {
    RECT rect{};
    if (mouGetRect(&rect) != KPX_MOUSE_RIGHT) return false;
    const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
    centre = POINT{rect.left + width / 2, rect.top + height / 2};
    rayLength = std::max(width, height);
    return true;
}

int trace(WORD buffer, const CTracerSeries& series) {
    utlKeyPressed(VK_ESCAPE);
    if (HWND image = docGetActiveImage()) ::BringWindowToTop(image);
    viewInvalidate(0, kRedrawAll, 0);
    viewUpdate(0);
    if (!loadFile(buffer, series, series.First())) return BMPX_TRACE_LOAD_FAILED;
    showImage(buffer);
    TracerSearch search = kSearch;
    POINT centre{};
    if (!markObject(centre, search.rayLength)) return BMPX_TRACE_CANCELLED;
    const int steps = std::abs(series.Last() - series.First());
    int result = BMPX_TRACE_DONE;
    for (int step = 0; step <= steps; ++step) {
        statusSetProgress(DWORD(step), DWORD(steps));
        if (!loadFile(buffer, series, series.First() + step * series.Direction())) {
            result = BMPX_TRACE_LOAD_FAILED;
            break;
        }
        if (const auto found = findRoundObject(buffer, centre, search)) {
            centre = found->position;
            drawOutline(buffer, found->outline);
        }
        showImage(buffer);
        if (utlKeyPressed(VK_ESCAPE)) break;
    }
    statusEndProgress();
    return result;
}

}  // namespace object_tracer_local
}  // namespace pixutil

using namespace pixutil;
using namespace pixutil::object_tracer_local;

extern "C" int bmpxObjectTracer(WORD buffer, LPSTR firstFile, LPSTR lastFile) {
    CTracerSeries series;
    if (!chooseSeries(series, firstFile, lastFile)) return BMPX_TRACE_CANCELLED;
    return trace(buffer, series);
}
