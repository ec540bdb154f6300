#pragma once
// Where a record's files lie: its volume, the volume's directory on this
// machine and the folders below it.
#include <string>

#include "archive/record_paths.h"
#include "zyldb.h"

class CArcDoc;

class CArcImgFiles {
public:
    virtual ~CArcImgFiles() = default;

    // The image file name of record N of archive A, with the extension
    // (the default image extension when none is given).
    static std::string GetFileName(const std::string& archiveId, unsigned n, const char* extension);
    // The record directory of record N (-1: the root); relative: below the
    // volume's directory.
    static std::string GetRecordDirectory(const std::string& archiveId, CArcDoc* doc, long n, bool* fromProfile,
                                          bool relative);
    static std::string GetRecordFolder(const std::string& archiveId, CArcDoc* doc, long n, bool relative);
    // The volume id of a record; -1 when it cannot be read.
    static long GetVolumeIDFromRec(CArcDoc* doc, long recordId);
    // 0 with the volume's location, -1100 volume not available, -1270 no
    // registered volume, -1 unknown volume.
    static int HandleGetSafeVolLocation(std::string* location, CArcDoc* doc, long recordId);
    // The image file of the record on which the images recordset stands:
    // 0, -1, -1100, -1201 (missing), -1202 (read-only, mode 2), -1270.
    static int GetImageFile(std::string* path, CArcDoc* doc, long recordId, int mode, bool report);
};

// The directory of a known volume on this machine, from its name and
// label; found false when no candidate holds its marker.
std::string arcFindVolumeDirectory(CArcDoc* doc, const std::string& name, const std::string& label, bool* found);
// The image-file callback another module installed, or none.
DBIMAGEFILECALLBACK arcImageFileCallback();
// Copies path into buffer when it fits *size, else tells its length in
// *size; 0.
int arcCopyPathOut(char* buffer, int* size, const std::string& path);
// Adds a directory to the user's list of volume directories.
void arcAddProfileVolumePath(const std::string& directory);
