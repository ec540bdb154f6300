// What the manager registers with the host and how its commands, texts,
// recording and image-change event behave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/hooks.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "registration.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/macro_recording.h"

namespace {

// Checks what the manager hands to the host and how it answers afterwards. Joining the host events
// sets up its hooks; firing the function event then registers the command rows, which the tests
// look up and call just as the host would. Commands change the shared operand state and, while
// recording is on, append a macro line. Image-change events arrive as arrays of words and refresh
// the matching item's size or title, after which the event goes on to the next hook.
constexpr UINT kEvents[] = {MH_REGISTERFUNCS, MH_REGISTERUI, 14028, 14033, 14051, MH_REGISTERMENUS};
// Ends the hook chain. A 1 coming back from menuCallFirstHook therefore shows that the manager
// passed the event on instead of keeping it.
LRESULT CALLBACK passedOn(LPARAM) { return 1; }

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        for (UINT id : kEvents) menuInitHook(id, &passedOn);
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(1, TBTYPE_IMAGE, 0, 31, 0, "List", nullptr, nullptr, 8, nullptr));
        ASSERT_TRUE(zylgal::joinHostEvents());
    }
    // The manager leaves the events before its container goes, and the hooks are released after
    // that. Recording is a global switch, so it is turned off for the next test.
    void TearDown() override {
        zylgal::leaveHostEvents();
        zylgal::destroyContainer();
        DestroyWindow(host_);
        for (UINT id : kEvents) menuExitHook(id);
        recEnable(FALSE);
    }
    // Calls a command through its registered row. The row exists only after MH_REGISTERFUNCS has
    // been fired; without a row or a handler the result is -1, which none of the expected answers
    // uses. Flags of 0 without arguments stand for a plain menu command.
    static LRESULT run(UINT id, DWORD flags = 0, const tagHOSAARGS* args = nullptr) {
        tagHOSAFUNC row{};
        if (!HOSAGetFuncInfo(id, &row) || !row.pfnHandler) return -1;
        tagHOSACMD command{};
        command.nSize = sizeof(command);
        command.nID = id;
        command.nFlags = flags;
        command.pArgs = const_cast<tagHOSAARGS*>(args);
        return row.pfnHandler(&command);
    }
    static std::string recorded() {
        char text[400] = "";
        recGetRecordedText(text, sizeof(text));
        return text;
    }
    HWND host_ = nullptr;
};

}  // namespace

