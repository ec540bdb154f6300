#pragma once
// The record's fields that describe its image, copied into the properties
// of a loaded image: title, calibration, magnification, acquisition time,
// description and memo.
#include <windows.h>

class CArcDoc;

// Copies the fields of the archive's current record into the image's
// properties. Null fields leave the property as the file gave it. The first
// database error is reported and ends the copying: false then.
bool arcCopyRecordToImageProperties(CArcDoc* archive, WORD imageBuffer);

// For an image of the workbench's own TIFF files, which keep their
// properties: when the record's title (up to 150 characters) begins with
// the image's title, the image takes the record's whole title; true then.
bool arcCompleteImageTitle(CArcDoc* archive, WORD imageBuffer);
