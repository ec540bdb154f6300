// Detail zooms: the marked area widened and the target placed beside the
// source, the target's picture and pixel counts (checked with numpy), the
// connectors, the zoom following its source, the stored block read by
// Python's struct and loaded again byte for byte, and hostile blocks.
#include "canvas_png.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "zoom_page.h"

#include <orvtest/dib_canvas.h>
#include <zylutil/units.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace reptest;

namespace {

// A page 210 x 297 mm with margins of 10 mm, and a calibrated source frame
// showing a 1000 x 800 picture of 0.1 um pixels.
struct ZoomPage {
    CZylReportModel model;
    ZoomPageSetting setting{model};
    CZylReportImage* source = new CZylReportImage;
    CZylReportZoomComponent* zoom = new CZylReportZoomComponent;

    explicit ZoomPage(bool withPicture = true, bool calibrated = true) {
        source->CreateParts(100, 100, 1100, 900);
        if (withPicture) source->GetPicture()->SetDIB(pictest::makePicture(1000, 800, 24));
        RepFrameCalibration c;
        c.width = 1000;
        c.height = 800;
        c.pixelSizeX = c.pixelSizeY = 0.1;
        untSet(&c.unitX, KPX_UNIT_METRE, -6, 1);
        c.unitY = c.unitX;
        if (calibrated) source->SetCalibration(c);
        source->RecalcLayout(0);
        model.CODModel::InsertComponent(static_cast<CODComponent*>(source));
    }

    CRect picture() const { return source->GetPicture()->GetBounds(); }

    // The detail-zoom tool's order: create, place, enter, link.
    CODComponentSet mark(const CRect& area) {
        CODComponentSet created;
        EXPECT_EQ(zoom->CreateFromImage(source, area, created), 1);
        zoom->Create();
        model.CODModel::InsertComponent(zoom);
        for (int i = 0; i < created.GetSize(); ++i) model.CODModel::InsertComponent(created.GetAt(i));
        zoom->LinkFrames();
        zoom->Update(1, 0);
        return created;
    }

    // 8 x 30 near the picture's right and bottom edges, well inside it.
    CODComponentSet markNearCorner() {
        const CRect p = picture();
        return mark(CRect(p.right - 120, p.bottom - 150, p.right - 112, p.bottom - 120));
    }
};

CPoint pagePoint(const CODLineComponent* line, int index) {
    return CPoint(line->GetTransform().Apply(POINT(line->GetPoint(index))));
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

CZylReportZoomComponent* findZoom(const CODModel& page) {
    for (int i = 0; i < page.GetComponentCount(); ++i)
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(page.GetComponent(i))) return zoom;
    return nullptr;
}

// The zoom's block as Python's struct finds it: magic, schema, size and the
// four identifiers.
const char* const kZoomReader = R"(
import struct
def zoom_block(b):
    at = b.find(struct.pack('<3I', 0x47110815, 2, 28))
    assert at >= 0 and b.find(struct.pack('<3I', 0x47110815, 2, 28), at + 1) < 0
    return struct.unpack_from('<3I4I', b, at), at
)";

std::string zoomPython(const std::string& path, const std::string& script) {
    return runPython(std::string(kZoomReader) + "b = open(r'" + path + "', 'rb').read()\nz, at = zoom_block(b)\n" +
                     script);
}

}  // namespace

TEST(DetailZoom, SmallAreaIsWidenedAndTheTargetPlacedRightOfAndBelowTheSource) {
    ZoomPage page;
    page.source->SetValue(REP_PROP_FIXED, 1);
    const CRect b = page.source->GetBounds();
    const CODComponentSet created = page.markNearCorner();
    ASSERT_EQ(created.GetSize(), 3);
    auto* target = dynamic_cast<CZylReportImage*>(created.GetAt(0));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(page.zoom->GetBounds().Size(), CSize(58, 80));
    EXPECT_EQ(target->GetFrameRect()->GetBounds(), CRect(b.right + 5, b.bottom + 5, b.right + 121, b.bottom + 165));
    EXPECT_EQ(page.zoom->GetSource(), page.source);
    EXPECT_EQ(page.zoom->GetTarget(), target);
    EXPECT_EQ(page.source->GetDetailZoomCount(), 1);
    EXPECT_EQ(target->GetZoomLink(), page.zoom);
    EXPECT_EQ(target->GetZoomSourcePicture(), page.source->GetPicture());
    EXPECT_EQ(page.zoom->GetTargetId(), target->GetId());
    int fixed = 0;
    for (const CODComponent* marked : {created.GetAt(0), created.GetAt(1), created.GetAt(2),
                                       static_cast<CODComponent*>(page.zoom)})
        EXPECT_TRUE(marked->GetValue(REP_PROP_FIXED, fixed) && fixed == 1);
}

