// Adds 100,000 records through zyldb (add-new, set fields, update), once
// record by record and once inside one transaction, then opens, walks,
// finds and sorts them; does the same work through SQLite's C interface in
// the same run. Every step runs at least five times, zyldb and SQLite
// alternately; the medians of each side and their ratio are printed. Both
// sides use the same journal settings (write-ahead log, normal
// synchronisation), the same threading mode (connections without a mutex
// of their own), the same page cache and the same table: zyldb's text
// fields compare without regard to case, so SQLite's text column does too,
// and its finds and sorts do the same work. ZYLDB_BENCH_RECORDS overrides
// the record count, BENCH_RUNS the number of runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "handles.h"
#include "runs.h"
#include "zyldb.h"

namespace {

int recordCount() {
    const char* env = std::getenv("ZYLDB_BENCH_RECORDS");
    return env ? std::atoi(env) : 100000;
}

std::filesystem::path workFolder() { return benchruns::WorkFolder("zyldb_bench_"); }

// Seconds of every run of each step, by step and side.
benchruns::Figures& timings() {
    static benchruns::Figures t;
    return t;
}

template <class F>
void measure(const std::string& side, const std::string& step, F&& work) {
    benchruns::Measure(timings(), side, step, work);
}

// Each iteration runs the steps of both sides once, zyldb first.
template <class Ours, class Theirs>
void alternately(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
    for (auto _ : state) {
        ours();
        theirs();
    }
    state.counters["records"] = recordCount();
}

std::string nameOf(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "sample-%07d", (i * 7919) % 1000003);
    return text;
}

// ---- zyldb --------------------------------------------------------------------

struct Zyldb {
    HDBENGINE engine = 0;
    HDBWORKSPACE workspace = 0;
    HDBDATABASE database = 0;

    explicit Zyldb(const std::string& file) {
        std::filesystem::remove(file);
        dbOpenEngine(&engine, "system.mdw", 1);
        dbCreateWorkspace(&workspace, engine, "admin", "");
        dbCreateDatabase(&database, workspace, file.c_str());
        DB_FIELDDESC d{};
        d.type = DB_LONG, d.autoIncrement = 1;
        std::strcpy(d.name, "ID");
        dbCreateTable(database, "records", &d, nullptr, nullptr);
        d = {};
        d.type = DB_TEXT, d.size = 40;
        std::strcpy(d.name, "name");
        dbAppendField(database, "records", &d);
        d = {};
        d.type = DB_DOUBLE;
        std::strcpy(d.name, "value");
        dbAppendField(database, "records", &d);
    }
    ~Zyldb() { dbExitLibrary(); }

    void add(bool oneTransaction) {
        CdbWorkspace* ws = zyldb::objects().workspaces.find(workspace);
        if (oneTransaction) ws->BeginTrans();
        HDBRECORDSET rs = 0;
        dbOpenRecordset(&rs, database, "records", 2, 640);
        for (int i = 0; i < recordCount(); ++i) {
            dbAddNewRec(rs);
            dbSetField(rs, "name", nameOf(i).c_str());
            dbSetField(rs, "value", i * 0.5);
            if (dbUpdateRec(rs) != 0) std::abort();
        }
        dbCloseRecordset(rs);
        if (oneTransaction) ws->CommitTrans();
    }
};

std::string zyldbFile(const char* name) { return (workFolder() / name).string(); }

Zyldb& filledZyldb() {
    static Zyldb db(zyldbFile("walk.zdb"));
    static bool filled = [] {
        db.add(true);
        return true;
    }();
    (void)filled;
    return db;
}

void zyldbAdd() { measure("zyldb", "add, record by record", [] { Zyldb(zyldbFile("add.zdb")).add(false); }); }

void zyldbAddInOneTransaction() {
    measure("zyldb", "add, one transaction", [] { Zyldb(zyldbFile("add1.zdb")).add(true); });
}

// Both sides' walks read each record's name into a buffer and sum the
// values; a sorted walk checks that the names descend.
struct NameOrder {
    char name[48];
    char previous[48] = "\x7f";
    void check() {
        if (std::strcmp(name, previous) > 0) std::abort();
        std::memcpy(previous, name, sizeof name);
    }
};

template <bool kSorted>
double walkRecords(HDBRECORDSET rs) {
    NameOrder names;
    double value = 0, sum = 0;
    int rows = 0;
    for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
        int eof = 0;
        dbGetEOF(rs, &eof);
        if (eof) break;
        if (dbGetFields(rs, "name", names.name, 48, "value", &value, nullptr) != 0) std::abort();
        if constexpr (kSorted) names.check();
        sum += value;
        ++rows;
    }
    if (rows != recordCount()) std::abort();
    return sum;
}

// The walks, out of line (and not merged), so that a profiler counts each
// on its own (callgrind_annotate --inclusive=yes).
[[gnu::noipa]] double zyldbWalk(HDBRECORDSET rs) { return walkRecords<false>(rs); }

[[gnu::noipa]] double zyldbSortedWalk(HDBDATABASE database) {
    HDBRECORDSET sorted = 0;
    dbOpenRecordset(&sorted, database, "select [name], [value] from [records] order by [name] desc", 2, 640);
    const double sum = walkRecords<true>(sorted);
    dbCloseRecordset(sorted);
    return sum;
}

