#pragma once
// What translated Jet SQL may do, checked on a connection of our own with
// the fuzz database's tables: it must be one statement, call only the
// functions the translator maps Jet's to, and (unless it is an action
// statement) only read. SQLite may still refuse it (an unknown column, a
// wrong count of arguments); that the engine reports as its own error.
#include <string>

class CdbDatabase;
class CdbWorkspace;

namespace orvfuzz {

// The tables of the fuzz database, as SQL that makes them; the checking
// connection also has them in the schemas of a linked table ("link_1") and
// of an IN clause ("jet_external").
extern const char* const kJetFuzzTables;

// Prepares the SQLite text; aborts when it breaks one of the rules above.
void checkTranslatedSql(const std::string& sql, bool action);

// A database of the layer holding those tables, in the scratch folder,
// opened once for the process.
struct FuzzDatabase {
    CdbWorkspace* workspace;
    CdbDatabase* database;
};
FuzzDatabase& jetFuzzDatabase();

}  // namespace orvfuzz
