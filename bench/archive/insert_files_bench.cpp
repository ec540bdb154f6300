// 1,000 image files (1024 x 768 RGB TIFF) filed into an archive without
// dialog, beside the same steps written directly against libvips and
// SQLite's C interface: the file copied into a record folder, a thumbnail
// of the archive's size made and compressed, and one row inserted per
// file. One run of each side; the seconds and their ratio are printed
// (goal: at most 2). INSERT_BENCH_FILES overrides the number of files.
#include <sqlite3.h>
#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "bench_sources.h"
#include "empty_archive.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "module_state.h"
#include "runs.h"
#include "win/modal_answers.h"
#include "zylbase/image_files.h"

namespace fs = std::filesystem;

namespace {

// Times the filing of one list of generated TIFF files twice, first into an archive and then
// through plain libvips and SQLite calls, and prints both times. main builds the work folder, the
// empty archive, the prepared answers and the source files before either side is measured, so that
// set-up stays out of the figures. Opening and closing the databases happens inside the measured
// functions and does count. A failed check ends in fail, so a printed ratio means that both sides
// ran to their end.
int fileCount() {
    const char* env = std::getenv("INSERT_BENCH_FILES");
    // Only an unset variable gives 1000; atoi turns text without leading digits, or an empty
    // value, into 0.
    return env ? std::atoi(env) : 1000;
}

// Since it never returns, callers need no error path after it. abort skips the clean-up at the end
// of main, so the work folder stays on disk after a failure.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "insert_files_bench: %s\n", what);
    std::abort();
}

// The source files: one RGB TIFF written by the base library, copied.
void insertWithTheArchive(const std::string& archive, const std::vector<std::string>& files) {
    CArcDoc* doc = arcOpenArchive(archive);
    if (!doc) fail("the archive did not open");
    if (arcInsertFiles(doc, files, nullptr, true) != 0) fail("the archive's insertion failed");
    // The comparison holds because the archive starts empty; a second insertion into the same
    // archive would have to count the earlier records too.
    if (doc->RecordCount() != static_cast<int>(files.size())) fail("records are missing");
    arcCloseAllArchives();
}

// No transaction is opened, so SQLite commits every insert on its own: two commits per file, 2,000
// for 1,000 files. Wrapping the loop in a transaction would change what the ratio compares.
void insertWithThePeer(const fs::path& folder, const std::vector<std::string>& files) {
    fs::create_directories(folder / "records");
    sqlite3* db = nullptr;
    if (sqlite3_open((folder / "peer.sqlite").c_str(), &db) != SQLITE_OK) fail("sqlite3_open");
    sqlite3_exec(db,
                 "create table images (id integer primary key, name text, path text, size integer, width integer, "
                 "height integer); create table thumbnails (id integer, picture blob);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* thumb = nullptr;
    sqlite3_prepare_v2(db, "insert into images (name, path, size, width, height) values (?, ?, ?, ?, ?)", -1, &row,
                       nullptr);
    sqlite3_prepare_v2(db, "insert into thumbnails (id, picture) values (?, ?)", -1, &thumb, nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
        // Numbering from 1 keeps r1.tif in step with the row ids, which also start at 1 in the
        // empty table.
        const fs::path target = folder / "records" / ("r" + std::to_string(i + 1) + ".tif");
        // copy_file throws when the target exists, so the record folder must be new for each run.
        fs::copy_file(files[i], target);
        VipsImage* small = nullptr;
        // The picture is fitted into 256 x 192 with its proportions kept; 1024 x 768 shrinks by 4
        // both ways and fills the box. The closing nullptr ends the option list.
        if (vips_thumbnail(target.c_str(), &small, 256, "height", 192, nullptr)) fail(vips_error_buffer());
        void* jpeg = nullptr;
        size_t jpegSize = 0;
        if (vips_jpegsave_buffer(small, &jpeg, &jpegSize, "Q", 85, nullptr)) fail(vips_error_buffer());
        // filename() yields a temporary that is gone after this statement, so SQLITE_TRANSIENT is
        // needed to make SQLite take its own copy before the step.
        sqlite3_bind_text(row, 1, target.filename().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(row, 2, target.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(row, 3, static_cast<sqlite3_int64>(fs::file_size(target)));
        // Width and height are not read from the file; they must match the size that main passes
        // to benchMakeTiffSources.
        sqlite3_bind_int(row, 4, 1024);
        sqlite3_bind_int(row, 5, 768);
        if (sqlite3_step(row) != SQLITE_DONE) fail("insert row");
        // A stepped statement must be reset before new values can be bound in the next round.
        sqlite3_reset(row);
        // The id column is an integer primary key and thus the rowid, so this links the thumbnail
        // to the image row just inserted. It must be read before the thumbnail's own insert
        // changes it.
        sqlite3_bind_int64(thumb, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_blob(thumb, 2, jpeg, static_cast<int>(jpegSize), SQLITE_TRANSIENT);
        if (sqlite3_step(thumb) != SQLITE_DONE) fail("insert thumbnail");
        sqlite3_reset(thumb);
        g_free(jpeg);
        g_object_unref(small);
    }
    // Both statements go before the connection, as sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(row);
    sqlite3_finalize(thumb);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) fail("libvips did not start");
    (void)argc;
    const fs::path work = benchruns::WorkFolder("insert_files_bench_");
    fs::create_directories(work / "images");
    if (!benchMakeEmptyArchive("Bench", (work / "db").string(), (work / "images").string()))
        fail("the archive was not made");
    // The first volume is taken as the archive proposes it.
    benchAnswerAsProposed("insert_files_bench");
    // The hooks are set before the first insertion and removed again before the engine is closed.
    arcDefineInsertHooks();
    const std::vector<std::string> files = benchMakeTiffSources(work / "sources", fileCount(), 1024, 768);
    if (files.empty()) fail("the source files were not written");

    benchruns::Figures figures;
    benchruns::Measure(figures, "ours", "insert",
                       [&] { insertWithTheArchive((work / "db" / "Bench.oar").string(), files); });
    benchruns::Measure(figures, "libvips+sqlite", "insert", [&] { insertWithThePeer(work / "peer", files); });
    const double ours = figures.Median("insert", "ours"), peer = figures.Median("insert", "libvips+sqlite");
    std::printf("insert %zu files: ours %.2f s, libvips+sqlite %.2f s, ratio %.2f (goal <= 2)\n", files.size(), ours,
                peer, peer > 0 ? ours / peer : 0.0);
    arcRemoveInsertHooks();
    arc::closeEngine();
    vips_shutdown();
    fs::remove_all(work);
    return 0;
}
