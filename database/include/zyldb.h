#pragma once
// The database access layer: flat functions over the database engine.
//
// Callers hold 32-bit handles of engines, workspaces, databases and
// recordsets. Every function returns 0 on success, DB_ERR_HANDLE for a
// handle the layer did not give out (or a missing required argument), and
// otherwise the engine's error number, which dbGetLastError reports with
// its text.
#include <windows.h>

#include <ctime>

#include "dao/variant.h"

using HDBENGINE = DWORD;
using HDBWORKSPACE = DWORD;
using HDBDATABASE = DWORD;
using HDBRECORDSET = DWORD;

#define DB_ERR_HANDLE (-10000)

// Field types (the engine's numbers).
#define DB_BOOLEAN 1
#define DB_LONG 4
#define DB_DOUBLE 7
#define DB_DATE 8
#define DB_TEXT 10
#define DB_LONGBINARY 11
#define DB_MEMO 12

// Edit modes.
#define DB_EDITNONE 0
#define DB_EDITINPROGRESS 1
#define DB_EDITADD 2

// The description of a field for dbCreateTable and dbAppendField; callers
// zero it before filling it.
struct DB_FIELDDESC {
    int32_t type;           // field type
    int32_t size;           // Text: maximum length; 0 lets the engine choose
    int32_t autoIncrement;  // non-zero: a Long field numbers itself
    char name[65];
};

// A binary value: on a set, the bytes to store; on a get, the caller's
// capacity and buffer, and afterwards the number of bytes delivered.
struct DB_BINARY {
    int32_t size;
    BYTE* data;
};

