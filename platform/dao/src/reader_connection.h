#pragma once
// A read-only connection of a database's file for reading keys, with the
// linked files it attached and the links generation they belong to.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace dao {

struct CapturedRows;

struct ReaderConnection {
    sqlite3* db = nullptr;
    // Where the connection's dao_capture_rows() writes (see row_capture.h).
    CapturedRows** capturedRows = nullptr;
    int generation = 0;
    std::vector<std::string> schemas;
};

}  // namespace dao
