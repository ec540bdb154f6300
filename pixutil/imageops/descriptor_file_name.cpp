/*
 * Fills the start name of a file-dialog record: the name is copied in first, and whether that copy
 * is a full path decides between splitting off its folder and using the fixed subfolder.
 */
#include "descriptor_file_name.h"

#include <wem_paths.h>

#include <cstdio>

namespace pixutil {

void setDescriptorFileName(tagDLGFILEIO& record, const char* name)
{
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", name != nullptr ? name : "");
    if (WEM_AnalizePath(record.szFileName) == WEM_PATH_FULL) {
        std::snprintf(record.szFolder, sizeof record.szFolder, "%s", record.szFileName);
        WEM_ClipFileName(record.szFolder, record.szFileName);
        record.pszSubfolder = "";
    } else {
        record.pszSubfolder = "FilterDescriptors";
    }
}

}  // namespace pixutil
