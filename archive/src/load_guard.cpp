/*
 * Changes host settings for the time of an image load or save, and ties the image to its archive
 * record through the host's file event. The constructor saves the old settings and may install one
 * hook; the destructor undoes both. The callbacks have no object of their own and find the guard
 * through g_current, so at most one guard handles events at a time. Guards must end in the reverse
 * order of their creation, or the settings they restore are the wrong ones.
 */
#include "load_guard.h"

#include <cstring>
#include <string>

#include "archive/links.h"
#include "document.h"
#include "hosa/file_events.h"
#include "insert.h"
#include "record_image_properties.h"
#include "zylbase/file_types.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylbase/status.h"
#include "zylutil/paths.h"
#include "zylutil/profile.h"

namespace {

// The one guard that has joined the image file event.
CArcLoadGuard* g_current = nullptr;

constexpr WORD kTiffFileType = 14;

// The buffer of the event's record: 0 names the one the host shows.
WORD bufferOf(const tagMHIMAGEFILE& record) {
    return record.nBuffer ? static_cast<WORD>(record.nBuffer) : opGetDisplay();
}

// True only when the type matches, the check itself succeeds and its answer is yes; a null path is
// refused first.
bool isOwnTiff(LPCSTR path) {
    BOOL own = FALSE;
    return path && sysGetFileType(path) == kTiffFileType && imgIsZylTIF(path, &own) && own;
}

}  // namespace

CArcLoadGuard::CArcLoadGuard(CArcDoc* archive, DWORD flags) : archive_(archive) {
    const int showInRecentList = appGetProfileInt("Database", "ShowImagesInRecentFileList", 0, 3);
    previousRecentList_ = menuEnableFileMenu(showInRecentList ? TRUE : FALSE);
    previousFileNameMode_ = imgSetInvalidFileNameMode(TRUE);
    previousDialogDirectory_ = sysDisableSetDlgDir(TRUE);
    // A guard made inside another still changes the settings but leaves the event to the outer
    // one. With both flags set, the load callback is chosen.
    if (!(flags & (kLoad | kSave)) || g_current) return;
    hook_ = menuSetHook(MH_IMAGEFILE, flags & kLoad ? &CArcLoadGuard::OnImageLoaded : &CArcLoadGuard::OnImageSaved);
    // Stays unset if the hook was refused, so a later guard can still try.
    if (hook_) g_current = this;
}

CArcLoadGuard::~CArcLoadGuard() {
    // Only the guard that owns the hook clears g_current; an inner guard must not detach the outer
    // one.
    if (hook_) {
        menuRemoveHook(hook_);
        g_current = nullptr;
    }
    sysDisableSetDlgDir(previousDialogDirectory_);
    imgSetInvalidFileNameMode(previousFileNameMode_);
    menuEnableFileMenu(previousRecentList_);
}

void CArcLoadGuard::SetArchive(CArcDoc* archive) { archive_ = archive; }

CArcDoc* CArcLoadGuard::Archive() const { return archive_; }

CArcLoadGuard* CArcLoadGuard::Current() { return g_current; }

void CArcLoadGuard::ForgetArchive(CArcDoc* archive) {
    // The guard keeps its hook, but with a null archive arcWriteCurrentRecordLink writes nothing.
    if (g_current && g_current->archive_ == archive) g_current->archive_ = nullptr;
}

LRESULT CALLBACK CArcLoadGuard::OnImageLoaded(LPARAM argument) {
    if (!g_current) return 0;
    // The other hooks go first, and a 0 from them is passed back with the image left untouched.
    const LRESULT passed = menuCallNextHook(g_current->hook_, argument);
    const auto* record = reinterpret_cast<const tagMHIMAGEFILE*>(argument);
    if (!passed || !record || record->nAction != IMAGEFILE_LOADED) return passed;
    const bool ownTiff = isOwnTiff(record->pszPath);
    const WORD buffer = bufferOf(*record);
    CArcDoc* archive = g_current->archive_;
    // The link comes first: it is there even when copying the fields stops.
    arcWriteCurrentRecordLink(buffer, archive, 0, "");
    if (ownTiff) {
        // The file kept its properties; only a title cut short is completed.
        if (!arcCompleteImageTitle(archive, buffer)) return 1;
    } else {
        arcCopyRecordToImageProperties(archive, buffer);
    }
    // Comes after the link and properties are written, so a freshly loaded image doesn't count as
    // changed because of them.
    imgSetPropWord(buffer, IMGPROP_MODIFIED, 0);
    imgShowProps(buffer, TRUE);
    return 1;
}

LRESULT CALLBACK CArcLoadGuard::OnImageSaved(LPARAM argument) {
    if (!g_current) return 0;
    const LRESULT passed = menuCallNextHook(g_current->hook_, argument);
    const auto* record = reinterpret_cast<const tagMHIMAGEFILE*>(argument);
    if (!passed || !record || record->nAction != IMAGEFILE_SAVED) return passed;
    char name[MAX_PATH] = {}, extension[MAX_PATH] = {};
    sysSplitPathEx(record->pszPath, nullptr, 0, name, sizeof name, extension, sizeof extension);
    // Only name and extension go into the link: "pics\a.tif" is stored as "a.tif".
    arcWriteCurrentRecordLink(bufferOf(*record), g_current->archive_, 1, (std::string(name) + extension).c_str());
    return 1;
}

int arcWriteCurrentRecordLink(WORD imageBuffer, CArcDoc* archive, DWORD mode, const char* path) {
    if (!archive || !archive->Images()) return 0;
    // Starts below zero, so an id that was never filled in is refused like a failed read.
    int id = -1;
    if (dbGetField(archive->Images(), archive->GetFieldName(1, true).c_str(), &id) || id < 0) return 0;
    return arcWriteDatabaseLink(imageBuffer, archive, id, mode, path);
}
