// A bar's buttons from records (the rebuild skipped when nothing changed,
// the fallback image, labels from the host), the check and press rules,
// the update pass, the refresh lock, the registry's lookups and the bar's
// ids and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include <hosa/bars.h>
#include <hosa/commands.h>
#include <hosa/host.h>
#include <zylutil/profile.h>

#include "fixture_bars.h"
#include "toolbar_internal.h"
#include "zylmain/toolbar_bitmaps.h"

namespace {

// Label texts by command id, global because the host callback is a plain function with no context
// argument. A command missing here is left unanswered, while an empty text is an answer of its
// own.
std::map<UINT, std::string> g_labels;

// Returns 0 for other requests and unknown commands, and 1 once a text has been copied. params[0]
// carries the address of the caller's buffer and params[1] the limit for the copy.
LRESULT CALLBACK labelTexts(tagHOSASTRREQ* request) {
    if (request->nRequest != HOSA_REQ_LABEL) return 0;
    auto it = g_labels.find(UINT(request->nID));
    if (it == g_labels.end()) return 0;
    std::strncpy(reinterpret_cast<char*>(request->params[0]), it->second.c_str(), request->params[1]);
    return 1;
}

LRESULT CALLBACK anyCommand(tagHOSACMD*) { return 1; }

// The label of the button of a command.
std::string labelOf(CZylToolBar* bar, int index) {
    TBBUTTON button{};
    bar->SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    // TB_GETBUTTONTEXT asks by command id, hence the lookup by index first. The buffer starts
    // empty, so a button without text gives "".
    char text[512] = "";
    bar->SendMessage(TB_GETBUTTONTEXT, WPARAM(button.idCommand), reinterpret_cast<LPARAM>(text));
    return text;
}

// Returns a copy of the moment; read it again after each change to the bar.
TBBUTTON buttonOf(CZylToolBar* bar, int index) {
    TBBUTTON button{};
    bar->SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    return button;
}

// Each test fills a bar from records or by addBar and reads the control's own buttons back.
// Settings are cached by the library, so a test that writes the profile calls forgetBarSettings
// before it looks at the effect.
class ToolbarButtons : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        // The map outlives a test, so labels of the one before would otherwise still be answered.
        g_labels.clear();
    }
    void registerLabels(std::map<UINT, std::string> labels) {
        g_labels = std::move(labels);
        std::vector<tagHOSAFUNC> rows;
        // Builds one command row for each label; ids are narrowed to WORD, so they must fit in 16
        // bits.
        for (const auto& [id, label] : g_labels)
            rows.push_back({WORD(id), 0, 0, WORD(id), 0x7B01, &anyCommand});
        ASSERT_TRUE(HOSARegisterFuncs(&labelTexts, rows.data(), UINT(rows.size()), 0));
    }
};

TEST_F(ToolbarButtons, RecordsNameImagesOfRegisteredBitmaps) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 0);
    // Image numbers in records are relative to their bitmap. The last record asks for image 4 of a
    // bitmap with images 0 to 3 and so gets the fallback.
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 2, 40001), separatorRecord(), buttonRecord(1002, 1, 40002),
                                        buttonRecord(1001, 4, 40003)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 4));
    ASSERT_EQ(bar->GetCount(), 4);
    // Bitmap 1001 (4 images) went first, 1002 (3) after it, the fallback
    // bitmap 120 last: an index equal to the image count is out of range.
    EXPECT_EQ(buttonOf(bar, 0).iBitmap, 2);
    EXPECT_EQ(buttonOf(bar, 2).iBitmap, 4 + 1);
    // The fallback bitmap starts at 4 + 3 = 7, and its image 21 is therefore number 28 in the
    // list.
    EXPECT_EQ(buttonOf(bar, 3).iBitmap, 4 + 3 + 21);
    // A snapshot gives the records back, relative to their bitmaps.
    CZylButtons snapshot(bar);
    int count = 0;
    tagZYLBUTTONINFO* back = snapshot.GetInfo(&count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(back[0].nBitmapID, 1001u);
    EXPECT_EQ(back[0].button.iBitmap, 2);
    // A separator belongs to no bitmap and comes back with id 0.
    EXPECT_EQ(back[1].nBitmapID, 0u);
    EXPECT_EQ(back[2].nBitmapID, 1002u);
    EXPECT_EQ(back[2].button.iBitmap, 1);
    // The substitution is not undone: the snapshot names the fallback image, not the image 4 of
    // 1001 that was asked for.
    EXPECT_EQ(back[3].nBitmapID, 120u);
    EXPECT_EQ(back[3].button.iBitmap, 21);
}

