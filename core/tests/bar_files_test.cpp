// Bar files: a layout saved and loaded into a new session (a bar added
// since placed beside its neighbour, a bar of a reserved id found by its
// key), files that cannot be written, files on remote media, damaged
// files, the switches and the active file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <zylbase/debuglog.h>
#include <zylutil/profile.h>

#include "bar_states_internal.h"
#include "fixture_bar_layout.h"
#include "orvtest/orvtest.h"

namespace fs = std::filesystem;

namespace {

std::string debugLog() { return orvtest::readFile(orvtest::homeDir() / DBG_LOG_FILE); }

class BarFiles : public BarLayoutFixture {
protected:
    // Ends the session and starts a new one with the bars made again in
    // their default places; the previous layout's file stays.
    void newSession() {
        std::vector<HWND> floating;
        for (auto& bar : bars)
            if (bar->m_hWnd && bar->IsFloating()) floating.push_back(bar->m_pDockBar->GetParent()->m_hWnd);
        bars.clear();
        for (HWND window : floating) ::DestroyWindow(window);
        stop();
        CZylToolBar::UnRegisterAllBitmaps();
        ASSERT_TRUE(start());
        frame = static_cast<CMainFrame*>(mainWindow());
        registerTestBitmaps();
        CZylToolBar::EnableLoadState(TRUE);
        CZylToolBar::EnableSaveState(TRUE);
    }
};

TEST_F(BarFiles, ALayoutComesBackInANewSession) {
    makeLayout();
    const BarLayout saved = layoutOf(frame);
    ASSERT_EQ(saved.rows.at(AFX_IDW_DOCKBAR_TOP).size(), 3u) << testing::PrintToString(saved);
    ASSERT_EQ(saved.rows.at(AFX_IDW_DOCKBAR_LEFT), (std::vector<std::vector<UINT>>{{kLeft, kReserved}}));
    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));

    newSession();
    // The same bars in their default places (each in a row of its own on
    // its side), the reserved one under another id, and one bar more,
    // docked right of the bottom bar.
    for (UINT id : {kTopFirst, kTopSecond, kTopRow2, kFloating, kHidden}) addBar(id, AFX_IDW_DOCKBAR_TOP, 2);
    addBar(kBottom, AFX_IDW_DOCKBAR_BOTTOM, 2);
    addBar(kLeft, AFX_IDW_DOCKBAR_LEFT, 2);
    addBar(kRight, AFX_IDW_DOCKBAR_RIGHT, 2);
    auto reserved = std::make_unique<CZylToolBar>();
    reserved->SetFlags(ZYLBAR_SAVESTATE | ZYLBAR_WANTVISIBLE);
    reserved->SetBarKey(kReservedKey);
    ASSERT_TRUE(reserved->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC, 9));
    reserved->SetSizes(kSmallButton, kSmallImage);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1002, 0, 40050)};
    ASSERT_TRUE(reserved->SetButtonsOfToolBar(records, 1));
    reserved->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(reserved.get(), AFX_IDW_DOCKBAR_LEFT);
    bars.push_back(std::move(reserved));
    CZylToolBar* added = addBar(7309, AFX_IDW_DOCKBAR_BOTTOM, 2);
    DockLeftOf(added, CZylToolBar::GetBarByBarID(kBottom));
    settle();

    ASSERT_TRUE(CZylToolBar::LoadBarStates(nullptr, 0, nullptr));
    settle();
    BarLayout expected = saved;
    expected.rows[AFX_IDW_DOCKBAR_LEFT] = {{kLeft, 9}};
    expected.rows[AFX_IDW_DOCKBAR_BOTTOM] = {{kBottom, 7309}};
    EXPECT_EQ(layoutOf(frame), expected);
    EXPECT_TRUE(CZylToolBar::GetBarByBarID(kBottom)->FoundBarState());
    EXPECT_FALSE(added->FoundBarState());
    EXPECT_TRUE(added->GetState() & ZYLBARSTATE_NOTFOUND);
}

