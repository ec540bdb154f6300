// The archive record reader: binding the active image database, its
// recordsets, calibration, thumbnails, the field list and the page of a
// multi-page image file.
#include "archive_record_reader.h"

#include "archive_reader_pictures.h"
#include "archive_tables.h"
#include "recordset_position.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_accessors.h"
#include "report_module.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <kpx/types.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/units.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace rep_record_reader {

namespace tables = rep_archive_tables;

constexpr int kErrorInternal = 1001;
constexpr int kErrorNoActiveDatabase = 1056;
constexpr UINT kStrPictureField = 3005;
constexpr int kPictureFieldType = 100;
// An image database's id fits 10 characters; its file a path of the system.
constexpr int kArchiveIdSize = 10;
constexpr int kDatabasePathSize = PATH_MAX;

// Closes a recordset of the reader: one that the database access layer no
// longer knows (its database was closed) counts as closed. Any other
// failure is raised when `raise`, else left.
void closeRecordset(HDBRECORDSET& recordset, bool raise, LONG location) {
    if (!recordset) return;
    const int result = dbCloseRecordset(recordset);
    // The handle is forgotten before the result is judged, so that a raised failure cannot lead to
    // a second close of the same recordset.
    recordset = 0;
    if (result && result != tables::kDaoObjectInvalid && result != DB_ERR_HANDLE && raise)
        repThrowDatabaseError(location);
}

// Finds the thumbnail row of a record; a syntax failure of the engine is
// tried once more, other failures count as no row.
bool findThumbnailRow(HDBRECORDSET recordset, uint32_t recordId) {
    char criteria[80];
    std::snprintf(criteria, sizeof criteria, "%s = %ld", tables::kThumbnailRecordId, long(recordId));
    int found = 0;
    int result = dbFindFirst(recordset, criteria, &found);
    if (result == tables::kDaoFindRetry) {
        result = dbFindFirst(recordset, criteria, &found);
        if (result) repThrowDatabaseError(5040064);
    }
    // A search can succeed without a match, so both answers count. On true the recordset stands on
    // the row found, and DatabaseThumbnail reads its fields from there.
    return result == 0 && found != 0;
}

// The unit of a record's unit text. The base library names the pixel
// "Pixel", as the image database module stores it, where the utility
// library reads "pixel": a text not known as it is counts in lower case.
bool unitFromText(KPXUNIT* unit, std::string text) {
    // The text is tried unchanged first, so a unit whose spelling needs capitals is not spoiled.
    // "Pixel" fails here and passes below as "pixel".
    if (untCvtFromString(unit, text.c_str())) return true;
    // Only the letters A to Z are changed; other bytes, such as a micro sign, stay as they are
    // whatever the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return untCvtFromString(unit, text.c_str()) != FALSE;
}

}  // namespace rep_record_reader

namespace rr = rep_record_reader;

CZylArchiveRecordReader::CZylArchiveRecordReader() = default;

CZylArchiveRecordReader::~CZylArchiveRecordReader() { CloseAll(false); }

// Drops the source flags and the borrowed database handles without closing anything. The reader's
// own recordsets are not touched, so callers run CloseAll first. The image buffer number, the
// record ids and the paths stay too; Reset clears those itself.
void CZylArchiveRecordReader::ClearState() {
    m_open = m_fromDatabase = m_fromFrameBuffer = false;
    m_database = m_recordset = m_workspace = m_engine = 0;
}

void CZylArchiveRecordReader::Reset() {
    CloseAll(false);
    ClearState();
    m_frameBuffer = 0;
    m_recordIds.clear();
    m_archiveId.clear();
    m_databasePath.clear();
}

// Leaves the source flags as they are: a reader of records still says it is open, but
// DatabaseThumbnail and ListFields then raise an error for want of their recordsets.
int CZylArchiveRecordReader::CloseRecordsets() { return CloseAll(true); }

// With `raise`, the first failure ends the run and the recordsets after it stay open in their
// members, where a later call finds them. Handles already closed are 0 and are passed over.
int CZylArchiveRecordReader::CloseAll(bool raise) {
    rr::closeRecordset(m_fieldsRecordset, raise, 5040291);
    rr::closeRecordset(m_sysRecordset, raise, 5040292);
    for (HDBRECORDSET& recordset : m_thumbnailRecordsets) rr::closeRecordset(recordset, raise, 5040293);
    m_thumbnailRecordsets.clear();
    return 0;
}

