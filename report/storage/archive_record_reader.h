#pragma once
// The reader that record components and image frames of a report embed:
// field values, calibration, thumbnails and image-file facts, either of
// records of the active image database or of an image buffer of the
// imaging engine. Errors are the report module's exceptions.
//
// The database handles come from the image database module, which keeps
// owning them (they are never closed here); the reader opens recordsets of
// its own on the tables "fields", "sys" and "Thumbnails<k>" and closes them.
#include <windows.h>
#include <zyldb.h>

#include <cstdint>
#include <string>
#include <vector>

struct KPXUNIT;

// A field of the image database as ListFields hands it out.
struct tagREPARCHIVEFIELD {
    int32_t number = 0;
    int32_t type = 0;  // the database type (4 long, 7 double, 8 date, 10 text, 12 memo; 100 the picture)
    std::string name;
    std::string text;  // left empty
    uint32_t reserved[2] = {0, 0};
};

class CZylArchiveRecordReader {
public:
    CZylArchiveRecordReader();
    // Closes the recordsets; a failure to close is not reported here.
    ~CZylArchiveRecordReader();
    CZylArchiveRecordReader(const CZylArchiveRecordReader&) = delete;
    CZylArchiveRecordReader& operator=(const CZylArchiveRecordReader&) = delete;

    // Closed: every state word and the image buffer number 0, the
    // recordsets closed.
    void Reset();
    // Serves the records of the active image database (their ids by record
    // index); the image buffer number stays.
    int OpenRecords(const std::vector<uint32_t>& recordIds);
    // Serves an image buffer; the recordsets are closed.
    int OpenFrameBuffer(UINT frameBuffer);
    int CloseRecordsets();

    // A field's value as text (and, by type, as number) of the record at
    // `recordIndex`; fields below 100 are found by number, others (and 0)
    // by name. With an image buffer the fields it knows come from it.
    int GetFieldValue(int number, int type, LPCSTR name, std::string* text, int recordIndex,
                      double* value = nullptr, int32_t* integer = nullptr);
    // Size in pixels, size of a pixel, units and magnification.
    int GetCalibration(uint32_t* width, uint32_t* height, double* scaleX, double* scaleY, KPXUNIT* unitX,
                       KPXUNIT* unitY, double* magnification, int recordIndex);
    // The thumbnail of the record (or the picture of the image buffer) into
    // `*picture`, which must be empty; it stays empty for a record without
    // one. The caller frees the picture (GlobalFree).
    int GetThumbnail(HGLOBAL* picture, int recordIndex);
    int GetFrameBuffer(uint32_t* frameBuffer) const;
    // The fields of the image database but pictures, then the picture
    // pseudo-field (number 0, type 100).
    int ListFields(std::vector<tagREPARCHIVEFIELD>* fields);
    // The page property of the first record's image when that is a
    // multi-page TIFF file, else 0. 1001 without `value` or records.
    int GetImageFrameProperty(uint32_t* value);

    bool IsOpen() const { return m_open; }
    bool IsFromDatabase() const { return m_fromDatabase; }
    bool IsFromFrameBuffer() const { return m_fromFrameBuffer; }
    const std::vector<uint32_t>& GetRecordIds() const { return m_recordIds; }
    const std::string& GetArchiveId() const { return m_archiveId; }
    const std::string& GetDatabasePath() const { return m_databasePath; }

private:
    void ClearState();
    int CloseAll(bool raise);
    void OpenTable(HDBRECORDSET* recordset, LPCSTR table, LONG location);
    uint32_t RecordIdAt(int recordIndex, LONG location) const;
    bool FrameBufferValue(int number, std::string* text, double* value, int32_t* integer) const;
    void DatabaseValue(int number, LPCSTR name, std::string* text, int recordIndex, double* value,
                       int32_t* integer);
    std::string FindFieldColumn(int number, LPCSTR name, std::string* text, int* type);
    HGLOBAL DatabaseThumbnail(uint32_t recordId);

    bool m_open = false;
    bool m_fromDatabase = false;
    bool m_fromFrameBuffer = false;
    uint32_t m_frameBuffer = 0;
    HDBDATABASE m_database = 0;
    HDBRECORDSET m_recordset = 0;
    HDBWORKSPACE m_workspace = 0;
    HDBENGINE m_engine = 0;
    HDBRECORDSET m_fieldsRecordset = 0;
    HDBRECORDSET m_sysRecordset = 0;
    std::vector<HDBRECORDSET> m_thumbnailRecordsets;
    std::vector<uint32_t> m_recordIds;
    std::string m_archiveId;
    std::string m_databasePath;
};
