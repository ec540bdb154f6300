/*
 * Starts the host, joins its two menu events and only then initialises the diagram library, whose
 * new windows come from createWindow; TearDown goes the opposite way.
 */
#include "diagram_fixture.h"

#include <hosa/option_events.h>

#include "zylmain/documents.h"

HWND DiagramFixture::createWindow(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record,
                                  WORD type) {
    return docCreateLibraryWindow(className, title, style, rect, record, type, &dgmWindowProc);
}

void DiagramFixture::SetUp() {
    HostFixture::SetUp();
    // The host's events that the library joins.
    menuInitHook(MH_OPTIONSHEET, nullptr);
    menuInitHook(MH_OPTIONCOMMAND, nullptr);
    ASSERT_TRUE(start(SW_SHOWNORMAL));
    ASSERT_EQ(dgmInit(&createWindow), 1);
}

void DiagramFixture::TearDown() {
    // The library must leave while the host it was started on still runs.
    dgmExit();
    HostFixture::TearDown();
}

HWND DiagramFixture::newDiagram(int sets, int points) {
    HWND window = dgmCreateWindow(nullptr);
    EXPECT_TRUE(window);
    // No window is passed: the size goes to the selected diagram, here the new one.
    EXPECT_EQ(dgmDataDim(sets, points), 1);
    return window;
}

void DiagramFixture::setRow(const std::vector<double>& values, int kind, int set) {
    ASSERT_EQ(dgmDataSetBlock(set, 0, 1, int(values.size()), values.data(), kind), 1);
}

std::string DiagramFixture::title(HWND window) {
    // Longer titles are cut to 299 characters.
    char text[300] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}
