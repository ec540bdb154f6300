#pragma once
// Attaching files to the active archive's records, for other modules.

extern "C" {

// Attaches the file path to the record recordId of the active archive: 0;
// -1 without an active archive, a null path, a record id below 1 or when
// the record cannot be found.
int dbInsertDocumentFile(const char* path, int recordId);

}  // extern "C"
