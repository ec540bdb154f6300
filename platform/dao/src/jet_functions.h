#pragma once
#include <sqlite3.h>

namespace dao {
// Registers the functions that translated Jet SQL calls (jet_clng and the
// others named in the translator's function table) on a connection.
void registerJetFunctions(sqlite3* db);
}  // namespace dao
