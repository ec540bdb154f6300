// Copying a table between two open databases, so that a password-protected
// source is read through its own open handle and its password never has to
// appear in a statement's connect text.
#include "calls.h"

using namespace zyldb;

int dbCopyTableFromDatabase(HDBDATABASE database, LPCSTR table, HDBDATABASE sourceDatabase, LPCSTR sourceTable) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !sourceTable) return DB_ERR_HANDLE;
    CdbDatabase* target = objects().databases.find(database);
    CdbDatabase* source = objects().databases.find(sourceDatabase);
    if (!target || !source) return DB_ERR_HANDLE;
    return engineCall([&] {
        // The new table takes the source's fields as a make-table query
        // would: auto-increment fields become plain Long fields, so that the
        // copied keys stay as they are.
        CdbTableDef def;
        def.Name = table;
        def.Fields = source->TableDef(sourceTable).Fields;
        for (CdbField& field : def.Fields) field.Attributes &= ~static_cast<long>(dao::dbAutoIncrField);
        target->AppendTableDef(def);
        const auto from = source->OpenRecordset(sourceTable, dao::dbOpenSnapshot, 0);
        const auto to = target->OpenRecordset(table, dao::dbOpenDynaset, dao::dbFailOnError);
        for (; !from->IsEOF(); from->MoveNext()) {
            to->AddNew();
            for (const CdbField& field : def.Fields) to->SetField(field.Name, from->GetField(field.Name));
            to->Update();
        }
    });
}