TEST_F(ToolbarButtons, TheSameRecordsLeaveTheButtonsAlone) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 0);
    tagZYLBUTTONINFO records[] = {buttonRecord(1001, 0, 40001), separatorRecord(), buttonRecord(1001, 1, 40002)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 3));
    // A mark the control keeps only as long as the button is not replaced;
    // the buttons' states (the update disabled them) do not count.
    bar->SendMessage(TB_MARKBUTTON, 40002, TRUE);
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 3));
    // The mark is still there, so the second call did not replace the button.
    EXPECT_TRUE(buttonOf(bar, 2).fsState & TBSTATE_MARKED);
    // One changed command is enough for a rebuild, which loses the mark.
    records[2].button.idCommand = 40009;
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 3));
    EXPECT_FALSE(buttonOf(bar, 2).fsState & TBSTATE_MARKED);
    EXPECT_EQ(buttonOf(bar, 2).idCommand, 40009);
}

CZylToolBar* g_barToDestroy = nullptr;

// Runs inside SetButtonsOfToolBar, so the bar's window disappears while that call is still at
// work. Rebuilds of other bars are ignored.
DWORD CALLBACK destroyOnRebuild(DWORD code, CToolBar* bar, DWORD) {
    if (code == ZYLBARCHANGE_REBUILT && bar == g_barToDestroy) g_barToDestroy->DestroyIt();
    return 0;
}

TEST_F(ToolbarButtons, ALeftOutButtonAndADestroyedBar) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 0);
    // Without the fallback bitmap a missing image leaves its button out.
    ASSERT_TRUE(CZylToolBar::UnRegisterBitmap(120, kSmallImage));
    // Image 9 is out of range for 1001. With that button left out, the separator before it becomes
    // the last item.
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 0, 40001), separatorRecord(), buttonRecord(1001, 9, 40002)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 3));
    // The separator left at the end went too.
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001}));

    // The host destroys the bar when told of the left-out button.
    hosa::BarHandlers handlers{};
    handlers.barChanged = &destroyOnRebuild;
    hosa::setBarHandlers(handlers);
    g_barToDestroy = bar;
    // The same records again, yet the rebuild is reported: the left-out button keeps the bar from
    // matching its records. FALSE tells the caller that the bar did not survive.
    EXPECT_FALSE(bar->SetButtonsOfToolBar(records, 3));
    // Only the window is gone; the C++ object can still be read.
    EXPECT_FALSE(bar->m_hWnd);
    // Takes the callback out again, so that later rebuilds do not reach it.
    hosa::setBarHandlers({});
}

TEST_F(ToolbarButtons, LabelsAreCutOnWholeCharacters) {
    registerLabels({{40001, "Ninechars"}, {40002, "Ten chars!"}, {40003, "Größenänderung"}, {40004, ""}});
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 0);
    // Set before the buttons are made, so that the build below already has to fetch the labels.
    bar->SetFlags(bar->GetFlags() | ZYLBAR_TEXTBELOW);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1001, 0, 40001), buttonRecord(1001, 1, 40002),
                                        buttonRecord(1001, 2, 40003), buttonRecord(1001, 3, 40004)};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 4));
    // The default maximum is 9 characters: longer labels keep 6 and "...".
    EXPECT_EQ(labelOf(bar, 0), "Ninechars");
    // Ten characters exceed the limit of 9: the first six, "Ten ch", and three dots make 9 again.
    EXPECT_EQ(labelOf(bar, 1), "Ten ch...");
    // "Größen" is 6 characters in 8 bytes.
    EXPECT_EQ(labelOf(bar, 2), "Größen...");
    EXPECT_EQ(labelOf(bar, 3), "");
    EXPECT_TRUE(buttonOf(bar, 0).fsStyle & TBSTYLE_AUTOSIZE);
    // An empty label gets no automatic width, unlike the button with text above.
    EXPECT_FALSE(buttonOf(bar, 3).fsStyle & TBSTYLE_AUTOSIZE);
}

