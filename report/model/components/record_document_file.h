#pragma once
// Documents attached to an image database record: the first file in the
// record's documents folder that a stored file name pattern names and that
// opens as a given document type. The pattern comes from a page file, so
// it is outside input: a pattern that leads out of the folder names
// nothing, and sub-folders are never taken.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>


// The first such file (by name) in `folder`; empty when there is none or
// no folder is given.
std::string repFindRecordDocument(const std::string& folder, const std::string& pattern, WORD documentType);
// The documents folder of the first record; empty when there is no record
// or the image database module gives no folder for it. A missing module is
// error 1042.
std::string repRecordDocumentFolder(const std::vector<uint32_t>& recordIds);
