// The module's image manager callback: the empty-item request, the item
// texts, pictures and protection, and the user's actions on graph items
// (delete, activate, operand roles, drag copy, selection).
#include "spectra_fixture.h"

#include <afx/gdi.h>
#include <afx/mdi.h>

#include <string>
#include <vector>

#include "files.h"
#include "gallery_tab.h"
#include "helpers.h"
#include "module.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmain/zylmdi.h"

namespace {

// Stands in for the host's main window: records the commands it is sent
// with the save override each one saw, and saves on command 104 as the
// host does, through the spectrum window's save.
class CommandRecorder : public CFrameWnd {
public:
    // Command number and save override of each command, in the order received.
    std::vector<std::pair<UINT, WORD>> seen;

    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The override is noted before the save runs, because it is only set for the duration of
        // the command; afterwards the module is back at 0xFFFF.
        seen.emplace_back(LOWORD(wParam), spectra::module().saveOverride);
        if (LOWORD(wParam) == 104) static_cast<CZylMDI*>(spectra::module().frame)->SaveSubDoc(0, 1);
        return TRUE;
    }
};

// The helpers below build the messages the image manager would send and pass them straight to
// vurGalleryNotify. Requests carry a preset answer, so a test can tell an answer of zero or an
// empty text from no answer at all.
class GalleryNotify : public SpectraFixture {
protected:
    // The recorder as the application's main window for one test.
    CommandRecorder* recordCommands() {
        recorder = new CommandRecorder;
        EXPECT_TRUE(recorder->Create(nullptr, "Recorder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
        app->m_pMainWnd = recorder;
        return recorder;
    }
    void TearDown() override {
        if (recorder) {
            // The application gets the fixture's frame back before the recorder goes, so its main
            // window pointer never refers to a destroyed window. An MFC frame window deletes
            // itself when destroyed, hence no delete here.
            app->m_pMainWnd = mainFrame;
            recorder->DestroyWindow();
        }
        SpectraFixture::TearDown();
    }

    // Stays null in tests that record no commands, and TearDown then leaves the main window alone.
    CommandRecorder* recorder = nullptr;

    static LRESULT action(UINT code, WORD origin, WORD first, WORD second = 0) {
        // The origin fills the low word, the first number the third byte and the second number the
        // top byte: origin 5 with 1 and 6 gives 0x06010005. Both numbers must therefore fit in a
        // byte.
        const DWORD packed = origin | (static_cast<DWORD>(first & 0xFF) << 16) | (static_cast<DWORD>(second) << 24);
        return vurGalleryNotify(nullptr, WM_TBNOTIFY, code, static_cast<LPARAM>(packed));
    }
    static DWORD_PTR emptyRequest(WORD type, WORD item, DWORD opcode = 25) {
        tagTBREQUEST r{};
        r.dwMagic = TBREQUEST_MAGIC;
        r.dwOpcode = opcode;
        r.wType = type;
        r.wItem = item;
        // A request the module ignores keeps this value, which differs from both real answers, 0
        // and 1.
        r.dwResult = static_cast<DWORD_PTR>(-1);
        vurGalleryNotify(nullptr, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
        return r.dwResult;
    }
    static std::string tip(UINT code, WORD item) {
        // The preset text shows whether the callback wrote anything; an empty slot must replace it
        // with an empty string.
        char text[100] = "unchanged";
        tagTBTIPTEXT r{nullptr, TBREQUEST_MAGIC, code, item, text, sizeof text};
        vurGalleryNotify(nullptr, WM_TBNOTIFY, code, reinterpret_cast<LPARAM>(&r));
        return text;
    }
};

TEST_F(GalleryNotify, EmptyItemRequestAnswersOnlyForGraphs) {
    start();
    fill(2, {1, 2, 3});
    const DWORD_PTR untouched = static_cast<DWORD_PTR>(-1);
    struct Case {
        WORD type, item;
        DWORD opcode;
        DWORD_PTR result;
    } cases[] = {
        {TBTYPE_GRAPH, 1, 25, 1},          // empty slot
        {TBTYPE_GRAPH, 2, 25, 0},          // a spectrum
        {TBTYPE_IMAGE, 1, 25, untouched},  // images are not the module's
        {TBTYPE_GRAPH, 1, 22, untouched},  // other opcodes are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(emptyRequest(c.type, c.item, c.opcode), c.result)
            << "type " << c.type << " item " << c.item << " opcode " << c.opcode;
}

TEST_F(GalleryNotify, TextsPictureAndProtection) {
    start();
    fill(3, std::vector<double>(4096, 1.0), 0, 1, "Edge");
    EXPECT_EQ(tip(TBN_PICTURETIP, 1), "") << "an empty slot has no information line";
    EXPECT_EQ(tip(TBN_PICTURETIP, 3), "4096 " + vurString(1005));
    EXPECT_EQ(tip(TBN_LABELTIP, 3), "Edge");

    page->item(3).protection = 1;
    for (WORD item : {WORD(3), WORD(4)}) {
        tagTBREQUEST r{};
        r.wItem = item;
        // Neither 1 nor 0, so both the protected and the unprotected item need a written answer.
        r.dwResult = 7;
        vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_PROTECTED, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.dwResult, item == 3 ? 1u : 0u) << "item " << item;
    }

    tagTBMINIPIC picture{nullptr, TBREQUEST_MAGIC, TBN_MINIPIC, nullptr, 3, 64, 48, nullptr};
    vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_MINIPIC, reinterpret_cast<LPARAM>(&picture));
    ASSERT_NE(picture.pPicture, nullptr);
    // The callback creates the bitmap and the caller owns it. The field is an untyped pointer, so
    // the cast is needed for the right destructor to run.
    delete static_cast<CBitmap*>(picture.pPicture);
}

TEST_F(GalleryNotify, TabPictureAndItsMask) {
    start();
    HBITMAP picture = ::LoadBitmap(vurGetModuleInstance(), MAKEINTRESOURCE(1000));
    HBITMAP mask = ::LoadBitmap(vurGetModuleInstance(), MAKEINTRESOURCE(1010));
    ASSERT_TRUE(picture && mask);
    BITMAP p{}, m{};
    ASSERT_TRUE(::GetObject(picture, sizeof p, &p) && ::GetObject(mask, sizeof m, &m));
    EXPECT_EQ(p.bmWidth, 16);
    EXPECT_EQ(p.bmHeight, 16);
    EXPECT_EQ(m.bmWidth, 16);
    EXPECT_EQ(m.bmHeight, 16);
    HDC pictureDC = ::CreateCompatibleDC(nullptr), maskDC = ::CreateCompatibleDC(nullptr);
    // The old objects are kept because GDI does not delete a bitmap while it is selected into a
    // device context; they are put back before the cleanup.
    HGDIOBJ oldPicture = ::SelectObject(pictureDC, picture), oldMask = ::SelectObject(maskDC, mask);
    // The mask is black where the graph shows and white around it; the
    // graph is a white frame with a red curve.
    int shown = 0, red = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF inMask = ::GetPixel(maskDC, x, y), inPicture = ::GetPixel(pictureDC, x, y);
            if (inMask == RGB(0, 0, 0)) {
                ++shown;
                red += inPicture == RGB(220, 0, 0);
            } else {
                EXPECT_EQ(inMask, RGB(255, 255, 255)) << x << "," << y;
                // Masked drawing usually keeps the background where the mask is white and then
                // combines the picture with it; black there adds nothing, any other colour would
                // show around the graph.
                EXPECT_EQ(inPicture, RGB(0, 0, 0)) << "black under the transparent part: " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(::GetPixel(maskDC, 0, 0), RGB(255, 255, 255)) << "the corner is transparent";
    EXPECT_EQ(::GetPixel(maskDC, 8, 8), RGB(0, 0, 0)) << "the middle shows";
    // The frame and its inside must cover well over half of the 256 pixels.
    EXPECT_GT(shown, 150);
    EXPECT_GT(red, 5) << "the curve";
    ::SelectObject(pictureDC, oldPicture);
    ::SelectObject(maskDC, oldMask);
    ::DeleteDC(pictureDC);
    ::DeleteDC(maskDC);
    ::DeleteObject(picture);
    ::DeleteObject(mask);
}

TEST_F(GalleryNotify, SaveWritesTheSelectedSpectraThroughTheHostsSaveCommand) {
    start(20, true);
    const std::filesystem::path dir = orvtest::tempDir();
    const char* names[] = {"one", "two", "three"};
    for (WORD n = 1; n <= 3; ++n) {
        // Channel counts 3, 4, 5 and first values 10, 20, 30 differ per slot, so a file read back
        // tells which spectrum was written to it.
        fill(n, std::vector<double>(n + 2, n * 10.0), 0, 1, names[n - 1]);
        vurCopyText(slot(n).path, (dir / (std::string(names[n - 1]) + ".ovs")).string().c_str());
    }
    CommandRecorder* main = recordCommands();
    // Two selected: the save covers the selection even from another item.
    for (WORD n : {1, 3}) vurSetSelection(n, TRUE);
    action(1001, 1, 2);
    EXPECT_TRUE(main->seen.empty()) << "origin 1 is no save";
    // Item 2 is not selected, yet the save goes to the selected 1 and 3 and leaves 2 out.
    action(1001, 5, 2);
    const std::vector<std::pair<UINT, WORD>> once = {{104, 1}, {104, 3}};
    EXPECT_EQ(main->seen, once) << "command 104 per selected spectrum, with it as the override";
    // 0xFFFF stands for no override; one left behind would redirect a later save.
    EXPECT_EQ(spectra::module().saveOverride, 0xFFFF);
    EXPECT_FALSE(std::filesystem::exists(dir / "two.ovs"));
    // Each file holds its own slot's spectrum, whatever slot the save named.
    for (WORD n : {1, 3}) {
        // Slot 6 is only used for reading back, so the spectra being checked stay as they are.
        ASSERT_TRUE(load(vurReadNativeFile, (dir / (std::string(names[n - 1]) + ".ovs")).string(), 6)) << n;
        EXPECT_EQ(slot(6).header.channels, n + 2u);
        EXPECT_DOUBLE_EQ(slot(6).values[0], n * 10.0);
    }

    // A single selected spectrum: the item alone.
    main->seen.clear();
    // Now only 1 is selected. A selection of one does not count as a group, so the save takes the
    // item it names, 2.
    vurSetSelection(3, FALSE);
    action(1001, 5, 2);
    const std::vector<std::pair<UINT, WORD>> alone = {{104, 2}};
    EXPECT_EQ(main->seen, alone);
    EXPECT_TRUE(std::filesystem::exists(dir / "two.ovs"));
}

TEST_F(GalleryNotify, FilingInTheImageDatabase) {
    start();
    fill(1, {1, 2, 3});
    CommandRecorder* main = recordCommands();
    // Without the image database's entry point the list's filing does nothing.
    action(1003, 5, 1);
    EXPECT_TRUE(main->seen.empty());
    EXPECT_EQ(spectra::module().insertSpectrumRecord, nullptr);
    // Origin 513 sends 3480 once; origin 515 sends 3480 and then 3479. Filing has to come first,
    // as the repeated query could not find the new record otherwise.
    action(1003, 513, 1);
    action(1003, 515, 1);
    const std::vector<std::pair<UINT, WORD>> sent = {{3480, 0xFFFF}, {3480, 0xFFFF}, {3479, 0xFFFF}};
    EXPECT_EQ(main->seen, sent) << "the record view files, the double click files and repeats the query";
}

TEST_F(GalleryNotify, TheGraphTabActivatesTheSpectrumWindowAsItIs) {
    start(20, true);
    auto* spectrumWindow = static_cast<CMDIChildWnd*>(spectra::module().frame);
    auto* other = new CMDIChildWnd;
    ASSERT_TRUE(other->Create(nullptr, "Other", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                              mainFrame));
    spectrumWindow->ShowWindow(SW_MINIMIZE);
    mainFrame->MDIActivate(other);
    drainQueue();
    // Without the other window in front first, the activation checked below would prove nothing.
    ASSERT_EQ(mainFrame->MDIGetActive(), other);
    vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_TABVISIBLE, TBTYPE_IMAGE);
    drainQueue();
    EXPECT_EQ(mainFrame->MDIGetActive(), spectrumWindow);
    // Activation and restoring are separate: the window becomes the active one but stays an icon.
    EXPECT_TRUE(spectrumWindow->IsIconic()) << "a minimised spectrum window is not brought over the others";
    other->DestroyWindow();
}

TEST_F(GalleryNotify, DeleteSparesProtectedSelections) {
    start();
    for (WORD n = 1; n <= 5; ++n) fill(n, {1, 2, 3});
    for (WORD n : {1, 2, 3}) vurSetSelection(n, TRUE);
    // Protection of a single member blocks the whole group, so the unprotected 1 and 3 must
    // survive as well.
    page->item(2).protection = 1;
    action(1000, 5, 1);
    for (WORD n : {1, 2, 3}) EXPECT_EQ(slot(n).inUse, 1u) << "one protected of three deletes none: " << n;

    page->item(2).protection = 0;
    action(1000, 1, 1);
    EXPECT_EQ(slot(1).inUse, 1u) << "origin 1 is not a delete";
    action(1000, 5, 1);
    for (WORD n : {1, 2, 3}) EXPECT_EQ(slot(n).inUse, 0u) << "the whole selection goes: " << n;
    // The selection is cleared by hand so that the next delete meets an item outside any group.
    for (WORD n : {1, 2, 3}) vurSetSelection(n, FALSE);
    action(1000, 5, 4);
    EXPECT_EQ(slot(4).inUse, 0u) << "an unselected item alone";
    EXPECT_EQ(slot(5).inUse, 1u);
}

TEST_F(GalleryNotify, ActivationAndOperandRoles) {
    start();
    fill(3, {1, 2, 3});
    // Slot 4 directly follows the one activated below, so the search for a destination has to step
    // over it and reaches 5.
    page->item(4).protection = 1;
    action(TBN_ITEM, 1, 3);
    EXPECT_EQ(page->role(TBROLE_CURRENT), 3);
    EXPECT_EQ(page->role(TBROLE_SRC), 3);
    EXPECT_EQ(page->role(TBROLE_DEST), 5) << "the next writable slot after it";

    recordMessages();
    // For this code the first number is the role and the second the item, unlike the item actions,
    // where the first is the item.
    action(TBN_OPERAND, 5, TBROLE_SRC, 4);
    EXPECT_EQ(page->role(TBROLE_SRC), 4) << "a protected graph may be a source";
    EXPECT_TRUE(messages.empty());
    action(TBN_OPERAND, 5, TBROLE_DEST, 4);
    EXPECT_EQ(page->role(TBROLE_DEST), 5) << "a protected graph is no destination";
    EXPECT_EQ(messages.size(), 1u) << "the user is warned";
    action(TBN_OPERAND, 5, TBROLE_DEST, 7);
    EXPECT_EQ(page->role(TBROLE_DEST), 7);
}

TEST_F(GalleryNotify, DragCopyFillsTargetsInTurn) {
    start();
    fill(1, {1, 2, 3}, 0, 1, "One");
    fill(2, {4, 5}, 0, 1, "Two");
    for (WORD n : {1, 2}) vurSetSelection(n, TRUE);
    // A second number makes the item action a copy, here dragging item 1 to 6. The selection goes
    // along in order, 1 to 6 and 2 to 7, and nothing is written beyond that.
    action(TBN_ITEM, 5, 1, 6);
    EXPECT_STREQ(slot(6).header.title, "One");
    EXPECT_STREQ(slot(7).header.title, "Two");
    EXPECT_EQ(slot(8).inUse, 0u);
}

TEST_F(GalleryNotify, ClearingTheMultiSelectionKeepsTheActiveSpectrum) {
    start();
    for (WORD n : {1, 2, 3}) fill(n, {1, 2});
    // Activating 2 before everything is selected makes it the one whose selection must outlast the
    // clearing.
    activate(2);
    for (WORD n : {1, 2, 3}) vurSetSelection(n, TRUE);
    vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_CLEARMULTISEL, 0);
    EXPECT_FALSE(vurGetSelection(1));
    EXPECT_TRUE(vurGetSelection(2));
    EXPECT_FALSE(vurGetSelection(3));
}

}  // namespace