void zyldbOpenWalkFindSort() {
    Zyldb& db = filledZyldb();
    HDBRECORDSET rs = 0;
    measure("zyldb", "open", [&] { dbOpenRecordset(&rs, db.database, "records", 2, 640); });
    measure("zyldb", "walk", [&] { benchmark::DoNotOptimize(zyldbWalk(rs)); });
    measure("zyldb", "find (100 criteria)", [&] {
        int found = 0;
        for (int i = 0; i < 100; ++i) {
            const std::string criteria = "[name] = '" + nameOf(i * 997 % recordCount()) + "'";
            if (dbFindFirst(rs, criteria.c_str(), &found) != 0 || !found) std::abort();
        }
    });
    dbCloseRecordset(rs);
    measure("zyldb", "sort and walk", [&] { benchmark::DoNotOptimize(zyldbSortedWalk(db.database)); });
}

// ---- SQLite's C interface ---------------------------------------------------------

struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(const std::string& file) {
        std::filesystem::remove(file);
        // Without the connection's own mutex, as zyldb opens its connections:
        // otherwise each call into SQLite takes and gives back a lock.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The page cache zyldb's connections keep (16 MB): with SQLite's
        // default of 2 MB every walk would read the table's pages again.
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16384;"
                         "CREATE TABLE records (ID INTEGER PRIMARY KEY, name VARCHAR(40) COLLATE NOCASE, value DOUBLE)",
                     nullptr, nullptr, nullptr);
    }
    ~Sqlite() { sqlite3_close(db); }
    void add(bool oneTransaction) {
        if (oneTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO records (name, value) VALUES (?1, ?2)", -1, &insert, nullptr);
        for (int i = 0; i < recordCount(); ++i) {
            const std::string name = nameOf(i);
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, i * 0.5);
            if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        if (oneTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The name is copied as zyldb's side receives it: its characters are
    // read, not only where they lie.
    template <bool kSorted>
    double walk(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        NameOrder names;
        double sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            const size_t n = std::min(static_cast<size_t>(sqlite3_column_bytes(s, 0)), sizeof names.name - 1);
            std::memcpy(names.name, text, n);
            names.name[n] = 0;
            if constexpr (kSorted) names.check();
            sum += sqlite3_column_double(s, 1);
        }
        benchmark::DoNotOptimize(names);
        sqlite3_finalize(s);
        return sum;
    }
};

Sqlite& filledSqlite() {
    static Sqlite db(zyldbFile("walk.sqlite"));
    static bool filled = [] {
        db.add(true);
        return true;
    }();
    (void)filled;
    return db;
}

// The walks, out of line as zyldb's are.
[[gnu::noipa]] double sqliteWalk(Sqlite& db) { return db.walk<false>("SELECT name, value FROM records"); }
[[gnu::noipa]] double sqliteSortedWalk(Sqlite& db) {
    return db.walk<true>("SELECT name, value FROM records ORDER BY name DESC");
}

void sqliteAdd() { measure("sqlite", "add, record by record", [] { Sqlite(zyldbFile("add.sqlite")).add(false); }); }

void sqliteAddInOneTransaction() {
    measure("sqlite", "add, one transaction", [] { Sqlite(zyldbFile("add1.sqlite")).add(true); });
}

void sqliteOpenWalkFindSort() {
    Sqlite& db = filledSqlite();
    measure("sqlite", "open", [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.db, "SELECT name, value FROM records", -1, &s, nullptr);
        sqlite3_step(s);
        sqlite3_finalize(s);
    });
    measure("sqlite", "walk", [&] { benchmark::DoNotOptimize(sqliteWalk(db)); });
    measure("sqlite", "find (100 criteria)", [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.db, "SELECT ID FROM records WHERE name = ?1 ORDER BY ID LIMIT 1", -1, &s, nullptr);
        for (int i = 0; i < 100; ++i) {
            const std::string name = nameOf(i * 997 % recordCount());
            sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
    measure("sqlite", "sort and walk", [&] { benchmark::DoNotOptimize(sqliteSortedWalk(db)); });
}

void AddRecordByRecord(benchmark::State& state) { alternately(state, zyldbAdd, sqliteAdd); }
void AddInOneTransaction(benchmark::State& state) { alternately(state, zyldbAddInOneTransaction, sqliteAddInOneTransaction); }
void OpenWalkFindSort(benchmark::State& state) { alternately(state, zyldbOpenWalkFindSort, sqliteOpenWalkFindSort); }

}  // namespace

BENCHMARK(AddRecordByRecord)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);
BENCHMARK(AddInOneTransaction)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWalkFindSort)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    workFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nmedians of %d runs, %d records\n%-24s %12s %12s %10s\n", benchruns::RunCount(), recordCount(), "step",
                "zyldb [s]", "sqlite [s]", "ratio");
    for (const std::string& step : timings().Steps()) {
        const double z = timings().Median(step, "zyldb"), s = timings().Median(step, "sqlite");
        std::printf("%-24s %12.5f %12.5f %10.2f\n", step.c_str(), z, s, s > 0 ? z / s : 0.0);
    }
    std::filesystem::remove_all(workFolder());
    benchmark::Shutdown();
    return 0;
}
