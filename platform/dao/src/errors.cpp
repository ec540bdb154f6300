/*
 * Turns an error number and an optional detail into the exception that the engine throws, and
 * remembers its text for the thread. Constructing a CdbException looks the number up, puts the
 * detail into the text, derives the HRESULT and stores the finished text in a thread-local string.
 * A CdbLastOLEError made later on the same thread copies that string, so it describes the
 * exception constructed last there, whether or not that one was caught.
 */
#include "dao/errors.h"

#include <map>

namespace dao {
namespace {

// Built at the first call, so an exception thrown while other static objects are still being set
// up finds it ready. A '|' in a text marks the place of the detail; texts without one drop the
// detail.
const std::map<int, const char*>& texts() {
    static const std::map<int, const char*> table = {
        {errInvalidArgument, "Invalid argument."},
        {errTableExists, "Table '|' already exists."},
        {errObjectNotFound, "The object '|' could not be found."},
        {errNoCurrentIndex, "Operation invalid without a current index."},
        {errUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {errNoCurrentRecord, "No current record."},
        {errDuplicateKey, "The changes were not saved because they would create duplicate values in an index or primary key."},
        {errFileNotFound, "Could not find file '|'."},
        {errReadOnly, "Cannot update. Database or object is read-only."},
        {errWorkgroupUnusable, "The workgroup information file '|' cannot be used."},
        {errBadAccount, "Not a valid account name or password."},
        {errBadPassword, "Not a valid password."},
        {errNoPermission, "You do not have the necessary permissions to use the '|' object."},
        {errFileInUse, "Could not use '|'; file already in use."},
        {errDatabaseCorrupt, "The database '|' is damaged."},
        {errNotADatabase, "Unrecognized database format '|'."},
        {errGeneric, "Database engine error (|)."},
        {errAccountInvalid, "'|' is not a valid account name."},
        {errCannotExecuteSelect, "Cannot execute a select query."},
        {errLockedByOther, "Could not update; the data is currently locked by another user."},
        {errAccountExists, "Account name '|' already exists."},
        {errObjectInvalid, "Object invalid or no longer set."},
        {errConversion, "Data type conversion error."},
        {errTooFewParameters, "Too few parameters: the statement names something that does not exist (|)."},
        {errSyntax, "Syntax error in query expression '|'."},
        {errInputTableMissing, "The input table or query '|' cannot be found."},
        {errUndefinedFunction, "Undefined function '|' in expression."},
        {errNotSelectOrAction, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', 'UPDATE' or 'DROP'."},
        {errAfterEndOfStatement, "Characters found after end of SQL statement."},
        {errBadBookmark, "Not a valid bookmark."},
        {errFieldNotUpdatable, "Field '|' cannot be updated."},
        {errInvalidOperation, "Invalid operation."},
        {errFieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
        {errRecordDeleted, "Record is deleted."},
        {errFieldExists, "Cannot define field more than once ('|')."},
        {errCouldNotSave, "Could not save; currently locked by another user."},
        {errConcurrentChange, "The record was changed by another user since editing started."},
        {errDatabaseExists, "Database already exists."},
        {errTableInUse, "The table '|' is in use by another person or process."},
        {errNotSupported, "Operation is not supported for this type of object."},
        {errCouldNotLock, "Could not update; currently locked by another user."},
        {errFieldTypeInvalid, "Invalid field data type."},
        {errIndexExists, "Index '|' already exists."},
        {errNoFields, "No field defined; cannot append the table definition or index."},
        {errItemNotFound, "Item not found in this collection."},
        {errZeroLengthText, "Field '|' cannot be a zero-length string."},
        {errExclusiveElsewhere, "The database '|' is opened exclusively by another user."},
        {errSharedPasswordChange, "Cannot change the password of a database that is opened shared."},
    };
    return table;
}

// One string for each thread, so an error raised on one thread does not replace the description
// that another is about to read. It is empty until the thread's first CdbException.
thread_local std::string lastDescription;

}  // namespace

// A number without an entry still gets a text that names it, so this does not fail for unknown
// numbers. Only the first '|' is replaced, and only once, so a '|' inside the detail stays as it
// is. With errGeneric and the detail "disk full" the result is "Database engine error (disk
// full)."; an empty detail leaves the brackets or quotes empty.
std::string errorText(int number, const std::string& detail) {
    auto it = texts().find(number);
    std::string text = it != texts().end() ? it->second : "Database engine error " + std::to_string(number) + ".";
    if (auto bar = text.find('|'); bar != std::string::npos) text.replace(bar, 1, detail);
    return text;
}

}  // namespace dao

// The low 16 bits of the number go under 0x800A0000, so 3024 (0xBD0) gives 0x800A0BD0, a negative
// value as a signed 32-bit integer. The mask keeps a larger or negative number from spilling into
// the upper half.
CdbException::CdbException(int number, const std::string& detail)
    : std::runtime_error(dao::errorText(number, detail)),
      m_hr(static_cast<int32_t>(0x800A0000u | (static_cast<uint32_t>(number) & 0xFFFF))) {
    dao::lastDescription = what();
}

CdbLastOLEError::CdbLastOLEError() : m_description(dao::lastDescription) {}
