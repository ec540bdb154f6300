// Choosing the diagram of a diagram component and loading diagram files,
// in an application started as the host starts it: the choice dialog is
// answered by messages (its list read, an entry chosen, OK or Cancel), a
// diagram file opens through a document template as the host's does, and
// the pictures taken are drawn and checked on their pixels.
#include "choice_dialog.h"
#include "diagram_component.h"

#include <afx/doctemplate.h>
#include <afx/document.h>
#include <afx/frame.h>
#include <diagram_fixture.h>
#include <orvtest/dib_canvas.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <zylutil/profile.h>

#include <strings.h>

#include <filesystem>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Diagram files open as the host opens them: the library loads the file
// into a new window, whose frame holds the document.
class DiagramFileTemplate : public CDocTemplate {
public:
    // No resource and no classes are given, because this template creates nothing itself; it only
    // recognises paths and passes them to dgmLoadFile.
    DiagramFileTemplate() : CDocTemplate(0, nullptr, nullptr, nullptr) {}
    // The template reports no documents of its own, so a walk through its documents ends at once.
    POSITION GetFirstDocPosition() const override { return nullptr; }
    CDocument* GetNextDoc(POSITION&) const override { return nullptr; }
    void SetDefaultTitle(CDocument*) override {}
    Confidence MatchDocType(LPCSTR path, CDocument*& match) override {
        match = nullptr;
        const size_t length = path ? std::strlen(path) : 0;
        // The name must be longer than the extension alone, and case does not matter: "a.DGM"
        // matches, ".dgm" does not, and a null path counts as length 0. The match stays null, so a
        // file is never reported here as already open.
        return length > 4 && strcasecmp(path + length - 4, ".dgm") == 0 ? yesAttemptNative : noAttempt;
    }
    CDocument* OpenDocumentFile(LPCSTR path, BOOL) override {
        HWND window = path ? dgmLoadFile(path) : nullptr;
        // Only a window that already has a permanent object is accepted, and its class is checked
        // before the cast. A null path, a failed load or a window of another kind all end in a
        // null document.
        CWnd* frame = window ? CWnd::FromHandlePermanent(window) : nullptr;
        auto* document = frame && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                             ? static_cast<CFrameWnd*>(frame)->GetActiveDocument()
                             : nullptr;
        // FALSE keeps the path out of the list of recent files.
        if (document) document->SetPathName(path, FALSE);
        return document;
    }
};

std::vector<BYTE> bytesOf(HENHMETAFILE metafile) {
    // A null metafile gives an empty vector, so a missing picture compares unequal to a real one
    // instead of failing.
    const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    std::vector<BYTE> bytes(size);
    if (size) GetEnhMetaFileBits(metafile, size, bytes.data());
    return bytes;
}

// Dark pixels of the component drawn into its bounds: the picture's
// lines and texts; the placeholder draws only light grey.
int darkPixels(CZylReportChartPicture& picture) {
    orvtest::DibCanvas canvas(1200, 800);
    picture.Draw(canvas.dc);
    int dark = 0;
    // Every second pixel in both directions is looked at, 600 by 400 samples. Red plus green must
    // stay below 200: black gives 0, while a light grey of 192 gives 384 and is not counted.
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 1200; x += 2) dark += GetRValue(canvas.at(x, y)) + GetGValue(canvas.at(x, y)) < 200;
    return dark;
}

class DiagramChoiceTest : public DiagramFixture {
protected:
    void SetUp() override {
        DiagramFixture::SetUp();
        appWriteProfileInt("System", "DgmClip", 2, 0);
        AfxGetApp()->AddDocTemplate(new DiagramFileTemplate);  // the document manager owns it
        // The bounds are as large as the canvas in darkPixels, so the whole drawing is sampled.
        diagram.Create(CRect(0, 0, 1200, 800));
    }
    void TearDown() override {
        // The handler's context is a local variable of a test, so it must not stay registered once
        // that test is over.
        winSetModalDialogHandler(nullptr, nullptr);
        DiagramFixture::TearDown();
    }

    // Only the first call returns a window, and the calls after it name none; they rely on
    // following dgmCreateWindow directly. The values form a single row, and the name also serves
    // as the title.
    HWND chart(const char* name, const std::vector<double>& values) {
        HWND window = dgmCreateWindow(name);
        EXPECT_TRUE(window);
        EXPECT_EQ(dgmDataDim(1, int(values.size())), 1);
        setRow(values);
        dgmSetTitle(name);
        EXPECT_EQ(dgmShow(), 1);
        return window;
    }

    // The picture that the component would hold after taking `window`.
    static std::vector<BYTE> pictureOf(HWND window) {
        // A fresh component takes the picture the same way, so comparing bytes tells which diagram
        // another component holds.
        CZylReportDiagramComponent reference;
        EXPECT_EQ(reference.SetDiagram(window), 0);
        return bytesOf(reference.GetMetafile());
    }

    CZylReportDiagramComponent diagram;
};