// The slot must be empty, since overwriting a handle would leave its recordset open for good.
// After a failed open the slot is set back to 0, so that CloseAll does not try to close it.
void CZylArchiveRecordReader::OpenTable(HDBRECORDSET* recordset, LPCSTR table, LONG location) {
    if (*recordset || !m_database) repThrowError(rr::kErrorInternal, location);
    // A dynaset that sees the changes of others and fails on errors.
    if (dbOpenRecordset(recordset, m_database, table, 2, 640)) {
        *recordset = 0;
        repThrowDatabaseError(location);
    }
}

// The flags are set at the very end: a failure on the way leaves the reader not open, while
// recordsets opened so far stay in their members for the next CloseAll or the destructor.
int CZylArchiveRecordReader::OpenRecords(const std::vector<uint32_t>& recordIds) {
    CloseAll(true);
    ClearState();
    CRepUtil::DbGetHandles(&m_database, &m_recordset, &m_workspace, &m_engine);
    char archiveId[rr::kArchiveIdSize] = "";
    std::vector<char> databasePath(rr::kDatabasePathSize, '\0');
    if (CRepUtil::DbGetActiveDatabase(archiveId, sizeof archiveId, databasePath.data(), int(databasePath.size())))
        repThrowError(rr::kErrorNoActiveDatabase, 5040301);
    m_archiveId = archiveId;
    m_databasePath = databasePath.data();

    OpenTable(&m_fieldsRecordset, rr::tables::kFields, 5040302);
    OpenTable(&m_sysRecordset, rr::tables::kSys, 5040303);
    int32_t tableCount = 0;
    if (dbGetField(m_sysRecordset, rr::tables::kThumbnailTableCount, &tableCount)) repThrowDatabaseError(5040304);
    // Checked before the vector is sized and the loop runs, so a damaged count cannot ask for a
    // huge number of tables. A negative count is taken as no tables.
    if (tableCount > rr::tables::kMostThumbnailTables) repThrowError(rr::kErrorInternal, 5040304);
    // The slots start at 0 because OpenTable accepts only an empty one.
    m_thumbnailRecordsets.assign(size_t(tableCount > 0 ? tableCount : 0), 0);
    for (size_t k = 0; k < m_thumbnailRecordsets.size(); ++k) {
        // Tables count from 1 and slots from 0: slot 0 holds "Thumbnails1", slot 1 "Thumbnails2".
        const std::string table = rr::tables::kThumbnailTable + std::to_string(k + 1);
        OpenTable(&m_thumbnailRecordsets[k], table.c_str(), 5040305);
    }
    m_recordIds = recordIds;
    m_open = m_fromDatabase = true;
    return 0;
}

// The old recordsets are closed before any flag changes, so a failure there leaves the previous
// source in force. Record ids and database handles stay behind; the flags decide which source the
// getters use.
int CZylArchiveRecordReader::OpenFrameBuffer(UINT frameBuffer) {
    CloseAll(true);
    m_open = m_fromFrameBuffer = true;
    m_fromDatabase = false;
    m_frameBuffer = frameBuffer;
    return 0;
}

// Turns a record index, counted from 0, into the database's record id. With three ids the indexes
// 0 to 2 are valid; others raise the error at the caller's `location`.
uint32_t CZylArchiveRecordReader::RecordIdAt(int recordIndex, LONG location) const {
    if (recordIndex < 0 || size_t(recordIndex) >= m_recordIds.size()) repThrowError(rr::kErrorInternal, location);
    return m_recordIds[size_t(recordIndex)];
}

// Answers for either source: after OpenRecords it is still the number of an earlier image buffer,
// or 0 if there was none.
int CZylArchiveRecordReader::GetFrameBuffer(uint32_t* frameBuffer) const {
    if (!m_open || !frameBuffer) repThrowError(rr::kErrorInternal, 5040261);
    *frameBuffer = m_frameBuffer;
    return 0;
}