TEST_F(ToolbarButtons, ShowingTextsSwitchesLabelsAndTheListStyle) {
    registerLabels({{40001, "Open"}, {40002, "Save"}});
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 2);
    // Returns the mode that was in force before, which is why each call below expects the mode set
    // by the one above it.
    EXPECT_EQ(barShowButtonText(bar->m_hWnd, ZYLBAR_TEXTRIGHT), 0u);
    // The list style puts the text to the right of the image; text below needs it switched off.
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_LIST);
    EXPECT_EQ(labelOf(bar, 1), "Save");
    EXPECT_EQ(barShowButtonText(bar->m_hWnd, ZYLBAR_TEXTBELOW), DWORD(ZYLBAR_TEXTRIGHT));
    EXPECT_FALSE(bar->GetStyle() & TBSTYLE_LIST);
    EXPECT_EQ(labelOf(bar, 0), "Open");
    EXPECT_EQ(barShowButtonText(bar->m_hWnd, 0), DWORD(ZYLBAR_TEXTBELOW));
    // Mode 0 takes the text off the button itself, so the control reports an empty label.
    EXPECT_EQ(labelOf(bar, 0), "");
    EXPECT_EQ(barShowButtonText(nullptr, ZYLBAR_TEXTBELOW), 0u);
}

TEST_F(ToolbarButtons, MaximumLabelLengths) {
    EXPECT_EQ(barGetMaxButtonText(0), 0u);
    EXPECT_EQ(barGetMaxButtonText(7300), 9u);
    // Returns the old maximum and stores the new one held within 5 to 255: 300 becomes 255, and 2
    // becomes 5 further down.
    EXPECT_EQ(barSetMaxButtonText(7300, 300), 9u);
    EXPECT_EQ(barGetMaxButtonText(7300), 255u);
    EXPECT_EQ(barSetMaxButtonText(7300, 2), 255u);
    EXPECT_EQ(barGetMaxButtonText(7300), 5u);
    barSetMaxButtonText(7300, 9);
    // The profile's default: none (-1) gives 9, small values 5, large 255.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 5}, {4, 5}, {12, 12}, {256, 255}, {-7, 255}}) {
        appWriteProfileInt("System", "MaxButtonLabelText", stored, 1);
        // Without this the value cached in the round before would be used again.
        zylmain::forgetBarSettings();
        // Asks for another id than the one set above, which has a maximum of its own. The stored
        // -7 gives 255 and not 5: apart from -1, a negative value counts as large.
        EXPECT_EQ(int(barGetMaxButtonText(7301)), expected) << stored;
    }
}

