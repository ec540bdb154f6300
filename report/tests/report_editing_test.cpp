// The least of the editing layer that the page model needs: the report
// view with its viewport (drawing switch, unit converter, controller), the
// accessors that reach them, and the controller's end of text editing.
#include "report_accessors.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"
#include "report_view.h"
#include "served_document.h"

#include <afx/gdi.h>
#include <zylutil/messages.h>

using namespace reptest;

namespace {

// Stands in for the in-place editor: a parentless popup edit control that lives as long as the
// object. It has to outlive the BeginTextEdit/EndTextEdit pair it is passed to, because the text
// is read back from the window at the end.
struct EditWindow {
    EditWindow() : window(CreateWindowEx(0, "Edit", "", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr)) {}
    ~EditWindow() { DestroyWindow(window); }
    CString text() const {
        // Holds at most 255 characters and the terminating zero; GetWindowText cuts a longer text.
        // Starting empty, it yields an empty string if the window has no text.
        char buffer[256] = "";
        GetWindowText(window, buffer, int(sizeof buffer));
        return buffer;
    }
    HWND window;
};

// The name is set before the component enters the model. The returned pointer is for looking only:
// the tests never delete it.
CODTextComponent* namedText(CZylReportModel& model, const char* name, const char* text) {
    auto* component = new CODTextComponent(CRect(0, 0, 400, 100), text);
    component->SetName(name);
    model.InsertComponent(component);
    return component;
}

}  // namespace

// Runs the chain twice, first with no document and then with a served one, so each missing link
// shows up by the location of the error it raises.
TEST(ReportEditing, AccessorsReachViewViewportConverterAndControllerOrSayWhereTheChainEnds) {
    struct Case {
        const char* what;
        std::function<void()> call;
        long location;
    };
    // Controller and converter report the viewport's location, 5010141, because the chain already
    // ends there; only the view has a location of its own.
    const Case withoutDocument[] = {
        {"view", [] { repGetCurrentView(FALSE); }, 5010061},
        {"viewport", [] { repGetCurrentViewport(FALSE); }, 5010141},
        {"controller", [] { repGetCurrentController(FALSE); }, 5010141},
        {"converter", [] { repGetUnitConverter(FALSE); }, 5010141},
    };
    for (const Case& c : withoutDocument) EXPECT_EQ(raisedBy(c.call).location, c.location) << c.what;
    // With TRUE a missing link comes back as null instead of raising an error.
    EXPECT_EQ(repGetCurrentViewport(TRUE), nullptr);
    EXPECT_EQ(repGetUnitConverter(TRUE), nullptr);

    ServedDocument served;
    EXPECT_EQ(served.doc.GetReportView(), &served.view);
    EXPECT_EQ(repGetCurrentView(FALSE), &served.view);
    CZylReportViewport* viewport = repGetCurrentViewport(FALSE);
    EXPECT_EQ(viewport, &served.view.GetViewport());
    EXPECT_EQ(repGetUnitConverter(FALSE), &viewport->GetUnitConverter());
    // One logical unit is a tenth of a millimetre.
    EXPECT_EQ(repGetUnitConverter(FALSE)->ToLogicalX(CODMeasure(1, OD_INCH)), 254);
    // The viewport exists now but has no controller, so the error moves from 5010141 to 5010041.
    EXPECT_EQ(raisedBy([] { repGetCurrentController(FALSE); }).location, 5010041);
    EXPECT_EQ(repGetCurrentController(TRUE), nullptr);
    CZylReportController controller(&served.doc.GetModel());
    viewport->SetController(&controller);
    EXPECT_EQ(repGetCurrentController(FALSE), &controller);
    EXPECT_TRUE(viewport->IsDrawingEnabled());
}