int CZylArchiveRecordReader::GetCalibration(uint32_t* width, uint32_t* height, double* scaleX, double* scaleY,
                                            KPXUNIT* unitX, KPXUNIT* unitY, double* magnification,
                                            int recordIndex) {
    if (!m_open || !width || !height || !scaleX || !scaleY || !unitX || !unitY || !magnification)
        repThrowError(rr::kErrorInternal, 5040221);
    if (m_fromDatabase) {
        std::string text;
        int32_t w = 0, h = 0;
        GetFieldValue(5, DB_LONG, "", &text, recordIndex, nullptr, &w);
        GetFieldValue(6, DB_LONG, "Y-Resolution", &text, recordIndex, nullptr, &h);
        // A pixel's size is the physical size divided by the pixel count: a width of 512 units
        // over 1,024 pixels gives 0.5. A count of zero or less is handed out as 0 with scale 0,
        // which avoids the division.
        double m = 0, physicalWidth = 0, physicalHeight = 0;
        GetFieldValue(9, DB_DOUBLE, "Magnification", &text, recordIndex, &m);
        GetFieldValue(22, DB_DOUBLE, "Width", &text, recordIndex, &physicalWidth);
        GetFieldValue(23, DB_DOUBLE, "HEIGHT", &text, recordIndex, &physicalHeight);
        // The same string served the numeric fields above, so it is emptied before the unit is
        // read into it.
        text.clear();
        GetFieldValue(24, DB_TEXT, "UNIT", &text, recordIndex);
        KPXUNIT unit{};
        // Sizes without a known unit would mean nothing, so an unreadable text is an error and no
        // default is put in. The outputs are still untouched at this point.
        if (!rr::unitFromText(&unit, text)) repThrowError(rr::kErrorInternal, 5040222);
        // Sizes beyond 16 bits and fractional magnifications are kept.
        *width = uint32_t(w > 0 ? w : 0);
        *height = uint32_t(h > 0 ? h : 0);
        *magnification = m;
        *scaleX = *width ? physicalWidth / *width : 0;
        *scaleY = *height ? physicalHeight / *height : 0;
        *unitX = *unitY = unit;
        return 0;
    }
    if (m_fromFrameBuffer) {
        const WORD buffer = WORD(m_frameBuffer);
        WORD w = 0, h = 0;
        // The result is not tested: width and height start at 0 and stay so unless the call fills
        // them.
        bmpGetDimension(buffer, &w, &h);
        *width = w;
        *height = h;
        *scaleX = imgGetScaleX(buffer);
        *scaleY = imgGetScaleY(buffer);
        // The buffer keeps a unit for each direction, whereas a record has one that serves both.
        imgGetUnit(buffer, 22, unitX);
        imgGetUnit(buffer, 23, unitY);
        *magnification = imgGetMagnification(buffer);
        return 0;
    }
    repThrowError(rr::kErrorInternal, 5040224);
}

int CZylArchiveRecordReader::GetThumbnail(HGLOBAL* picture, int recordIndex) {
    // A handle already in `*picture` would be overwritten and lost, so the caller must pass it
    // empty.
    if (!picture || *picture) repThrowError(rr::kErrorInternal, 5040241);
    if (!m_open) repThrowError(rr::kErrorInternal, 5040242);
    if (m_fromFrameBuffer) {
        // The report's picture resolution decides whether the picture is reduced; without a
        // current model it comes in full size.
        const CZylReportModel* model = repGetCurrentModel(TRUE);
        const bool reduced = model && model->GetImageResolution() == kReducedPictures;
        *picture = repReaderPictureOfBuffer(WORD(m_frameBuffer), reduced);
        return 0;
    }
    if (m_fromDatabase) {
        *picture = DatabaseThumbnail(RecordIdAt(recordIndex, 5040244));
        return 0;
    }
    repThrowError(rr::kErrorInternal, 5040243);
}