// The target's calibration counts the source pixels under the zoom, and
// its picture is exactly those pixels.
TEST(DetailZoom, TargetShowsTheMarkedPixelsWithTheirCount) {
    ZoomPage page;
    const CODComponentSet created = page.markNearCorner();
    auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
    RECT p{};
    page.source->GetPicture()->GetSourceRect(&p, TRUE);
    const CRect z = page.zoom->GetBounds();
    const double sx = (p.right - p.left) / 1000.0, sy = (p.bottom - p.top) / 800.0;
    const RepFrameCalibration& c = target->GetCalibration();
    EXPECT_EQ(c.width, std::lround(58 / sx));
    EXPECT_EQ(c.height, std::lround(80 / sy));
    EXPECT_EQ(c.valid, 1);
    EXPECT_DOUBLE_EQ(c.pixelSizeX, 0.1);

    HGLOBAL shown = nullptr;
    target->GetPicture()->GetDIB(&shown);
    ASSERT_NE(shown, nullptr);
    const BITMAPINFOHEADER header = pictest::headerOf(shown);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(std::abs(header.biHeight), c.height);
    HGLOBAL whole = nullptr;
    page.source->GetPicture()->GetDIB(&whole);
    const auto sourceFile = pictest::writeBmp(whole, "zoom-source.bmp");
    const auto targetFile = pictest::writeBmp(shown, "zoom-target.bmp");
    const long x0 = std::lround((z.left - p.left) / sx), y0 = std::lround((z.top - p.top) / sy);
    EXPECT_EQ(pictest::python(std::string(pictest::kReadPicture) + "s = picture(r'" + sourceFile.string() +
                              "')\nt = picture(r'" + targetFile.string() + "')\nh, w = t.shape[:2]\nprint(w, h, (s[" +
                              std::to_string(y0) + ":" + std::to_string(y0) + " + h, " + std::to_string(x0) + ":" +
                              std::to_string(x0) + " + w] == t).all())\n"),
              std::to_string(c.width) + " " + std::to_string(c.height) + " True\n");
}

// An uncalibrated source gives its target the picture but no calibration.
TEST(DetailZoom, UncalibratedSourceLeavesTheTargetUncalibrated) {
    ZoomPage page(true, false);
    const CODComponentSet created = page.markNearCorner();
    auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
    EXPECT_EQ(target->GetCalibration().valid, 0);
    EXPECT_EQ(target->GetCalibration().width, 0);
    EXPECT_EQ(target->IsEmpty(), 0);
}

// On a quarter-turned source the picture's x axis runs down the page: the
// zoom's height share counts the pixels across, its width share those down.
TEST(DetailZoom, TargetCalibrationFollowsTheSourceRotation) {
    for (int rotation : {0, 900, 1800, 2700}) {
        SCOPED_TRACE(rotation);
        ZoomPage page;
        page.source->RotateFrame(rotation);
        page.source->RecalcLayout(0);
        ASSERT_EQ(page.source->GetRotation(), rotation);
        const CODComponentSet created = page.markNearCorner();
        auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
        RECT p{};
        page.source->GetPicture()->GetSourceRect(&p, TRUE);
        const CRect z = page.zoom->GetBounds();
        const double across = double(z.Width()) / (p.right - p.left), down = double(z.Height()) / (p.bottom - p.top);
        const bool turned = rotation == 900 || rotation == 2700;
        const RepFrameCalibration& c = target->GetCalibration();
        EXPECT_EQ(c.width, std::lround((turned ? down : across) * 1000));
        EXPECT_EQ(c.height, std::lround((turned ? across : down) * 800));
        HGLOBAL shown = nullptr;
        target->GetPicture()->GetDIB(&shown);
        ASSERT_NE(shown, nullptr);
        const BITMAPINFOHEADER header = pictest::headerOf(shown);
        EXPECT_EQ(turned ? std::abs(header.biHeight) : header.biWidth, c.width);
    }
}