TEST_F(BarFiles, TheSwitchesHoldSavingAndLoadingBack) {
    CZylToolBar* bar = addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    const std::string file = barFile();
    {
        CBarEnableSaveState off(FALSE);
        EXPECT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
        EXPECT_FALSE(fs::exists(file));
    }
    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    frame->ShowControlBar(bar, FALSE, FALSE);
    {
        CBarEnableLoadSave off(FALSE);
        EXPECT_TRUE(CZylToolBar::LoadBarStates(nullptr, 0, nullptr));
        EXPECT_FALSE(bar->IsWindowVisible());
        // Flag 64 loads all the same.
        EXPECT_TRUE(CZylToolBar::LoadBarStates(nullptr, BARLOAD_EVENWHENOFF, nullptr));
        EXPECT_TRUE(bar->IsWindowVisible());
        frame->ShowControlBar(bar, FALSE, FALSE);
        CZylToolBar::LoadBarStates(nullptr, 0, nullptr);
    }
    // The load asked for while loading was off runs when it is switched on.
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_TRUE(CZylToolBar::m_bLoadState);
    CBarEnableLoadState off(FALSE);
    CZylToolBar::LoadBarStates(nullptr, 0, nullptr);
    EXPECT_TRUE(CZylToolBar::m_bLoadStateCalled);
    EXPECT_FALSE(CZylToolBar::EnableLoadState(TRUE));
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_FALSE(CZylToolBar::m_bLoadStateCalled);
}

TEST_F(BarFiles, AReadOnlyFileFailsWithItsMessageAndStaysAsItWas) {
    addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    const std::string file = barFile();
    orvtest::writeFile(file, "[Other]\nKept=1\n");
    ASSERT_TRUE(::SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    ::SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(orvtest::readFile(file), "[Other]\nKept=1\n");
    EXPECT_NE(debugLog().find("Bar file '" + file + "' is write protected."), std::string::npos) << debugLog();
    // A folder that does not exist.
    const std::string nowhere = (orvtest::tempDir() / "missing" / "x.bar").string();
    EXPECT_FALSE(CZylToolBar::SaveBarStates(nowhere.c_str(), nullptr));
    EXPECT_NE(debugLog().find("Invalid path specified for bar file '" + nowhere + "'."), std::string::npos);
    // The named file did not stay the active one.
    EXPECT_EQ(barFile(), file);
}

TEST_F(BarFiles, AFileOnARemoteDriveGoesThroughACopy) {
    addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    const fs::path remote = orvtest::tempDir() / "remote";
    fs::create_directories(remote);
    winSetDriveTypeOf(remote.c_str(), DRIVE_REMOTE);
    const std::string file = (remote / "layout.bar").string();
    ASSERT_TRUE(CZylToolBar::SaveBarStates(file.c_str(), nullptr));
    winSetDriveTypeOf(remote.c_str(), DRIVE_UNKNOWN);
    EXPECT_EQ(appGetProfileInt("7301-Bar0", "BarID", 0, file.c_str(), nullptr), 7301);
    // No copy is left behind in the temporary folder.
    char temp[MAX_PATH] = "";
    ::GetTempPath(sizeof temp, temp);
    for (const auto& entry : fs::directory_iterator(temp))
        EXPECT_NE(entry.path().filename().string().rfind("bar", 0), 0u) << entry.path();
    EXPECT_TRUE(CZylToolBar::LoadBarStates(file.c_str(), 0, nullptr));
}

TEST_F(BarFiles, DamagedFilesLoadWithoutHarm) {
    makeLayout();
    const std::string file = barFile();
    orvtest::writeFile(file,
                       "[7301-Bar0]\nBarID=7301\nSectionCount=2\nXPos=abc\nYPos=99999999999\n"
                       "[7301-Bar1]\nBarID=59419\nBars=1000000\nBar#0=0\nBar#1=7301\nBar#2=424242\nBar#3=3\n"
                       "BarIDKey#3=nobody\n"
                       "[7302-Bar0]\nBarID=7302\nSectionCount=4\n"
                       "[7303-Bar0]\nSectionCount=1\nBarID=0\n"
                       "[7307-Bar0]\nBarID=7307\nSectionCount=1\nFloating=1\nXPos=-900000\nYPos=800000\n"
                       "Docking=1\nMRUDockLeftPos=-2147483648\nMRUDockRightPos=2147483647\n"
                       "[5555-Bar0]\nBarID=5555\nSectionCount=2\n[Unrelated]\nx=y\n");
    ASSERT_TRUE(CZylToolBar::LoadBarStates(nullptr, 0, nullptr));
    settle();
    // The floating bar is brought into view.
    CZylToolBar* floating = CZylToolBar::GetBarByBarID(kFloating);
    ASSERT_TRUE(floating->IsFloating());
    CRect place;
    floating->m_pDockBar->GetParent()->GetWindowRect(&place);
    EXPECT_GT(place.right, 0);
    EXPECT_LT(place.top, 1024);
    // The bar whose section has four parts kept nothing from the file.
    EXPECT_TRUE(CZylToolBar::GetBarByBarID(kTopSecond)->IsWindowVisible());
}

// What a load leaves in a frame beside its bars' places: the floating
// frames, and the entries (bars, places kept for floating bars, row ends)
// of each side.
struct DockLeftovers {
    int floatingFrames = 0;
    std::map<UINT, INT_PTR> sideEntries;
    bool operator==(const DockLeftovers&) const = default;
};

void PrintTo(const DockLeftovers& leftovers, std::ostream* out) {
    *out << leftovers.floatingFrames << " floating frames; entries of the sides:";
    for (const auto& [side, entries] : leftovers.sideEntries) *out << " " << side << "=" << entries;
}

DockLeftovers leftoversOf(CFrameWnd* frame) {
    DockLeftovers leftovers;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        auto* dock = DYNAMIC_DOWNCAST(CDockBar, bar);
        if (!dock) continue;
        if (dock->m_bFloating)
            ++leftovers.floatingFrames;
        else
            leftovers.sideEntries[UINT(dock->GetDlgCtrlID())] = dock->m_arrBars.GetSize();
    }
    return leftovers;
}

