#pragma once
// Constants of the engine's object model: engine, recordset and field types,
// options, field attributes, edit modes and creation options.

namespace dao {

enum EngineType { dbUseJet = 2 };
enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };
enum RecordsetOption { dbFailOnError = 128, dbSeeChanges = 512, dbDenyWrite = 1, dbReadOnly = 4 };
enum FieldType {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbBinary = 9, dbText = 10, dbLongBinary = 11, dbMemo = 12, dbGUID = 15
};
enum FieldAttribute { dbAutoIncrField = 0x10 };
enum EditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };
enum CreateOption { dbVersion30 = 32 };
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";
inline constexpr const char* kPrimaryKeyName = "PrimaryKey";

}  // namespace dao
