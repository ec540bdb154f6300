// Options for new diagrams: the profile line, the option commands, the
// options page on the host's sheet and the recorded macro lines.
#include <hosa/option_events.h>
#include <zylutil/macro_recording.h>
#include <zylutil/palette16.h>
#include <zylutil/profile.h>
#include <zylutil/property_sheets.h>

#include "../res/resource.h"
#include "diagram_fixture.h"

namespace {

class DiagramOptions : public DiagramFixture {
protected:
    WORD option(UINT id) {
        WORD value = 0xFFFF;
        tagMHOPTIONCOMMAND record{id, 0, &value};
        EXPECT_EQ(menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&record)), 1);
        return value;
    }
    void setOption(UINT id, WORD value) {
        tagMHOPTIONCOMMAND record{id, 1, &value};
        EXPECT_EQ(menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&record)), 1);
    }
    std::string optionLine() {
        char line[64] = "";
        appGetProfileString("System", "Diagram-Options", "", line, sizeof line, 0);
        return line;
    }
    void restartLibrary() {
        dgmExit();
        ASSERT_EQ(dgmInit(&createWindow), 1);
    }
};

TEST_F(DiagramOptions, ProfileLineKeepsDefaultsForValuesOutOfRange) {
    appWriteProfileString("System", "Diagram-Options", "2,9,20,0,128,1,1", 0);
    restartLibrary();
    EXPECT_EQ(option(500), 2);   // type
    EXPECT_EQ(option(501), 1);   // style 9 is out of range: lines stay
    EXPECT_EQ(option(502), 0);
    EXPECT_EQ(option(510), 2);   // colour 20 is out of range
    EXPECT_EQ(option(508), 1);   // grid 128: horizontal grid
    EXPECT_EQ(option(506), 0);
    newDiagram(1, 3);
    EXPECT_EQ(dgmGetPropWord(1033), 3);  // axis flags 0 get the left and bottom axes
    EXPECT_EQ(dgmGetPropWord(1032), 128);
    EXPECT_EQ(dgmGetPropWord(1000), 2);
}

TEST_F(DiagramOptions, CommandsClampTheirValuesAndWriteTheLine) {
    setOption(510, 15);
    EXPECT_EQ(option(510), 14);
    setOption(500, 0);
    EXPECT_EQ(option(500), 1);
    setOption(500, 7);
    EXPECT_EQ(option(500), 3);
    setOption(501, 0);  // lines off with symbols and sticks off: symbols on
    EXPECT_EQ(option(501), 0);
    EXPECT_EQ(option(502), 1);
    setOption(504, 9);
    EXPECT_EQ(option(504), 3);
    setOption(509, 1);
    EXPECT_EQ(option(509), 1);
    EXPECT_EQ(optionLine(), "3,2,14,7,0,3,1");
    // Ids 511..599 are taken and do nothing; others go on.
    WORD value = 5;
    tagMHOPTIONCOMMAND unknown{599, 1, &value};
    EXPECT_EQ(menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&unknown)), 1);
    tagMHOPTIONCOMMAND other{600, 1, &value};
    EXPECT_EQ(menuCallFirstHook(MH_OPTIONCOMMAND, reinterpret_cast<LPARAM>(&other)), 0);
}

// Answers the sheet: in the options page, choose colour 5, then OK.
int chooseColourFive(HWND sheet, void*) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND palette = GetDlgItem(child, IDC_OPT_COLOUR)) SendMessage(palette, PAL16_SETSEL, 5, 0);
    return IDOK;
}

TEST_F(DiagramOptions, OptionsPageAppliesAndRecordsOnlyWhatChanged) {
    recEnable(TRUE);
    recClearRecordedText();
    CZylPropertySheet sheet("Options");
    tagMHOPTIONSHEET open{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&open));
    ASSERT_EQ(sheet.GetPageCount(), 1);
    winSetModalDialogHandler(&chooseColourFive, nullptr);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    winSetModalDialogHandler(nullptr, nullptr);
    tagMHOPTIONSHEET close{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_CLOSE, 1};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&close));
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_EQ(option(510), 5);
    char recorded[256] = "";
    recGetRecordedText(recorded, sizeof recorded);
    EXPECT_STREQ(recorded, "Option.DgmColor=5;\r\n");
    recEnable(FALSE);
    // Other sheet kinds get no page.
    tagMHOPTIONSHEET properties{&sheet, nullptr, OPTIONSHEET_PROPERTIES, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&properties));
    EXPECT_EQ(sheet.GetPageCount(), 0);
}

}  // namespace
