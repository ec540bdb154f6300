// The live preview: the image follows updates, the toggle and restore
// commands show the original, and ending keeps or undoes the result.
#include <gtest/gtest.h>

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <zylbase/oper_preview.h>

#include <vector>

namespace {

// Control numbers that open() hands to operSetId. The hook recognises the commands by these
// numbers alone, so another one such as 1234 is left unanswered.
constexpr UINT kToggle = 84, kRestore = 83, kUpdate = 82;

// The preview under test: destination = offset - source.
struct Settings {
    // The context given to the preview routines. Tests change offset between commands to see
    // whether the image was computed again, and count the calls in the other two fields.
    int offset = 255;
    int runs = 0;
    int quickRestores = 0;
};

int invertInto(WORD source, WORD destination, void* context)
{
    auto* s = static_cast<Settings*>(context);
    ++s->runs;
    WORD width = 0, height = 0;
    bmpGetDimension(source, &width, &height);
    // The size is taken from the source. The original holds values from 0 to 23, so the offsets of
    // 100, 200 and 255 used here give results from 77 to 255, which never go below zero or above a
    // byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmpWritePixel(destination, x, y, DWORD(s->offset - int(bmpReadPixel(source, x, y, 1))), 1);
    return 1;
}

// Puts the original back but marks pixel (0, 0), so that a test sees
// which way the original came back.
int quickRestore(WORD source, WORD destination, void* context)
{
    ++static_cast<Settings*>(context)->quickRestores;
    kpxCopyImage(source, destination);
    // The original has 0 here and the inverted preview 255, so a 7 can come only from this
    // routine.
    bmpWritePixel(destination, 0, 0, 7, 1);
    return 1;
}

// Gives each test an image with known pixels and a plain window in the role of the dialog, with
// the toggle as its child. No message loop runs: open() and command() call the hook directly with
// the messages a dialog would get.
class OperPreview : public ::testing::Test {
protected:
    void SetUp() override {
        image = imgAlloc(4, 3, 1);
        ASSERT_NE(image, KPX_NO_BUFFER);
        fillOriginal();
        dialog = CreateWindowEx(0, "Static", "dialog", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
        toggle = CreateWindowEx(0, "Button", "Preview", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 50, 10, dialog,
                                reinterpret_cast<HMENU>(UINT_PTR(kToggle)), nullptr, nullptr);
        ASSERT_NE(toggle, nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys the toggle with it, so the toggle needs no call of its
        // own.
        DestroyWindow(dialog);
        imgFree(image);
        if (result != KPX_NO_BUFFER)
            imgFree(result);
    }

    // Pixel (x, y) gets 10 * y + x, so all twelve values differ and a shifted or swapped pixel
    // would show.
    void fillOriginal() {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                bmpWritePixel(image, x, y, DWORD(10 * y + x), 1);
    }
    // Goes through the order a dialog uses: create the preview, tell it the control numbers, then
    // send WM_INITDIALOG. With an active preview this last step already runs the routine once, so
    // the image is changed when open() returns.
    HPREVIEW open(BOOL active = TRUE, OPER_PREVIEW_PROC restore = nullptr) {
        HPREVIEW p = operInitPreview(image, active, invertInto, restore, &settings);
        EXPECT_NE(p, nullptr);
        operSetId(p, kToggle, kRestore, kUpdate);
        EXPECT_EQ(operDlgHook(p, dialog, WM_INITDIALOG, 0, 0), TRUE);
        return p;
    }
    // The low word carries the control number, and the high word 0 is the notification code of a
    // button click.
    INT_PTR command(HPREVIEW p, UINT id) { return operDlgHook(p, dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // The image's pixels, row by row.
    std::vector<int> pixels(WORD buffer) const {
        std::vector<int> v;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                v.push_back(int(bmpReadPixel(buffer, x, y, 1)));
        return v;
    }
    // A negative offset asks for the untouched original, any other for what invertInto makes of
    // it. For pixel (1, 2), holding 21, offset 100 gives 79 and -1 gives 21.
    std::vector<int> expected(int offset) const {
        std::vector<int> v;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                v.push_back(offset < 0 ? 10 * y + x : offset - (10 * y + x));
        return v;
    }

    WORD image = KPX_NO_BUFFER;
    WORD result = KPX_NO_BUFFER;
    HWND dialog = nullptr, toggle = nullptr;
    Settings settings;
};

TEST_F(OperPreview, FollowsUpdatesAndKeepsOrUndoesTheResult)
{
    for (BOOL keep : {TRUE, FALSE}) {
        SCOPED_TRACE(keep ? "keep" : "cancel");
        // The first round leaves a changed image and used counters behind, so both are set anew
        // for the second.
        settings = Settings{};
        fillOriginal();
        HPREVIEW p = open();
        EXPECT_EQ(IsDlgButtonChecked(dialog, int(kToggle)), UINT(BST_CHECKED));
        EXPECT_EQ(pixels(image), expected(255));
        // Pixel (1, 0) holds 1 in the original and 254 in the first preview. The expected 99 is
        // 100 - 1, whereas working on the preview would give 100 - 254.
        settings.offset = 100;
        EXPECT_EQ(command(p, kUpdate), TRUE);
        EXPECT_EQ(pixels(image), expected(100)) << "the preview is computed from the original, not the last preview";
        EXPECT_EQ(command(p, 1234), FALSE);
        EXPECT_EQ(operDlgHook(p, dialog, WM_PAINT, 0, 0), FALSE);
        // One run from opening and one from the update. The unknown command and WM_PAINT added
        // none.
        EXPECT_EQ(settings.runs, 2);
        EXPECT_TRUE(operExitPreview(p, keep, KPX_NO_BUFFER, 0));
        EXPECT_EQ(pixels(image), expected(keep ? 100 : -1));
    }
}

TEST_F(OperPreview, ToggleAndRestoreShowTheOriginal)
{
    HPREVIEW p = open();
    // A real click would flip the box before the command is sent. The hook is called directly
    // here, so the test changes the box first, and the hook then reads its state.
    CheckDlgButton(dialog, int(kToggle), BST_UNCHECKED);
    EXPECT_EQ(command(p, kToggle), TRUE);
    EXPECT_EQ(pixels(image), expected(-1));
    // Changed while the preview is off, so the 200 seen after switching it on again shows that the
    // routine ran anew and no stored preview was shown.
    settings.offset = 200;
    command(p, kUpdate);
    EXPECT_EQ(pixels(image), expected(-1)) << "no update while the preview is off";
    CheckDlgButton(dialog, int(kToggle), BST_CHECKED);
    command(p, kToggle);
    EXPECT_EQ(pixels(image), expected(200));
    EXPECT_EQ(command(p, kRestore), TRUE);
    EXPECT_EQ(pixels(image), expected(-1));
    // After a restore, unlike after switching the toggle off, an update brings the preview back.
    command(p, kUpdate);
    EXPECT_EQ(pixels(image), expected(200));
    // Ending with the original on show keeps the original.
    command(p, kRestore);
    EXPECT_TRUE(operExitPreview(p, TRUE, KPX_NO_BUFFER, 0));
    EXPECT_EQ(pixels(image), expected(-1));
}

TEST_F(OperPreview, QuickRestoreServesTheDialogButNotTheEnd)
{
    HPREVIEW p = open(TRUE, quickRestore);
    command(p, kRestore);
    EXPECT_EQ(settings.quickRestores, 1);
    EXPECT_EQ(pixels(image)[0], 7);
    // The quick routine would leave its 7 in the first pixel again, so the end must restore from
    // the preview's own copy of the original.
    EXPECT_TRUE(operExitPreview(p, FALSE, KPX_NO_BUFFER, 0));
    EXPECT_EQ(pixels(image), expected(-1)) << "cancel puts the true original back";
}

TEST_F(OperPreview, ResultBufferTakesThePreviewAndTheImageItsOriginal)
{
    // Made 2 by 2 on purpose: the result must take on the preview's 4 by 3 size. It is a member of
    // the fixture so that TearDown frees it.
    result = imgAlloc(2, 2, 1);
    HPREVIEW p = open();
    EXPECT_TRUE(operExitPreview(p, TRUE, result, 0));
    EXPECT_EQ(pixels(result), expected(255));
    EXPECT_EQ(pixels(image), expected(-1));
}

TEST_F(OperPreview, InactiveOrEmptyImagesAreNeverTouched)
{
    // An inactive preview never calls the routine, whatever commands arrive, and the end has
    // nothing to undo.
    HPREVIEW p = open(FALSE);
    EXPECT_FALSE(IsWindowEnabled(toggle)) << "the toggle is disabled when no preview can run";
    EXPECT_EQ(IsDlgButtonChecked(dialog, int(kToggle)), UINT(BST_UNCHECKED));
    command(p, kUpdate);
    command(p, kToggle);
    EXPECT_EQ(settings.runs, 0);
    EXPECT_TRUE(operExitPreview(p, FALSE, KPX_NO_BUFFER, 0));
    EXPECT_EQ(pixels(image), expected(-1));

    const WORD empty = imgAlloc(1, 1, 1);
    // The buffer loses its image while its number stays in use until imgFree below.
    bmpFree(empty);
    // Both cases still yield a preview handle, and ending it succeeds, so a dialog can go through
    // its usual calls without a special case.
    for (WORD target : {empty, WORD(KPX_NO_BUFFER)}) {
        HPREVIEW q = operInitPreview(target, TRUE, invertInto, nullptr, &settings);
        ASSERT_NE(q, nullptr);
        operSetId(q, kToggle, kRestore, kUpdate);
        operDlgHook(q, dialog, WM_INITDIALOG, 0, 0);
        command(q, kUpdate);
        EXPECT_TRUE(operExitPreview(q, TRUE, KPX_NO_BUFFER, 0));
    }
    EXPECT_EQ(settings.runs, 0);
    imgFree(empty);
}

TEST_F(OperPreview, NullPreviewOnlyAnswersInitialisation)
{
    // A dialog procedure answers TRUE to WM_INITDIALOG to let the system set the focus, so this
    // must hold without a preview too.
    EXPECT_EQ(operDlgHook(nullptr, dialog, WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(operDlgHook(nullptr, dialog, WM_COMMAND, kUpdate, 0), FALSE);
    EXPECT_FALSE(operSetId(nullptr, 1, 2, 3));
    EXPECT_FALSE(operExitPreview(nullptr, TRUE, KPX_NO_BUFFER, 0));
}

TEST_F(OperPreview, EveryFrameComesBackOnCancel)
{
    const WORD stack = imgAlloc(1, 1, 1);
    ASSERT_TRUE(bmpCreateStack(stack, 2, 2, 3, 8, 256));
    for (int f = 0; f < 3; ++f) {
        bmpSetFrame(stack, f);
        bmpWritePixel(stack, 1, 1, DWORD(f + 1), 1);
    }
    // Frame 1 is neither the first frame nor the one zeroAll stops at, so finding it current after
    // the end shows that the frame position was put back along with the pixels.
    bmpSetFrame(stack, 1);
    // The preview routine of a dialog writes every frame.
    auto zeroAll = [](WORD, WORD destination, void*) -> int {
        for (int f = 0; f < 3; ++f) {
            bmpSetFrame(destination, f);
            bmpWritePixel(destination, 1, 1, 0, 1);
        }
        return 1;
    };
    HPREVIEW p = operInitPreview(stack, TRUE, zeroAll, nullptr, nullptr);
    operDlgHook(p, dialog, WM_INITDIALOG, 0, 0);
    EXPECT_TRUE(operExitPreview(p, FALSE, KPX_NO_BUFFER, 0));
    EXPECT_EQ(bmpGetFrame(stack), 1);
    for (int f = 0; f < 3; ++f) {
        bmpSetFrame(stack, f);
        EXPECT_EQ(bmpReadPixel(stack, 1, 1, 1), DWORD(f + 1)) << "frame " << f;
    }
    imgFree(stack);
}

}  // namespace
