#pragma once
// The start file of the utility library's parameter-file dialog.
#include <wem_paths.h>
#include <zylutil/file_io.h>

#include <cstdio>

namespace pixutil {

// A full path goes into the record's folder and file name (no subfolder);
// anything else is a file name in the configuration folder's `subfolder`.
inline void setStartFile(tagDLGFILEIO& record, const char* path, const char* subfolder)
{
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", path);
    if (WEM_AnalizePath(record.szFileName) == WEM_PATH_FULL) {
        char name[MAX_PATH] = "";
        std::snprintf(record.szFolder, sizeof record.szFolder, "%s", record.szFileName);
        WEM_ClipFileName(record.szFolder, name);
        std::snprintf(record.szFileName, sizeof record.szFileName, "%s", name);
        record.pszSubfolder = "";
    } else {
        record.pszSubfolder = subfolder;
    }
}

}  // namespace pixutil
