// The picture component and the report database: registering images,
// loading the picture of the shown key from its image or thumbnail file,
// and writing thumbnails.
#include "image_component.h"

#include "owned_picture.h"
#include "picture_blocks.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"

#include <kpx/stacks.h>
#include <kpx/views.h>
#include <zylutil/messages.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr WORD kPictureNoBuffer = 0xFFFF;
constexpr int kPictureFilesMissing = 1000;
// Error numbers that loadPicture tells apart when a search or read fails: 1013 is reported and
// ends the load quietly, 1058 lets the search go on to the other file, and 1070 makes it read the
// thumbnail instead.
constexpr int kPictureRowMissing = 1013;
constexpr int kPictureDatabaseUnavailable = 1058;
constexpr int kPictureNotLoaded = 1070;

constexpr UINT kMsgPictureThumbnailMissing = 2528;
constexpr UINT kMsgPictureImageMissing = 2529;
constexpr UINT kMsgPictureBothMissing = 2530;
constexpr UINT kMsgPictureThumbnailsFromNowOn = 2711;
constexpr UINT kMsgPictureThumbnailInstead = 2712;

constexpr LONG kPictureNoBufferPicture = 5020021;
constexpr LONG kPictureThumbnailWithoutImage = 5020083;
constexpr LONG kPictureThumbnailNotReduced = 5020084;
constexpr LONG kPictureNoImageAdded = 5020122;
constexpr LONG kPictureNoLinkedFileAdded = 5020161;
constexpr LONG kPictureNoLinkedImageAdded = 5020241;

// Views of the engine show their image alone while reduced pictures are
// loaded (and nothing is printed), else image and overlays; the mode they
// had comes back however the load ends.
class PictureViewModeScope {
public:
    PictureViewModeScope() {
        // The mode is settled once, when the scope opens. If loadPicture turns DisplayThumbnails
        // on during the load, the views follow only from the next load on.
        const bool reduced = repGetModule().m_options.DisplayThumbnails && !repIsExecutingPrintCommand();
        m_previous = viewSetMode(-1, reduced ? 1 : 47);
    }
    ~PictureViewModeScope() { viewSetMode(-1, m_previous); }
    PictureViewModeScope(const PictureViewModeScope&) = delete;
    PictureViewModeScope& operator=(const PictureViewModeScope&) = delete;

private:
    int m_previous;
};

void warnAboutPicture(UINT stringId, const std::string& first, const std::string& second = std::string()) {
    utlWarning(repGetModule().GetResourceHandle(), nullptr, stringId, MB_OK | MB_ICONEXCLAMATION, first.c_str(),
               second.c_str());
}

}  // namespace

// ---- registering ----

void CZylReportImageComponent::registered(LONG imageId, BOOL shown) {
    // The key must be in place before WriteThumbnail, which raises an error for a picture whose
    // m_imageKey is still kNoImage.
    m_imageKey = imageId;
    if (shown) m_shownKey = imageId;
    WriteThumbnail();
    // Reached only when WriteThumbnail did not throw, so after a failure the flag keeps its
    // earlier value.
    m_thumbnailPending = FALSE;
}

int CZylReportImageComponent::SetFrameBuffer(WORD buffer) {
    HGLOBAL picture = repDIBFromFrameBuffer(buffer, pictureMode() == kReducedPictures);
    if (!picture) repThrowError(1001, kPictureNoBufferPicture);
    // The picture goes in before the buffer is registered, because registering ends in
    // WriteThumbnail, which makes the thumbnail from m_picture.
    replacePicture(picture);
    AddImageFromFrameBuffer(buffer);
    return 1;
}

int CZylReportImageComponent::AddImageFromFrameBuffer(WORD buffer) {
    // A stack registers the page its current frame came from.
    LONG frame = 0;
    if (bmpIsStack(buffer)) {
        LONG page = 0;
        if (bmpGetFrameProp(buffer, bmpGetFrame(buffer), 1, &page)) frame = page;
    }
    LONG id = kNoImage;
    database().AddImage(nullptr, buffer, frame, &id, 0);
    // The id starts as kNoImage and only AddImage can change it, so an unchanged id is how a
    // refused image is noticed. The other registering methods use the same test.
    if (id == kNoImage) repThrowError(1001, kPictureNoImageAdded);
    registered(id, TRUE);
    return 0;
}

int CZylReportImageComponent::AddImageFile(LPCSTR path) {
    LONG id = kNoImage;
    database().AddImage(path, kPictureNoBuffer, 0, &id, 0);
    if (id == kNoImage) repThrowError(1001, kPictureNoImageAdded);
    registered(id, TRUE);
    return 0;
}

