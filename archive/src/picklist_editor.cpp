/*
 * Derives both table names of a pick list from the field id alone: the undo copy is named like the
 * table with "_ori" appended.
 */
#include "picklist_editor.h"

#include "util.h"

std::string arcPicklistTableName(int fieldId) { return arcUtil().Format(3785, fieldId); }

std::string arcPicklistUndoName(int fieldId) { return arcPicklistTableName(fieldId) + "_ori"; }

int arcRunPicklistEditor(CArcDoc*, ARC_FIELD*, const char*, int) { return IDCANCEL; }

int arcEndPicklistEdit(CArcDoc*, std::span<const ARC_FIELD>, bool) { return 0; }

int arcCreatePicklistTable(HDBDATABASE, const char*, const ARC_FIELD&) { return 0; }

int arcAddToPicklist(CArcDoc*, int, const char*) { return IDCANCEL; }
