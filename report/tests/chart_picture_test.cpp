// Diagram and graph components without the programs that make their
// pictures: their blocks as an independent reader sees them, hostile
// blocks refused, the map modes of a snapshot made stretchable, the
// picture or the placeholder drawn, emptiness within a group, a page that
// holds both kept as a fuzz seed, and graphs without the spectrum module.
#include "block_reader.h"
#include "canvas_png.h"
#include "diagram_component.h"
#include "diagram_snapshot.h"
#include "exports_pictures.h"
#include "graph_component.h"
#include "group_component.h"
#include "rep_util.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "serial_block.h"
#include "spectrum_module.h"

#include <afx/file.h>
#include <orvtest/dib_canvas.h>
#include <zylutil/messages.h>

#include <fstream>
#include <memory>
#include <vector>

using namespace reptest;

namespace {

// Where the map-mode records of an enhanced metafile ask for which mode.
const char* const kMapModes = R"(
def map_modes(b):
    modes, pos = [], 0
    while pos + 8 <= len(b):
        kind, size = struct.unpack_from('<2I', b, pos)
        if kind == 17:
            modes.append(struct.unpack_from('<I', b, pos + 8)[0])
        pos += size
    return modes
)";

// A red rectangle on white, recorded with text-mode map-mode records.
HENHMETAFILE redPicture() {
    // The frame is given in hundredths of a millimetre, so 4000 by 3000 is 40 by 30 mm. That is
    // the same 4:3 shape as the 200 by 150 rectangle below and the 400 by 300 bounds the tests
    // draw into.
    const RECT frame{0, 0, 4000, 3000};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    SetMapMode(dc, MM_TEXT);
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    // Without a pen the rectangle has no outline, so the picture holds a single colour and pixel
    // counts need to look for red only.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 200, 150);
    // The old brush goes back first, because a brush must not be deleted while a device context
    // still has it selected.
    SelectObject(dc, old);
    DeleteObject(red);
    // The mode changes after the rectangle is drawn, so it cannot alter the rectangle's size or
    // place.
    SetMapMode(dc, MM_ISOTROPIC);
    // Closing also ends the device context. The caller owns the returned handle and must pass it
    // to DeleteEnhMetaFile.
    return CloseEnhMetaFile(dc);
}

std::string metafileBytes(HENHMETAFILE metafile) {
    // A null buffer makes the first call return only the size; the second call then fills a string
    // of exactly that length.
    std::string bytes(GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
    GetEnhMetaFileBits(metafile, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    return bytes;
}

// Binary mode keeps line-feed bytes from being translated. The stream is a temporary, so the file
// is flushed and closed by the end of this statement and a script may read it at once.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Pixels of the canvas in that colour (each channel within 40 levels).
int pixelsLike(const orvtest::DibCanvas& canvas, COLORREF want) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF c = canvas.at(x, y);
            // The comparison adds 0 or 1. For a wanted red of 220 it accepts 180 and above, with
            // green and blue up to 40; for a wanted grey of 192 it accepts 152 to 232, so white at
            // 255 stays out.
            count += std::abs(GetRValue(c) - GetRValue(want)) <= 40 && std::abs(GetGValue(c) - GetGValue(want)) <= 40 &&
                     std::abs(GetBValue(c) - GetBValue(want)) <= 40;
        }
    return count;
}

template <class Picture>
std::unique_ptr<Picture> pictureWithRed(const char* pattern) {
    // Gives a component with bounds, pattern and red picture. The recording handle is deleted as
    // soon as SetMetafile returns while the tests go on using the picture, so they rely on the
    // component not needing that handle any more.
    auto picture = std::make_unique<Picture>();
    picture->Create(CRect(0, 0, 400, 300));
    picture->SetDocumentPattern(pattern);
    HENHMETAFILE red = redPicture();
    EXPECT_TRUE(picture->SetMetafile(red));
    DeleteEnhMetaFile(red);
    return picture;
}

}  // namespace

