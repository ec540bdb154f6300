#pragma once
// The creation context of a new archive: its database files, tables,
// first volume and profile entries.
#include <string>

#include "settings.h"
#include "volumes.h"
#include "zyldb.h"

// Stands the archive table "sys" on its first row with a version, as
// FindFirst of "Version NOT LIKE ''" does (found: whether there is one), with
// the same result; the first row, which as a rule is that row, is looked at
// without a query. 0, or the engine's error. A table whose columns are not
// of the types the archive reads them as (the file is outside input) has
// no version row: it is no archive of ours.
int arcFindVersionRow(HDBRECORDSET sys, int* found);

class CArcDbCreator {
public:
    CArcDbCreator();
    virtual ~CArcDbCreator();

    bool Create(bool fromActiveArchive);
    // 0 created, -1203 exists already (with acceptExisting), -1 failure.
    int CreateThumbnailDatabase(int k, bool acceptExisting);
    // 0 usable, -1 missing or not openable, -2 password refused, -3 no
    // version or field table, -4 too old, -5 too new. With keepOpen, a
    // usable archive's database (opened read-only) stays open for the
    // caller, who closes it.
    int CheckArchiveFile(const std::string& path, const char* password, HDBDATABASE* keepOpen = nullptr);
    std::string GetDatabaseFileName() const;

    std::string name, databaseDirectory, imageDirectory, structureSource;
    // An open archive database as the structure source in place of the
    // file structureSource (its opener keeps it open): an archive opened
    // exclusively lends its tables this way.
    HDBDATABASE structureDatabase = 0;
    // The structure source's password, wiped as soon as the source is open.
    std::string structurePassword;
    std::string archiveId;

private:
    bool BuildTables();
    // The structure source, opened with its password; its tables are
    // copied through this handle, so the password reaches no statement.
    bool OpenStructureSource();
    void CloseStructureSource();
    bool CopyFromSource(const std::string& table);
    bool CopyFieldsAndPicklists();
    bool CreateSys();
    bool CreateSettings();
    bool CreateViewTable();
    bool CreateFieldsTable();
    bool CreateLookupTable();
    bool CreateNamesTable();
    bool CreateRecordDatabase();
    bool CreateLinks();
    void WriteProfileEntries();
    bool Fail();
    void CloseAll();

    CArcDbSettings settings_;
    CArcVolumes volumes_;
    bool ownWorkspace_ = false;
    HDBWORKSPACE workspace_ = 0;
    HDBDATABASE database_ = 0;
    HDBDATABASE source_ = 0;
    std::string sourceCopyDirectory_;
    std::string recordDbFileName_, thumbDbFileName_;
};