int CZylReportImageComponent::AddImageFileFrame(LPCSTR path, LONG frame) {
    LONG id = kNoImage;
    database().AddImage(path, kPictureNoBuffer, frame, &id, 1);
    if (id == kNoImage) repThrowError(1001, kPictureNoImageAdded);
    registered(id, TRUE);
    return 0;
}

int CZylReportImageComponent::AddLinkedImage(LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LONG frame) {
    LONG id = kNoImage;
    database().AddLinkedImage(&id, recordId, dbid, databaseFile, frame);
    if (id == kNoImage) repThrowError(1001, kPictureNoLinkedImageAdded);
    // FALSE leaves m_shownKey alone: the link becomes the image the component stores, while later
    // loads still use the key shown before. The thumbnail is made from whatever m_picture holds
    // now.
    registered(id, FALSE);
    return 0;
}

int CZylReportImageComponent::AddLinkedImageFile(LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LPCSTR imagePath,
                                                 LONG frame) {
    LONG id = kNoImage;
    database().AddLinkedImageFile(&id, recordId, dbid, databaseFile, imagePath, frame);
    if (id == kNoImage) repThrowError(1001, kPictureNoLinkedFileAdded);
    registered(id, FALSE);
    return 0;
}

// ---- thumbnails ----

int CZylReportImageComponent::WriteThumbnail() {
    if (!m_picture) return 0;
    if (m_imageKey == kNoImage) repThrowError(1001, kPictureThumbnailWithoutImage);
    HGLOBAL source = m_picture;
    // The owned pictures live to the end of the method because source only borrows their handles
    // and the database call still reads through it.
    OwnedPicture reduced;
    // Only a full picture needs reducing here; in the other mode m_picture is taken to be reduced
    // already.
    if (pictureMode() == kFullPictures) {
        reduced.reset(repReduceDIB(m_picture));
        if (!reduced) repThrowError(1001, kPictureThumbnailNotReduced);
        source = reduced.get();
    }
    // Thumbnails show the image as its file holds it: the mirror is undone,
    // then the turn.
    OwnedPicture unmirrored(applyMirror(source));
    // Loading turns first and mirrors second, so undoing runs backwards. With m_rotation 900 the
    // picture is mirrored once more, which cancels the first mirroring, and then turned by -900. A
    // null result means there was nothing to undo, and source stays as it was.
    if (unmirrored) source = unmirrored.get();
    OwnedPicture unturned;
    if (m_rotation != 0) {
        unturned.reset(repRotateDIB(source, -m_rotation));
        if (!unturned) return 0;
        source = unturned.get();
    }
    database().WriteThumbnail(source, m_imageKey);
    return 0;
}

// ---- loading ----

bool CZylReportImageComponent::findFile(LONG imageId, UINT thumbnail, std::string& path) {
    CZylReportDatabase& db = database();
    // The path is filled in even when the file turns out to be missing, and the callers use it to
    // name the file in their warnings.
    db.GetImageFile(&path, imageId, thumbnail);
    // With an error code the test does not throw; a path that cannot be examined simply counts as
    // missing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return true;
    // A read-only report may have been moved with its companion folder.
    std::string moved;
    if (db.IsReadOnly() && db.RelocateFilePath(path, &moved)) {
        path = moved;
        return true;
    }
    return false;
}

void CZylReportImageComponent::readPicture(LONG imageId, const std::string& path, HGLOBAL* picture) {
    database().ReadImage(picture, imageId, path.c_str());
}

int CZylReportImageComponent::LoadPicture(int mode, BOOL force) {
    if (mode == -1) mode = pictureMode();
    // Without force, a mode that is already loaded ends the call here, before the view mode is
    // touched.
    if (!force && mode == m_loadedMode) return 0;
    PictureViewModeScope viewMode;
    if (m_shownKey == kNoImage) return 0;
    try {
        return loadPicture(mode);
    } catch (...) {
        // The page keeps its image: only what is shown goes, so that the
        // next store still names the image.
        replacePicture(nullptr);
        m_shownKey = kNoImage;
        // The exception is passed on undeleted; the handler that finally takes it has to release
        // it.
        throw;
    }
}