// A plain metafile component with the same bounds, setting and picture is stored as a yardstick.
// Each chart file must begin with exactly those bytes, and whatever follows them is the block
// under test.
TEST(ChartPicture, BlocksOfDiagramsAndGraphsAsAnIndependentReaderSeesThem) {
    const auto diagram = pictureWithRed<CZylReportDiagramComponent>("Run*.dgm");
    // 300 characters do not fit the one-byte length, so this pattern takes the 0xFF and word form:
    // the block is 12 + 3 + 300 = 315 bytes. "Run*.dgm" takes the short form, 12 + 1 + 8 = 21
    // bytes.
    const auto graph = pictureWithRed<CZylReportSpectraComponent>(std::string(300, 'g').c_str());
    CODMetafileComponent plain;
    plain.SetRect(CRect(0, 0, 400, 300));
    plain.SetValue(REP_PROP_FIXED, 0);
    HENHMETAFILE red = redPicture();
    plain.SetMetafile(red);
    DeleteEnhMetaFile(red);
    storeObject(plain, scratchPath("plain-picture.bin"));
    storeObject(*diagram, scratchPath("diagram.bin"));
    storeObject(*graph, scratchPath("graph.bin"));
    // The block starts at len(p) and its string 12 bytes later. The chained comparison demands
    // that the declared size ends both where the string ends and where the file ends, so nothing
    // may trail the block.
    const std::string out = runPython(std::string(kBlockReader) + "p = open(r'" + scratchPath("plain-picture.bin") +
                                      "', 'rb').read()\nfor name in ('diagram', 'graph'):\n"
                                      "    b = open(r'" +
                                      orvtest::tempDir().string() + R"(/' + name + '.bin', 'rb').read()
    magic, schema, size = struct.unpack_from('<3I', b, len(p))
    text, end = read_string(b, len(p) + 12)
    print(name, b[:len(p)] == p, magic == MAGIC, schema, size == end - len(p) == len(b) - len(p), text[:4], len(text))
)");
    EXPECT_EQ(out, "diagram True True 3 True Run* 8\ngraph True True 3 True gggg 300\n");

    CZylReportSpectraComponent loaded;
    // The load must account for the whole file; a smaller number would mean that part of the block
    // was left unread.
    EXPECT_EQ(loadObject(loaded, scratchPath("graph.bin")), std::filesystem::file_size(scratchPath("graph.bin")));
    EXPECT_EQ(loaded.GetDocumentPattern(), CString(std::string(300, 'g').c_str()));
    EXPECT_EQ(metafileBytes(loaded.GetMetafile()), metafileBytes(graph->GetMetafile()));
}

