#pragma once
// Inserting an image buffer as a new record without a dialog.
#include <windows.h>

#include <string>

class CArcDoc;

// 0 when the record was inserted (its id in newRecordId), another value
// on failure. The record's name is name, or made from the archive's name
// format when name is empty.
int arcInsertRecord(CArcDoc* doc, WORD imageBuffer, const std::string& name, int* newRecordId);
// A 24-bit DIB of the image fitted into width × height, or 0.
HGLOBAL arcMakeThumbnailDib(WORD imageBuffer, WORD width, WORD height);
// Makes, compresses and stores the thumbnail row of a record.
bool arcStoreThumbnail(CArcDoc* doc, WORD imageBuffer, int id);
// Writes the link of a record into an image (after removing an old one).
int arcWriteDatabaseLink(WORD imageBuffer, CArcDoc* doc, int recordId, DWORD auxValue, const char* auxPath);
