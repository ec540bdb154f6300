// Statements, recordsets, editing, navigation, finds and seek.
#include "calls.h"
#include "recordsets.h"

using namespace zyldb;

namespace {

template <class Read>
int onRecordsetOut(HDBRECORDSET recordset, int* out, Read&& read) {
    if (!out) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) { *out = read(r); });
}

int find(HDBRECORDSET recordset, LPCSTR criteria, int* found, bool (CdbRecordset::*how)(const std::string&)) {
    CUtlCrtSaver guard(0, -1);
    if (!criteria) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const bool matched = (r.*how)(criteria);
        if (found) *found = matched ? 1 : 0;
    });
}

// One function per step, so that each calls its step directly: a walk moves
// once a row.
template <void (CdbRecordset::*how)()>
int move(HDBRECORDSET recordset) {
    CUtlCrtSaver guard(0, -1);
    return onRecordset(recordset, [](CdbRecordset& r) { (r.*how)(); });
}

// The same out of line, for the calls that look first whether what is at
// hand answers them: that look then needs no stack frame of the guard's.
template <void (CdbRecordset::*how)()>
[[gnu::noinline]] int guardedMove(HDBRECORDSET recordset) {
    return move<how>(recordset);
}

[[gnu::noinline]] int guardedGetEOF(HDBRECORDSET recordset, int* eof) {
    CUtlCrtSaver guard(0, -1);
    return onRecordsetOut(recordset, eof, [](CdbRecordset& r) { return r.IsEOF() ? 1 : 0; });
}

}  // namespace

int dbExecSQL(HDBDATABASE database, LPCSTR sql) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d || !sql) return DB_ERR_HANDLE;
    return engineCall([&] { d->Execute(sql); });
}

int dbOpenRecordset(HDBRECORDSET* recordset, HDBDATABASE database, LPCSTR source, int type, int options) {
    CUtlCrtSaver guard(0, -1);
    CdbDatabase* d = objects().databases.find(database);
    if (!d || !recordset || !source) return DB_ERR_HANDLE;
    // Recordsets always lock a record for the whole of its edit.
    return engineCall([&] { *recordset = objects().recordsets.add(d->OpenRecordset(source, type, options)); });
}

int dbCloseRecordset(HDBRECORDSET recordset) {
    CUtlCrtSaver guard(0, -1);
    const int result = onRecordset(recordset, [](CdbRecordset& r) { r.Close(); });
    if (result == 0) objects().recordsets.remove(recordset);
    return result;
}

int dbEditRec(HDBRECORDSET recordset) { return move<&CdbRecordset::Edit>(recordset); }
int dbAddNewRec(HDBRECORDSET recordset) { return move<&CdbRecordset::AddNew>(recordset); }
int dbUpdateRec(HDBRECORDSET recordset) { return move<&CdbRecordset::Update>(recordset); }
int dbCancelUpdate(HDBRECORDSET recordset) { return move<&CdbRecordset::CancelUpdate>(recordset); }
int dbDeleteRec(HDBRECORDSET recordset) { return move<&CdbRecordset::Delete>(recordset); }
int dbRequery(HDBRECORDSET recordset) { return move<&CdbRecordset::Requery>(recordset); }

int dbGetEditMode(HDBRECORDSET recordset, int* mode) {
    CUtlCrtSaver guard(0, -1);
    return onRecordsetOut(recordset, mode, [](CdbRecordset& r) { return r.GetEditMode(); });
}

int dbMoveFirst(HDBRECORDSET recordset) { return move<&CdbRecordset::MoveFirst>(recordset); }
int dbMoveLast(HDBRECORDSET recordset) { return move<&CdbRecordset::MoveLast>(recordset); }
int dbMoveNext(HDBRECORDSET recordset) {
    // A walk moves along keys it read already: that runs nothing that could
    // change the caller's floating-point state or errno, so the guard that
    // keeps them is left out.
    CdbRecordset* r = objects().recordsets.find(recordset);
    if (r && r->MoveNextAtHand()) return 0;
    return guardedMove<&CdbRecordset::MoveNext>(recordset);
}
int dbMovePrevious(HDBRECORDSET recordset) { return move<&CdbRecordset::MovePrevious>(recordset); }

