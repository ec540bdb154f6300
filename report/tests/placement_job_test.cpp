// Automatic placement of several image buffers, as a table of cases on
// reports made with the page model: frames in reading order by their
// centres, occupied frames overwritten or passed over (also on a page whose
// pictures are not read yet), later pages, pages
// appended or not, more buffers than frames, a start on a component that
// holds no images; each question asked at most once. Record placements
// are checked where they place nothing (this program has no image
// database): the cancel of the overwrite question and a declined page.
#include "image_frame.h"
#include "placement_job.h"
#include "report_fixture.h"
#include "text_component.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <kpx/types.h>
#include <orvtest/message_boxes.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace reptest;

namespace placement_job_test {

// A frame as it is while the image manager shows its image buffers.
class ManagedFrame : public CZylReportImage {
    DECLARE_SERIAL(ManagedFrame)
public:
    int AcceptsFrameBuffer(int) override { return AcceptsDatabaseImage(); }
};

IMPLEMENT_SERIAL(ManagedFrame, CZylReportImage, 1)

// A frame of the first page: its name and centre (tenths of a millimetre);
// 4 x 3 cm.
struct Frame {
    const char* name;
    int x, y;
    bool occupied = false;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
    int extraPages = 0;          // pages after the first with the first page's layout, emptied
    const char* laterOccupied = nullptr;  // a frame holding an image on the second page
    const char* start = nullptr;  // the frame dropped on; "text" a text; none the page itself
    UINT mode = CZylPlacementJob::kFrameBuffers;
    int values = 2;
    std::deque<int> answers{};   // to the questions, in order
    const char* placed = "";     // per page: each frame's buffer (1, 2, ...), 9 the one it held, 0 empty
    int result = 0;
    int raised = 0;
};

const char* const kOverwrite = "Overwrite";
const char* const kAppend = "Append";

class Placement : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override { utlEnableWarnings(TRUE); }
    void TearDown() override { freeBuffers(); }
    void freeBuffers() {
        for (WORD b : buffers) imgFree(b);
        buffers.clear();
    }

    // Buffer k is k x 40 pixels wide; the frame tells which it shows by the
    // width of its picture.
    WORD makeBuffer(int k) {
        const WORD buffer = imgAlloc(1, 1, 1);
        buffers.push_back(buffer);
        EXPECT_TRUE(bmpCreate(buffer, 40 * k, 30, 8, KPX_TYPE_MONO));
        const std::string file = scratchPath("buffer" + std::to_string(k) + ".tif");
        EXPECT_TRUE(imgSave(buffer, file.c_str(), TIF_COMPRESSION_NONE));
        imgSetFileName(buffer, file.c_str());
        imgSetPropWord(buffer, IMGPROP_MODIFIED, 0);
        widths[40 * k] = k;
        return buffer;
    }

    // The buffer the frame shows: 0 none.
    int shown(CZylReportImage& frame) {
        HGLOBAL dib = nullptr;
        if (!frame.GetPicture()) return 0;
        frame.GetPicture()->LoadPicture(kFullPictures, TRUE);
        frame.GetPicture()->GetDIB(&dib);
        if (!dib) return 0;
        const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
        const LONG width = header->biWidth;
        ::GlobalUnlock(dib);
        return widths.count(width) ? widths[width] : -1;
    }

    void layOut(const Case& c) {
        for (const Frame& f : c.frames) {
            auto frame = std::make_unique<ManagedFrame>();
            frame->CreateParts(f.x - 200, f.y - 150, f.x + 200, f.y + 150);
            frame->SetName(f.name);
            ASSERT_TRUE(model->InsertComponent(static_cast<CODComponent*>(frame.release())));
        }
        auto* text = new CZylReportTextComponent;
        text->SetRect(CRect(100, 100, 1500, 250));
        text->SetText("Title");
        text->SetName("text");
        model->InsertComponent(text);
        for (int p = 0; p < c.extraPages; ++p) model->AppendPage(FALSE, -1);
        if (c.laterOccupied) {
            model->GotoPage(2, TRUE);
            frameNamed(c.laterOccupied).LoadFrameBuffer(occupier);
        }
        if (c.extraPages) model->GotoPage(1, TRUE);
        for (const Frame& f : c.frames)
            if (f.occupied) frameNamed(f.name).LoadFrameBuffer(occupier);
    }

