// In-place editing of report texts: the edit window of their own over the
// text, moved onto the page and unturned while edited and put back when
// editing ends; soft line breaks that never reach the stored text; Escape,
// Tab and the length limit of variable texts; and the page drawn with the
// edit window over it.
#include "canvas_png.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_fixture.h"
#include "report_module.h"
#include "served_document.h"
#include "text_attributes.h"
#include "text_component.h"
#include "text_edit_window.h"

#include <orvtest/dib_canvas.h>

#include <string>

using namespace reptest;

namespace {

// The served document's page in a window of 600 x 400 pixels at 96 pixels
// an inch, 100 %.
struct TextEditPage {
    TextEditPage() {
        window = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                                nullptr);
        // 2100 units are 210 mm, and 210 / 25.4 * 96 gives 794 pixels. The height works out the
        // same way: 297 mm give 1123 pixels. One pixel is about 2.65 units.
        viewport().SetExtentX(2100, 794);
        viewport().SetExtentY(2970, 1123);
        viewport().Attach(window);
        viewport().SetModel(&model);
    }
    ~TextEditPage() {
        // The viewport lets go of the controller, the model and the window in turn before the
        // window is destroyed, so it never holds the handle of a window that is gone.
        viewport().SetController(nullptr);
        viewport().SetModel(nullptr);
        viewport().Attach(nullptr);
        DestroyWindow(window);
        // Texts drawn with printer spacing made the module's printer context.
        repReleasePrinterDC();
    }
    CZylReportViewport& viewport() { return served.view.GetViewport(); }
    // The component is handed over to the model and no test deletes it. InitDefaults needs the
    // page viewport, which the served document provides.
    CZylReportTextComponent* addText(const CRect& rect, const char* text, const char* name = "") {
        auto* component = new CZylReportTextComponent;
        component->InitDefaults();
        component->SetRect(rect);
        component->SetText(text);
        component->SetName(name);
        model.InsertComponent(component);
        return component;
    }

    // Must stay declared before the model: members are initialised in the order of their
    // declaration, and the model is a reference into this document.
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    HWND window = nullptr;
};

std::string windowText(HWND window) {
    const int length = GetWindowTextLength(window);
    // GetWindowText also writes a terminating null, hence the extra character. The text is then
    // cut to the count it returns, because the length asked for beforehand may be larger than the
    // real one.
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowText(window, text.data(), length + 1)));
    return text;
}