extern "C" {

// ---- engines, workspaces, databases ----------------------------------------
int dbOpenEngine(HDBENGINE* engine, LPCSTR systemDatabase, int privateEngine);
int dbCloseEngine(HDBENGINE engine);
int dbCreateWorkspace(HDBWORKSPACE* workspace, HDBENGINE engine, LPCSTR user, LPCSTR password);
int dbCloseWorkspace(HDBWORKSPACE workspace);
// A transaction over every database open in the workspace: changes made
// after dbBeginTrans reach the files at dbCommitTrans, or none of them
// after dbRollback.
int dbBeginTrans(HDBWORKSPACE workspace);
int dbCommitTrans(HDBWORKSPACE workspace);
int dbRollback(HDBWORKSPACE workspace);
int dbCreateDatabase(HDBDATABASE* database, HDBWORKSPACE workspace, LPCSTR path);
int dbOpenDatabase(HDBDATABASE* database, HDBWORKSPACE workspace, LPCSTR path, int exclusive, int readOnly,
                   LPCSTR connect);
int dbCloseDatabase(HDBDATABASE database);
int dbRepairDatabase(HDBENGINE engine, LPCSTR path);
int dbNewPassword(HDBDATABASE database, LPCSTR oldPassword, LPCSTR newPassword);
int dbGetLastError(LPSTR text, int length);
int dbInitLibrary();
int dbExitLibrary();

// ---- schema -----------------------------------------------------------------
int dbCreateTable(HDBDATABASE database, LPCSTR table, const DB_FIELDDESC* firstField, LPCSTR sourceTable,
                  LPCSTR sourceDatabase);
int dbAppendField(HDBDATABASE database, LPCSTR table, const DB_FIELDDESC* field);
int dbDeleteField(HDBDATABASE database, LPCSTR table, LPCSTR field);
int dbRenameField(HDBDATABASE database, LPCSTR table, LPCSTR oldName, LPCSTR newName);
int dbRenameTable(HDBDATABASE database, LPCSTR oldName, LPCSTR newName);
int dbDeleteTable(HDBDATABASE database, LPCSTR table);
int dbExistsTable(HDBDATABASE database, LPCSTR table, int* exists);
int dbCreateIndex(HDBDATABASE database, LPCSTR table, LPCSTR field);
int dbDeleteIndex(HDBDATABASE database, LPCSTR table);
int dbExistsPrimaryKey(HDBDATABASE database, LPCSTR table, int* exists);
int dbSetSourceFile(HDBDATABASE database, LPCSTR table, LPCSTR sourceDatabase, LPCSTR password, int flags);
int dbCopyTableFromExt(HDBDATABASE database, LPCSTR table, LPCSTR sourceDatabase, LPCSTR sourceTable,
                       LPCSTR connectPrefix);
// The same from a database open in this process (its fields, then its rows).
int dbCopyTableFromDatabase(HDBDATABASE database, LPCSTR table, HDBDATABASE sourceDatabase, LPCSTR sourceTable);

// ---- SQL and recordsets ---------------------------------------------------------
int dbExecSQL(HDBDATABASE database, LPCSTR sql);
int dbOpenRecordset(HDBRECORDSET* recordset, HDBDATABASE database, LPCSTR source, int type, int options);
int dbCloseRecordset(HDBRECORDSET recordset);
int dbEditRec(HDBRECORDSET recordset);
int dbAddNewRec(HDBRECORDSET recordset);
int dbUpdateRec(HDBRECORDSET recordset);
int dbCancelUpdate(HDBRECORDSET recordset);
int dbDeleteRec(HDBRECORDSET recordset);
int dbRequery(HDBRECORDSET recordset);
int dbGetEditMode(HDBRECORDSET recordset, int* mode);

// ---- field values (forms by field type: Boolean and Long int, Double double,
// Date struct tm*, Text and Memo const char*, LongBinary DB_BINARY*) -----------
int dbSetField(HDBRECORDSET recordset, LPCSTR field, ...);
int dbSetFields(HDBRECORDSET recordset, int addNew, ...);
int dbSetFieldVariant(HDBRECORDSET recordset, LPCSTR field, const VARIANT* value);
// Text and Memo fields take a further int: the buffer's length (-1: the
// whole text).
int dbGetField(HDBRECORDSET recordset, LPCSTR field, void* value, ...);
int dbGetFields(HDBRECORDSET recordset, ...);
int dbGetFieldVariant(HDBRECORDSET recordset, LPCSTR field, VARIANT* value);
// The same for `count` fields of the current record at once, into
// values[0] to values[count - 1]; on a failure the values before the field
// that failed are read.
int dbGetFieldVariants(HDBRECORDSET recordset, const LPCSTR* fields, int count, VARIANT* values);
int dbIsNullValue(HDBRECORDSET recordset, LPCSTR field);
int dbGetFieldType(HDBRECORDSET recordset, LPCSTR field, int* type);
int dbGetFieldSize(HDBRECORDSET recordset, LPCSTR field, int* size);
int dbGetCurrentFieldSize(HDBRECORDSET recordset, LPCSTR field, int* size);

// ---- navigation, finds and seek -------------------------------------------------
int dbMoveFirst(HDBRECORDSET recordset);
int dbMoveLast(HDBRECORDSET recordset);
int dbMoveNext(HDBRECORDSET recordset);
int dbMovePrevious(HDBRECORDSET recordset);
int dbMove(HDBRECORDSET recordset, int rows);
int dbMoveTo(HDBRECORDSET recordset, int position);
int dbGetPosition(HDBRECORDSET recordset, int* position);
int dbGetEOF(HDBRECORDSET recordset, int* eof);
int dbGetBOF(HDBRECORDSET recordset, int* bof);
int dbGetRecordCount(HDBRECORDSET recordset, int* count);
int dbFindFirst(HDBRECORDSET recordset, LPCSTR criteria, int* found);
int dbFindLast(HDBRECORDSET recordset, LPCSTR criteria, int* found);
int dbFindNext(HDBRECORDSET recordset, LPCSTR criteria, int* found);
int dbFindPrevious(HDBRECORDSET recordset, LPCSTR criteria, int* found);
int dbSetIndex(HDBRECORDSET recordset, LPCSTR index);
int dbSeekID(HDBRECORDSET recordset, LPCSTR comparison, int key, int* found);

// ---- users, groups and permissions --------------------------------------------
int dbCreateUser(HDBWORKSPACE workspace, LPCSTR user, LPCSTR pid, LPCSTR password);
int dbDeleteUser(HDBWORKSPACE workspace, LPCSTR user, LPCSTR group);
int dbCreateGroup(HDBWORKSPACE workspace, LPCSTR group, LPCSTR pid);
int dbDeleteGroup(HDBWORKSPACE workspace, LPCSTR group);
int dbAppendMember(HDBWORKSPACE workspace, LPCSTR group, LPCSTR user);
int dbIsMember(int* member, HDBWORKSPACE workspace, LPCSTR user, LPCSTR group);
int dbGetUserCount(HDBWORKSPACE workspace, int* count, int unused, LPCSTR group);
int dbGetUserName(HDBWORKSPACE workspace, LPSTR name, int length, int index, LPCSTR group);
int dbGetGroupCount(HDBWORKSPACE workspace, int* count, int unused);
int dbGetGroupName(HDBWORKSPACE workspace, LPSTR name, int length, int index);
int dbUserPassword(HDBWORKSPACE workspace, LPCSTR user, LPCSTR oldPassword, LPCSTR newPassword);
int dbSetPermissions(HDBDATABASE database, LONG permissions, LPCSTR user, LPCSTR document, LPCSTR container);
int dbGetPermissions(HDBDATABASE database, int* permissions, LPCSTR user, LPCSTR document, LPCSTR container);
int dbGetAllPermissions(HDBDATABASE database, int* permissions, LPCSTR user, LPCSTR document, LPCSTR container);

}  // extern "C"
