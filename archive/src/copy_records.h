#pragma once
// Copying the selected records of one archive into another.
#include "zyldb.h"

class CArcDoc;

// Flags of arcCopyRecords.
constexpr int kCopyDocuments = 0x004;      // the records' attached documents too
constexpr int kCopyNoImages = 0x008;       // no image files (and so no thumbnails)
constexpr int kCopySameStructure = 0x010;  // the field values as they are
constexpr int kCopyRecordsOnly = 0x100;    // the records keep their files where they are

// Copies the selected records of source, in selection order, into target
// as new records: 0 when done (also with nothing selected), -1 on failure
// (records copied before stay). Only the copy of records that keep their
// files where they are (kCopyRecordsOnly) is built, so their documents
// stay with them: each new record refers to its source record and to the
// source's volume, and gets a thumbnail made from the source's image
// unless kCopyNoImages is set.
int arcCopyRecords(CArcDoc* source, CArcDoc* target, int flags);
// Copies the field values of a source record, with its reference to the
// source record and volume, into the new row on which target's recordset
// rows stands: 0, or -1 when the record or its volume is unknown, the
// target lacks a field or the database fails (reported).
int arcCopyRecordFields(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, int sourceRecordId);
