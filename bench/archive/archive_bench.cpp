// An archive of 100,000 records made by the module, opened, walked through
// the record cache from the first record to the last, filtered, sorted and
// searched; the same statements run on the same files through SQLite's C
// interface in the same run (the archive file and the databases it links;
// the open reads what the archive's open reads, its check included).
// The sort orders the records by file size, largest first (as a user's
// sort profile does), and the search then finds a record in that order.
// Every step runs at least five times, ours and SQLite alternately; the
// medians of each side and their ratio are printed. ARCHIVE_BENCH_RECORDS
// overrides the record count, BENCH_RUNS the number of runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands.h"
#include "document.h"
#include "empty_archive.h"
#include "hosa/arguments.h"
#include "module_state.h"
#include "runs.h"
#include "texts.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace {

int recordCount() {
    const char* env = std::getenv("ARCHIVE_BENCH_RECORDS");
    return env ? std::atoi(env) : 100000;
}

std::filesystem::path workFolder() { return benchruns::WorkFolder("archive_bench_"); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "archive_bench: %s\n", what);
    std::abort();
}

benchruns::Figures& timings() {
    static benchruns::Figures t;
    return t;
}

template <class F>
void measure(const std::string& side, const std::string& step, F&& work) {
    benchruns::Measure(timings(), side, step, work);
}

std::string archiveFile() { return (workFolder() / "db" / "Bench.oar").string(); }
std::string recordFile() { return (workFolder() / "db" / "Bench_Records.orr").string(); }
std::string thumbnailFile() { return (workFolder() / "db" / "Bench_Thumbs1.ort").string(); }

// The archive, made once by command 3462; its records are written in one
// transaction through SQLite (the module's own insertion stores images,
// which this benchmark is not about).
void makeArchive() {
    static bool made = false;
    if (made) return;
    made = true;
    if (!benchMakeEmptyArchive("Bench", (workFolder() / "db").string(), (workFolder() / "images").string()))
        fail("the archive could not be made");
    sqlite3* s = nullptr;
    sqlite3_open(recordFile().c_str(), &s);
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(s,
                       "INSERT INTO images (\"Record ID\", \"Record Name\", \"Title\", \"Image File Size\", "
                       "\"Width\") VALUES (?5, ?1, ?2, ?3, ?4)",
                       -1, &insert, nullptr);
    for (int i = 1; i <= recordCount(); ++i) {
        const std::string name = "record " + std::to_string(i), title(1, static_cast<char>('a' + i % 26));
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, (i * 7919) % 100003);
        sqlite3_bind_int(insert, 4, i % 640);
        sqlite3_bind_int(insert, 5, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(s);
}

// SQLite's side: the statement's rows read column by column, as the cache
// reads them; the number of rows read.
long readRows(sqlite3* s, const std::string& sql, long most) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql.c_str());
    long rows = 0;
    while (rows < most && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void attach(sqlite3* s, const std::string& file, const char* name) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s, "ATTACH DATABASE ?1 AS ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, name, -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) fail("a linked database did not attach");
    sqlite3_finalize(st);
}

long countRows(sqlite3* s, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s, sql.c_str(), -1, &st, nullptr);
    sqlite3_step(st);
    const long n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

const char* kOrder = " ORDER BY \"Record ID\"";
const char* kSizeOrder = " ORDER BY \"Image File Size\" DESC";