// Target right of and below the area: pairs 2 and 4, the top-right and the
// bottom-left corners; right of and above it: pairs 1 and 3.
TEST(DetailZoom, ConnectorsJoinTheCornersThatFaceEachOther) {
    ZoomPage page;
    const CODComponentSet created = page.markNearCorner();
    auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
    auto* first = page.zoom->GetConnector(0);
    auto* second = page.zoom->GetConnector(1);
    const CRect t = target->GetPicture()->GetBounds(), z = page.zoom->GetBounds();
    EXPECT_TRUE(first->IsVisible() && second->IsVisible());
    EXPECT_EQ(pagePoint(first, 0), CPoint(t.right, t.top));
    EXPECT_EQ(pagePoint(first, 1), CPoint(z.right, z.top));
    EXPECT_EQ(pagePoint(second, 0), CPoint(t.left, t.bottom));
    EXPECT_EQ(pagePoint(second, 1), CPoint(z.left, z.bottom));
    int id = 0;
    EXPECT_TRUE(first->GetValue(REP_PROP_CONNECTOR_ZOOM, id) && DWORD(id) == page.zoom->GetId());
    EXPECT_TRUE(first->GetValue(REP_PROP_OTHER_CONNECTOR, id) && DWORD(id) == second->GetId());

    target->Translate(0, -(t.bottom - z.top) - 200);
    target->OnFrameBoundsChanged();
    const CRect above = target->GetPicture()->GetBounds();
    EXPECT_EQ(pagePoint(first, 0), CPoint(above.left, above.top));
    EXPECT_EQ(pagePoint(first, 1), CPoint(z.left, z.top));
    EXPECT_EQ(pagePoint(second, 0), CPoint(above.right, above.bottom));
    EXPECT_EQ(pagePoint(second, 1), CPoint(z.right, z.bottom));
}

// A moved source takes its zoom along; moved together with it (a group),
// the zoom is not moved twice.
TEST(DetailZoom, ZoomFollowsAMovedSource) {
    ZoomPage page;
    page.markNearCorner();
    const CRect z = page.zoom->GetBounds();
    page.source->Translate(300, 50);
    page.source->OnFrameBoundsChanged();
    EXPECT_EQ(page.zoom->GetBounds(), CRect(z.left + 300, z.top + 50, z.right + 300, z.bottom + 50));
    const CRect moved = page.zoom->GetBounds();
    for (int i = 0; i < 2; ++i) {
        const CPoint end = pagePoint(page.zoom->GetConnector(i), 1);
        EXPECT_TRUE((end.x == moved.left || end.x == moved.right) && (end.y == moved.top || end.y == moved.bottom));
    }

    page.source->Translate(-100, 0);
    page.zoom->Translate(-100, 0);
    page.source->OnFrameBoundsChanged();
    EXPECT_EQ(page.zoom->GetBounds(), CRect(z.left + 200, z.top + 50, z.right + 200, z.bottom + 50));
}

// A source whose picture doubles in size keeps the zoom on the same share.
TEST(DetailZoom, ZoomFollowsAResizedSourcePicture) {
    ZoomPage page;
    page.markNearCorner();
    const CRect p = page.picture(), z = page.zoom->GetBounds();
    CZylReportImage::SetPartBounds(page.source->GetPicture(), CRect(p.left, p.top, p.left + 2 * p.Width(),
                                                                    p.top + 2 * p.Height()));
    page.zoom->FollowSourceResize();
    EXPECT_EQ(page.zoom->GetBounds(), CRect(p.left + 2 * (z.left - p.left), p.top + 2 * (z.top - p.top),
                                            p.left + 2 * (z.left - p.left) + 2 * z.Width(),
                                            p.top + 2 * (z.top - p.top) + 2 * z.Height()));
}