TEST_F(ToolbarButtons, CheckAndPressRules) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 3);
    auto state = [&](int index) { return buttonOf(bar, index).fsState; };
    // Raised: checked; flat: checked and pressed; indeterminate; off.
    EXPECT_TRUE(bar->SetCheck(40001, 1));
    // Masking both bits makes the comparison also prove that the button is not pressed.
    EXPECT_EQ(state(0) & (TBSTATE_CHECKED | TBSTATE_PRESSED), TBSTATE_CHECKED);
    bar->ModifyStyle(0, TBSTYLE_FLAT);
    EXPECT_TRUE(bar->SetCheck(40002, 1));
    EXPECT_EQ(state(1) & (TBSTATE_CHECKED | TBSTATE_PRESSED), TBSTATE_CHECKED | TBSTATE_PRESSED);
    EXPECT_TRUE(bar->SetCheck(40002, 2));
    EXPECT_EQ(state(1) & (TBSTATE_CHECKED | TBSTATE_PRESSED | TBSTATE_INDETERMINATE), TBSTATE_INDETERMINATE);
    EXPECT_TRUE(bar->SetCheck(40002, 0));
    EXPECT_EQ(state(1) & (TBSTATE_CHECKED | TBSTATE_PRESSED | TBSTATE_INDETERMINATE), 0);
    // Command 0 is refused, and so is a command the bar does not have.
    EXPECT_FALSE(bar->SetCheck(0, 1));
    EXPECT_FALSE(bar->SetCheck(49999, 1));
    // With "CheckedEqualPressed" a checked button is drawn pressed.
    appWriteProfileInt("GUI", "CheckedEqualPressed", 1, 1);
    zylmain::forgetBarSettings();
    // Back to raised, so that the pressed look can come only from the setting. It gives pressed
    // alone, where the flat style gives checked and pressed together.
    bar->ModifyStyle(TBSTYLE_FLAT, 0);
    EXPECT_TRUE(bar->SetCheck(40003, 1));
    EXPECT_EQ(state(2) & (TBSTATE_CHECKED | TBSTATE_PRESSED), TBSTATE_PRESSED);
    // Pressing: mode 1 leaves it alone then; an index past the last
    // button or a separator fails.
    EXPECT_TRUE(barPressButton(bar, 0, TRUE, 1));
    // The call reported success although it changed nothing.
    EXPECT_FALSE(state(0) & TBSTATE_PRESSED);
    appWriteProfileInt("GUI", "CheckedEqualPressed", 0, 1);
    zylmain::forgetBarSettings();
    EXPECT_TRUE(barPressButton(bar, 0, TRUE, 0));
    // The button was checked at the start of the test; pressing it replaces the check.
    EXPECT_EQ(state(0) & (TBSTATE_CHECKED | TBSTATE_PRESSED), TBSTATE_PRESSED);
    EXPECT_TRUE(barPressButton(bar, 0, FALSE, 0));
    EXPECT_FALSE(state(0) & TBSTATE_PRESSED);
    // Three buttons have indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(barPressButton(bar, 3, TRUE, 0));
    EXPECT_FALSE(barPressButton(bar, -1, TRUE, 0));
    EXPECT_FALSE(barPressButton(nullptr, 0, TRUE, 0));
    const tagZYLBUTTONINFO records[] = {separatorRecord(), buttonRecord(1001, 0, 40001)};
    bar->ModifyStyle(0, 0);
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 2));
    bar->NormalizeSeparators();
    // Normalizing removes a separator at the front of a raised bar, so one is put straight into
    // the control to have a separator at index 0.
    bar->SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&records[0].button));
    EXPECT_FALSE(barPressButton(bar, 0, TRUE, 0));
    // Any other "AutoCheckButtons" than 1 makes pressing do nothing.
    appWriteProfileInt("GUI", "AutoCheckButtons", 0, 1);
    zylmain::forgetBarSettings();
    // Index 7 does not exist, yet the call succeeds: the setting is looked at before the index.
    EXPECT_TRUE(barPressButton(bar, 7, TRUE, 0));
}

// The bar that the first update handler destroys; null makes the handler only disable its button.
CZylToolBar* g_destroyedInPass = nullptr;

