#pragma once
// The SQL function through which a query hands the rows it steps over to
// the engine: "dao_capture_rows(rowid, <values>)" as the query's condition
// fills the CapturedRows that its connection's slot points to, and holds
// for the row that fills them up (CapturedRows::kRowsAStep), so that a step
// of the query captures that many rows, or the rest of the table. A row read
// so costs no call into SQLite of its own, neither a step nor a read of a
// value. The function is evaluated row by row as the table is read only in
// a query that reads a table in its own order, without a sort.
#include <sqlite3.h>

#include <string>

#include "dao/captured_row.h"

namespace dao {

// Registers the function on a connection; the slot that the caller points
// at the rows to fill (null: none, the function then fails). The
// connection owns the slot.
CapturedRows** registerRowCapture(sqlite3* db);
// The call of the function for a list of values ("a, b").
std::string captureRowsCall(const std::string& values);

}  // namespace dao
