#pragma once
// The scope of one load or save of a record's image into a host image
// buffer: while it lives, the host keeps such images out of its recent-file
// list (unless the profile asks for them there), marks them as not to be
// saved back to the archive's files and leaves the dialog directories
// alone. A guard made with flag bit 0 (load) or bit 1 (save) also joins the
// host's image file event (14025) while no other guard has, so that the
// image learns the record it came from and keeps that link when it is
// saved.
#include <windows.h>

#include "hosa/hooks.h"

class CArcDoc;
class CPalette;
class CWnd;

class CArcLoadGuard {
public:
    static constexpr DWORD kLoad = 0x1;
    static constexpr DWORD kSave = 0x2;

    CArcLoadGuard(CArcDoc* archive, DWORD flags);
    virtual ~CArcLoadGuard();
    CArcLoadGuard(const CArcLoadGuard&) = delete;
    CArcLoadGuard& operator=(const CArcLoadGuard&) = delete;

    // The archive whose current record the image belongs to (a drag sets it
    // once the source archive is known, and clears it between items).
    void SetArchive(CArcDoc* archive);
    CArcDoc* Archive() const;
    // The guard that has joined the image file event, or null.
    static CArcLoadGuard* Current();
    // An archive that closes is no longer the current guard's: a drag's
    // guard may outlive it when no drop target reports its end.
    static void ForgetArchive(CArcDoc* archive);

private:
    static LRESULT CALLBACK OnImageLoaded(LPARAM record);
    static LRESULT CALLBACK OnImageSaved(LPARAM record);

    HHOSAHOOK hook_ = nullptr;
    CArcDoc* archive_ = nullptr;
    BOOL previousRecentList_ = TRUE;
    BOOL previousFileNameMode_ = FALSE;
    BOOL previousDialogDirectory_ = FALSE;
};

// Writes the link of the archive's current record into the image (an old
// link is replaced): mode 0 for a loaded image, 1 for a saved one, whose
// file name (without folder) is the path text. The base library's answer,
// or 0 without an archive or when the current record's id cannot be read.
int arcWriteCurrentRecordLink(WORD imageBuffer, CArcDoc* archive, DWORD mode, const char* path);

extern "C" {

// The palette manager's callback for the gallery and form views: realises
// the palette in the archive window whose view is the window; always 0.
int arcUpdateColors(CWnd* window, CPalette* palette, BOOL force);

}  // extern "C"
