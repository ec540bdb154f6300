// Command 3478: the images of the selected records, in selection order,
// into consecutive image buffers, each followed by the record's attached
// documents.
#include <string>

#include "document.h"
#include "open_documents.h"
#include "record_files.h"
#include "thumbnail_drawing.h"
#include "util.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylmain/documents.h"
#include "zylutil/keys.h"

namespace arc_load_record_images {

constexpr int kImageFileSize = 261;
constexpr WORD kArchiveWindow = 12;

// The record on which the images recordset stands: its id and image file
// name; false after a reported database error.
bool readRecord(CArcDoc* doc, int position, int* recordId, std::string* imageFile) {
    char file[kImageFileSize] = {};
    if (dbMoveTo(doc->Images(), position) != 0 ||
        dbGetField(doc->Images(), doc->GetFieldName(1, true).c_str(), recordId) != 0 ||
        dbGetField(doc->Images(), doc->GetFieldName(3, true).c_str(), file, kImageFileSize) != 0) {
        arcUtil().ReportDbError();
        return false;
    }
    file[kImageFileSize - 1] = 0;
    *imageFile = file;
    return true;
}

// Loads the record's image file into the request's next buffer, linked to
// the record: 1 loaded, 0 no file to load, -1 failure that ends the command.
int loadRecordImage(ArcOpenRequest& request, int recordId) {
    std::string path;
    const int located = CArcImgFiles::GetImageFile(&path, request.archive, recordId, 1, true);
    if (located == -1201) return 0;
    if (located != 0) return -1;
    request.recordImage = true;
    const int opened = arcOpenDocumentFile(request, path);
    request.recordImage = false;
    return opened == 0 ? 1 : -1;
}

}  // namespace arc_load_record_images

int arcLoadRecordImages(CArcDoc* doc) {
    using namespace arc_load_record_images;
    if (!doc || !doc->Images()) return 0;
    ArcOpenRequest request;
    request.archive = doc;
    request.skipUsedBuffers = arcSkipUsedImageBuffers();
    int result = 1;
    {
        const CUtlEatKey escape(VK_ESCAPE);
        for (int position : doc->Selection().Selected()) {
            int recordId = 0;
            std::string imageFile;
            if (!readRecord(doc, position, &recordId, &imageFile)) {
                result = 0;
                break;
            }
            if (!imageFile.empty() && loadRecordImage(request, recordId) < 0) {
                result = 0;
                break;
            }
            // The documents follow in the buffers after the record's image.
            if (arcOpenRecordDocuments(request, position, recordId) < 0 || utlKeyPressed(VK_ESCAPE)) {
                result = 0;
                break;
            }
        }
    }
    if (doc->RecordCount() > 0 && dbMoveTo(doc->Images(), doc->CurrentPosition()) != 0) arcUtil().ReportDbError();
    docActivate(doc->GetTitle(), kArchiveWindow, nullptr);
    return result;
}

void CArcDoc::OnLoadRecordImages() { arcLoadRecordImages(this); }

void CArcDoc::OnUpdateLoadRecordImages(CCmdUI* command) { command->Enable(!Selection().Selected().empty()); }
