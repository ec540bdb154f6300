#include "form_images.h"

#include <string>

#include "document.h"
#include "form_view.h"
#include "main_window.h"
#include "load_guard.h"
#include "open_documents.h"
#include "record_files.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "zylbase/image_events.h"
#include "zylgal/requests.h"

namespace arc_form_images {

constexpr int kImageFileSize = 260;

// The image manager answers 255 or 0xFFFF for a role without a buffer.
bool isBuffer(WORD buffer) { return buffer != 0 && buffer != 255 && buffer != 0xFFFF; }

// The image manager's destination buffer; the first free one when no
// buffer has that role.
WORD destinationBuffer() {
    const WORD buffer = tbGetItem(TBTYPE_IMAGE, TBROLE_DEST);
    return isBuffer(buffer) ? buffer : arcFindFreeImageBuffer(1);
}

// Loads a record's image file into a buffer as the archive's image.
bool loadRecordFile(CArcDoc* archive, WORD buffer, const std::string& path) {
    CArcLoadGuard guard(archive, CArcLoadGuard::kLoad);
    return imgLoadTitled(buffer, path.c_str()) != FALSE;
}

// The record id and image file name of the record the images recordset
// stands on; false after a reported database error.
bool readImageFields(CArcDoc* archive, int32_t* recordId, std::string* imageFile) {
    const HDBRECORDSET images = archive->Images();
    char file[kImageFileSize] = {};
    if (dbGetField(images, archive->GetFieldName(1, true).c_str(), recordId) != 0 ||
        dbGetField(images, archive->GetFieldName(3, true).c_str(), file, kImageFileSize) != 0) {
        arcUtil().ReportDbError();
        return false;
    }
    file[kImageFileSize - 1] = 0;
    *imageFile = file;
    return true;
}

// Loads the selected records' images; the recordset is left where the
// last one was read.
int loadSelection(CArcDoc* archive, WORD start) {
    const bool skipUsed = arcSkipUsedImageBuffers();
    int loaded = 0;
    for (int position : archive->Selection().Selected()) {
        if (dbMoveTo(archive->Images(), position) != 0) {
            arcUtil().ReportDbError();
            return -1;
        }
        int32_t recordId = 0;
        std::string imageFile;
        if (!readImageFields(archive, &recordId, &imageFile)) return -1;
        if (imageFile.empty()) continue;
        if (start == 0) start = destinationBuffer();
        std::string path;
        if (CArcImgFiles::GetImageFile(&path, archive, recordId, 1, true) != 0) return -1;
        WORD target = static_cast<WORD>(start + loaded);
        if (skipUsed) target = arcFindFreeImageBuffer(target);
        if (target == 0) {
            arcMessageBox(3991, nullptr, MB_ICONSTOP, IDOK);
            return -1;
        }
        if (!loadRecordFile(archive, target, path)) return -1;
        ++loaded;
    }
    return loaded;
}

}  // namespace arc_form_images

int arcLoadSelectedRecordImages(CArcDoc* archive, WORD startBuffer) {
    if (!archive || !archive->Images()) return -1;
    if (!arc_form_images::isBuffer(startBuffer)) startBuffer = 0;
    const int loaded = arc_form_images::loadSelection(archive, startBuffer);
    if (archive->RecordCount() > 0 && dbMoveTo(archive->Images(), archive->CurrentPosition()) != 0)
        arcUtil().ReportDbError();
    return loaded;
}

int dbLoadImage(WORD imageBuffer, int recordId) {
    using namespace arc_form_images;
    CArcDoc* archive = CArcUtil::GetValidActiveDoc();
    if (!archive || !archive->Images()) return -1;
    int found = 0;
    const std::string where = "[" + archive->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    const bool onRecord = dbFindFirst(archive->Images(), where.c_str(), &found) == 0 && found;
    std::string path;
    const bool located = onRecord && CArcImgFiles::GetImageFile(&path, archive, recordId, 1, false) == 0;
    if (located && !isBuffer(imageBuffer)) imageBuffer = destinationBuffer();
    // The recordset still stands on the record, whose link the loaded image
    // takes; only then does it return to the current record.
    const bool loaded = located && imageBuffer != 0 && loadRecordFile(archive, imageBuffer, path);
    if (archive->RecordCount() > 0) dbMoveTo(archive->Images(), archive->CurrentPosition());
    return loaded ? 0 : -1;
}

BEGIN_MESSAGE_MAP(CArcDoc, CDocument)
ON_COMMAND(3458, &CArcDoc::OnLoadSelectedImages)
ON_COMMAND(3509, &CArcDoc::OnReplaceImage)
ON_UPDATE_COMMAND_UI(3509, &CArcDoc::OnUpdateReplaceImage)
ON_COMMAND(3455, &CArcDoc::OnEditRecord)
ON_UPDATE_COMMAND_UI(3455, &CArcDoc::OnUpdateEditRecord)
ON_COMMAND(3472, &CArcDoc::OnSortOrder)
ON_COMMAND(3500, &CArcDoc::OnSqlStatement)
ON_UPDATE_COMMAND_UI(3500, &CArcDoc::OnUpdateSqlStatement)
END_MESSAGE_MAP()

void CArcDoc::OnLoadSelectedImages() {
    const WORD start = tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT);
    auto* frame = dynamic_cast<CArcMainMDI*>(CArcUtil::GetDocFrame(this));
    if (frame && frame->Form())
        frame->Form()->OnLoadImages(start);
    else
        arcLoadSelectedRecordImages(this, start);
}