int dbMove(HDBRECORDSET recordset, int rows) {
    CUtlCrtSaver guard(0, -1);
    return onRecordset(recordset, [&](CdbRecordset& r) { r.Move(rows); });
}

int dbMoveTo(HDBRECORDSET recordset, int position) {
    CUtlCrtSaver guard(0, -1);
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const long current = r.GetAbsolutePosition();
        if (current == -1) {
            r.MoveFirst();
            r.Move(position);
        } else {
            r.Move(position - current);
        }
    });
}

int dbGetPosition(HDBRECORDSET recordset, int* position) {
    CUtlCrtSaver guard(0, -1);
    return onRecordsetOut(recordset, position, [](CdbRecordset& r) { return static_cast<int>(r.GetAbsolutePosition()); });
}

int dbGetEOF(HDBRECORDSET recordset, int* eof) {
    // A walk knows its end from the keys it read or from their count, which
    // runs nothing that could change the caller's floating-point state or
    // errno: the guard that keeps them is left out then.
    CdbRecordset* r = objects().recordsets.find(recordset);
    if (eof && r)
        if (const std::optional<bool> atEnd = r->IsEOFAtHand()) {
            *eof = *atEnd ? 1 : 0;
            return 0;
        }
    return guardedGetEOF(recordset, eof);
}

int dbGetBOF(HDBRECORDSET recordset, int* bof) {
    CUtlCrtSaver guard(0, -1);
    return onRecordsetOut(recordset, bof, [](CdbRecordset& r) { return r.IsBOF() ? 1 : 0; });
}

// Counting moves to the last record and back to the one that was current.
int dbGetRecordCount(HDBRECORDSET recordset, int* count) {
    CUtlCrtSaver guard(0, -1);
    CdbRecordset* r = objects().recordsets.find(recordset);
    if (!r || !count) return DB_ERR_HANDLE;
    std::optional<int64_t> bookmark;
    try {
        bookmark = r->GetBookmark();
    } catch (const CdbException& e) {
        if (e.number() != dao::errNoCurrentRecord) return captureError(e);
    }
    try {
        r->MoveLast();
        if (bookmark) r->SetBookmark(*bookmark);
        *count = static_cast<int>(r->GetRecordCount());
    } catch (const CdbException& e) {
        if (e.number() != dao::errNoCurrentRecord) return captureError(e);
        *count = 0;
    }
    return 0;
}

int dbFindFirst(HDBRECORDSET recordset, LPCSTR criteria, int* found) {
    return find(recordset, criteria, found, &CdbRecordset::FindFirst);
}
int dbFindLast(HDBRECORDSET recordset, LPCSTR criteria, int* found) {
    return find(recordset, criteria, found, &CdbRecordset::FindLast);
}
int dbFindNext(HDBRECORDSET recordset, LPCSTR criteria, int* found) {
    return find(recordset, criteria, found, &CdbRecordset::FindNext);
}
int dbFindPrevious(HDBRECORDSET recordset, LPCSTR criteria, int* found) {
    return find(recordset, criteria, found, &CdbRecordset::FindPrevious);
}

int dbSetIndex(HDBRECORDSET recordset, LPCSTR index) {
    CUtlCrtSaver guard(0, -1);
    if (!index) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) { r.SetIndex(index); });
}

int dbSeekID(HDBRECORDSET recordset, LPCSTR comparison, int key, int* found) {
    CUtlCrtSaver guard(0, -1);
    if (!comparison) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const bool matched = r.Seek(comparison, dao::Value::longValue(key));
        if (found) *found = matched ? 1 : 0;
    });
}