// Dragged past the picture's right and bottom edges, the zoom is pushed
// back inside with its size; the target shows the new area.
TEST(DetailZoom, DraggedZoomStaysOnThePicture) {
    ZoomPage page;
    const CODComponentSet created = page.markNearCorner();
    const CRect p = page.picture(), z = page.zoom->GetBounds();
    page.zoom->OnZoomRectChanged(CRect(p.right - 10, p.bottom - 10, p.right - 10 + z.Width(),
                                       p.bottom - 10 + z.Height()));
    EXPECT_EQ(page.zoom->GetBounds(), CRect(p.right - z.Width(), p.bottom - z.Height(), p.right, p.bottom));
    HGLOBAL shown = nullptr;
    static_cast<CZylReportImage*>(created.GetAt(0))->GetPicture()->GetDIB(&shown);
    EXPECT_NE(shown, nullptr);
}

// The page drawn at one pixel per logical unit: the zoom's outline in red
// over the source picture, hollow, with the source's pixels inside; the
// connectors and the target's picture beside it.
TEST(DetailZoom, DrawnZoomIsARedOutlineOverThePicture) {
    ZoomPage page;
    const CODComponentSet created = page.markNearCorner();
    const CRect t = static_cast<CZylReportImage*>(created.GetAt(0))->GetPicture()->GetBounds();
    orvtest::DibCanvas canvas(t.right + 20, t.bottom + 20);
    for (int i = 0; i < page.model.GetComponentCount(); ++i) page.model.GetComponent(i)->Draw(canvas.dc);
    EXPECT_TRUE(saveCanvasPng(canvas, "zoom-page.png"));
    const CRect z = page.zoom->GetBounds();
    int red = 0;
    for (int x = z.left; x < z.right; ++x) red += canvas.at(x, z.top) == RGB(255, 0, 0);
    EXPECT_GT(red, z.Width() / 4);
    // Hollow: the picture shows through the middle of the zoom.
    EXPECT_GT(canvas.inked(CRect(z.left + 2, z.top + 2, z.right - 2, z.bottom - 2)), (z.Width() - 4) * (z.Height() - 4) / 2);
    EXPECT_GT(canvas.inked(t), t.Width() * t.Height() / 2);
}

// Stored and loaded again: the zoom finds its frames and connectors by their
// identifiers, and the page stores the same bytes. The file is also a seed
// of the page fuzz target (with its leading 0 byte).
TEST(DetailZoom, APageWithAZoomStoresAndLoadsAgainByteIdentical) {
    ZoomPage page(false);
    page.markNearCorner();
    const std::string path = scratchPath("page-zoom.bin");
    storePage(page.model, path);
    const CZylReportZoomComponent& z = *page.zoom;
    EXPECT_EQ(zoomPython(path, "print(z)"),
              "(1192298517, 2, 28, " + std::to_string(z.GetSourceId()) + ", " + std::to_string(z.GetTargetId()) +
                  ", " + std::to_string(z.GetConnectorId(0)) + ", " + std::to_string(z.GetConnectorId(1)) + ")\n");

    CZylReportModel loaded;
    ASSERT_EQ(loadPage(loaded, path).error, 0);
    CZylReportZoomComponent* again = findZoom(loaded);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetSource(), nullptr);
    ASSERT_NE(again->GetTarget(), nullptr);
    EXPECT_EQ(again->GetSource()->GetId(), z.GetSourceId());
    EXPECT_EQ(again->GetTarget()->GetZoomLink(), again);
    EXPECT_EQ(again->GetSource()->GetDetailZoomCount(), 1);
    EXPECT_EQ(again->GetConnector(1)->GetId(), z.GetConnectorId(1));
    EXPECT_EQ(again->GetBounds(), z.GetBounds());
    const std::string path2 = scratchPath("page-zoom-again.bin");
    storePage(loaded, path2);
    EXPECT_EQ(fileBytes(path), fileBytes(path2));
}

