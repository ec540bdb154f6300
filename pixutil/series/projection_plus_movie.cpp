// Rotation movies of the "Projection Plus" page: one frame per timer tick
// buffered in a private temporary TIFF file, then written forwards (and
// back with the rewind option) through the image-sequence writer.
#include <kpx/buffers.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/projection.h>
#include <pixutil/window_utils.h>
#include <unistd.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/status.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "multi_file_handler.h"
#include "projection_plus_ids.h"
#include "projection_plus_page.h"

namespace pixutil {

using namespace projection_plus;

namespace {

// The frames a movie holds: the angles -range/2, -range/2 + step, ... up to
// range/2, as the tick rule (turn <= (range + 0.1) / 2) renders them.
UINT movieFrameCount(double range, double step) {
    UINT count = 0;
    for (double turn = -range / 2.0; turn <= (range + 0.1) / 2.0; turn += step) ++count;
    return count;
}

// The colour mode for a movie file named by the caller, as the save dialog
// would choose it: stereo movies in colour (RGB where the type keeps it,
// else an optimised palette), others as the writer's settings say.
DWORD givenFileColourModes(const char* path, DWORD options) {
    if (!(options & CBmpxPgAnm3D::kStereo)) return 0;
    const DWORD available =
        mfhGetAvailableColorModes(mfhTypeOfFileName(path, MFH_TYPE_ALL), DWORD(tifGetCompression()) & 0xFFFF);
    if (available & MFH_COLOR_RGB) return MFH_COLOR_RGB;
    return available & MFH_COLOR_OPTIMIZED;
}

}  // namespace

bool CBmpxPgAnm3D::ReserveTemporaryFile() {
    // A private folder made for this movie alone: nothing beside the movie,
    // and no other process can have prepared the name.
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "orvantix-movie-XXXXXX").string();
    if (failed || ::mkdtemp(pattern.data()) == nullptr) return false;
    m_temporaryFolder = pattern;
    m_temporaryPath = pattern + "/frames.tif";
    return true;
}

void CBmpxPgAnm3D::RemoveTemporaryFile() {
    if (m_temporaryFolder.empty()) return;
    std::error_code ignored;  // a file that is gone already is fine
    std::filesystem::remove(m_temporaryPath, ignored);
    std::filesystem::remove(m_temporaryFolder, ignored);
    m_temporaryFolder.clear();
}

void CBmpxPgAnm3D::WriteMovie(WORD frame, DWORD colourModes) {
    statusSetText(bmpxLoadString(kWritingText));
    if (!mfhOpenSaveFile(m_writer, m_moviePath.c_str(), MFH_UNKNOWN_COUNT, colourModes)) return;
    const UINT made = m_framesMade;
    const bool rewind = (m_options & kRewind) && made > 1;
    const UINT total = rewind ? 2 * made - 2 : made;
    for (UINT at = 0; at < total; ++at) {
        const UINT index = at < made ? at : 2 * made - 2 - at;
        BOOL loaded = FALSE;
        {
            CBmpxSilentStatusBar quiet;
            loaded = mtifLoadImage(frame, m_temporaryPath.c_str(), int(index));
        }
        // A frame that cannot be read back is left out.
        if (loaded) mfhAppendFB(m_writer, frame, FALSE);
        statusSetProgress(at + 1, total);
    }
    mfhCloseSaveFile(m_writer, TRUE);
}

int CBmpxPgAnm3D::MakeMovie(const char* path) {
    if (!(m_record->animationStep > 0.0)) {
        // A step of 0 would turn the view forever.
        bmpxMessageBox(m_hWnd, bmpxLoadString(kZeroStepText), nullptr, MB_OK | MB_ICONSTOP);
        return 0;
    }
    BeginWaitCursor();
    CBmpxSilentImageIO quietFiles;
    const WORD kept = m_destination;
    const double range = m_record->animationRange;
    m_framesExpected = movieFrameCount(range, m_record->animationStep);
    int result = 0;
    WORD frame = 0;
    bool hidden = false;
    m_writer = mfhAlloc();
    char chosen[MAX_PATH] = "";
    if (path != nullptr) std::snprintf(chosen, sizeof chosen, "%s", path);
    if (m_writer != nullptr) mfhSetProprietarySaveOptions(m_writer, 14, "SaveOptionsForImage3D", 2);
    // Stereo movies are offered in colour.
    const DWORD colourModes = (m_options & kStereo) ? DWORD(MFH_COLOR_RGB) : 0;
    const bool given = chosen[0] != '\0';
    const bool named =
        m_writer != nullptr && (given || mfhGetSaveFileName(m_writer, chosen, DWORD(-1), colourModes, nullptr));
    if (named && !ReserveTemporaryFile())
        bmpxMessageBox(m_hWnd, bmpxLoadString(kNoTemporaryFileText), nullptr, MB_OK | MB_ICONSTOP);
    if (named && !m_temporaryFolder.empty()) {
        m_moviePath = chosen;
        // Windows in front of the sheet would cover the views being
        // rendered; the sheet itself stays.
        CWnd* sheet = GetTopLevelParent();
        hidden = bmpxHideOtherWindow(0, sheet != nullptr ? sheet->m_hWnd : m_hWnd) != 0;
        m_busy = false;
        m_record->turnY = -range / 2.0;
        frame = imgAlloc(16, 16, 1);
        if (frame != 0 && ::IsWindow(m_hWnd)) {
            m_destination = frame;
            statusSetText(bmpxLoadString(kBufferingText));
            m_framesMade = 0;
            m_movieTimer = SetTimer(kMovieTimer, m_framePeriod, nullptr);
            MSG message;
            while (m_movieTimer != 0 && !(::GetAsyncKeyState(VK_ESCAPE) & 0x8000)) {
                if (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessage(&message);
                } else {
                    ::WaitMessage();
                }
            }
            if (m_movieTimer != 0) KillTimer(m_movieTimer);
            m_movieTimer = 0;
            WriteMovie(frame, given ? givenFileColourModes(chosen, m_options) : 0);
            result = 1;
        }
        if (hidden) bmpxShowOtherWindow(nullptr);
        // The sheet takes the keyboard again (the save dialog and the
        // windows brought back may have left another window active).
        if (sheet != nullptr) sheet->SetActiveWindow();
    }
    m_record->turnY = 0.0;
    if (frame != 0) imgFree(frame);
    mfhFree(m_writer);
    m_writer = nullptr;
    m_destination = kept;
    if (m_destination != 0xFFFF) opSetDisplay(m_destination);
    RemoveTemporaryFile();
    statusSetText("");
    statusEndProgress();
    EndWaitCursor();
    return result;
}

void CBmpxPgAnm3D::RenderMovieFrame() {
    if ((m_record->animationRange + 0.1) / 2.0 < m_record->turnY) {
        KillTimer(m_movieTimer);
        m_movieTimer = 0;
        return;
    }
    m_busy = true;
    {
        CBmpxSilentStatusBar quiet;
        // Only frames that reached the file count, so that reading them back
        // finds each index.
        if (((m_options & kStereo) ? Stereo(m_destination) : Compute()) != 0 &&
            mtifSaveImageSeries(m_destination, 1, m_temporaryPath.c_str(), 1))
            ++m_framesMade;
    }
    statusSetProgress(m_framesMade, m_framesExpected);
    m_record->turnY += m_record->animationStep;
    m_busy = false;
}

void CBmpxPgAnm3D::OnTimer(UINT_PTR id) {
    CZylPropertyPage::OnTimer(id);
    if (id != kMovieTimer || m_busy || m_movieTimer == 0) return;
    RenderMovieFrame();
}

}  // namespace pixutil
