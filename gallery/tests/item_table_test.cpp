// The item table: properties, the page's notifications and title fitting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "item_table.h"
#include "text_fitting.h"
#include "zylgal/requests.h"

namespace {

// A page window that answers the table's width query and logs its
// notifications.
struct FakePage {
    // Opcode 2 asks for the width that titles may take, and the answer goes back in dwFlag of the
    // caller's own structure. Opcode 1 is a notification, whose fields are copied into `notes`
    // because the request may not outlive the call.
    static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m != WM_TBLISTREQUEST) return DefWindowProc(w, m, wp, lp);
        auto* r = reinterpret_cast<tagTBLISTREQUEST*>(lp);
        if (r->dwOpcode == 2) r->dwFlag = width;
        if (r->dwOpcode == 1) notes.push_back({r->dwIndex, r->dwFlag, r->dwChanged});
        return 1;
    }
    struct Note {
        DWORD index, flag, changed;
        // Lets a test compare a whole list of notes in one expectation, order included.
        bool operator==(const Note&) const = default;
    };
    // A window procedure has no object to work on, so log and width are static. They keep their
    // values from test to test, and each test has to set what it depends on.
    static inline std::vector<Note> notes;
    static inline DWORD width = 0xFFFFFFFF;
};

HWND makeFakePage() {
    WNDCLASS wc{};
    wc.lpfnWndProc = &FakePage::proc;
    wc.lpszClassName = "OrvTestTablePage";
    // The second test to come here finds the class already registered. That call fails without
    // harm, since the window is created by the class's name.
    RegisterClass(&wc);
    return CreateWindowEx(0, "OrvTestTablePage", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

int textWidth(HDC dc, const std::string& s) {
    SIZE e{};
    GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &e);
    return e.cx;
}

}  // namespace

TEST(ItemTable, PropertiesAndNotifications) {
    HWND page = makeFakePage();
    FakePage::notes.clear();
    FakePage::width = 0xFFFFFFFF;
    zylgal::ItemTable table(4, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    table.setPage(page);
    const std::string forty(40, 'T'), twentyFive(25, 's');
    char text[40];

    table.setProperty(0, 101, reinterpret_cast<DWORD_PTR>("512 x 512 x 8"), 0);
    // The field holds 39 characters and a zero, so the fortieth is dropped. The size text was
    // stored first, to show that an overlong title does not run into it.
    table.setProperty(0, 100, reinterpret_cast<DWORD_PTR>(forty.c_str()), 1);
    EXPECT_EQ(table.getProperty(0, 100, text), 0u);
    EXPECT_EQ(std::string(text), forty.substr(0, 39));
    table.getProperty(0, 101, text);
    EXPECT_STREQ(text, "512 x 512 x 8") << "the second text is untouched by the title";
    table.setProperty(0, 101, reinterpret_cast<DWORD_PTR>(twentyFive.c_str()), 0);
    table.getProperty(0, 101, text);
    EXPECT_EQ(std::string(text), twentyFive.substr(0, 19));

    // The last argument asks for a notification. Setting property 109 to the value it has sends
    // none, but property 105 reports even an unchanged value, with `changed` 0. Unknown property
    // 99 sends nothing and reads as 0. Five calls therefore leave two notes.
    FakePage::notes.clear();
    table.setProperty(1, 109, 1, 1);
    table.setProperty(1, 109, 1, 1);  // unchanged: no notification
    table.setProperty(2, 105, 0, 1);  // nothing stored, still notified
    table.setProperty(2, 110, 0, 0);  // unchanged
    table.setProperty(3, 99, 5, 1);   // unknown property
    EXPECT_EQ(FakePage::notes, (std::vector<FakePage::Note>{{1, 1, 1}, {2, 1, 0}}));
    EXPECT_EQ(table.getProperty(1, 109, nullptr), 1u);
    EXPECT_EQ(table.getProperty(3, 99, nullptr), 0u);

    // Property 108 owns a GDI object: replaced ones are deleted, -1 and 0 are not objects.
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3)), second = CreateSolidBrush(RGB(4, 5, 6));
    table.setProperty(0, 108, reinterpret_cast<DWORD_PTR>(first), 0);
    table.setProperty(0, 108, reinterpret_cast<DWORD_PTR>(second), 0);
    LOGBRUSH lb{};
    // GetObject returns 0 for a handle that no longer exists, which is how the test sees that the
    // table deleted the brush.
    EXPECT_EQ(GetObject(first, sizeof(lb), &lb), 0) << "the replaced object is deleted";
    EXPECT_NE(GetObject(second, sizeof(lb), &lb), 0);
    table.setProperty(0, 108, 0, 0);
    EXPECT_EQ(GetObject(second, sizeof(lb), &lb), 0);
    table.setProperty(0, 108, static_cast<DWORD_PTR>(-1), 0);
    table.setProperty(0, 108, 0, 0);
    DestroyWindow(page);
}

