// The diagram's property sheet: its type page and axis pages take their
// values back into the diagram, and the axis pages keep bad values.
#include <afx/propsheet.h>
#include <zylutil/palette16.h>

#include "../res/resource.h"
#include "diagram_fixture.h"
#include "record.h"

namespace {

using DiagramParams = DiagramFixture;

CPropertySheet* sheetOf(HWND window) {
    return static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(window));
}

HWND pageWindow(CPropertySheet* sheet, int index) {
    sheet->SetActivePage(index);
    return sheet->GetPage(index)->m_hWnd;
}

// Type page: title, bar chart, colour 12; x page: user-defined interval
// 2 from 1 on 0..10, grid on; then OK.
int editAll(HWND window, void*) {
    CPropertySheet* sheet = sheetOf(window);
    HWND type = pageWindow(sheet, 0);
    SetDlgItemText(type, IDC_TYPE_TITLE, "Edited");
    CheckRadioButton(type, IDC_TYPE_BAR, IDC_TYPE_XY, IDC_TYPE_BAR);
    SendDlgItemMessage(type, IDC_TYPE_COLOUR, PAL16_SETSEL, 12, 0);
    SendMessage(type, WM_COMMAND, MAKEWPARAM(IDC_TYPE_COLOUR, PAL16N_SELECT), 0);
    HWND x = pageWindow(sheet, 1);
    CheckRadioButton(x, IDC_AXIS_AUTO, IDC_AXIS_USER, IDC_AXIS_USER);
    SetDlgItemText(x, IDC_AXIS_INTERVAL, "2");
    SetDlgItemText(x, IDC_AXIS_BORDER, "1");
    SetDlgItemText(x, IDC_AXIS_TO, "10");
    CheckDlgButton(x, IDC_AXIS_V_GRID, BST_CHECKED);
    SetDlgItemText(x, IDC_AXIS_LABEL, "Time");
    return IDOK;
}

TEST_F(DiagramParams, PagesWriteTheirValuesOnOk) {
    HWND window = newDiagram(1, 5);
    dgmShow();
    winSetModalDialogHandler(&editAll, nullptr);
    EXPECT_EQ(dgmDlgParams(), IDOK);
    winSetModalDialogHandler(nullptr, nullptr);
    char text[64] = "";
    dgmGetProp(window, 1010, text, sizeof text);
    EXPECT_STREQ(text, "Edited");
    dgmGetProp(window, 1011, text, sizeof text);
    EXPECT_STREQ(text, "Time");
    EXPECT_EQ(dgmGetPropWord(1000), 1);
    DWORD colour = 0;
    dgmGetProp(window, 1001, &colour, sizeof colour);
    EXPECT_EQ(colour, 12u);
    EXPECT_EQ(dgmGetPropWord(1050), 2);
    EXPECT_EQ(dgmGetPropDbl(1103), 2.0);
    EXPECT_EQ(dgmGetPropDbl(1105), 1.0);
    EXPECT_EQ(dgmGetPropDbl(1101), 10.0);
    EXPECT_EQ(dgmGetPropWord(1032) & 1, 1);
    // The range changed: x is re-mapped and its labels recomputed at the next drawing.
    EXPECT_EQ(dgmGetPropWord(1036) & (dgm::kRemapX | dgm::kLabelsX), dgm::kRemapX | dgm::kLabelsX);
    ASSERT_EQ(dgmShow(), 1);
    EXPECT_EQ(dgm::recordOf(window)->labels[dgm::kScreen][dgm::kX], (std::vector<double>{1, 3, 5, 7, 9}));
}

// The y page with a range that is upside down, then OK; the box that
// refuses it cancels the sheet.
int badRange(HWND window, void*) {
    HWND y = pageWindow(sheetOf(window), 2);
    SetDlgItemText(y, IDC_AXIS_FROM, "5");
    SetDlgItemText(y, IDC_AXIS_TO, "1");
    return IDOK;
}

TEST_F(DiagramParams, UpsideDownRangeKeepsThePage) {
    newDiagram(1, 5);
    HWND sheet = nullptr;
    winSetModalDialogHandler(
        [](HWND window, void* found) {
            *static_cast<HWND*>(found) = window;
            return badRange(window, nullptr);
        },
        &sheet);
    onBox = [&] { PostMessage(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
    answers = {IDOK};
    EXPECT_EQ(dgmDlgParams(), IDCANCEL);
    winSetModalDialogHandler(nullptr, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Y-Axis: The minimum must be smaller than the maximum.");
    EXPECT_EQ(dgmGetPropDbl(1151), 1.0);
}

}  // namespace
