#pragma once
// The scope of one load or save of a record's image into a host image
// buffer: while it lives, the host keeps such images out of its recent-file
// list, accepts the archive's file names and leaves the dialog directories
// alone; a guard made with flag bit 0 (load) or bit 1 (save) also joins the
// host's image file event, so that the image learns the record it came
// from and keeps that link when it is saved.
#include <windows.h>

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
    // once the source archive is known).
    void SetArchive(CArcDoc* archive);
    CArcDoc* Archive() const;

private:
    void* hook_ = nullptr;
    CArcDoc* archive_ = nullptr;
    BOOL previousRecentList_ = FALSE;
    int previousFileNameMode_ = 0;
    int previousDialogDirectory_ = 0;
};

extern "C" {

// The palette manager's callback for the gallery and form views: realises
// the palette in the archive window whose view is the window; always 0.
int arcUpdateColors(CWnd* window, CPalette* palette, BOOL force);

}  // extern "C"