TEST_F(Registration, CommandRowsTextsAndMenus) {
    ASSERT_EQ(menuCallFirstHook(MH_REGISTERFUNCS, 0), 1) << "passed on after registering";
    const struct {
        UINT id, help, flags, text;
        const char* prototype;
        const char* description;
    } rows[] = {
        {116, 10830, 0x11000, 10150, "EnableConstant(BOOL Enabled=BOOL_DEF)",
         "Declares source 2 as an operand with a constant value for successive operations"},
        {118, 10850, 0x11010, 10160, "DefineConstant(WORD Const=WORD_DEF)", "Sets the value of the constant"},
        {4718, 12180, 0x11000, 10165, "EnableMask(BOOL Enabled=BOOL_DEF)", "Restricts the region of image operations"},
        {4719, 12190, 0x11000, 10170, "InvertMask(BOOL Enabled=BOOL_DEF)",
         "Inverts the region image operations are restricted to"},
        {4720, 12192, 0x11000, 10175, "ImageManagerProperties()", "Changes the properties of the image manager"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        tagHOSAFUNC row{};
        ASSERT_TRUE(HOSAGetFuncInfo(r.id, &row));
        EXPECT_EQ(row.nHelpID, r.help);
        EXPECT_EQ(row.nFlags, r.flags);
        EXPECT_EQ(row.nStringID, r.text);
        EXPECT_NE(row.pfnHandler, nullptr);
        // Kinds 0 and 3 both ask for the prototype and kind 1 asks for the description. The
        // request carries the string number, the kind, the destination and its size, in that
        // order.
        for (DWORD_PTR kind : {0u, 3u, 1u}) {
            char text[120] = "";
            tagHOSASTRREQ request{};
            request.nRequest = HOSA_REQ_TEXT;
            request.params[0] = r.text;
            request.params[1] = kind;
            request.params[2] = reinterpret_cast<DWORD_PTR>(text);
            request.params[3] = sizeof(text);
            EXPECT_EQ(zylgal::commandStrings(&request), 1);
            EXPECT_STREQ(text, kind == 1 ? r.description : r.prototype);
        }
    }
    // A request the function does not know answers 0, where a handled one answers 1.
    tagHOSASTRREQ unknown{};
    unknown.nRequest = 14099;
    EXPECT_EQ(zylgal::commandStrings(&unknown), 0);

    ASSERT_EQ(menuCallFirstHook(MH_REGISTERUI, 0), 1);
    std::vector<UINT> menus;
    for (const hosa::RegisteredMenu& m : hosa::registeredMenus()) menus.push_back(m.record.nMenuID);
    // Checks that these four menus are among the registered ones; others may be there too.
    for (UINT id : {20008u, 5251u, 5252u, 19999u})
        EXPECT_NE(std::find(menus.begin(), menus.end(), id), menus.end()) << id;
}

TEST_F(Registration, SwitchesAnswerTheirStateAndRecordWhileRecording) {
    menuCallFirstHook(MH_REGISTERFUNCS, 0);
    EXPECT_EQ(run(116, HOSACMD_QUERYSTATE), 9) << "constant off";
    // Commands without an on or off state answer a plain 1. The constant switch answers 9 = 8 + 1
    // while off and 5 = 4 + 1 while on.
    EXPECT_EQ(run(118, HOSACMD_QUERYSTATE), 1);
    EXPECT_EQ(run(4720, HOSACMD_QUERYSTATE), 1);
    EXPECT_EQ(run(116), 1);
    EXPECT_EQ(tbGetConstMode(TBTYPE_IMAGE), 1) << "the menu command toggles";
    EXPECT_EQ(run(116, HOSACMD_QUERYSTATE), 5);
    EXPECT_EQ(recorded(), "") << "not recording: no line";
    recEnable(TRUE);
    // The constant was switched on by the call before, so this toggle turns it off and the
    // recorded line says 0. The line holds the new state, not the fact that it was toggled.
    EXPECT_EQ(run(116), 1);
    EXPECT_EQ(recorded(), "Op.ConstEnable=0;\r\n");
    const tagHOSAARG minusOne{FALSE, -1, nullptr};
    const tagHOSAARGS args{1, &minusOne};
    // Without arguments the mask toggles from 0 to 1. The next call names the state itself, and
    // both append their own line to the recorded text.
    run(4718, 0, nullptr);
    EXPECT_EQ(tbGetMaskActive(TBTYPE_IMAGE), 1);
    run(4718, HOSACMD_ARGUMENTS, &args);
    EXPECT_EQ(tbGetMaskActive(TBTYPE_IMAGE), 0) << "the argument -1 switches the mask off";
    EXPECT_EQ(recorded(), "Op.ConstEnable=0;\r\nOp.MaskEnable=1;\r\nOp.MaskEnable=0;\r\n");
}

TEST_F(Registration, DefineConstantTakesItsArgumentOrTheDialog) {
    menuCallFirstHook(MH_REGISTERFUNCS, 0);
    recEnable(TRUE);
    // 300 does not fit in a byte, so the value must pass through as a whole WORD.
    const tagHOSAARG value{FALSE, 300, nullptr};
    const tagHOSAARGS args{1, &value};
    EXPECT_EQ(run(118, HOSACMD_ARGUMENTS, &args), 1);
    EXPECT_EQ(tbGetConstVal(TBTYPE_IMAGE), 300);
    EXPECT_EQ(recorded(), "Op.Const=300;\r\n");
    // Replaces the dialog with a function that cancels at once. The command then answers 2 and the
    // constant stays 300.
    zylgal::setConstantDialog([](WORD*, WORD*) -> BOOL { return FALSE; });
    EXPECT_EQ(run(118), 2) << "Cancel";
    EXPECT_EQ(tbGetConstVal(TBTYPE_IMAGE), 300);
    // An accepted dialog returns both values through its pointers, and the command stores both:
    // 0x1F, which is 31, and base 0.
    zylgal::setConstantDialog([](WORD* v, WORD* base) -> BOOL {
        *v = 0x1F;
        *base = 0;
        return TRUE;
    });
    EXPECT_EQ(run(118), 1);
    EXPECT_EQ(tbGetConstVal(TBTYPE_IMAGE), 0x1F);
    EXPECT_EQ(tbGetConstBase(TBTYPE_IMAGE), 0);
    // Takes the replacement out again, so that later tests do not run it.
    zylgal::setConstantDialog(nullptr);
}

TEST_F(Registration, ImageChangesUpdateTheItems) {
    const struct {
        WORD buffer;
        int bits, type;
        const char* size;
    } cases[] = {
        {2, 8, KPX_TYPE_MONO, "40 x 30 x 8"},
        {3, 16, KPX_TYPE_MONO, "40 x 30 x 16"},
        {4, 24, KPX_TYPE_RGB, "40 x 30 x 24"},
        {5, 8, KPX_TYPE_BINARY, "40 x 30 x 1"},
        {6, 32, KPX_TYPE_FFT, "40 x 30 x 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(bmpCreate(c.buffer, 40, 30, c.bits, c.type));
        // Word 1 holds the item type, word 3 the buffer and word 4 the kind of change. Here 4
        // brings the size text up to date; the records below use 1 for the title.
        const DWORD_PTR record[8] = {0, TBTYPE_IMAGE, 0, c.buffer, 4, 0, 0, 0};
        EXPECT_EQ(menuCallFirstHook(14033, reinterpret_cast<LPARAM>(record)), 1) << "passed on";
        char text[20] = "";
        tbGetList(TBTYPE_IMAGE, c.buffer, TBPROP_SIZETEXT, reinterpret_cast<DWORD_PTR>(text));
        EXPECT_STREQ(text, c.size);
        // The buffer is freed after its item has been read, so no image is left for the cases and
        // tests that follow.
        bmpFree(c.buffer);
    }
    // Titles, and the count suffix when the buffer's word 2 is set.
    ASSERT_TRUE(bmpCreate(2, 4, 4, 8, KPX_TYPE_MONO));
    imgSetPropStr(2, 1, "Liver section");
    const DWORD_PTR titleRecord[8] = {0, TBTYPE_IMAGE, 0, 2, 1, 0, 0, 0};
    menuCallFirstHook(14033, reinterpret_cast<LPARAM>(titleRecord));
    char title[40] = "";
    tbGetList(TBTYPE_IMAGE, 2, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    EXPECT_STREQ(title, "Liver section");
    // An event of graphs changes nothing.
    const DWORD_PTR graphRecord[8] = {0, TBTYPE_GRAPH, 0, 3, 1, 0, 0, 0};
    EXPECT_EQ(menuCallFirstHook(14033, reinterpret_cast<LPARAM>(graphRecord)), 1);
    // The array still holds "Liver section" from the read above, so an empty result shows that the
    // request really wrote an empty title.
    tbGetList(TBTYPE_IMAGE, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    EXPECT_STREQ(title, "");
    bmpFree(2);
}