// Blocks of a page file: too short or longer than the file is a damaged
// page; a zoom stored before the block existed reads its identifiers
// directly; identifiers that would make the zoom show its own source, or
// name a line as a frame, leave it unbound.
TEST(DetailZoom, HostileBlocksAreRefusedAndBadLinksLeftUnbound) {
    ZoomPage page(false);
    page.markNearCorner();
    const std::string path = scratchPath("page-zoom-hostile.bin");
    storePage(page.model, path);
    const std::string bytes = fileBytes(path);
    const size_t at = std::stoul(zoomPython(path, "print(at)"));
    const auto patched = [&](size_t offset, uint32_t value) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[offset + size_t(i)] = char((value >> (8 * i)) & 0xFF);
        return b;
    };
    const DWORD lineId = page.zoom->GetConnectorId(0), sourceId = page.zoom->GetSourceId();
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        bool bound;
    };
    const Case cases[] = {
        {"size below the fields", patched(at + 8, 12), 1001, false},
        {"size beyond the file", patched(at + 8, 0xFFFFFFF0u), 1001, false},
        {"cut short", bytes.substr(0, at + 20), 1001, false},
        {"without the header", bytes.substr(0, at) + bytes.substr(at + 12), 0, true},
        {"longer block of a newer schema", {}, 0, true},
        {"target is the source", patched(at + 16, sourceId), 0, false},
        {"source is a line", patched(at + 12, lineId), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = c.bytes;
        if (b.empty()) {
            // Eight more bytes in the block, which a reader of schema 2 passes over.
            b = patched(at + 8, 36);
            b.insert(at + 28, std::string(8, '\x5a'));
        }
        const std::string file = scratchPath("page-zoom-case.bin");
        writeBytes(file, b);
        CZylReportModel loaded;
        const Raised r = loadPage(loaded, file);
        EXPECT_EQ(r.error, c.error);
        if (c.error) {
            EXPECT_EQ(loaded.GetComponentCount(), 0);
            continue;
        }
        CZylReportZoomComponent* zoom = findZoom(loaded);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->GetSource() != nullptr && zoom->GetTarget() != nullptr, c.bound);
        if (!c.bound) {
            auto* source = dynamic_cast<CZylReportImage*>(loaded.FindById(sourceId));
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetZoomLink(), nullptr);
        }
    }
}

// A second zoom stored from the first one's target back to its source would
// close the chain into a loop: it is left unbound, and the first keeps its
// frames.
TEST(DetailZoom, AZoomThatWouldCloseALoopIsLeftUnbound) {
    ZoomPage page(false);
    const CODComponentSet created = page.markNearCorner();
    auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
    auto* back = new CZylReportZoomComponent;
    back->SetRect(CRect(10, 10, 20, 20));
    back->SetSource(target);
    back->SetTarget(page.source);
    back->SetConnector(0, page.zoom->GetConnector(0));
    back->SetConnector(1, page.zoom->GetConnector(1));
    page.model.CODModel::InsertComponent(back);
    const std::string path = scratchPath("page-zoom-loop.bin");
    storePage(page.model, path);

    CZylReportModel loaded;
    ASSERT_EQ(loadPage(loaded, path).error, 0);
    std::vector<CZylReportZoomComponent*> zooms;
    for (int i = 0; i < loaded.GetComponentCount(); ++i)
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(loaded.GetComponent(i))) zooms.push_back(zoom);
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_NE(zooms[0]->GetSource(), nullptr);
    EXPECT_EQ(zooms[1]->GetSource(), nullptr);
    EXPECT_EQ(zooms[1]->GetTarget(), nullptr);
    EXPECT_EQ(zooms[0]->GetSource()->GetZoomLink(), nullptr);
    EXPECT_EQ(zooms[0]->GetTarget()->GetDetailZoomCount(), 0);
}

// Whichever of a zoom and its frames goes first, the other no longer points
// to it.
TEST(DetailZoom, FramesAndZoomsForgetEachOtherWhenOneGoes) {
    ZoomPage page;
    const CODComponentSet created = page.markNearCorner();
    auto* target = static_cast<CZylReportImage*>(created.GetAt(0));
    page.model.CODModel::RemoveComponent(target);
    delete target;
    EXPECT_EQ(page.zoom->GetTarget(), nullptr);
    EXPECT_EQ(page.zoom->GetSource(), page.source);
    page.model.CODModel::RemoveComponent(page.zoom);
    delete page.zoom;
    EXPECT_EQ(page.source->GetDetailZoomCount(), 0);
}