void BM_Archive(benchmark::State& state) {
    makeArchive();
    for (auto _ : state) {
        CArcDoc* doc = nullptr;
        measure("ours", "1 open", [&] {
            CArcDoc::SetExclusiveRequest(false);
            doc = arcOpenArchive(archiveFile());
        });
        if (!doc || doc->RecordCount() != recordCount()) fail("the archive did not open with its records");
        measure("ours", "2 walk", [&] {
            for (int p = 0; p < doc->RecordCount(); ++p) {
                doc->CacheEnsureRecord(p);
                benchmark::DoNotOptimize(doc->CacheValue(p - doc->CacheTop(), 1));
            }
        });
        measure("ours", "3 filter", [&] { doc->ApplyFilter("[Title] = 'c'"); });
        // The user orders the records by another field, largest file first:
        // the sort profile is written and the records are queried again in
        // that order.
        const std::string section = "Archive " + doc->ArchiveId();
        measure("ours", "4 sort", [&] {
            appWriteProfileString(section.c_str(), "SortOrder", "15,0", 1);
            doc->SetSortClause(doc->BuildSortClause());
            doc->Requery(nullptr, false);
        });
        long position = -1;
        measure("ours", "5 find", [&] {
            if (doc->GotoRecord("[Record ID] = " + std::to_string(recordCount() * 7 / 10)) != 1) fail("find");
            position = doc->CurrentPosition();
        });
        appWriteProfileString(section.c_str(), "SortOrder", "", 1);
        arcCloseAllArchives();

        sqlite3* s = nullptr;
        measure("sqlite", "1 open", [&] {
            // What an open reads: the check of the archive file first (its
            // version and its field table, read-only, on a connection of
            // its own that is closed once the archive is open), then the
            // archive file with the record and thumbnail databases it
            // links, its own small tables whole, the record count and the
            // first window of records.
            sqlite3* check = nullptr;
            sqlite3_open_v2(archiveFile().c_str(), &check, SQLITE_OPEN_READONLY, nullptr);
            if (readRows(check, "SELECT Version FROM sys WHERE Version <> ''", 1) != 1) fail("no version");
            readRows(check, "SELECT * FROM fields", recordCount());
            sqlite3_open_v2(archiveFile().c_str(), &s, SQLITE_OPEN_READWRITE, nullptr);
            attach(s, recordFile(), "records");
            attach(s, thumbnailFile(), "thumbnails");
            sqlite3_close(check);
            for (const char* table : {"sys", "fields", "ViewFields", "settings", "Names", "Volumes"})
                readRows(s, std::string("SELECT * FROM main.") + table, recordCount());
            benchmark::DoNotOptimize(countRows(s, "SELECT count(*) FROM images"));
            readRows(s, std::string("SELECT * FROM images") + kOrder, 72);
        });
        measure("sqlite", "2 walk", [&] { readRows(s, std::string("SELECT * FROM images") + kOrder, recordCount()); });
        measure("sqlite", "3 filter", [&] {
            benchmark::DoNotOptimize(countRows(s, "SELECT count(*) FROM images WHERE Title = 'c'"));
            readRows(s, std::string("SELECT * FROM images WHERE Title = 'c'") + kOrder, 72);
        });
        measure("sqlite", "4 sort", [&] {
            benchmark::DoNotOptimize(countRows(s, "SELECT count(*) FROM images"));
            readRows(s, std::string("SELECT * FROM images") + kSizeOrder, 72);
        });
        long sqlitePosition = -1;
        measure("sqlite", "5 find", [&] {
            // The record's place in the size order: the records with larger
            // files (the sizes differ) come before it.
            const std::string id = std::to_string(recordCount() * 7 / 10);
            sqlitePosition = countRows(s, "SELECT count(*) FROM images WHERE \"Image File Size\" > (SELECT \"Image File "
                                          "Size\" FROM images WHERE \"Record ID\" = " + id + ")");
            readRows(s, "SELECT * FROM images WHERE \"Record ID\" = " + id, 1);
        });
        if (position != sqlitePosition) fail("the found record is not where SQLite puts it");
        sqlite3_close(s);
    }
    state.counters["records"] = recordCount();
}

}  // namespace

BENCHMARK(BM_Archive)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const std::string loadAtStart = benchruns::LoadAverage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-10s %12s %12s %8s   (medians of %zu runs, %d records)\n", "step", "archive s", "sqlite s",
                "ratio", timings().Runs("1 open", "ours"), recordCount());
    for (const std::string& step : timings().Steps()) {
        const double ours = timings().Median(step, "ours"), theirs = timings().Median(step, "sqlite");
        std::printf("%-10s %12.4f %12.4f %8.2f\n", step.c_str(), ours, theirs, theirs > 0 ? ours / theirs : 0);
    }
    benchruns::PrintLoadLine(loadAtStart);
    arc::closeEngine();
    std::error_code ec;
    std::filesystem::remove_all(workFolder(), ec);
    return 0;
}
