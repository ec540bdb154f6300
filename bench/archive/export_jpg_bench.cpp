// 1,000 records of an archive (640 x 480 RGB TIFF images) exported as
// ".jpg" by command 3508 in its macro form, beside the same image files
// converted with libvips's C interface (vips_jpegsave) in one loop. The two
// sides run alternately (BENCH_RUNS times, at least 5); the medians and
// their ratio are printed (goal: at most 1.5). EXPORT_BENCH_RECORDS
// overrides the number of records.
#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "bench_sources.h"
#include "empty_archive.h"
#include "export_records.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "module_state.h"
#include "record_files.h"
#include "runs.h"
#include "win/modal_answers.h"
#include "zylbase/image_files.h"

namespace fs = std::filesystem;

namespace {

// The variable is read again on each call. Text that is not a number gives 0, and
// benchMakeTiffSources still writes one file then, because its first file is made outside the
// copying loop.
int recordCount() {
    const char* env = std::getenv("EXPORT_BENCH_RECORDS");
    return env ? std::atoi(env) : 1000;
}

// Aborts, so none of main's closing steps run and the work folder is not removed.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "export_jpg_bench: %s\n", what);
    std::abort();
}

// The archive's image files, in record order.
std::vector<std::string> recordFiles(CArcDoc* doc) {
    std::vector<std::string> paths;
    for (int p = 0; p < doc->RecordCount(); ++p) {
        int id = -1;
        // dbGetField reads from the current record, so the move to position p has to come first.
        dbMoveTo(doc->Images(), p);
        dbGetField(doc->Images(), "Record ID", &id);
        std::string path;
        if (CArcImgFiles::GetImageFile(&path, doc, id, 1, false) != 0) fail("a record's image file is missing");
        paths.push_back(path);
    }
    return paths;
}

void exportWithTheArchive(const fs::path& target) {
    fs::create_directories(target);
    // Without documents, no question, settings as stored.
    const tagHOSAARG args[] = {{TRUE, 0, target.c_str()}, {FALSE, 0, nullptr}, {FALSE, 1 << 30, nullptr},
                               {TRUE, 0, ".jpg"},         {FALSE, -1, nullptr}};
    // The 5 must match the number of entries in args. The command only points to the list and the
    // list to args, so all three stay in scope until the call returns.
    tagHOSAARGS list{5, args};
    tagHOSACMD command{};
    command.pArgs = &list;
    if (arcCmdExport(&command) != 1) fail("the export failed");
}

void exportWithThePeer(const fs::path& target, const std::vector<std::string>& files) {
    fs::create_directories(target);
    for (size_t i = 0; i < files.size(); ++i) {
        // Sequential access lets libvips decode while the JPEG is being written, so decoding
        // counts in the measured time.
        VipsImage* image = vips_image_new_from_file(files[i].c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!image) fail(vips_error_buffer());
        const std::string out = (target / ("r" + std::to_string(i + 1) + ".jpg")).string();
        if (vips_jpegsave(image, out.c_str(), nullptr)) fail(vips_error_buffer());
        // Drops the loop's reference; without it every source image would stay open until the end.
        g_object_unref(image);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) fail("libvips did not start");
    (void)argc;
    const fs::path work = benchruns::WorkFolder("export_jpg_bench_");
    fs::create_directories(work / "images");
    if (!benchMakeEmptyArchive("Bench", (work / "db").string(), (work / "images").string()))
        fail("the archive was not made");
    // Must follow benchMakeEmptyArchive, which switches warnings off; this switches them on again,
    // and without them choosing a volume fails for a directory that has none.
    benchAnswerAsProposed("export_jpg_bench");
    arcDefineInsertHooks();
    const std::vector<std::string> sources = benchMakeTiffSources(work / "sources", recordCount(), 640, 480);
    if (sources.empty()) fail("the source files were not written");
    CArcDoc* doc = arcOpenArchive((work / "db" / "Bench.oar").string());
    if (!doc) fail("the archive did not open");
    if (arcInsertFiles(doc, sources, nullptr, true) != 0) fail("the archive's insertion failed");
    doc->Requery(nullptr, false);
    doc->SelectRecords(0, true, true);
    // Positions count from 0: with 1000 records the two calls name 0 and 999.
    doc->SelectRecords(doc->RecordCount() - 1, false, false);
    // Looked up once before the runs, so libvips's time holds no archive queries.
    const std::vector<std::string> files = recordFiles(doc);
    if (files.size() != sources.size()) fail("records are missing");

    benchruns::Figures figures;
    // Each run writes to fresh folders, ours0 and peer0 first, and removes them outside the
    // measured calls.
    for (int run = 0; run < benchruns::RunCount(); ++run) {
        const fs::path ours = work / ("ours" + std::to_string(run)), peer = work / ("peer" + std::to_string(run));
        benchruns::Measure(figures, "ours", "export", [&] { exportWithTheArchive(ours); });
        benchruns::Measure(figures, "libvips", "export", [&] { exportWithThePeer(peer, files); });
        fs::remove_all(ours);
        fs::remove_all(peer);
    }
    const double ours = figures.Median("export", "ours"), peer = figures.Median("export", "libvips");
    // The goal is only printed: 3 s against 2 s shows 1.50, and a larger ratio still exits with 0.
    std::printf("export %zu records as .jpg: ours %.2f s, libvips %.2f s, ratio %.2f (goal <= 1.5)\n", files.size(),
                ours, peer, peer > 0 ? ours / peer : 0.0);
    // The archive is closed before its work folder is deleted below.
    arcCloseAllArchives();
    arcRemoveInsertHooks();
    arc::closeEngine();
    vips_shutdown();
    fs::remove_all(work);
    return 0;
}