class UpdateTarget : public CCmdTarget {
public:
    afx_msg void OnUpdateFirst(CCmdUI* cmdUI) {
        // Must come before the destruction, since it acts on a button of the bar.
        cmdUI->Enable(FALSE);
        if (g_destroyedInPass) g_destroyedInPass->DestroyIt();
    }
    afx_msg void OnUpdateSecond(CCmdUI* cmdUI) { cmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(40001, &UpdateTarget::OnUpdateFirst)
    ON_UPDATE_COMMAND_UI(40002, &UpdateTarget::OnUpdateSecond)
END_MESSAGE_MAP()

// A frame whose routing asks the target above.
class UpdateFrame : public CFrameWnd {
public:
    UpdateTarget target;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        // The target is asked first, and the frame's own routing follows only when the target does
        // not handle the command.
        return target.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) || CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

TEST_F(ToolbarButtons, TheUpdatePassSurvivesABarDestroyedInIt) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 3);
    UpdateFrame target;
    g_destroyedInPass = nullptr;
    EXPECT_TRUE(bar->UpdateCmdUI(&target, TRUE, 0));
    EXPECT_FALSE(buttonOf(bar, 0).fsState & TBSTATE_ENABLED);
    EXPECT_TRUE(buttonOf(bar, 1).fsState & TBSTATE_CHECKED);
    // Limited to one command.
    bar->SendMessage(TB_ENABLEBUTTON, 40001, TRUE);
    EXPECT_TRUE(bar->UpdateCmdUI(&target, TRUE, 40002));
    // The handler of 40001 would have disabled it again, so the button still being enabled shows
    // that it was not asked.
    EXPECT_TRUE(buttonOf(bar, 0).fsState & TBSTATE_ENABLED);
    // The first button's handler destroys the bar: the pass stops there.
    g_destroyedInPass = bar;
    // Losing the bar does not count as a failure of the pass.
    EXPECT_TRUE(bar->UpdateCmdUI(&target, TRUE, 0));
    EXPECT_FALSE(bar->m_hWnd);
    // Cleared at the end, so that no later pass destroys through an old pointer.
    g_destroyedInPass = nullptr;
}

TEST_F(ToolbarButtons, TheRefreshLockNests) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 2);
    // FALSE locks and TRUE unlocks; the result is the depth after the call.
    EXPECT_EQ(bar->EnableRefresh(FALSE), 1);
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // Tells whether the bar shows once the lock is lifted, whatever WS_VISIBLE says in the
    // meantime.
    EXPECT_TRUE(bar->WillBarBeVisible());
    EXPECT_EQ(bar->EnableRefresh(FALSE), 2);
    EXPECT_EQ(bar->EnableRefresh(TRUE), 1);
    // One of two locks is still held, so the bar stays hidden.
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(bar->EnableRefresh(TRUE), 0);
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    // An unlock too many stays at 0 and does not go negative, so the next lock hides the bar
    // again.
    EXPECT_EQ(bar->EnableRefresh(TRUE), 0);
    // The library-wide count never goes below 0.
    EXPECT_EQ(CZylToolBar::EnableRefreshAll(TRUE), 0);
    EXPECT_EQ(barIsRefreshDisabled(), 0);
    EXPECT_EQ(CZylToolBar::EnableRefreshAll(FALSE), 1);
    EXPECT_EQ(barIsRefreshDisabled(), 1);
    // The bar's own depth is 0 here; the library-wide lock alone hides it.
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CZylToolBar::EnableRefreshAll(TRUE), 0);
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
}