TEST(ChartPicture, HostileBlocksAreRefusedAndOlderOnesLoad) {
    CODMetafileComponent plain;
    HENHMETAFILE red = redPicture();
    plain.SetMetafile(red);
    DeleteEnhMetaFile(red);
    // These bytes come before each case's tail, so that only the block behind them differs from
    // case to case.
    storeObject(plain, scratchPath("kit-picture.bin"));
    // A good size is 12 for the header plus the string: "a*b" needs 1 + 3 bytes, hence 16. "short"
    // declares 14 and "longer-pattern" 13, so the string runs past the declared end; "newer"
    // declares 24, with eight unknown bytes after the pattern. A negative error means that refusal
    // may come as either kind of exception.
    struct Case {
        const char* name;
        const char* tail;  // after the kit's data, before a mark
        int error;         // 0: loads
        const char* pattern;
    } cases[] = {
        {"no-block", "b''", 0, "*.*"},
        {"schema2", "struct.pack('<3I', MAGIC, 2, 12)", 0, "*.*"},
        {"schema3", "struct.pack('<3I', MAGIC, 3, 16) + b'\\x03a*b'", 0, "a*b"},
        {"newer", "struct.pack('<3I', MAGIC, 4, 24) + b'\\x03a*b' + b'\\xAA' * 8", 0, "a*b"},
        {"short", "struct.pack('<3I', MAGIC, 3, 14) + b'\\x03a*b'", 1001, ""},
        {"longer-pattern", "struct.pack('<3I', MAGIC, 3, 13) + b'\\x03a*b' + b'\\x00' * 8", 1001, ""},
        {"below-header", "struct.pack('<3I', MAGIC, 3, 4)", 1001, ""},
        {"beyond", "struct.pack('<3I', MAGIC, 3, 100000)", 1001, ""},
        {"long-string", "struct.pack('<3I', MAGIC, 3, 20) + b'\\xFF\\xFF\\xFF' + struct.pack('<I', 0x7FFFFFF0)", -1,
         ""},
        {"metafile-beyond", "None", -1, ""},
    };
    for (const Case& c : cases) {
        const std::string path = scratchPath(std::string("hostile-") + c.name + ".bin");
        // For the None tail the script finds the ' EMF' signature, which lies 40 bytes into a
        // metafile header, steps back to the metafile's start and overwrites the four bytes before
        // it with a huge number. Every file ends with the mark 0xCAFEBABE.
        runPython(std::string(kBlockReader) + "k = open(r'" + scratchPath("kit-picture.bin") +
                  "', 'rb').read()\ntail = " + c.tail +
                  "\nif tail is None:\n    at = k.index(b' EMF') - 40 - 4\n    k = k[:at] + struct.pack('<I', "
                  "0x7FFFFF) + k[at + 4:]\n"
                  "    tail = b''\nopen(r'" +
                  path + "', 'wb').write(k + tail + struct.pack('<I', 0xCAFEBABE))\n");
        DWORD mark = 0;
        CZylReportDiagramComponent diagram;
        bool otherError = false;
        // CZylException is rethrown so that raisedBy can record its error and location, and its
        // handler has to come before the general one. Other exceptions are only noted, and deleted
        // as the library requires of whoever catches them.
        const Raised r = raisedBy([&] {
            try {
                CFile file(path.c_str(), CFile::modeRead);
                CArchive ar(&file, CArchive::load);
                diagram.Serialize(ar);
                ar >> mark;
            } catch (CZylException*) {
                throw;
            } catch (CException* e) {
                otherError = true;
                e->Delete();
            }
        });
        // Such a case passes with a foreign exception or with error 1001; the location and the
        // loaded state are not checked.
        if (c.error < 0) {
            EXPECT_TRUE(otherError || r.error == 1001) << c.name;
            continue;
        }
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.error) {
            EXPECT_EQ(r.location, 5250022) << c.name;
            continue;
        }
        // The mark is read right after the component, so it is correct only if the load stopped
        // exactly at the block's end. For "newer" this means that the eight unknown bytes were
        // skipped.
        EXPECT_EQ(mark, 0xCAFEBABE) << c.name;
        EXPECT_EQ(diagram.GetDocumentPattern(), CString(c.pattern)) << c.name;
        // The picture comes from the data before the block, so it must be there even when the
        // block is absent or of schema 2.
        EXPECT_EQ(diagram.HasPicture(), 1) << c.name;
    }
}