// Loading the same file again and again replaces the floating bars of the
// load before: neither floating frames nor the places their bars keep on
// the sides pile up (each load used to double them, and grew slower).
TEST_F(BarFiles, ALoadReplacesTheFloatingBarsOfTheLoadBefore) {
    makeLayout();
    const std::string file = (orvtest::sourceDir() / "fuzz/corpus/bar_file/floating_bars.bar").string();
    ASSERT_TRUE(CZylToolBar::LoadBarStates(file.c_str(), 0, nullptr));
    settle();
    const DockLeftovers first = leftoversOf(frame);
    const BarLayout layout = layoutOf(frame);
    EXPECT_EQ(layout.floating, (std::set<UINT>{kTopFirst, kTopSecond, kTopRow2, kBottom, kLeft, kRight, kFloating}));
    EXPECT_EQ(first.floatingFrames, 7);
    for (int load = 2; load <= 10; ++load) {
        ASSERT_TRUE(CZylToolBar::LoadBarStates(file.c_str(), 0, nullptr));
        settle();
        ASSERT_EQ(leftoversOf(frame), first) << "load " << load;
        ASSERT_EQ(layoutOf(frame), layout) << "load " << load;
    }
}

// A dock bar of many bars writes a section longer than the 30,000 bytes a
// section was once cut to; every line goes in and comes back.
TEST_F(BarFiles, ASectionLongerThanThirtyThousandBytesKeepsEveryLine) {
    const std::string file = (orvtest::tempDir() / "long.bar").string();
    zylmain::SectionLines lines;
    for (int i = 0; i < 3000; ++i) zylmain::addLine(lines, ("Bar#" + std::to_string(i)).c_str(), 59419 + i);
    ASSERT_TRUE(zylmain::writeSection(file.c_str(), "7301-Bar1", lines));
    EXPECT_GT(fs::file_size(file), 40000u);
    const zylmain::SectionLines back = zylmain::readSection(file.c_str(), "7301-Bar1");
    ASSERT_EQ(back.size(), lines.size());
    EXPECT_EQ(back.back(), "Bar#2999=62418");
    EXPECT_EQ(zylmain::sectionInt(back, "Bar#2500", 0), 61919);
}