TEST_F(ToolbarButtons, IdsKeysAndLookups) {
    CZylToolBar* reserved = addBar(12, AFX_IDW_DOCKBAR_TOP, 1);
    CZylToolBar* plain = addBar(7300, AFX_IDW_DOCKBAR_TOP, 1);
    CString key;
    // Ids 1 to 999 are reserved and yield no key by themselves; other bars use their id in
    // decimal.
    EXPECT_FALSE(reserved->GetBarKey(&key));
    EXPECT_TRUE(plain->GetBarKey(&key));
    EXPECT_EQ(key, "7300");
    EXPECT_TRUE(CZylToolBar::IsReservedBarID(1));
    EXPECT_TRUE(CZylToolBar::IsReservedBarID(999));
    EXPECT_FALSE(CZylToolBar::IsReservedBarID(1000));
    EXPECT_TRUE(reserved->SetBarKey("Report\tedit bar"));
    // Blanks and tabs become underscores both when a key is set and when it is looked up, so this
    // differently spaced text finds the bar. Case is kept and does matter, as the next line shows.
    EXPECT_EQ(CZylToolBar::GetBarByKey("Report edit\tbar"), reserved);
    EXPECT_EQ(CZylToolBar::GetBarByKey("report_edit_bar"), nullptr);
    EXPECT_EQ(CZylToolBar::GetBarByKey(""), nullptr);
    EXPECT_EQ(CZylToolBar::GetBarByBarID(7300), plain);
    EXPECT_EQ(CZylToolBar::GetBarByBarID(0), nullptr);
    EXPECT_EQ(CZylToolBar::GetBarByWindow(plain->m_hWnd), plain);
    char text[64];
    // The result is the length without the closing null: 6 + 1 + 4 + 1 + 3 = 15.
    EXPECT_EQ(barGetKey(reserved->m_hWnd, text, sizeof text), 15);
    EXPECT_STREQ(text, "Report_edit_bar");
    EXPECT_EQ(barGetByKey("Report_edit_bar"), reserved->m_hWnd);

    // Menu ids: 1 to 65534, unless locked.
    EXPECT_FALSE(plain->SetMenuID(65535));
    EXPECT_FALSE(plain->SetMenuID(0));
    EXPECT_TRUE(plain->SetMenuID(65534));
    EXPECT_EQ(CZylToolBar::GetBarByMenuID(65534), plain);
    plain->SetFlags(plain->GetFlags() | ZYLBAR_MENUIDLOCKED);
    EXPECT_FALSE(plain->SetMenuID(500));
    // The refused call left the id as it was.
    EXPECT_EQ(plain->GetMenuID(), 65534u);
    // Flag 4 brings flag 2 with it.
    EXPECT_EQ(reserved->SetFlags(ZYLBAR_SAVESTATE2) & ZYLBAR_SAVESTATE2, 0u);
    EXPECT_EQ(reserved->GetFlags(), DWORD(ZYLBAR_SAVESTATE | ZYLBAR_SAVESTATE2));
    // The help id answers for the bar itself.
    EXPECT_EQ(plain->SetHelpID(777), 10101u);
    // The point at x = 2000 lies far right of the bar's single button, so the answer is the bar's
    // own help id.
    EXPECT_EQ(plain->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(2000, 2)), 777);
}

// Stands in for a menu item and keeps the check it is given; -1 means that SetCheck has not been
// called.
class CheckRecorder : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    int checked = -1;
};

TEST_F(ToolbarButtons, TheBarMenuCommandShowsAndHidesTheBarsOfAnId) {
    CZylToolBar* bar = addBar(7300, AFX_IDW_DOCKBAR_TOP, 2);
    CZylToolBar* brother = addBar(7300, AFX_IDW_DOCKBAR_BOTTOM, 2);
    ASSERT_TRUE(bar->SetMenuID(7300));
    // Each call toggles: this one hides both bars with id 7300, the later one shows them again.
    EXPECT_TRUE(CZylToolBar::OnBarCheck(7300, frame));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_FALSE(brother->IsWindowVisible());
    // No bar has this id, so the command is left unhandled.
    EXPECT_FALSE(CZylToolBar::OnBarCheck(7301, frame));
    CheckRecorder item;
    item.m_nID = 7300;
    EXPECT_TRUE(CZylToolBar::OnUpdateControlBarMenu(&item));
    // Hidden bars give an unchecked item; the 0 differs from the recorder's -1, so the handler did
    // answer.
    EXPECT_EQ(item.checked, 0);
    EXPECT_TRUE(CZylToolBar::OnBarCheck(7300, frame));
    EXPECT_TRUE(CZylToolBar::OnUpdateControlBarMenu(&item));
    EXPECT_EQ(item.checked, 1);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(brother->IsWindowVisible());
    // Flat style and buttons go over to the brother bar.
    bar->ShowFlatButtons(1);
    EXPECT_TRUE(brother->GetStyle() & TBSTYLE_FLAT);
}

}  // namespace
