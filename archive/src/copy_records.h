#pragma once
// Copying the selected records of one archive into another.
#include "zyldb.h"

class CArcDoc;

// Flags of arcCopyRecords.
constexpr int kCopyDocuments = 0x004;      // the records' attached documents too
constexpr int kCopyNoImages = 0x008;       // no image files (and so no thumbnails)
constexpr int kCopySameStructure = 0x010;  // the field values as they are, no dialog
constexpr int kCopyWithDialogs = 0x020;    // through the record-entry dialogs (structures differ)
constexpr int kCopyRecordsOnly = 0x100;    // the records keep their files where they are

// The callers' flag sets: records dropped from another archive window, a
// new archive made from the selection.
constexpr int kCopyDroppedRecords = kCopyDocuments | kCopySameStructure;
constexpr int kCopySelectionToNewArchive = kCopyRecordsOnly | kCopySameStructure | kCopyDocuments;

// Results of arcCopyRecords besides 0 (done) and -1 (failure or Escape).
constexpr int kCopyNoRoom = -1200;             // the temporary drive is full and the user cancelled
constexpr int kCopyStructureDeclined = -1301;  // the structures differ and the user declined

// Copies the selected records of source, in selection order, into target
// as new records made by target's insertion pipeline, in batches bounded by
// the free space of the temporary folder. 0 when done (also with nothing
// selected), else a negative result above; records of batches inserted
// before a failure stay in target.
int arcCopyRecords(CArcDoc* source, CArcDoc* target, int flags);

// Copies the field values of a source record into the new row on which
// target's recordset rows stands (in add or edit mode). With recordsOnly
// the new record also refers to the source record, its image file and its
// volume (mapped to target's volume of the same label, added once when
// missing). 0, or -1 when the record or its volume is unknown, the target
// lacks a field or the database fails (reported).
int arcCopyRecordFields(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, int sourceRecordId, bool recordsOnly);

// 0 when both archives have the same user fields (same count; for each
// field of source one of the same id, data type, size, third format word
// and name in target), else 1.
int arcCompareStructures(CArcDoc* source, CArcDoc* target);