TEST_F(BarFiles, TheActiveFileAndTheDefault) {
    char path[MAX_PATH] = "";
    ASSERT_TRUE(barGetDefaultProfile(path, sizeof path));
    EXPECT_EQ(fs::path(path), orvtest::homeDir() / "orvantix.bar");
    EXPECT_FALSE(barGetActiveProfile(path, 4));
    EXPECT_STREQ(path, "");
    const std::string other = (orvtest::tempDir() / "other.bar").string();
    ASSERT_TRUE(barSetActiveProfile(other.c_str()));
    EXPECT_EQ(barFile(), other);
    ASSERT_TRUE(barSetActiveProfile(nullptr));
    EXPECT_EQ(fs::path(barFile()), orvtest::homeDir() / "orvantix.bar");

    CZylToolBar* bar = addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    char section[64] = "";
    EXPECT_FALSE(barIsStoredInProfile(bar->m_hWnd, path, sizeof path, section, sizeof section));
    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    EXPECT_TRUE(barIsStoredInProfile(bar->m_hWnd, path, sizeof path, section, sizeof section));
    EXPECT_STREQ(section, "7301-Bar0");
    EXPECT_FALSE(barIsStoredInFile(frame->m_hWnd, path, section, sizeof section));
}

TEST_F(BarFiles, AFirstSaveMakesTheConfigurationFolderAndItsParents) {
    const fs::path nested = orvtest::homeDir() / "not" / "yet";
    setenv("ORVANTIX_HOME", nested.c_str(), 1);
    newSession();
    addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    ASSERT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr)) << debugLog();
    EXPECT_TRUE(fs::exists(nested / "orvantix.bar"));
}

TEST_F(BarFiles, BarsFoundShownDockedAndFloated) {
    CZylToolBar* bar = addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 2);
    bar->SetWindowText("Standard");
    EXPECT_EQ(barGet(kTopFirst, nullptr), bar->m_hWnd);
    EXPECT_EQ(barGet(4711, nullptr), nullptr);
    EXPECT_TRUE(macShowBar(kTopFirst, FALSE));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_FALSE(macShowBar(kTopFirst, TRUE));
    EXPECT_TRUE(bar->IsWindowVisible());
    // Four floats cascade 70 pixels apart.
    std::vector<LONG> tops;
    for (UINT id = 7310; id < 7314; ++id) {
        CZylToolBar* floated = addBar(id, AFX_IDW_DOCKBAR_TOP, 1);
        ASSERT_TRUE(barFloat(floated->m_hWnd));
        EXPECT_TRUE(barIsFloating(floated->m_hWnd));
        CRect r;
        floated->m_pDockBar->GetParent()->GetWindowRect(&r);
        tops.push_back(r.top);
    }
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], 70);
    // Docked again, at the end of the top side's last row.
    CZylToolBar* floated = CZylToolBar::GetBarByBarID(7310);
    ASSERT_TRUE(barDock(floated->m_hWnd, AFX_IDW_DOCKBAR_TOP, 0));
    EXPECT_FALSE(floated->IsFloating());
    EXPECT_FALSE(barDock(floated->m_hWnd, AFX_IDW_DOCKBAR_FLOAT, 0));
    // Titles: a floating bar's frame takes its bar's.
    CZylToolBar* titled = CZylToolBar::GetBarByBarID(7311);
    EXPECT_TRUE(barSetTitle(titled->m_hWnd, "Measure", TRUE));
    CString frameTitle;
    titled->m_pDockBar->GetParent()->GetWindowText(frameTitle);
    EXPECT_EQ(frameTitle, "Measure");
    char title[32];
    EXPECT_EQ(barGetTitle(titled->m_hWnd, title, sizeof title), 7);
}

}  // namespace