TEST_F(DiagramChoiceTest, TheOnlyDiagramIsTakenUnlessForcedElseTheUserChooses) {
    struct Case {
        const char* what;
        int diagrams;
        BOOL force;
        int choose, answer;  // the list entry chosen, newest diagram first
        bool dialog;
        int taken;  // the diagram taken (in the order made), -1 none
    };
    // The list shows the newest diagram first, while "taken" counts in the order made. With three
    // open, entry 2 is "Run 1" (taken 0), entry 1 is "Run 2" (taken 1) and entry 0 is "Run 3"
    // (taken 2).
    const Case cases[] = {
        {"no diagram open", 0, TRUE, 0, IDOK, false, -1},
        {"one, not forced", 1, FALSE, 0, IDOK, false, 0},
        {"one, forced: OK", 1, TRUE, 0, IDOK, true, 0},
        {"one, forced: Cancel", 1, TRUE, 0, IDCANCEL, true, -1},
        {"three: the last entry chosen", 3, FALSE, 2, IDOK, true, 0},
        {"three: the second entry chosen", 3, TRUE, 1, IDOK, true, 1},
        {"three: Cancel", 3, TRUE, 1, IDCANCEL, true, -1},
        {"three: a double click on the first entry", 3, TRUE, 0, kDoubleClick, true, 2},
    };
    const char* names[] = {"Run 1", "Run 2", "Run 3"};
    // The rows differ in values and the names in text, so a wrongly chosen diagram gives different
    // picture bytes.
    const std::vector<double> rows[] = {{0, 40, 10, 80}, {90, 10, 60, 5, 70}, {10, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HWND> windows;
        for (int i = 0; i < c.diagrams; ++i) windows.push_back(chart(names[i], rows[i]));
        // The component is shared by all cases; without clearing it, a cancelled choice would
        // still show the picture of the case before.
        diagram.ClearPicture();
        ChoiceDialogRun run;
        run.choose = c.choose;
        run.answer = c.answer;
        winSetModalDialogHandler(&answerChoiceDialog, &run);
        // The result must be true exactly when a diagram was taken: false for Cancel and for no
        // open diagram.
        EXPECT_EQ(diagram.ChooseDiagram(c.force), c.taken >= 0);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.shown, c.dialog ? 1 : 0);
        if (c.dialog) {
            // Reversing the first c.diagrams names gives the expected list: for three, "Run 3",
            // "Run 2", "Run 1".
            EXPECT_EQ(run.listed, std::vector<std::string>(std::make_reverse_iterator(names + c.diagrams),
                                                           std::make_reverse_iterator(names)));
            EXPECT_EQ(run.firstChosen, 0);
        }
        if (c.taken >= 0) {
            EXPECT_EQ(bytesOf(diagram.GetMetafile()), pictureOf(windows[size_t(c.taken)]));
            EXPECT_GT(darkPixels(diagram), 500);
        } else {
            EXPECT_EQ(diagram.HasPicture(), 0);
        }
        for (HWND window : windows) {
            EXPECT_TRUE(IsWindow(window)) << "chosen diagrams stay open";
            // Each case counts on only its own diagrams being open, so they are closed before the
            // next one starts.
            docDestroy(window);
        }
    }
}

TEST_F(DiagramChoiceTest, ADiagramFileIsTakenAndOnlyTheWindowLoadedForItIsDestroyed) {
    const fs::path file = orvtest::tempDir() / "counts.dgm";
    HWND made = chart("Counts", {5, 60, 20, 90, 40});
    ASSERT_EQ(dgmSaveFile(made, file.c_str()), 1u);
    // The picture is taken while the window still exists, as the yardstick for the one loaded from
    // the file.
    const std::vector<BYTE> expected = pictureOf(made);
    docDestroy(made);
    // No diagram may be open here, or the count after the load could not show that the loaded
    // window was closed again.
    ASSERT_EQ(docGetCount(DOCTYPE_DIAGRAM, FALSE), 0);

    diagram.LoadDiagramFile(file.c_str());
    ASSERT_EQ(diagram.HasPicture(), 1);
    EXPECT_EQ(bytesOf(diagram.GetMetafile()), expected);
    EXPECT_GT(darkPixels(diagram), 500);
    EXPECT_EQ(docGetCount(DOCTYPE_DIAGRAM, FALSE), 0) << "the window loaded for the picture is gone";

    // A diagram that is open already is taken and stays open; so do others.
    HWND other = chart("Other", {1, 2, 3});
    // The file is now opened as a user would have it open, before the component asks for it.
    ASSERT_TRUE(docLoad(file.c_str(), 0));
    HWND open = docIsOpen(file.c_str(), nullptr, DOCTYPE_DIAGRAM);
    ASSERT_TRUE(open);
    ShowWindow(other, SW_HIDE);
    // Without this the picture of the first load would satisfy the next check.
    diagram.ClearPicture();
    diagram.LoadDiagramFile(file.c_str());
    EXPECT_EQ(diagram.HasPicture(), 1);
    EXPECT_TRUE(IsWindow(open));
    EXPECT_TRUE(IsWindow(other)) << "a hidden diagram of another file is no concern of the load";
    // The two are "Other" and the window of the file; a second window for the same file would make
    // it three.
    EXPECT_EQ(docGetCount(DOCTYPE_DIAGRAM, FALSE), 2);
}