// Picks a file by mode, with the other kind as the fallback, reads it, then turns and mirrors the
// result. Missing files give a return code, while errors that are thrown on reach LoadPicture,
// which drops the picture and the shown key.
int CZylReportImageComponent::loadPicture(int mode) {
    const LONG key = m_shownKey;
    std::string imageFile, thumbnailFile, chosen;
    bool found = false;
    if (mode == kFullPictures) {
        bool warnImageMissing = true;
        try {
            found = findFile(key, 0, imageFile);
        } catch (CException* e) {
            // The user is told about this error by one of the two messages below, so the later
            // warning about a missing image would only repeat it.
            warnImageMissing = false;
            if (repErrorNumber(e) == kPictureDatabaseUnavailable) {
                e->Delete();
                repMessageBox(0, repLoadString(kMsgPictureThumbnailsFromNowOn), MB_OK | MB_ICONEXCLAMATION, IDOK);
                if (CZylReportModel* model = pageModel()) model->SetImageResolution(kReducedPictures);
                repGetModule().m_options.DisplayThumbnails = 1;
            } else {
                repReportException(e);
            }
        }
        if (found) {
            chosen = imageFile;
        } else {
            try {
                found = findFile(key, 1, thumbnailFile);
            } catch (CException* e) {
                e->Delete();
                replacePicture(nullptr);
                m_shownKey = kNoImage;
                return kPictureFilesMissing;
            }
            if (found) {
                chosen = thumbnailFile;
                if (warnImageMissing) warnAboutPicture(kMsgPictureImageMissing, imageFile);
            }
        }
    } else {
        // An exception from this first search is not caught here; it leaves through LoadPicture.
        // Only the fallback search below has its own handler, after which found is still false and
        // the warning about both files follows.
        found = findFile(key, 1, thumbnailFile);
        if (found) {
            chosen = thumbnailFile;
        } else {
            try {
                found = findFile(key, 0, imageFile);
            } catch (CException* e) {
                if (repErrorNumber(e) == kPictureDatabaseUnavailable) e->Delete();
                else repReportException(e);
            }
            if (found) {
                chosen = imageFile;
                warnAboutPicture(kMsgPictureThumbnailMissing, thumbnailFile);
            }
        }
    }
    if (!found) {
        warnAboutPicture(kMsgPictureBothMissing, imageFile, thumbnailFile);
        replacePicture(nullptr);
        m_shownKey = kNoImage;
        return kPictureFilesMissing;
    }

    // The new picture is held here until it is complete, so that an exception on the way frees it.
    OwnedPicture fresh;
    int loadedMode = mode;
    try {
        HGLOBAL picture = nullptr;
        readPicture(key, chosen, &picture);
        fresh.reset(picture);
    } catch (CException* e) {
        const int error = repErrorNumber(e);
        // Unlike the case of missing files, this one keeps m_shownKey and returns 0, so a later
        // load can try the same key again.
        if (error == kPictureRowMissing) {
            repReportException(e);
            replacePicture(nullptr);
            return 0;
        }
        if (error != kPictureNotLoaded || pictureMode() != kFullPictures) throw;
        e->Delete();
        // Room for 2 * 260 + 200 = 720 bytes; snprintf cuts a longer message short and still
        // terminates it.
        char text[2 * MAX_PATH + 200];
        std::snprintf(text, sizeof text, repLoadString(kMsgPictureThumbnailInstead), chosen.c_str());
        repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
        // The path is still empty when the image file was found at once, since the thumbnail was
        // then not looked up. An error from here on leaves the handler and goes to LoadPicture.
        if (thumbnailFile.empty()) findFile(key, 1, thumbnailFile);
        HGLOBAL picture = nullptr;
        readPicture(key, thumbnailFile, &picture);
        fresh.reset(picture);
        // The full mode is not recorded for a thumbnail. If the mode before was the reduced one,
        // the next unforced load in full mode tries the image file again.
        loadedMode = m_loadedMode;
    }
    m_loadedMode = loadedMode;
    replacePicture(fresh.release());
    if (!m_picture) return 0;
    // Turned and mirrored as the frame shows it; a picture that cannot be
    // turned is shown as it is, and the user told why.
    try {
        // The turn comes before the mirroring, and WriteThumbnail relies on that order; after a
        // quarter turn the other order would give a different picture. A null result leaves
        // m_picture unchanged.
        if (HGLOBAL turned = repRotateDIB(m_picture, m_rotation)) replacePicture(turned);
        if (HGLOBAL mirrored = applyMirror(m_picture)) replacePicture(mirrored);
    } catch (CException* e) {
        repReportException(e);
    }
    return 0;
}

void CZylReportImageComponent::EnsurePicture() {
    if (m_picture || m_shownKey == kNoImage) return;
    try {
        // Forced, because a matching m_loadedMode would otherwise end the load although no picture
        // is there. A frame that shows a zoom loads nothing itself and gets its picture through
        // the holder's update below.
        if (!GetZoomLink()) LoadPicture(-1, TRUE);
        if (m_holder) m_holder->UpdateZoomPictures();
    } catch (CException* e) {
        repReportException(e);
    }
}