HGLOBAL CZylArchiveRecordReader::DatabaseThumbnail(uint32_t recordId) {
    if (!m_sysRecordset) repThrowError(rr::kErrorInternal, 5040061);
    if (m_thumbnailRecordsets.empty()) repThrowError(rr::kErrorInternal, 5040062);
    // Ids count from 1, hence the subtraction: id 5000 gives 4999 / 5000 = 0, the first table, and
    // id 5001 gives 1, the second.
    const size_t table = (size_t(recordId) - 1) / rr::tables::kRecordsPerThumbnailTable;
    // For id 0 the unsigned subtraction wraps round, so it is tested by itself. An id beyond the
    // last table counts as a record without a thumbnail, not as an error.
    if (recordId == 0 || table >= m_thumbnailRecordsets.size()) return nullptr;
    const HDBRECORDSET recordset = m_thumbnailRecordsets[table];
    if (!rr::findThumbnailRow(recordset, recordId)) return nullptr;
    // Starts at -1 so that a call that succeeds without giving a size is caught too.
    int size = -1;
    if (dbGetCurrentFieldSize(recordset, rr::tables::kThumbnail, &size) || size < 0)
        repThrowError(rr::kErrorInternal, 5040065);
    if (size == 0) return nullptr;
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
    if (!data) repThrowError(rr::kErrorInternal, 5040066);
    // A moveable block has an address only while locked, so the lock must last until the field has
    // been read into it.
    DB_BINARY binary{size, static_cast<BYTE*>(GlobalLock(data))};
    const int read = dbGetField(recordset, rr::tables::kThumbnail, &binary);
    GlobalUnlock(data);
    if (read) {
        // A plain handle frees nothing by itself, so the block must go before the error is raised.
        GlobalFree(data);
        repThrowDatabaseError(5040067);
    }
    // Decompressing leaves the block with this method, which frees it whether or not a picture
    // came out.
    HGLOBAL picture = repReaderDecompressThumbnail(data);
    GlobalFree(data);
    return picture;
}

// Appends to `fields` and does not empty it first, so entries the caller already has stay in
// front.
int CZylArchiveRecordReader::ListFields(std::vector<tagREPARCHIVEFIELD>* fields) {
    if (!m_open) repThrowError(rr::kErrorInternal, 5040281);
    if (!m_fromDatabase) repThrowError(rr::kErrorInternal, 5040282);
    if (!fields) repThrowError(rr::kErrorInternal, 5040283);
    if (!m_fieldsRecordset) repThrowError(rr::kErrorInternal, 5040284);
    const CRepRecordsetPosition keep(m_fieldsRecordset);
    int count = 0;
    if (dbGetRecordCount(m_fieldsRecordset, &count)) repThrowDatabaseError(5040285);
    // An empty table is not moved in at all, which leaves the result at 0 and yields the picture
    // pseudo-field alone.
    int result = count > 0 ? dbMoveFirst(m_fieldsRecordset) : 0;
    for (int row = 0; row < count && result == 0; ++row) {
        int eof = 0;
        if (dbGetEOF(m_fieldsRecordset, &eof) || eof) break;
        tagREPARCHIVEFIELD field;
        char name[260] = "";
        if (dbGetFields(m_fieldsRecordset, rr::tables::kFieldNumber, &field.number, rr::tables::kFieldType,
                        &field.type, rr::tables::kFieldName, name, int(sizeof name), nullptr))
            repThrowDatabaseError(5040286);
        field.name = name;
        if (field.type != DB_LONGBINARY) fields->push_back(std::move(field));
        result = dbMoveNext(m_fieldsRecordset);
    }
    // Stepping past the last row may report "no current record"; that is the normal end of the
    // list, and other codes are errors.
    if (result && result != rr::tables::kDaoNoCurrentRecord) repThrowDatabaseError(5040287);
    // The number keeps its default of 0, which sets this entry apart from the fields read from the
    // table.
    tagREPARCHIVEFIELD picture;
    picture.type = rr::kPictureFieldType;
    picture.name = repLoadString(rr::kStrPictureField);
    fields->push_back(std::move(picture));
    return 0;
}

// Wrong use is answered by the returned code here, while failures further down are raised as
// exceptions.
int CZylArchiveRecordReader::GetImageFrameProperty(uint32_t* value) {
    if (!value || !m_open || !m_fromDatabase) return rr::kErrorInternal;
    *value = 0;
    std::string path;
    GetFieldValue(25, DB_TEXT, "ImagePath", &path, 0);
    struct stat status {};
    // A missing file, or a path that is a folder or device, gives value 0 and success; the TIFF
    // calls see regular files only.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    if (mtifGetIFDCount(path.c_str()) < 2) return 0;
    const WORD buffer = imgAlloc(1, 1, 1);
    if (buffer == 0xFFFF) repThrowError(rr::kErrorInternal, 5040321);
    // Only the first page is loaded: it tells which page the file starts with.
    LONG page = 0;
    // If loading or reading the property fails, the value stays 0. The buffer is freed below in
    // either case.
    if (mtifLoadImage(buffer, path.c_str(), 0) && bmpGetFrameProp(buffer, 0, 1, &page)) *value = uint32_t(page);
    imgFree(buffer);
    return 0;
}