TEST_F(DiagramChoiceTest, FilesThatGiveNoDiagramLeaveTheComponentEmptyWithoutAMessage) {
    const fs::path bad = orvtest::tempDir() / "bad.dgm", text = orvtest::tempDir() / "notes.txt";
    orvtest::writeFile(bad, "no diagram at all");
    orvtest::writeFile(text, "notes");
    HWND open = chart("Run 1", {3, 1, 4, 1, 5});
    const struct {
        fs::path file;
        int picture;  // what the component holds afterwards
    } cases[] = {
        {orvtest::tempDir() / "missing.dgm", 0},
        {bad, 0},
        {text, 1},  // no diagram file: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Each case starts with a picture, so 0 afterwards means that the load cleared it and 1
        // that it was left alone.
        ASSERT_EQ(diagram.SetDiagram(open), 0);
        diagram.LoadDiagramFile(c.file.c_str());
        EXPECT_EQ(diagram.HasPicture(), c.picture);
        // Only "Run 1" may be open, so a failed load must not leave a window behind.
        EXPECT_EQ(docGetCount(DOCTYPE_DIAGRAM, FALSE), 1);
    }
    // The text is streamed only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(DiagramChoiceTest, ARecordFolderGivesItsFirstDiagramFileThatThePatternNames) {
    const fs::path folder = orvtest::tempDir() / "record 5000";
    // By name this folder comes before the diagram files, so a search that took folders for files
    // would stop at it.
    fs::create_directories(folder / "a.dgm");  // a folder that the pattern names
    orvtest::writeFile(folder / "a.txt", "notes");
    HWND made = chart("Second", {7, 3, 9});
    // "c.dgm" is saved before "b.dgm", so taking the first by name and taking the first written
    // give different pictures.
    ASSERT_EQ(dgmSaveFile(made, (folder / "c.dgm").c_str()), 1u);
    const std::vector<BYTE> second = pictureOf(made);
    docDestroy(made);
    made = chart("First", {1, 8, 2, 6});
    ASSERT_EQ(dgmSaveFile(made, (folder / "b.dgm").c_str()), 1u);
    const std::vector<BYTE> first = pictureOf(made);
    docDestroy(made);
    fs::create_directories(orvtest::tempDir() / "elsewhere");
    // This diagram stays open on purpose: it supplies the picture each case starts with and
    // accounts for the one window counted after each load. Its file is what the pattern with "../"
    // would reach outside the record folder.
    ASSERT_EQ(dgmSaveFile(chart("Outside", {4, 4}), (orvtest::tempDir() / "elsewhere" / "x.dgm").c_str()), 1u);

    // "*.*" also names the folder "a.dgm" and the note "a.txt", yet "b.dgm" must be taken.
    // Patterns that name no diagram file, or that lead out of the folder, must leave no picture.
    const struct {
        const char* pattern;
        const std::vector<BYTE>* taken;  // null: the picture is cleared
    } cases[] = {
        {"*.*", &first},  {"*.dgm", &first}, {"c*", &second},          {"*.txt", nullptr},
        {"z*", nullptr},  {"../elsewhere/*.dgm", nullptr},             {"/tmp/*.dgm", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        diagram.SetDocumentPattern(c.pattern);
        // A picture is set beforehand, so that an empty component afterwards proves the clearing.
        ASSERT_EQ(diagram.SetDiagram(docGetFirstWindow(DOCTYPE_DIAGRAM)), 0);
        diagram.LoadFromDocumentFolder(folder.string());
        if (c.taken)
            EXPECT_EQ(bytesOf(diagram.GetMetafile()), *c.taken);
        else
            EXPECT_EQ(diagram.HasPicture(), 0);
        EXPECT_EQ(docGetCount(DOCTYPE_DIAGRAM, FALSE), 1) << "only the window of \"Outside\"";
    }
    diagram.SetDocumentPattern("*.dgm");
    // The picture left by the last case is already gone, so this checks that an empty folder name
    // brings none in.
    diagram.LoadFromDocumentFolder("");
    EXPECT_EQ(diagram.HasPicture(), 0) << "no folder";
}

// The insert tool's set-up of a new diagram or graph component.
TEST_F(DiagramChoiceTest, ANewPictureComponentGetsTheKitsSetting12) {
    int value = 0;
    // Before the set-up the component has no value 12 at all, so the value read below must come
    // from repInitPictureComponent.
    EXPECT_FALSE(diagram.GetValue(12, value));
    repInitPictureComponent(&diagram);
    ASSERT_TRUE(diagram.GetValue(12, value));
    EXPECT_EQ(value, 1);
    // A null component must be accepted; the check is simply that the call returns.
    repInitPictureComponent(nullptr);
}

}  // namespace
