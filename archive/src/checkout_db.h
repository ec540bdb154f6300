#pragma once
// The local database that carries one record's field values as the
// record's data file in the vault: one table named like the archive's main
// table, one column for every field of the archive's field table.
#include <string>

#include "zyldb.h"

class CArcDoc;

class CArcCheckOutDb {
public:
    explicit CArcCheckOutDb(CArcDoc* document) : document_(document) {}
    CArcCheckOutDb(const CArcCheckOutDb&) = delete;
    CArcCheckOutDb& operator=(const CArcCheckOutDb&) = delete;
    virtual ~CArcCheckOutDb();

    bool Create(const std::string& path);
    // Adds the archive record of that id (made current first).
    bool AddRecord(long recordId);
    // Adds the archive's current record.
    bool AddCurrentRecord();
    // Takes the record's values back from its checked-out data file.
    bool SyncRecord(long recordId);

private:
    void Close();

    std::string path_;
    HDBRECORDSET recordset_ = 0;
    HDBDATABASE database_ = 0;
    CArcDoc* document_;
};
