#pragma once
// Where the files of the active archive's records lie, for other modules.
#include <windows.h>

#include <cstdint>

extern "C" {

// The image-file callback: 0 with the path in buffer (bufferSize 260), 3
// when it does not handle the record, anything else a failure code.
typedef int(CALLBACK* DBIMAGEFILECALLBACK)(char* buffer, int bufferSize, uint32_t imagesRecordset, int recordId,
                                           int mode, int report);
// Installs the callback of kind 1 (null removes it): 0; -1 for another kind.
int dbSetCallBack(int kind, DBIMAGEFILECALLBACK callback);
// The folder of a record's attached documents: 0 with the path (or, when
// *size is too small, its length in *size), -1 without one.
int dbGetDocumentPath(char* buffer, int* size, int recordId, int, int);

}  // extern "C"
