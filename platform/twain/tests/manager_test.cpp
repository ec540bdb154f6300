// The source manager and the test source through DSM_Entry, as an
// application sees them: the order of the TWAIN states, the condition codes,
// the source list, the user's choice, and one transfer announced through
// the parent window.
#include <twain/twain.h>
#include <orvtest/orvtest.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Fixture that gives a test a loaded library, a parent window and a path for the source's
// settings, then helpers that each climb on top of the one before. openManager goes from state 2
// to 3, openSource on to 4, enableSource on to 5, and waitForEvent picks up the announcement that
// makes a transfer possible. app_ is the origin of every triplet, while source_ is filled on
// opening and then serves as the destination for the source's own triplets.
class Manager : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_ = LoadLibrary("Twain_32.DLL");
        ASSERT_NE(library_, nullptr);
        entry_ = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(library_, "DSM_Entry"));
        ASSERT_NE(entry_, nullptr);
        settings_ = (orvtest::tempDir() / "test_source.ini").string();
        // The test source takes its settings from the file named here, so a test that needs
        // particular values writes that file before it enables the source.
        setenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS", settings_.c_str(), 1);
        window_ = CreateWindow("STATIC", "parent", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        std::strcpy(app_.ProductName, "Manager test");
    }
    void TearDown() override
    {
        // Whatever a test left open is closed in order.
        TW_USERINTERFACE ui{0, 0, window_};
        // The results of these three calls are ignored on purpose: a test may end in any state,
        // and a step that does not fit the state reached just fails. The order mirrors the way up:
        // disable, close the source, close the manager.
        call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source_);
        call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window_);
        DestroyWindow(window_);
        winSetModalDialogHandler(nullptr, nullptr);
        unsetenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS");
        FreeLibrary(library_);
    }

    // A null destination addresses the manager itself, any other one a source.
    TW_UINT16 call(pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message, TW_MEMREF data)
    {
        return entry_(&app_, destination, group, argument, message, data);
    }
    // The condition code of the manager (null) or of the open source.
    TW_UINT16 condition(pTW_IDENTITY destination = nullptr)
    {
        // TWRC_FAILURE alone gives no reason; this second triplet fetches it and has to go to the
        // side that reported the failure.
        TW_STATUS status{};
        EXPECT_EQ(call(destination, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
        return status.ConditionCode;
    }
    void openManager() { ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window_), TWRC_SUCCESS); }
    void openSource()
    {
        openManager();
        // source_ is still zeroed here and names no source, which asks for the default one. The
        // manager writes the opened source's identity into it, and later calls depend on that.
        ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source_), TWRC_SUCCESS);
    }
    void enableSource()
    {
        openSource();
        // The first zero is ShowUI: the source is to work without showing its own dialog.
        TW_USERINTERFACE ui{0, 0, window_};
        ASSERT_EQ(call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    }
    // Passes queued messages to the source until it announces something.
    TW_UINT16 waitForEvent()
    {
        MSG msg;
        // PeekMessage does not wait, so an announcement must already be queued when this runs; an
        // empty queue ends the loop with MSG_NULL instead of hanging the test.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TW_EVENT event{&msg, MSG_NULL};
            // TWRC_DSEVENT means the source took the message for itself, so it is not dispatched.
            // Other messages go on to their window as usual.
            if (call(&source_, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT)
                return event.TWMessage;
            DispatchMessage(&msg);
        }
        return MSG_NULL;
    }

    HMODULE library_ = nullptr;
    DSMENTRYPROC entry_ = nullptr;
    std::string settings_;
    HWND window_ = nullptr;
    TW_IDENTITY app_{};
    TW_IDENTITY source_{};
};

TEST_F(Manager, ListsTheTestSourceAndItsDefault)
{
    openManager();
    TW_IDENTITY identity{};
    ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity), TWRC_SUCCESS);
    EXPECT_STREQ(identity.ProductName, "Orvantix Test Source");
    EXPECT_NE(identity.Id, 0u);
    // Reaching the end on the second step shows that exactly one source is listed.
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &identity), TWRC_ENDOFLIST);
    TW_IDENTITY fallback{};
    ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &fallback), TWRC_SUCCESS);
    EXPECT_STREQ(fallback.ProductName, "Orvantix Test Source");
    // A source that is not installed cannot become the default.
    TW_IDENTITY unknown{};
    // Only the case differs from the installed name, so this also pins down that names are
    // compared with regard to case.
    std::strcpy(unknown.ProductName, "orvantix test source");
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_SET, &unknown), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_NODS);
}