TEST(ReportEditing, EndingTextEditTakesTheWindowsTextAsOneUndoableChange) {
    CZylReportModel model;
    auto* text = new CODTextComponent(CRect(0, 0, 400, 100), "Sample 12");
    model.InsertComponent(text);
    // Clears what inserting the component may have set, so that the IsModified check below can
    // only answer for the text edit.
    model.SetModified(FALSE);
    CZylReportController controller(&model);
    EditWindow edit;

    // Nothing edited: nothing ends.
    EXPECT_FALSE(controller.EndTextEdit(0, 0, 0));
    // Beginning the edit fills the window with the component's text; the test never puts "Sample
    // 12" there itself.
    controller.BeginTextEdit(text, edit.window);
    EXPECT_EQ(edit.text(), "Sample 12");
    EXPECT_EQ(controller.GetEditedText(), text);
    SetWindowText(edit.window, "Sample 13, stained");
    EXPECT_TRUE(controller.EndTextEdit(0, 0, 0));
    EXPECT_EQ(controller.GetEditedText(), nullptr);
    EXPECT_EQ(text->GetText(), "Sample 13, stained");
    EXPECT_TRUE(model.IsModified());
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(text->GetText(), "Sample 12");

    // The same text again records no change.
    model.SetModified(FALSE);
    // The window still held "Sample 13, stained"; beginning again refills it with "Sample 12", so
    // ending finds nothing changed.
    controller.BeginTextEdit(text, edit.window);
    EXPECT_FALSE(controller.EndTextEdit(0, 0, 0));
    EXPECT_FALSE(model.IsModified());

    // A page that may not change keeps its text; the refused change goes.
    model.GetEditProperties()->SetReadOnly(TRUE);
    controller.BeginTextEdit(text, edit.window);
    SetWindowText(edit.window, "Overwritten");
    // FALSE covers three cases: no edit open, text unchanged, and change refused. In the last one
    // the edit is over all the same, as the null edited text shows.
    EXPECT_FALSE(controller.EndTextEdit(0, 0, 0));
    EXPECT_EQ(text->GetText(), "Sample 12");
    EXPECT_EQ(controller.GetEditedText(), nullptr);
}

// A page change switches the viewport's drawing off while the page is read
// and on again, also when the page cannot be read.
TEST(ReportEditing, TheViewportDrawsAgainAfterAPageChangeThatFailed) {
    // The switch belongs to no object, so it outlasts this test and is turned on again at the end.
    utlEnableWarnings(FALSE);
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    const std::string path = openNewDocument(model, "drawing");
    model.InsertComponent(new CODRectComponent(CRect(0, 0, 100, 100)));
    // Leaves page 1 for a new page 2, which puts page 1 into its own file; the loop below needs
    // that file to cut.
    model.AppendPage(FALSE, -2);
    // Page 1's file is cut to nothing.
    std::string pages;
    CZylReportDatabase::MakeFilesFolderPath(pages, path);
    for (const auto& entry : std::filesystem::directory_iterator(pages + "/Pages"))
        if (entry.path().filename().string().find("pge0000000001") != std::string::npos)
            std::filesystem::resize_file(entry.path(), 0);
    EXPECT_EQ(raisedBy([&] { served.doc.GotoPage(1, TRUE); }).error, 1001);
    EXPECT_TRUE(served.view.GetViewport().IsDrawingEnabled());
    served.doc.GotoPage(2, FALSE);
    EXPECT_TRUE(served.view.GetViewport().IsDrawingEnabled());
    model.CloseDatabase();
    utlEnableWarnings(TRUE);
}

