#pragma once
// The structure dialog's OK: the working field list written into the
// archive's record database (columns of the images table) and archive
// database (rows of the fields table) in one transaction, so that fields and
// columns never disagree; then the archive's field table, view orders,
// record cache and views follow.
#include "arrangement_sheet.h"
#include "zyldb.h"

class CArcDoc;

constexpr int kArchiveClosed = -2;

// Applies the working list. `recordDb` is the record database opened
// exclusively (0 when it could not be opened: then only names, defaults and
// attributes of existing fields change). `storeOrders` stores the working
// view orders (the arrangement was confirmed). On a failed step nothing of
// the run reaches the files, the pick lists are restored and the failure
// has been reported. 0, the engine's error number, -1 for a refused name, or
// kArchiveClosed when the record cache could not be made for the new fields
// (the archive was closed).
int arcApplyStructure(CArcDoc* doc, HDBDATABASE recordDb, ArcArrangement& working, bool storeOrders);

// After a structure change, once the images recordset is open again: the
// record bar and the views follow the new fields, and the view orders are
// written into the user profile.
void arcStructureShown(CArcDoc* doc);
