#pragma once
// The values a user last entered in the record-entry dialog, offered again
// as defaults for the next record: short values in the user's profile (one
// section per archive, one key per field id), memo values in a table of the
// archive database per computer ("LRMemo - <computer>"), one row per user
// profile name and field id.
#include <windows.h>

#include <string>
#include <vector>

class CArcDoc;

// Switches of arcCopyRecordToRecentInput.
constexpr int kRecentCopy = 0x1;
constexpr int kRecentKeepPosition = 0x2;

// The profile section of an archive's recent input (string 4048 with the
// archive id) and the key of one field (string 4049 with the field id).
std::string arcRecentInputSection(const CArcDoc* doc);
std::string arcRecentInputKey(int fieldId);
// The name of this computer's memo table, cleaned for the engine.
std::string arcRecentMemoTableName();
// The user's profile name that tells users apart in the memo table.
std::string arcRecentProfileName();

// Writes the input of a record-entry dialog: deletes the archive's
// section, then stores the text of control controlBase + position for
// each field of fieldIndexes (indexes into the archive's field table)
// that the record-entry dialog shows (attribute 0x4 clear).
void arcWriteRecentInput(const std::vector<int>& fieldIndexes, CArcDoc* doc, HWND dialog, int controlBase);

// Stores one memo value in the memo table, creating the table when it is
// missing; failures leave the value unremembered.
void arcStoreRecentMemo(CArcDoc* doc, int fieldId, const char* text);
// Reads one memo value: true when a row was found and read; otherwise text
// is emptied. Never creates the table.
bool arcLoadRecentMemo(CArcDoc* doc, int fieldId, std::string* text);
// Creates the memo table: 0, or -1 on a failure.
int arcCreateRecentMemoTable(CArcDoc* doc, const std::string& table);

// Copies the values of record recordId of doc (the active archive when
// null) into the recent input when switches hold kRecentCopy; with
// kRecentKeepPosition the recordset returns to its row afterwards. 1 when
// the record was found and its fields written, else 0.
int arcCopyRecordToRecentInput(long recordId, CArcDoc* doc, int switches);
