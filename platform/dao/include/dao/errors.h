#pragma once
// The engine's errors: DAO error numbers with their texts, thrown as
// CdbException. The exception carries the result code the way DAO forms it
// (0x800A0000 plus the error number); the low 16 bits are the number.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dao {

enum ErrorNumber : int {
    errInvalidArgument = 3001,
    errTableExists = 3010,
    errObjectNotFound = 3011,
    errNoCurrentIndex = 3019,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errReadOnly = 3027,
    errWorkgroupUnusable = 3028,
    errBadAccount = 3029,
    errBadPassword = 3031,
    errNoPermission = 3033,
    errFileInUse = 3045,
    errDatabaseCorrupt = 3049,
    errTooFewParameters = 3061,
    errSyntax = 3075,
    errInputTableMissing = 3078,
    errUndefinedFunction = 3085,
    errNotSelectOrAction = 3129,
    errAfterEndOfStatement = 3142,
    errBadBookmark = 3159,
    errFieldTooSmall = 3163,
    errFieldNotUpdatable = 3164,
    errRecordDeleted = 3167,
    errFieldExists = 3191,
    errCouldNotSave = 3186,
    errConcurrentChange = 3197,
    errDatabaseExists = 3204,
    errTableInUse = 3211,
    errInvalidOperation = 3219,
    errNotSupported = 3251,
    errCouldNotLock = 3260,
    errFieldTypeInvalid = 3259,
    errNoFields = 3264,
    errIndexExists = 3284,
    errItemNotFound = 3265,
    errZeroLengthText = 3315,
    errExclusiveElsewhere = 3356,
    errGeneric = 3000,
    errAccountInvalid = 3030,
    errCannotExecuteSelect = 3065,
    errLockedByOther = 3218,
    errNotADatabase = 3343,
    errAccountExists = 3390,
    errObjectInvalid = 3420,
    errConversion = 3421,
    errSharedPasswordChange = 3621,
};

// The engine's text for an error number; "|" in the text stands for the
// name that `detail` gives.
std::string errorText(int number, const std::string& detail = {});

}  // namespace dao

class CdbException : public std::runtime_error {
public:
    CdbException(int number, const std::string& detail = {});
    // DAO's result code: 0x800A0000 | number.
    int32_t m_hr;
    int number() const { return m_hr & 0xFFFF; }
};

// Reads the description of the engine's most recent error on this thread.
class CdbLastOLEError {
public:
    CdbLastOLEError();
    const std::string& GetDescription() const { return m_description; }

private:
    std::string m_description;
};