    CZylReportImage& frameNamed(const char* name) {
        auto* frame = dynamic_cast<CZylReportImage*>(model->FindComponent(name, TRUE));
        EXPECT_NE(frame, nullptr) << name;
        return *frame;
    }

    // "A1 B0 | A2 B0": each page's frames with the buffer they show, in
    // the order of the case.
    std::string placedOnPages(const Case& c) {
        std::string out;
        for (LONG p = 1; p <= model->GetCurrentPage().m_highestPage; ++p) {
            model->GotoPage(p, TRUE);
            if (p > 1) out += " | ";
            for (size_t i = 0; i < c.frames.size(); ++i) {
                const int k = shown(frameNamed(c.frames[i].name));
                out += (i ? " " : "") + std::string(c.frames[i].name) + std::to_string(k);
            }
        }
        return out;
    }

    std::unique_ptr<CZylReportModel> model;
    std::vector<WORD> buffers;
    std::map<LONG, int> widths;
    WORD occupier = 0;
};

TEST_F(Placement, BuffersAndRecordsGoWhereTheCaseTableSays) {
    const std::vector<Frame> row{{"A", 300, 500}, {"B", 800, 500}, {"C", 1300, 500}};
    const Case cases[] = {
        {.name = "a row left to right, a slightly higher frame first",
         .frames = {{"A", 300, 500}, {"B", 800, 500}, {"C", 1300, 499}}, .values = 3,
         .placed = "A2 B3 C1"},
        {.name = "identical centres keep the page's order",
         .frames = {{"A", 500, 500}, {"B", 500, 500}, {"C", 500, 1200}}, .values = 2,
         .placed = "A1 B2 C0"},
        {.name = "rows top to bottom by the centre's height",
         .frames = {{"A", 300, 1200}, {"B", 1400, 400}, {"C", 900, 800}}, .values = 3,
         .placed = "A3 B1 C2"},
        {.name = "dropped on the second of three: the page copied for the third",
         .frames = row, .start = "B", .values = 3, .answers = {IDYES},
         .placed = "A0 B1 C2 | A3 B0 C0"},
        {.name = "declining new pages leaves the rest unplaced",
         .frames = row, .start = "B", .values = 4, .answers = {IDNO},
         .placed = "A0 B1 C2", .result = kPlacementDeclined},
        {.name = "later pages before appended ones", .frames = row, .extraPages = 1, .start = "C", .values = 3,
         .placed = "A0 B0 C1 | A2 B3 C0"},
        {.name = "a frame of a later page that holds an image is asked about",
         .frames = row, .extraPages = 1, .laterOccupied = "A", .start = "C", .values = 3, .answers = {IDNO},
         .placed = "A0 B0 C1 | A9 B2 C3"},
        {.name = "more buffers than frames: pages appended, asked once",
         .frames = {{"A", 300, 500}}, .values = 3, .answers = {IDYES},
         .placed = "A1 | A2 | A3"},
        {.name = "occupied start passed over on No",
         .frames = {{"A", 300, 500, true}, {"B", 800, 900}, {"C", 1300, 1300}}, .start = "A",
         .answers = {IDNO}, .placed = "A9 B1 C2"},
        {.name = "occupied frames overwritten on Yes, asked once",
         .frames = {{"A", 300, 500, true}, {"B", 800, 900, true}, {"C", 1300, 1300}}, .start = "A",
         .values = 3, .answers = {IDYES}, .placed = "A1 B2 C3"},
        {.name = "occupied frame in the search passed over on No",
         .frames = {{"A", 300, 500}, {"B", 800, 900, true}, {"C", 1300, 1300}}, .start = "A",
         .answers = {IDNO}, .placed = "A1 B9 C2"},
        {.name = "dropped on a text: the search starts at the top",
         .frames = row, .start = "text", .values = 2, .placed = "A1 B2 C0"},
        {.name = "records: Cancel of the overwrite question places nothing",
         .frames = {{"A", 300, 500, true}, {"B", 800, 500}}, .start = "A", .mode = CZylPlacementJob::kRecords,
         .answers = {IDCANCEL}, .placed = "A9 B0"},
        {.name = "records: every frame occupied, No and no new pages",
         .frames = {{"A", 300, 500, true}}, .start = "A", .mode = CZylPlacementJob::kRecords,
         .answers = {IDNO, IDNO}, .placed = "A9", .result = kPlacementDeclined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freeBuffers();
        if (model) model->CloseDatabase();
        model = std::make_unique<CZylReportModel>();
        openNewDocument(*model, std::string("placement_") + std::to_string(&c - cases));
        occupier = makeBuffer(9);
        layOut(c);
        std::vector<uint32_t> values;
        for (int k = 1; k <= c.values; ++k) values.push_back(c.mode == CZylPlacementJob::kRecords ? 100 + k : makeBuffer(k));
        CODComponent* start = c.start ? model->FindComponent(c.start, TRUE) : nullptr;
        answers = c.answers;
        boxes.clear();
        CZylPlacementJob job;
        job.Init(c.mode, &values, model.get(), start);
        int result = -1;
        const Raised raised = raisedBy([&] { result = job.Run(); });
        EXPECT_EQ(raised.error, c.raised) << raised.text;
        if (!c.raised) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_TRUE(answers.empty());
        int overwriteAsked = 0, appendAsked = 0;
        for (const std::string& box : boxes) {
            overwriteAsked += box.find(kOverwrite) != std::string::npos;
            appendAsked += box.find(kAppend) != std::string::npos;
        }
        EXPECT_LE(overwriteAsked, 1);
        EXPECT_LE(appendAsked, 1);
        EXPECT_EQ(int(boxes.size()), int(c.answers.size())) << (boxes.empty() ? "" : boxes.back());
        EXPECT_EQ(placedOnPages(c), c.placed);
    }
}

TEST_F(Placement, ComponentsAreSortedByCentreKeepingTheOrderOfEqualOnes) {
    CODRectComponent low(CRect(0, 1000, 100, 1100)), high(CRect(500, 0, 600, 100)), twinA(CRect(0, 0, 100, 100)),
        twinB(CRect(0, 0, 100, 100));
    CODComponentSet page;
    for (CODComponent* c : {&low, &twinB, &high, &twinA}) page.Add(c);
    page.Add(nullptr);
    const CZylSortedComponentSet sorted(&repCompareCentres, page);
    ASSERT_EQ(sorted.GetSize(), 4);
    EXPECT_EQ(sorted.GetAt(0), &twinB);
    EXPECT_EQ(sorted.GetAt(1), &twinA);
    EXPECT_EQ(sorted.GetAt(2), &high);
    EXPECT_EQ(sorted.GetAt(3), &low);
    // Centres truncate towards zero: (-1 + 0) / 2 is 0.
    CODRectComponent left(CRect(-1, 0, 0, 0)), origin(CRect(0, 0, 0, 0));
    EXPECT_EQ(repCompareCentres(&left, &origin), 0);
}

TEST_F(Placement, MissingListModelOrValuesAreErrors) {
    model = std::make_unique<CZylReportModel>();
    CZylPlacementJob job;
    EXPECT_EQ(raisedBy([&] { job.Run(); }).location, 5110061);
    EXPECT_EQ(raisedBy([&] { job.Init(2, nullptr, model.get(), nullptr); }).location, 5110042);
    const std::vector<uint32_t> none;
    EXPECT_EQ(raisedBy([&] { job.Init(2, &none, nullptr, nullptr); }).location, 5110043);
    job.Init(2, &none, model.get(), nullptr);
    const Raised empty = raisedBy([&] { job.Run(); });
    EXPECT_EQ(empty.error, 1022);
    EXPECT_EQ(empty.location, 5110062);
    const std::vector<uint32_t> one{1};
    job.Init(3, &one, model.get(), nullptr);
    EXPECT_EQ(raisedBy([&] { job.Run(); }).location, 5110063);
}

}  // namespace placement_job_test
