// Diagram components fed by the diagram library in an application started
// as the host starts it: the snapshot's map modes all anisotropic (a record
// walk in Python) and the metafile read by emf2svg, the user's clipboard
// and the library's selected window as they were, and diagrams named only
// by their whole title.
#include "diagram_component.h"
#include "diagram_document.h"

#include <diagram_fixture.h>
#include <orvtest/dib_canvas.h>
#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The helpers set up the state that a snapshot must leave alone: chart() leaves the newest window
// selected, putText() plants the user's text, and clipboardText() reads back what remains.
class DiagramPictureTest : public DiagramFixture {
protected:
    void SetUp() override {
        DiagramFixture::SetUp();
        // The library copies an enhanced metafile whatever keys are held.
        appWriteProfileInt("System", "DgmClip", 2, 0);
    }

    // The dgm calls after the first take no window and so work on the one just created. The name
    // is the window's title, by which documents find it; "Counts per channel" is the diagram's own
    // title. The checks are EXPECT because ASSERT needs a function returning void.
    HWND chart(const char* name) {
        HWND window = dgmCreateWindow(name);
        EXPECT_TRUE(window);
        EXPECT_EQ(dgmDataDim(1, 6), 1);
        setRow({0, 40, 10, 80, 30, 100});
        dgmSetTitle("Counts per channel");
        EXPECT_EQ(dgmShow(), 1);
        return window;
    }

    static void putText(const char* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::strcpy(static_cast<char*>(GlobalLock(block)), text);
        GlobalUnlock(block);
        // The clipboard owns the block once it is set, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    // Folds both formats into one string for a single comparison: a picture left beside the text
    // gives "the user's own text and a picture", which fails the check for the bare text.
    static std::string clipboardText() {
        if (!OpenClipboard(nullptr)) return "<not open>";
        std::string text = "<none>";
        if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        const bool picture = IsClipboardFormatAvailable(CF_ENHMETAFILE);
        CloseClipboard();
        return picture ? text + " and a picture" : text;
    }
};

TEST_F(DiagramPictureTest, ASnapshotStretchesIsReadByEmf2svgAndLeavesClipboardAndSelectionAsTheyWere) {
    HWND taken = chart("Run 1");
    HWND other = chart("Run 2");
    // The snapshot below is asked of the window that is not selected, so a selection moved and not
    // put back would show.
    ASSERT_EQ(dgmGetSelWindow(), other);
    putText("the user's own text");

    CZylReportDiagramComponent diagram;
    diagram.Create(CRect(0, 0, 1200, 800));
    ASSERT_EQ(diagram.SetDiagram(taken), 0);
    ASSERT_EQ(diagram.HasPicture(), 1);
    EXPECT_EQ(clipboardText(), "the user's own text");
    EXPECT_EQ(dgmGetSelWindow(), other);

    const fs::path emf = orvtest::tempDir() / "snapshot.emf", svg = orvtest::tempDir() / "snapshot.svg";
    HENHMETAFILE written = CopyEnhMetaFile(diagram.GetMetafile(), emf.c_str());
    ASSERT_TRUE(written);
    // Frees only the handle; the file stays on disk for the two tools below.
    DeleteEnhMetaFile(written);
    // Each record opens with its type and its size in bytes, which leads to the next. Type 17 sets
    // the map mode and 8 is MM_ANISOTROPIC. A size under 8 ends the walk, since zero would repeat
    // the same record forever.
    const auto modes = orvtest::runTool(orvtest::kPython,
                                        {"-c",
                                         "import struct, sys\nb = open(sys.argv[1], 'rb').read()\nmodes, pos = [], 0\n"
                                         "while pos + 8 <= len(b):\n"
                                         "    kind, size = struct.unpack_from('<2I', b, pos)\n"
                                         "    if kind == 17: modes.append(struct.unpack_from('<I', b, pos + 8)[0])\n"
                                         "    if size < 8: break\n"
                                         "    pos += size\n"
                                         "print(pos == len(b), set(modes) <= {8})\n",
                                         emf.string()});
    EXPECT_EQ(modes.out, "True True\n") << modes.err;
    const auto converted = orvtest::runTool("emf2svg-conv", {"-i", emf.string(), "-o", svg.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_NE(orvtest::readFile(svg).find("[Counts per channel]"), std::string::npos);

    // Drawn into the component's bounds, the picture shows the diagram.
    orvtest::DibCanvas canvas(1200, 800);
    diagram.Draw(canvas.dc);
    int dark = 0;
    // Every second pixel each way gives 400 x 600 samples. Blue is left out of the sum, so a pure
    // blue pixel counts as dark too.
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 1200; x += 2) dark += GetRValue(canvas.at(x, y)) + GetGValue(canvas.at(x, y)) < 200;
    EXPECT_GT(dark, 500);

    // An empty clipboard stays empty.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    ASSERT_EQ(diagram.SetDiagram(other), 0);
    EXPECT_EQ(clipboardText(), "<none>");
}

TEST_F(DiagramPictureTest, OnlyDiagramWindowsGiveAPicture) {
    CZylReportDiagramComponent diagram;
    EXPECT_EQ(diagram.SetDiagram(nullptr), 1001);
    EXPECT_EQ(diagram.SetDiagram(mainWindow()->m_hWnd), 1001);
    EXPECT_EQ(diagram.HasPicture(), 0);
}

TEST_F(DiagramPictureTest, DiagramsAreNamedByTheirWholeTitle) {
    HWND first = chart("Run 1");
    HWND tenth = chart("Run 10");
    // "Run 1" begins "Run 10", so matching by prefix could give the wrong window; "run 10" shows
    // that case is ignored. Each document is a temporary, gone before the IsWindow checks below.
    EXPECT_EQ(CRepDiagramDocument("Run 1").GetWindow(), first);
    EXPECT_EQ(CRepDiagramDocument("run 10").GetWindow(), tenth);
    EXPECT_EQ(CRepDiagramDocument("Run").GetWindow(), nullptr);
    EXPECT_EQ(CRepDiagramDocument("").GetWindow(), nullptr);
    // Windows named stay open.
    EXPECT_TRUE(IsWindow(first));
    EXPECT_TRUE(IsWindow(tenth));
}

}  // namespace
