// The gallery scrolled through an archive of 2000 records with thumbnails,
// page by page from the first record to the last: every page is painted
// (the record cache moving and reading thumbnails as the user scrolls)
// and the window's pixels are read back. Beside it, Pillow composes the
// same pages from the same stored thumbnails: each page's JPEG blobs read
// with Python's sqlite3, decoded, fitted into their cells, framed and
// labelled on a canvas of the window's size. The two sides run
// alternately; the medians of the whole scroll and of one page are
// printed. GALLERY_BENCH_RECORDS overrides the record count, BENCH_RUNS
// the number of runs.
#include <afx/frame.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands.h"
#include "document.h"
#include "gallery_view.h"
#include "hosa/arguments.h"
#include "module_state.h"
#include "runs.h"
#include "settings.h"
#include "texts.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace {

// Class 1 thumbnails in a 1000 x 760 window: 6 columns, 5 rows.
constexpr RECT kWindow{0, 0, 1000, 760};

int recordCount() {
    const char* env = std::getenv("GALLERY_BENCH_RECORDS");
    return env ? std::atoi(env) : 2000;
}

std::filesystem::path workFolder() { return benchruns::WorkFolder("gallery_scroll_bench_"); }
std::string archiveFile() { return (workFolder() / "db" / "Scroll.oar").string(); }
std::string recordFile() { return (workFolder() / "db" / "Scroll_Records.orr").string(); }
std::string thumbnailFile() { return (workFolder() / "db" / "Scroll_Thumbs1.ort").string(); }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "gallery_scroll_bench: %s\n", what);
    std::abort();
}

benchruns::Figures& timings() {
    static benchruns::Figures t;
    return t;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        if (pclose(pipe) != 0) fail(command.c_str());
    }
    return out;
}