void typeInto(HWND window, const std::string& keys) {
    // The cast by way of unsigned char keeps a byte above 127 from turning into a huge WPARAM
    // through sign extension. SendMessage returns only after the key has been handled, so the
    // result can be checked at once.
    for (char c : keys) SendMessage(window, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

}  // namespace

TEST(TextEdit, EditingMovesTheTextOntoThePageAndBackAfterwards) {
    struct Case {
        const char* what;
        CRect rect;
        // The move that brings the rectangle onto the page: a right edge at 2150 lies 50 beyond
        // 2100 and gives -50. A rectangle of 2210 units can't fit, so its left edge goes to 0 and
        // the right one stays over the edge.
        CSize shift;
    };
    // The page is 2100 x 2970 units.
    const Case cases[] = {
        {"inside", CRect(100, 100, 900, 300), CSize(0, 0)},
        {"50 over the right edge", CRect(1650, 100, 2150, 300), CSize(-50, 0)},
        {"30 over the left edge", CRect(-30, 100, 470, 300), CSize(30, 0)},
        {"130 below the bottom", CRect(100, 2900, 900, 3100), CSize(0, -130)},
        {"20 above the top", CRect(100, -20, 900, 180), CSize(0, 20)},
        {"over both sides: the left edge comes to 0", CRect(-10, 100, 2200, 300), CSize(10, 0)},
        {"over a corner", CRect(2000, -40, 2200, 160), CSize(-100, 40)},
    };
    TextEditPage page;
    for (const Case& c : cases) {
        CZylReportTextComponent* text = page.addText(c.rect, "Sample 12");
        ASSERT_TRUE(text->StartEdit(&page.viewport())) << c.what;
        EXPECT_TRUE(text->IsEditing()) << c.what;
        EXPECT_EQ(text->GetEditShift(), c.shift) << c.what;
        EXPECT_EQ(text->GetBounds(), CRect(c.rect) + CPoint(c.shift.cx, c.shift.cy)) << c.what;
        HWND edit = text->GetEditWindow();
        EXPECT_EQ(GetParent(edit), page.window) << c.what;
        EXPECT_EQ(GetDlgCtrlID(edit), CZylTextEdit::kControlId) << c.what;
        EXPECT_EQ(windowText(edit), "Sample 12") << c.what;
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The whole text is selected when editing starts, so the first key typed replaces it.
        // Other tests build on this and type without selecting first.
        EXPECT_EQ(end - start, 9u) << c.what << ": all of the text selected";
        // Ends editing without taking over what the window holds, whereas EndEdit stores the typed
        // text.
        text->EndEditKeepingText();
        EXPECT_FALSE(text->IsEditing()) << c.what;
        EXPECT_FALSE(IsWindow(edit)) << c.what;
        EXPECT_EQ(text->GetEditShift(), CSize(0, 0)) << c.what;
        EXPECT_EQ(text->GetBounds(), c.rect) << c.what;
        EXPECT_EQ(text->GetText(), "Sample 12") << c.what;
    }
}

TEST(TextEdit, ATurnedTextIsEditedUnturnedAndTurnedBackAfterwards) {
    TextEditPage page;
    CZylReportTextComponent* text = page.addText(CRect(1800, 400, 2200, 500), "Turned");
    text->Rotate(300);
    const CRect turned = text->GetBounds();
    ASSERT_TRUE(text->StartEdit(&page.viewport()));
    EXPECT_EQ(text->GetRotation(), 0);
    // Unturned, the right edge lies at 2200, so the move is 100 to the left. Had the turned bounds
    // been used, the shift would have been worked out from another rectangle.
    EXPECT_EQ(text->GetBounds().right, 2100) << "unturned first, then moved onto the page";
    typeInto(text->GetEditWindow(), "Straight");
    text->EndEdit();
    EXPECT_EQ(text->GetText(), "Straight");
    EXPECT_EQ(text->GetRotation(), 300);
    const CRect back = text->GetBounds();
    // The four sides may differ by 4 units altogether, which leaves room for rounding when the
    // text is unturned and turned again.
    EXPECT_LE(std::abs(back.left - turned.left) + std::abs(back.top - turned.top) +
                  std::abs(back.right - turned.right) + std::abs(back.bottom - turned.bottom),
              4);
}

TEST(TextEdit, SoftLineBreaksShowInTheWindowButNeverReachTheText) {
    TextEditPage page;
    const char* typed = "Sample 12 stained for 24 hours at room temperature";
    CZylReportTextComponent* text = page.addText(CRect(100, 100, 500, 600), typed);
    CZylReportController controller(&page.model);
    page.viewport().SetController(&controller);
    ASSERT_TRUE(text->StartEdit(&page.viewport()));
    controller.BeginTextEdit(text, text->GetEditWindow());
    // A multiline edit marks the line breaks it makes by wrapping with \r\r\n, while a typed one
    // is \r\n. GetEditText has to take out the former and leave the latter.
    EXPECT_NE(windowText(text->GetEditWindow()).find("\r\r\n"), std::string::npos) << "the edit wraps the text";
    EXPECT_EQ(text->GetEditText(), typed);
    SendMessage(text->GetEditWindow(), EM_SETSEL, 0, -1);
    // The \r stands for the Enter key and reaches the stored text as \r\n. The new text is long
    // enough to wrap as well, so soft and typed breaks occur together.
    typeInto(text->GetEditWindow(), "Sample 13 stained for 48 hours at 4 degrees\rsecond line");
    EXPECT_TRUE(controller.EndTextEdit(0, 0, 0));
    EXPECT_EQ(text->GetText(), "Sample 13 stained for 48 hours at 4 degrees\r\nsecond line");
    EXPECT_FALSE(text->IsEditing());
    // The whole edit is one undo step: a single Undo brings back the text as it was before
    // editing.
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(text->GetText(), typed);
}

TEST(TextEdit, EscapeEndsEditingThroughTheControllerAndTabIsIgnored) {
    TextEditPage page;
    CZylReportTextComponent* text = page.addText(CRect(1900, 100, 2300, 300), "Draft");
    CZylReportController controller(&page.model);
    page.viewport().SetController(&controller);
    ASSERT_TRUE(text->StartEdit(&page.viewport()));
    controller.BeginTextEdit(text, text->GetEditWindow());
    HWND edit = text->GetEditWindow();
    SendMessage(edit, EM_SETSEL, 0, -1);
    typeInto(edit, "Fi\tnal");
    EXPECT_EQ(text->GetEditText(), "Final");
    // Nothing here calls EndTextEdit. The edit window passes Escape on to the controller, which
    // stores the text and closes the window. Escape doesn't discard: "Final" stays, and the bounds
    // return from their shift of -200.
    typeInto(edit, "\x1b");
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(controller.GetEditedText(), nullptr);
    EXPECT_EQ(text->GetText(), "Final");
    EXPECT_EQ(text->GetBounds(), CRect(1900, 100, 2300, 300));
}

TEST(TextEdit, AnEditedVariableTextIsLimitedStoredAndFollowedByItsNamesakes) {
    TextEditPage page;
    // The text of a variable is kept in the report's database, so this test needs an opened
    // document.
    const std::string path = openNewDocument(page.model, "text_edit_variables");
    CZylReportTextComponent* edited = page.addText(CRect(1650, 100, 2150, 300), "old", "@Stain");
    CZylReportTextComponent* upper = page.addText(CRect(100, 400, 500, 500), "old", "@STAIN");
    // A different prefix and lower case, and still the same variable as "@Stain". The hex escape
    // ends before the s, which isn't a hex digit.
    CZylReportTextComponent* wide = page.addText(CRect(100, 600, 500, 700), "old", "\x81\x97stain");
    CZylReportTextComponent* other = page.addText(CRect(100, 800, 500, 900), "old", "@Fixation");
    CZylReportController controller(&page.model);
    page.viewport().SetController(&controller);

    ASSERT_TRUE(edited->StartEdit(&page.viewport()));
    EXPECT_EQ(edited->GetEditShift(), CSize(-50, 0));
    controller.BeginTextEdit(edited, edited->GetEditWindow());
    SendMessage(edited->GetEditWindow(), EM_SETSEL, 0, -1);
    // 300 keys are sent and 254 characters stay. The limit applies while typing, so nothing has to
    // be cut when editing ends.
    typeInto(edited->GetEditWindow(), std::string(300, 'x'));
    const std::string kept(254, 'x');
    EXPECT_EQ(edited->GetEditText(), kept.c_str()) << "typing stops at the limit of a variable";
    EXPECT_TRUE(controller.EndTextEdit(0, 0, 0));
    EXPECT_EQ(edited->GetBounds(), CRect(1650, 100, 2150, 300));
    for (const CZylReportTextComponent* text : {edited, upper, wide}) EXPECT_EQ(text->GetText(), kept.c_str());
    EXPECT_EQ(other->GetText(), "old");
    page.viewport().SetController(nullptr);
    // The database is closed before the file is queried from outside.
    page.model.CloseDatabase();
    // The three namesakes share one row, named without the prefix and spelled as in the edited
    // text. No other variable has a row.
    EXPECT_EQ(sqlite(path, "select VariableName, length(VariableText) from Variables"), "Stain|254\n");
}

TEST(TextEdit, ThePageIsDrawnWithTheEditWindowOverTheText) {
    TextEditPage page;
    page.addText(CRect(100, 100, 1200, 200), "A text not edited");
    CZylReportTextComponent* text = page.addText(CRect(100, 300, 700, 700), "Sample 12 stained for 24 hours");
    repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 14);
    ASSERT_TRUE(text->StartEdit(&page.viewport()));
    HWND edit = text->GetEditWindow();
    SendMessage(edit, EM_SETSEL, 0, 0);  // the caret, no selection: the text in its own colour
    // Makes the window paint now, because its pixels are copied further down without a message
    // loop running in between.
    UpdateWindow(edit);

    orvtest::DibCanvas canvas(600, 400);
    // PrepareDC sets the mapping from page units to pixels. It is undone before the copy below,
    // whose coordinates are pixels.
    const int saved = SaveDC(canvas.dc);
    page.viewport().PrepareDC(canvas.dc);
    for (int i = 0; i < page.model.GetComponentCount(); ++i) page.model.GetComponent(i)->Draw(canvas.dc);
    RestoreDC(canvas.dc, saved);
    RECT placed{};
    GetWindowRect(edit, &placed);
    // From screen coordinates to those of the page window, which match the canvas pixel for pixel.
    MapWindowPoints(nullptr, page.window, reinterpret_cast<POINT*>(&placed), 2);
    HDC editDC = GetDC(edit);
    BitBlt(canvas.dc, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, editDC, 0, 0,
           SRCCOPY);
    ReleaseDC(edit, editDC);
    ASSERT_TRUE(saveCanvasPng(canvas, "text_edit_page.png"));

    // The edit window covers the text's rectangle: 600 x 400 units are
    // about 227 x 151 pixels at 96 pixels an inch.
    EXPECT_NEAR(placed.left, 38, 2);
    // 300 units down are 300 * 1123 / 2970 = 113 pixels, and 100 units across are 100 * 794 / 2100
    // = 38.
    EXPECT_NEAR(placed.top, 113, 2);
    EXPECT_NEAR(placed.right - placed.left, 227, 3);
    EXPECT_NEAR(placed.bottom - placed.top, 151, 3);
    // The wrapped text fills two lines of the window at 14 pt (19 pixels a line).
    const RECT firstLine{placed.left, placed.top, placed.right, placed.top + 20};
    const RECT secondLine{placed.left, placed.top + 20, placed.right, placed.top + 40};
    // Begins 10 pixels below the second strip, so that descenders of the second line don't count
    // as a third line.
    const RECT below{placed.left, placed.top + 50, placed.right, placed.bottom};
    EXPECT_GT(canvas.inked(firstLine), 100);
    EXPECT_GT(canvas.inked(secondLine), 40);
    EXPECT_EQ(canvas.inked(below), 0);
    // The text not edited is drawn by the page.
    EXPECT_GT(canvas.inked(RECT{38, 38, 400, 75}), 100);
    text->EndEditKeepingText();
}

