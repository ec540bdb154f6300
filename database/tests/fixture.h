#pragma once
// A fresh engine, workspace and database per test, and small helpers.
#include <gtest/gtest.h>

#include <string>

#include "zyldb.h"

class ZyldbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the test's temporary folder.
    static std::string path(const std::string& name);
    // Creates a table with an auto-increment "ID" and the described fields
    // ("name:type[:size]" entries).
    void createTable(HDBDATABASE db, const std::string& table, std::initializer_list<std::string> fields);
    HDBRECORDSET open(const std::string& source, HDBDATABASE db = 0);
    // Table "r" with rows of IDs 1..n, count = ID * 10 and name "row<ID>".
    void fill(int n);
    // The last error text.
    static std::string lastErrorText();

    HDBENGINE engine = 0;
    HDBWORKSPACE workspace = 0;
    HDBDATABASE database = 0;
};

DB_FIELDDESC fieldDesc(const std::string& name, int type, int size = 0, int autoIncrement = 0);

// SQLite's own shell on a file: its output, rows separated by newlines and
// columns by '|'.
std::string sqliteShell(const std::string& file, const std::string& sql);
