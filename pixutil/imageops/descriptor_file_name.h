#pragma once
// The start name of the library's parameter files in the utility
// library's file-dialog record.
#include <zylutil/file_io.h>

namespace pixutil {

// A name with its folder is split into the record's folder and file name;
// a bare name is looked for in the configuration folder's
// "FilterDescriptors". Null is the empty name.
void setDescriptorFileName(tagDLGFILEIO& record, const char* name);

}  // namespace pixutil