// Sixteen thumbnails of different gradients, written by Pillow as the
// module stores them (JPEG, fitted into 128 x 96).
std::vector<std::string> thumbnailBlobs() {
    const std::filesystem::path folder = workFolder() / "thumbnails";
    std::filesystem::create_directories(folder);
    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "for n in range(16):\n"
        "    w, h = (128, 64) if n % 2 else (72, 96)\n"
        "    im = Image.linear_gradient('L').resize((w, h)).convert('RGB')\n"
        "    im = Image.merge('RGB', (im.getchannel(0).point(lambda v: (v + 16 * n) % 256),"
        " im.getchannel(1), Image.new('L', (w, h), 12 * n)))\n"
        "    im.save(sys.argv[1] + '/%d.jpg' % n, quality=75)\n";
    std::ofstream(folder / "make.py") << script;
    run("/usr/bin/python3 " + (folder / "make.py").string() + " " + folder.string());
    std::vector<std::string> blobs;
    for (int n = 0; n < 16; ++n) {
        std::ifstream file(folder / (std::to_string(n) + ".jpg"), std::ios::binary);
        blobs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return blobs;
}

// The archive, made once by command 3462; records and thumbnails are
// written through SQLite (the module's insertion stores image files,
// which this benchmark is not about).
void makeArchive() {
    static bool made = false;
    if (made) return;
    made = true;
    arc::setModuleInstance(GetModuleHandle(nullptr));
    utlEnableWarnings(FALSE);
    appWriteProfileInt("Database", "VolumeSize", 0, 1);
    arcUserSettings().galleryThumbnailSize = 1;
    const std::string db = (workFolder() / "db").string();
    const tagHOSAARG args[] = {
        {TRUE, 0, "Scroll"}, {TRUE, 0, db.c_str()}, {TRUE, 0, db.c_str()}, {TRUE, 0, ""}, {FALSE, -1, nullptr}};
    tagHOSAARGS list{5, args};
    tagHOSACMD command{};
    command.pArgs = &list;
    if (arcCmdNewArchive(&command) != 1) fail("the archive could not be made");
    arcCloseAllArchives();
    const std::vector<std::string> blobs = thumbnailBlobs();
    sqlite3 *records = nullptr, *thumbnails = nullptr;
    sqlite3_open(recordFile().c_str(), &records);
    sqlite3_open(thumbnailFile().c_str(), &thumbnails);
    sqlite3_exec(records, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(thumbnails, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *record = nullptr, *thumbnail = nullptr;
    sqlite3_prepare_v2(records, "INSERT INTO images (\"Record ID\", \"Record Name\") VALUES (?1, ?2)", -1, &record,
                       nullptr);
    sqlite3_prepare_v2(thumbnails, "INSERT INTO Thumbnails1 (RecordID, Thumbnail) VALUES (?1, ?2)", -1, &thumbnail,
                       nullptr);
    for (int i = 1; i <= recordCount(); ++i) {
        const std::string name = "record " + std::to_string(i);
        const std::string& blob = blobs[static_cast<size_t>(i % 16)];
        sqlite3_bind_int(record, 1, i);
        sqlite3_bind_text(record, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(thumbnail, 1, i);
        sqlite3_bind_blob(thumbnail, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        if (sqlite3_step(record) != SQLITE_DONE || sqlite3_step(thumbnail) != SQLITE_DONE) fail("a record");
        sqlite3_reset(record);
        sqlite3_reset(thumbnail);
    }
    sqlite3_finalize(record);
    sqlite3_finalize(thumbnail);
    const std::string next =
        "UPDATE MSysCounters SET NextValue = " + std::to_string(recordCount() + 1) + " WHERE TableName = 'images'";
    sqlite3_exec(records, next.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(records, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(thumbnails, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(records);
    sqlite3_close(thumbnails);
}

// Pillow's side, timed inside Python: the pages of the scroll composed one
// after the other; prints the seconds of the whole scroll and the pages.
const char* kPillowPages = R"(import io, sqlite3, sys, time
from PIL import Image, ImageDraw, ImageFont
records, thumbs, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
columns, rows, width, height = 6, 5, 1000, 760
font = ImageFont.load_default()
start = time.perf_counter()
names = sqlite3.connect(records)
blobs = sqlite3.connect(thumbs)
pages = 0
for first in range(0, count, columns * rows):
    page = Image.new('RGB', (width, height), (192, 192, 192))
    draw = ImageDraw.Draw(page)
    ids = range(first + 1, min(first + columns * rows, count) + 1)
    name = dict(names.execute('SELECT "Record ID", "Record Name" FROM images WHERE "Record ID" BETWEEN ? AND ?', (ids[0], ids[-1])))
    for cell, rid in enumerate(ids):
        x, y = cell % columns * 157 + 20, cell // columns * 146 + 20
        draw.rectangle([x - 3, y - 3, x + 139, y + 128], outline=(0, 0, 128), width=3)
        draw.rectangle([x, y, x + 136, y + 125], fill=(192, 192, 192), outline=(0, 0, 0))
        blob = blobs.execute('SELECT Thumbnail FROM Thumbnails1 WHERE RecordID = ?', (rid,)).fetchone()[0]
        thumb = Image.open(io.BytesIO(blob)).convert('RGB')
        thumb.thumbnail((128, 96))
        page.paste(thumb, (x + 4 + (128 - thumb.width) // 2, y + 4 + (96 - thumb.height) // 2))
        draw.rectangle([x + 4, y + 105, x + 131, y + 120], fill=(255, 255, 255))
        draw.text((x + 68, y + 120), name[rid], fill=(0, 0, 0), font=font, anchor='mb')
    page.tobytes()
    pages += 1
print(time.perf_counter() - start, pages)
)";

void BM_GalleryScroll(benchmark::State& state) {
    makeArchive();
    const std::string script = (workFolder() / "pages.py").string();
    std::ofstream(script) << kPillowPages;
    int pages = 0;
    for (auto _ : state) {
        CArcDoc::SetExclusiveRequest(false);
        CArcDoc* doc = arcOpenArchive(archiveFile());
        if (!doc || doc->RecordCount() != recordCount()) fail("the archive did not open with its records");
        doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CArcVwGallery);
        context.m_pCurrentDoc = doc;
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "Gallery", WS_POPUP | WS_VISIBLE, kWindow, nullptr, nullptr, 0, &context))
            fail("the gallery window");
        frame->InitialUpdateFrame(doc, TRUE);
        auto* view = dynamic_cast<CArcVwGallery*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        if (!view) fail("no gallery in the window");
        const HDC screen = ::GetDC(view->m_hWnd);
        pages = 0;
        benchruns::Measure(timings(), "ours", "scroll", [&] {
            // Page down until the page stays where it is: the last page.
            for (int before = -1; view->Model()->FirstVisible() != before;) {
                before = view->Model()->FirstVisible();
                view->Invalidate(FALSE);
                view->UpdateWindow();
                benchmark::DoNotOptimize(::GetPixel(screen, 100, 100));
                ++pages;
                view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
            }
        });
        ::ReleaseDC(view->m_hWnd, screen);
        frame->DestroyWindow();
        arcCloseAllArchives();

        std::istringstream pillow(run("/usr/bin/python3 " + script + " " + recordFile() + " " + thumbnailFile() + " " +
                                      std::to_string(recordCount())));
        double seconds = 0;
        int pillowPages = 0;
        pillow >> seconds >> pillowPages;
        if (pillowPages != pages) fail("Pillow composed another number of pages");
        timings().Add("scroll", "pillow", seconds);
    }
    for (const char* side : {"ours", "pillow"}) timings().Add("page", side, timings().Median("scroll", side) / pages);
    state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_GalleryScroll)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-8s %12s %12s %8s   (medians of %zu runs, %d records)\n", "step", "gallery s", "pillow s", "ratio",
                timings().Runs("scroll", "ours"), recordCount());
    for (const std::string& step : timings().Steps()) {
        const double ours = timings().Median(step, "ours"), theirs = timings().Median(step, "pillow");
        std::printf("%-8s %12.5f %12.5f %8.2f\n", step.c_str(), ours, theirs, theirs > 0 ? ours / theirs : 0);
    }
    arc::closeEngine();
    std::error_code ec;
    std::filesystem::remove_all(workFolder(), ec);
    return 0;
}