TEST(ReportEditing, TheViewDrawsThePageOnlyWhileItsViewportsDrawingIsOn) {
    ServedDocument served;
    served.doc.GetModel().InsertComponent(new CODRectComponent(CRect(10, 10, 50, 50)));
    // A white 64 × 64 picture, one logical unit a pixel.
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
    // the bits can be read as one flat array of 64 × 64 values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    CDC dc;
    dc.Attach(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Counts the pixels that are not white, then paints the picture white for the next count.
    // GdiFlush comes first because GDI may still hold batched drawing when the bits are read
    // directly. The mask leaves out the top byte, which is no part of the colour.
    const auto inked = [&] {
        const RECT all{0, 0, 64, 64};
        GdiFlush();
        int n = 0;
        for (int i = 0; i < 64 * 64; ++i) n += (static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF) != 0xFFFFFF;
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return n;
    };
    // Called only for its wipe: a new DIB section starts out all zero, which would count as 4096
    // inked pixels.
    inked();
    served.view.GetViewport().EnableDrawing(FALSE);
    served.view.OnDraw(&dc);
    EXPECT_EQ(inked(), 0);
    served.view.GetViewport().EnableDrawing(TRUE);
    served.view.OnDraw(&dc);
    // A square of 40 by 40 pixels has 40 × 40 − 38 × 38 = 156 pixels on its edge, which is 4 × 39.
    EXPECT_GE(inked(), 4 * 39);  // at least the rectangle's outline
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
}

// The names differ in case and prefix, and the apostrophe must survive the way into the database.
// The text without a prefix is no variable and keeps "old".
TEST(ReportEditing, AnEditedVariableTextIsStoredUnderItsNameAndShownByEveryTextOfTheVariable) {
    CZylReportDoc doc;
    CZylReportModel& model = doc.GetModel();
    const std::string path = openNewDocument(model, "variables");
    CODTextComponent* edited = namedText(model, "@O'Brien", "old");
    CODTextComponent* sameVariable = namedText(model, "@o'brien", "old");
    CODTextComponent* plain = namedText(model, "O'Brien", "old");
    CODComponentSet grouped;
    // The two bytes in front count as a variable prefix just like "@". The escape ends at the O,
    // which is no hex digit.
    grouped.Add(namedText(model, "\x81\x97O'BRIEN", "old"));
    CODComponent* group = model.GroupComponents(grouped);
    CZylReportController controller(&model);
    EditWindow edit;

    // The second round meets a row that already exists and must replace its text, not add another
    // row.
    for (const char* text : {"Stained 12 h", "Stained 24 h"}) {
        controller.BeginTextEdit(edited, edit.window);
        SetWindowText(edit.window, text);
        EXPECT_TRUE(controller.EndTextEdit(0, 0, 0));
        EXPECT_EQ(edited->GetText(), text);
        EXPECT_EQ(sameVariable->GetText(), text);
        EXPECT_EQ(static_cast<CODTextComponent*>(group->GetChild(0))->GetText(), text);
        EXPECT_EQ(plain->GetText(), "old");
    }
    model.CloseDatabase();
    // One row, the last text.
    EXPECT_EQ(sqlite(path, "select VariableName, VariableText from Variables"), "O'Brien|Stained 24 h\n");
    // Takes back the second round only, from "Stained 24 h" to "Stained 12 h", and reaches the
    // other texts of the variable too.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(sameVariable->GetText(), "Stained 12 h");
}

TEST(ReportEditing, TextBeingEditedIsTakenOverBeforeThePageChanges) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    openNewDocument(model, "refresh");
    CODTextComponent* text = namedText(model, "Title", "Draft");
    CZylReportController controller(&model);
    served.view.GetViewport().SetController(&controller);
    EditWindow edit;
    controller.BeginTextEdit(text, edit.window);
    SetWindowText(edit.window, "Final");
    model.AppendPage(FALSE, -2);  // stores page 1 with the edited text
    EXPECT_EQ(controller.GetEditedText(), nullptr);
    // Reads page 1 back from storage, so the component is fetched from the model again and the
    // earlier pointer is not used.
    served.doc.GotoPage(1, TRUE);
    ASSERT_EQ(model.GetComponentCount(), 1);
    EXPECT_EQ(static_cast<CODTextComponent*>(model.GetComponent(0))->GetText(), "Final");
    // The controller is declared after the served document and so is destroyed first; the viewport
    // must let go of it before that.
    served.view.GetViewport().SetController(nullptr);
    model.CloseDatabase();
}

TEST(ReportEditing, EditPropertiesAreThoseOfTheModelTheControllerEdits) {
    EXPECT_EQ(raisedBy([] { repGetEditProperties(FALSE); }).location, 5010141);
    EXPECT_EQ(repGetEditProperties(TRUE), nullptr);
    ServedDocument served;
    // With a document but no controller the location is this accessor's own, 5010201, not the
    // 5010041 that repGetCurrentController raises in the same state.
    EXPECT_EQ(raisedBy([] { repGetEditProperties(FALSE); }).location, 5010201);
    EXPECT_EQ(repGetEditProperties(TRUE), nullptr);
    CZylReportModel& model = served.doc.GetModel();
    CZylReportController controller(&model);
    served.view.GetViewport().SetController(&controller);
    ASSERT_NE(model.GetEditProperties(), nullptr);
    EXPECT_EQ(repGetEditProperties(FALSE), model.GetEditProperties());
    // A model without its record 40.
    CZylReportModel bare;
    bare.GetProperties().RemoveProperty(OD_PROP_EDIT);
    CZylReportController bareController(&bare);
    // Replaces the first controller, so the accessor now looks at the bare model. A missing record
    // raises the same location as a missing controller.
    served.view.GetViewport().SetController(&bareController);
    EXPECT_EQ(raisedBy([] { repGetEditProperties(FALSE); }).location, 5010201);
    EXPECT_EQ(repGetEditProperties(TRUE), nullptr);
    served.view.GetViewport().SetController(nullptr);
}