TEST(TextEdit, WithoutAReportNothingIsBegun) {
    HWND window = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    CODViewport viewport;
    viewport.Attach(window);
    CZylReportTextComponent text;
    text.SetRect(CRect(100, 100, 500, 200));
    EXPECT_EQ(raisedBy([&] { text.StartEdit(&viewport); }).error, 1001);
    EXPECT_FALSE(text.IsEditing());
    // StartEdit raises, and by then no child window may remain, or the page would keep an edit
    // window that belongs to no text.
    EXPECT_EQ(GetWindow(window, GW_CHILD), nullptr) << "no edit window left behind";
    // Without a viewport the call just returns false, whereas a viewport without a report raises.
    EXPECT_FALSE(text.StartEdit(nullptr));
    viewport.Attach(nullptr);
    DestroyWindow(window);
}

TEST(TextEdit, WhileEditedTheTextIsLaidOutAsTyped) {
    TextEditPage page;
    CZylReportTextComponent* text = page.addText(CRect(100, 100, 700, 700), "One line");
    orvtest::DibCanvas canvas(10, 10);
    // The height of one line, measured before editing, is the yardstick for the three lines typed
    // later.
    const CSize stored = text->GetTextExtent(canvas.dc);
    ASSERT_GT(stored.cy, 0);
    ASSERT_TRUE(text->StartEdit(&page.viewport()));
    SendMessage(text->GetEditWindow(), EM_SETSEL, 0, -1);
    typeInto(text->GetEditWindow(), "One line\rtwo\rthree");
    // While editing, the extent comes from the text in the window and not from the stored one,
    // which still has a single line.
    EXPECT_EQ(text->GetTextExtent(canvas.dc).cy, 3 * stored.cy);
    std::vector<repTextLine> lines;
    EXPECT_EQ(text->BreakLines(canvas.dc, lines), 3);
    text->EndEditKeepingText();
    // The typed lines are dropped, so the extent is that of the stored line again.
    EXPECT_EQ(text->GetTextExtent(canvas.dc), stored);
}