TEST(ChartPicture, SnapshotsStretchEveryMapModeBecomesAnisotropic) {
    // The recorded picture with map-mode records (text and isotropic)
    // put behind its header, as a chart server writes them.
    HENHMETAFILE recorded = redPicture();
    writeFile(scratchPath("recorded.emf"), metafileBytes(recorded));
    DeleteEnhMetaFile(recorded);
    // The header's own length is the word at offset 4, so the two 12-byte records go in right
    // behind it, with modes 1 (text) and 7 (isotropic). The totals at offsets 48 and 52, bytes and
    // records, must be raised to match the longer file.
    runPython(std::string(kBlockReader) + "b = bytearray(open(r'" + scratchPath("recorded.emf") + R"(', 'rb').read())
head = struct.unpack_from('<I', b, 4)[0]
extra = struct.pack('<3I', 17, 12, 1) + struct.pack('<3I', 17, 12, 7)
b = b[:head] + extra + b[head:]
struct.pack_into('<2I', b, 48, len(b), struct.unpack_from('<I', b, 52)[0] + 2)
open(r')" + scratchPath("original.emf") +
              "', 'wb').write(bytes(b))\n");
    const std::string bytes = orvtest::readFile(scratchPath("original.emf"));
    HENHMETAFILE original = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
    ASSERT_NE(original, nullptr);
    HENHMETAFILE stretched = repAnisotropicCopy(original);
    ASSERT_NE(stretched, nullptr);
    writeFile(scratchPath("stretched.emf"), metafileBytes(stretched));
    // Both files are parsed by the script: the original lists modes 1 and 7, and the copy must
    // keep both records with mode 8, anisotropic, in each.
    EXPECT_EQ(runPython(std::string(kBlockReader) + kMapModes + "print(map_modes(open(r'" + scratchPath("original.emf") +
                        "', 'rb').read()), map_modes(open(r'" + scratchPath("stretched.emf") + "', 'rb').read()))"),
              "[1, 7] [8, 8]\n");
    // A record that claims more bytes than the metafile holds gives none.
    std::string damaged = bytes;
    // The first inserted record starts at 108, and its size is four bytes further on. Changing the
    // low two bytes turns 12 into 0xFFF0, that is 65520.
    const size_t header = 108;
    damaged[header + 4] = '\xF0';
    damaged[header + 5] = '\xFF';
    HENHMETAFILE bad = SetEnhMetaFileBits(UINT(damaged.size()), reinterpret_cast<const BYTE*>(damaged.data()));
    // The system may already refuse the damaged bytes; the copy is checked only when it hands out
    // a handle.
    if (bad) {
        EXPECT_EQ(repAnisotropicCopy(bad), nullptr);
        DeleteEnhMetaFile(bad);
    }
    EXPECT_EQ(repAnisotropicCopy(nullptr), nullptr);
    DeleteEnhMetaFile(original);
    DeleteEnhMetaFile(stretched);
}

TEST(ChartPicture, ThePictureFillsTheBoundsAndAnEmptyOneShowsThePlaceholder) {
    const auto diagram = pictureWithRed<CZylReportDiagramComponent>("*.*");
    orvtest::DibCanvas filled(400, 300);
    diagram->Draw(filled.dc);
    EXPECT_TRUE(saveCanvasPng(filled, "diagram-filled.png"));
    // Nine tenths of 120000 pixels is 108000, which leaves room for edges but not for a picture
    // drawn at its recorded size.
    EXPECT_GT(pixelsLike(filled, RGB(220, 0, 0)), 400 * 300 * 9 / 10);

    diagram->ClearPicture();
    EXPECT_EQ(diagram->HasPicture(), 0);
    // The loop takes the diagram that has just been cleared and a graph that never had a picture;
    // both must look the same.
    for (auto* empty : {static_cast<CZylReportChartPicture*>(diagram.get()),
                        static_cast<CZylReportChartPicture*>(new CZylReportSpectraComponent)}) {
        empty->Create(CRect(0, 0, 400, 300));
        orvtest::DibCanvas canvas(400, 300);
        empty->Draw(canvas.dc);
        EXPECT_TRUE(
            saveCanvasPng(canvas, std::string("placeholder-") + static_cast<LPCSTR>(empty->GetType()) + ".png"));
        EXPECT_EQ(pixelsLike(canvas, RGB(220, 0, 0)), 0);
        EXPECT_GT(pixelsLike(canvas, RGB(0xC0, 0xC0, 0xC0)), 1000) << "hatched";
        // The icon in the centre: its dark axes.
        int dark = 0;
        // This square of 64 by 64 pixels is centred on (200, 150), the middle of the bounds.
        for (int y = 118; y < 182; ++y)
            for (int x = 168; x < 232; ++x) dark += GetRValue(canvas.at(x, y)) < 100;
        EXPECT_GT(dark, 50);
        // Six units of the bounds stay untouched.
        EXPECT_EQ(canvas.at(3, 150), RGB(255, 255, 255));
        // The diagram belongs to its unique_ptr, so only the graph made for the loop is deleted
        // here.
        if (empty != diagram.get()) delete empty;
    }
}

TEST(ChartPicture, AGroupHoldingAGraphPictureIsNotEmptyUntilCleared) {
    CZylReportGroupComponent group;
    // The pointer is released because the component goes into the group; the test keeps it only to
    // look at the graph afterwards.
    auto* graph = pictureWithRed<CZylReportSpectraComponent>("*.*").release();
    auto* diagram = new CZylReportDiagramComponent;
    group.AppendChild(diagram);
    group.AppendChild(graph);
    // The diagram has no picture, so the graph's picture alone must make the group count as not
    // empty.
    EXPECT_EQ(group.IsEmpty(), 0);
    group.ClearContents();
    // The graph is still used after the clearing, so ClearContents must empty the children and not
    // remove them.
    EXPECT_EQ(graph->HasPicture(), 0);
    EXPECT_EQ(group.IsEmpty(), 1);
}

TEST(ChartPicture, GraphsWithoutTheSpectrumModule) {
    // The rest holds only while the module is not loaded in this process, so the test stops here
    // if it is.
    ASSERT_EQ(GetModuleHandle("spectra.dlx"), nullptr);
    EXPECT_EQ(repSpectrumCount(), 0);
    EXPECT_EQ(repBindSpectrumMetafile(), nullptr);
    CZylReportSpectraComponent graph;
    const Raised r = raisedBy([&] { graph.SetGraph(1); });
    EXPECT_EQ(r.error, 1001);
    EXPECT_EQ(r.location, 5230021);
    for (WORD number : {0, 1, 2}) EXPECT_FALSE(repInsertGraph("Graph", number)) << number;
}

TEST(ChartPicture, APageOfADiagramAndAGraphStoredAgainByteIdenticalAndKeptAsFuzzSeed) {
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    auto diagram = pictureWithRed<CZylReportDiagramComponent>("*.dgm");
    diagram->SetName("Diagram");
    auto graph = pictureWithRed<CZylReportSpectraComponent>("*.*");
    graph->SetName("Graph");
    // The diagram is 400 wide, so a shift of 500 keeps the two components apart on the page.
    graph->Translate(500, 0);
    // The page takes over both components. The order of insertion decides the indices checked
    // after loading: 0 for the diagram, 1 for the graph.
    model.CODModel::InsertComponent(diagram.release());
    model.CODModel::InsertComponent(graph.release());
    const std::vector<BYTE> stored = storedPage(model);
    const std::string page(stored.begin(), stored.end());
    writeFile(scratchPath("page-pictures.bin"), page);
    CZylReportModel loaded;
    ASSERT_EQ(loadPage(loaded, scratchPath("page-pictures.bin")).error, 0);
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    auto* loadedGraph = dynamic_cast<CZylReportSpectraComponent*>(loaded.GetComponent(1));
    ASSERT_NE(loadedGraph, nullptr);
    EXPECT_EQ(loadedGraph->HasPicture(), 1);
    EXPECT_EQ(static_cast<CZylReportDiagramComponent*>(loaded.GetComponent(0))->GetDocumentPattern(), "*.dgm");
    // Storing the loaded page again must give the same bytes, which shows that loading lost or
    // changed nothing that is stored.
    storePage(loaded, scratchPath("page-pictures-again.bin"));
    EXPECT_EQ(orvtest::readFile(scratchPath("page-pictures-again.bin")), page);
    // The seed is the page behind the byte that chooses the page reader.
    const std::string seed =
        orvtest::readFile(orvtest::sourceDir() / "fuzz" / "corpus" / "report_page" / "page-pictures");
    // The seed is compared byte for byte, so a change to what these components store shows up here
    // as well.
    EXPECT_EQ(seed, std::string(1, '\0') + page);
    utlEnableWarnings(TRUE);
}