// Triplets sent in the wrong state fail, and the status says why.
TEST_F(Manager, TripletsOutOfOrderFailWithSequenceError)
{
    // One walk upwards through states 2 to 5; each block relies on the state the block before it
    // left behind, so the blocks cannot be reordered.
    TW_IDENTITY identity{};
    // State 2: only opening the manager is allowed.
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &identity), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window_), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    openManager();
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window_), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    // State 3: nothing goes to a source that is not open.
    TW_USERINTERFACE ui{0, 0, window_};
    TW_IDENTITY closed{};
    // A made-up Id, since no source has been opened that could have supplied one.
    closed.Id = 1;
    EXPECT_EQ(call(&closed, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_FAILURE);
    // The manager is asked, not the destination, because there is no open source that could
    // answer.
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source_), TWRC_SUCCESS);
    // State 4: the manager stays open while a source is; transfers and
    // disabling need later states.
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window_), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source_), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    TW_HANDLE dib = nullptr;
    TW_PENDINGXFERS pending{};
    // Sent in state 4, although a native transfer needs state 6, ending a transfer comes after
    // that, and disabling needs state 5.
    const struct {
        TW_UINT32 group;
        TW_UINT16 argument, message;
        TW_MEMREF data;
    } outOfOrder[] = {
        {DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending},
        {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui},
    };
    for (const auto& row : outOfOrder) {
        // The argument type is added to the message so that a failure tells which row it came
        // from.
        EXPECT_EQ(call(&source_, row.group, row.argument, row.message, row.data), TWRC_FAILURE) << row.argument;
        EXPECT_EQ(condition(&source_), TWCC_SEQERROR) << row.argument;
    }
    ASSERT_EQ(call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    // State 5: capabilities are fixed and the source cannot close.
    TW_CAPABILITY cap{ICAP_PIXELTYPE, TWON_ONEVALUE, nullptr};
    EXPECT_EQ(call(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap), TWRC_FAILURE);
    EXPECT_EQ(condition(&source_), TWCC_SEQERROR);
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source_), TWRC_FAILURE);
    EXPECT_EQ(condition(), TWCC_SEQERROR);
    EXPECT_EQ(call(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_FAILURE);
    EXPECT_EQ(condition(&source_), TWCC_SEQERROR);
}

TEST_F(Manager, NativeTransferAnnouncedThroughTheParentWindow)
{
    orvtest::writeFile(settings_, "[Test Source]\nWidth=5\nHeight=3\n");
    enableSource();
    // The announcement puts the source in state 6, the only one in which the image may be fetched.
    ASSERT_EQ(waitForEvent(), MSG_XFERREADY);
    TW_HANDLE dib = nullptr;
    ASSERT_EQ(call(&source_, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_XFERDONE);
    // The handle is a global memory block holding a packed DIB, so its locked address is that of
    // the bitmap header.
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 5);
    EXPECT_EQ(header->biHeight, 3);
    EXPECT_EQ(header->biBitCount, 1);
    // Pixels per metre: 300 per inch gives 300 / 0.0254 = 11811.02, stored as a whole number.
    EXPECT_EQ(header->biXPelsPerMeter, 11811);
    GlobalUnlock(dib);
    // A natively transferred image belongs to the application, which has to free it.
    GlobalFree(dib);
    TW_PENDINGXFERS pending{};
    ASSERT_EQ(call(&source_, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    // With no image pending the source falls back to state 5 rather than 6.
    EXPECT_EQ(pending.Count, 0);
    // Back in state 5: no second transfer without an announcement.
    EXPECT_EQ(call(&source_, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_FAILURE);
    EXPECT_EQ(condition(&source_), TWCC_SEQERROR);
}

TEST_F(Manager, SourceAsksToBeClosed)
{
    orvtest::writeFile(settings_, "[Test Source]\nCloseRequest=1\n");
    enableSource();
    // This is only a request: the source stays enabled and open until the application acts, here
    // in TearDown.
    EXPECT_EQ(waitForEvent(), MSG_CLOSEDSREQ);
}

// Stands in for the user in a modal dialog. The answer is read through the pointer at each call,
// so a test can change it between two dialogs without setting the handler again.
int answerWith(HWND, void* context)
{
    return *static_cast<int*>(context);
}

TEST_F(Manager, UserChoosesOrCancels)
{
    openManager();
    int answer = IDCANCEL;
    winSetModalDialogHandler(&answerWith, &answer);
    TW_IDENTITY chosen{};
    // A marker that shows whether a cancelled dialog wrote to the caller's identity.
    std::strcpy(chosen.ProductName, "kept");
    EXPECT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_CANCEL);
    EXPECT_STREQ(chosen.ProductName, "kept");
    answer = IDOK;
    ASSERT_EQ(call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_SUCCESS);
    EXPECT_STREQ(chosen.ProductName, "Orvantix Test Source");
    char remembered[64] = "";
    // The choice must also outlive the call as the stored default. The fallback is empty, so a
    // missing entry fails the comparison below.
    GetPrivateProfileString("Source Manager", "Default Source", "", remembered, sizeof remembered, "twain.ini");
    EXPECT_STREQ(remembered, "Orvantix Test Source");
}

}  // namespace