TEST(ItemTable, SelectedItems) {
    zylgal::ItemTable table(10, nullptr);
    EXPECT_EQ(table.firstSelected(), 0xFFFF);
    EXPECT_EQ(table.lastSelected(), 0xFFFF);
    // Properties take indices from 0, while the selection calls answer item numbers from 1:
    // indices 2, 5 and 8 come back as 3, 6 and 9. firstSelected places the cursor that
    // nextSelected moves on. With nothing left these calls give 0xFFFF, but selectedAt gives 255.
    for (int i : {2, 5, 8}) table.setProperty(i, 109, 1, 0);
    EXPECT_EQ(table.firstSelected(), 3);
    EXPECT_EQ(table.nextSelected(), 6);
    EXPECT_EQ(table.nextSelected(), 9);
    EXPECT_EQ(table.nextSelected(), 0xFFFF);
    EXPECT_EQ(table.nextSelected(), 0xFFFF) << "the cursor was cleared";
    EXPECT_EQ(table.lastSelected(), 9);
    EXPECT_EQ(table.selectedAt(0), 3);
    EXPECT_EQ(table.selectedAt(2), 9);
    EXPECT_EQ(table.selectedAt(3), 255);
}

TEST(ItemTable, TitlesFitThePageWidthAndTheField) {
    HWND page = makeFakePage();
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    zylgal::ItemTable table(2, font);
    table.setPage(page);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    const std::string title = "Mitochondria ";  // 13 characters
    // The width is measured with the table's own font, so exactly "Mitochon..." fits: eight
    // characters of the title and the dots. A ninth character would make it too wide.
    FakePage::width = static_cast<DWORD>(textWidth(dc, "Mitochon..."));
    char text[40];
    table.setProperty(0, 100, reinterpret_cast<DWORD_PTR>(title.c_str()), 0);
    table.getProperty(0, 100, text);
    EXPECT_STREQ(text, "Mitochon...");

    // The count suffix: fitted title, then " [12]", within the field.
    FakePage::width = 0xFFFFFFFF;
    // The title fills the field by itself. The suffix " [12]" needs five characters, so 34 of the
    // title remain and the suffix starts at 34.
    const std::string longTitle(39, 'x');
    table.setProperty(1, 100, reinterpret_cast<DWORD_PTR>(longTitle.c_str()), 0);
    table.setProperty(1, 106, 12, 0);
    table.getProperty(1, 100, text);
    EXPECT_EQ(std::strlen(text), 39u);
    EXPECT_EQ(std::string(text).substr(39 - 5), " [12]");
    table.setProperty(1, 106, 13, 0);
    table.getProperty(1, 100, text);
    EXPECT_EQ(std::string(text).substr(39 - 5), " [13]") << "the suffix replaces the previous one";
    DeleteDC(dc);
    DestroyWindow(page);
}

TEST(TextFitting, CutsWithinTheCallersBuffer) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // A 20-byte label holding 19 characters: the dots never run past it.
    char label[20] = "ABCDEFGHIJKLMNOPQRS";
    // Room for 18 of the 19 characters. Dropping the last one is not enough, as the dots need
    // space too, so more of the text has to give way.
    const int width = textWidth(dc, "ABCDEFGHIJKLMNOPQR") ;
    zylgal::fitText(dc, label, sizeof(label), width);
    EXPECT_LE(std::strlen(label), 19u);
    EXPECT_EQ(std::string(label).substr(std::strlen(label) - 3), "...");
    EXPECT_LE(textWidth(dc, label), width);
    char narrow[8] = "Gallery";
    // Even the dots are wider than one pixel; they stay all the same, so the result can exceed the
    // width asked for.
    zylgal::fitText(dc, narrow, sizeof(narrow), 1);
    EXPECT_STREQ(narrow, "...") << "only the dots are left";
    char fits[8] = "Graphs";
    EXPECT_EQ(zylgal::fitText(dc, fits, sizeof(fits), 1000), textWidth(dc, "Graphs"));
    EXPECT_STREQ(fits, "Graphs");
    DeleteDC(dc);
}
