// Report sources: new archives holding copies of the active archive's
// selected records.
#include <string>

#include "archive/report_source.h"
#include "commands.h"
#include "copy_records.h"
#include "creator.h"
#include "document.h"
#include "record_files.h"
#include "util.h"

int dbCreateReportSource(const char* name, const char* directory, int, int) {
    return dbCreateReportSourceEx(name, directory, 0, 0, 0);
}

int dbCreateReportSourceEx(const char* name, const char* directory, int flags, int, int) {
    CArcDoc* source = CArcUtil::GetValidActiveDoc();
    if (!name || !*name || !directory || !*directory || !source) return -1;
    CArcDbCreator creator;
    creator.name = name;
    creator.databaseDirectory = creator.imageDirectory = directory;
    // Its tables come through the archive's open database: an archive
    // opened exclusively refuses a second opening of its file.
    creator.structureDatabase = source->Database();
    if (!creator.Create(false)) return -1;
    const std::string path = CArcUtil::JoinPath(creator.databaseDirectory, creator.GetDatabaseFileName().c_str());
    CArcDoc::SetExclusiveRequest(true);
    CArcDoc* report = arcOpenArchive(path);
    if (!report) return -1;
    CArcUtil::SavePathList(creator.imageDirectory, report);
    arcAddProfileVolumePath(creator.imageDirectory);
    report->Settings().SetImageDirectory(creator.imageDirectory);
    CArcUtil::SetReadOnlyAttribute(path);
    const int copyFlags = kCopySameStructure | kCopyRecordsOnly | ((flags & 2) ? 0 : kCopyDocuments) |
                          ((flags & 1) ? kCopyNoImages : 0);
    // The copies go in through the insertion, which leaves read-only
    // archives alone: the report is marked read-only once they are in.
    const int copied = arcCopyRecords(source, report, copyFlags);
    report->SetReadOnly(true);
    report->Requery(nullptr, false);
    return copied < 0 ? -1 : 0;
}
