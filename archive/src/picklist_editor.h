#pragma once
// The pick list of a field: the editor (dialog 131) that adds, replaces,
// deletes, moves and sorts the values of one field's pick list table, and
// the undo copies that let the structure dialog's Cancel restore pick
// lists it let the user edit.
#include <cstdint>
#include <span>
#include <string>

#include "fields.h"
#include "zyldb.h"

class CArcDoc;

// Pick list bits of a field, the same in its attributes and in its edit
// flags (ARC_FIELD::state) while a dialog works on it.
constexpr uint32_t kPicklistBits = 0x0380;
constexpr uint32_t kPicklistSorted = 0x0100;
constexpr uint32_t kPicklistAscending = 0x0200;
// Edit flags of the structure dialog's working list read here.
constexpr uint32_t kEditFieldDeleted = 0x0002;
constexpr uint32_t kEditPicklistCreated = 0x0400;
// Attribute bit of a working record whose column was removed.
constexpr uint32_t kFieldColumnRemoved = 0x0002;

// Flags of arcRunPicklistEditor.
constexpr int kPicklistKeepUndoCopy = 1;

// Answers of arcRunPicklistEditor besides IDOK and IDCANCEL: the edit was
// not stored (a database step failed; the table and the field's bits are
// as before) or the editor could not open the pick list.
constexpr int kPicklistFailed = -1;

// The name of a field's pick list table and of its undo copy.
std::string arcPicklistTableName(int fieldId);
std::string arcPicklistUndoName(int fieldId);

// Runs the editor on the field's pick list. The field's pick list bits are
// read from and written to field->state. A value text, when given, is
// added at once as by the Add button. Answers IDOK, IDCANCEL or
// kPicklistFailed.
int arcRunPicklistEditor(CArcDoc* doc, ARC_FIELD* field, const char* value, int flags);

// Ends the pick list edits of a structure dialog run: commit drops the
// tables of deleted fields and every undo copy; rollback restores each
// edited pick list from its undo copy and drops the tables created during
// the run. Answers 0, or -1 after a reported failure.
int arcEndPicklistEdit(CArcDoc* doc, std::span<const ARC_FIELD> fields, bool commit);

// Creates an empty pick list table for the field: the key column and a
// value column named and typed like the field. Answers 0 or the engine's
// error number (reported).
int arcCreatePicklistTable(HDBDATABASE database, const char* table, const ARC_FIELD& field);

// The record-entry dialog's offer: runs the editor with the value on the
// archive's field and, on OK, stores the field's pick list bits in the
// fields table and the document's field table. Answers IDOK, IDCANCEL or
// kPicklistFailed.
int arcAddToPicklist(CArcDoc* doc, int fieldId, const char* value);
