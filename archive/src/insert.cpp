#include "insert.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "archive/insertion.h"
#include "document.h"
#include "kpx/buffers.h"
#include "kpx/colour.h"
#include "kpx/dib.h"
#include "kpx/lut.h"
#include "kpx/types.h"
#include "record_files.h"
#include "record_lock.h"
#include "thumbnails.h"
#include "util.h"
#include "zylbase/image_files.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace arc_insert {

// The record being inserted, -1 while none is.
int g_insertionRecord = -1;

std::string text(UINT id) { return arcUtil().GetString(id); }

// The record name from the archive's name format: %n the archive's name,
// %i the record id, %% a percent sign.
std::string formatRecordName(const std::string& format, const std::string& archiveName, int id) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char c = format[++i];
        if (c == 'n') out += archiveName;
        else if (c == 'i') out += std::to_string(id);
        else out += c;
    }
    return out;
}

}  // namespace arc_insert

int dbInsertionRecord(int value) {
    const int current = arc_insert::g_insertionRecord;
    if (value >= -1) arc_insert::g_insertionRecord = value;
    return current;
}

HGLOBAL arcMakeThumbnailDib(WORD imageBuffer, WORD width, WORD height) {
    WORD imageWidth = 0, imageHeight = 0;
    const int channels = bmpGetDimension(imageBuffer, &imageWidth, &imageHeight);
    if (!channels) return nullptr;
    const RECT inner{0, 0, imageWidth - 1, imageHeight - 1}, outer{0, 0, width - 1, height - 1};
    RECT fitted{};
    CArcUtil::FitRect(&fitted, &inner, &outer);
    const int w = fitted.right - fitted.left + 1, h = fitted.bottom - fitted.top + 1;
    WORD zoomed = imgAlloc(w, h, channels), rgb = 0xFFFF;
    HGLOBAL dib = nullptr;
    if (zoomed != 0xFFFF && bmpZoom(imageBuffer, zoomed)) {
        if (bmpGetType(imageBuffer) == KPX_TYPE_RGB) {
            dib = bmpToDIB(zoomed);
        } else if ((rgb = imgAlloc(w, h, 3)) != 0xFFFF) {
            bmpCopyLUT(imageBuffer, zoomed);
            if (bmpCvtToRGB(zoomed, rgb)) dib = bmpToDIB(rgb);
        }
    }
    if (zoomed != 0xFFFF) imgFree(zoomed);
    if (rgb != 0xFFFF) imgFree(rgb);
    return dib;
}

int arcInsertRecord(CArcDoc* doc, WORD imageBuffer, const std::string& name, int* newRecordId) {
    using arc_insert::text;
    if (!doc || !doc->Database() || doc->IsReadOnly() || !bmpGetType(imageBuffer)) return -1;
    // The volume must have room for the image as it is held in memory (the
    // saved file is no larger).
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(imageBuffer, &width, &height);
    const int64_t needed = static_cast<int64_t>(width) * height * bytes;
    std::string volumeDir, volumeName;
    int32_t volumeId = -1;
    if (!doc->Volumes().ChooseInsertVolume(doc, &volumeDir, needed, false, &volumeId, &volumeName)) return -1;
    // The archive's path: where its next files go on this machine.
    CArcUtil::SavePathList(volumeDir, doc);

    HDBRECORDSET rs = 0;
    if (dbOpenRecordset(&rs, doc->Database(), text(3500).c_str(), 2, 640)) {
        arcUtil().ReportDbError();
        return -1;
    }
    int id = -1;
    int result = arcLockedRecordOp(rs, kRecordAdd, 3000);
    if (!result) result = dbGetField(rs, doc->GetFieldName(1, true).c_str(), &id);
    if (!result) dbInsertionRecord(id);
    // The image file first: a row is saved only with its file in place.
    const std::string directory = CArcUtil::JoinPath(
        volumeDir, CArcImgFiles::GetRecordDirectory(doc->ArchiveId(), doc, id, nullptr, true).c_str());
    const std::string fileName = CArcImgFiles::GetFileName(doc->ArchiveId(), static_cast<unsigned>(id), nullptr);
    const std::string path = CArcUtil::JoinPath(directory, fileName.c_str());
    bool saved = false;
    if (!result) saved = CArcUtil::MakeDirectory(directory) && imgSave(imageBuffer, path.c_str(), TIF_COMPRESSION_LOSSLESS);
    struct stat st {};
    const int size = saved && ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_size) : 0;
    const std::string recordName = name.empty() ? arc_insert::formatRecordName(doc->Settings().GetNameFormat(),
                                                                               doc->Paths().DatabaseFileName(true), id)
                                                : name;
    const auto set = [&](int field, auto value) {
        const std::string column = doc->GetFieldName(field, true);
        if (!result && !column.empty()) result = dbSetField(rs, column.c_str(), value);
    };
    if (saved) {
        set(10, recordName.c_str());
        set(2, volumeId);
        set(26, volumeName.c_str());
        set(3, fileName.c_str());
        set(25, path.c_str());
        set(15, size);
        set(5, static_cast<int>(width));
        set(6, static_cast<int>(height));
        set(7, bytes * 8);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        set(18, &local);
    }
    if (!result && saved) result = arcLockedRecordOp(rs, kRecordUpdate, 3000);
    dbInsertionRecord(-1);
    if (result || !saved) {
        dbCancelUpdate(rs);
        dbCloseRecordset(rs);
        if (saved) std::remove(path.c_str());
        if (result) arcUtil().ReportDbError();
        return -1;
    }
    dbCloseRecordset(rs);
    arcStoreThumbnail(doc, imageBuffer, id);
    arcWriteDatabaseLink(imageBuffer, doc, id, 0, "");
    if (newRecordId) *newRecordId = id;
    return 0;
}

bool arcStoreThumbnail(CArcDoc* doc, WORD imageBuffer, int id) {
    const int n = (id - 1) / kThumbsPerDatabase + 1;
    if (n > doc->ThumbnailDatabaseCount() && !doc->CreateThumbnailDatabase(n)) return false;
    if (!doc->OpenThumbnailTable(n - 1)) return false;
    HGLOBAL dib = arcMakeThumbnailDib(imageBuffer, static_cast<WORD>(doc->Settings().GetThumbnailWidth()),
                                      static_cast<WORD>(doc->Settings().GetThumbnailHeight()));
    HGLOBAL blob = dib ? arcCompressThumbnail(dib, 0, doc->Settings().GetColumn3683()) : nullptr;
    if (dib) GlobalFree(dib);
    const HDBRECORDSET rs = doc->ThumbnailRecordset(n - 1);
    int result = dbAddNewRec(rs);
    if (!result) result = dbSetField(rs, arcUtil().GetString(3620).c_str(), id);
    if (!result && blob) {
        DB_BINARY binary{static_cast<int32_t>(GlobalSize(blob)), static_cast<BYTE*>(GlobalLock(blob))};
        result = dbSetField(rs, arcUtil().GetString(3621).c_str(), &binary);
        GlobalUnlock(blob);
    }
    if (!result) result = dbUpdateRec(rs);
    if (blob) GlobalFree(blob);
    if (result) {
        dbCancelUpdate(rs);
        arcUtil().ReportDbError();
    }
    return result == 0;
}
