// Diagram windows: names, selection, the record's life, closing and the
// chart server's right click.
#include "diagram_fixture.h"
#include "record.h"

namespace {

using DiagramWindows = DiagramFixture;

// The number is compared with the previous diagram's and not with a fixed value, since diagrams
// created earlier in the same process may have advanced it.
TEST_F(DiagramWindows, UntitledDiagramsAreNumberedAndSelected) {
    HWND first = dgmCreateWindow(nullptr);
    HWND second = dgmCreateWindow(nullptr);
    ASSERT_TRUE(first && second);
    const std::string a = title(first), b = title(second);
    ASSERT_EQ(a.substr(0, 6), "Diagrm");
    EXPECT_EQ(std::stoi(b.substr(6)), std::stoi(a.substr(6)) + 1);
    EXPECT_EQ(dgmGetSelWindow(), second);
    EXPECT_EQ(docGetType(second), DOCTYPE_DIAGRAM);
    EXPECT_EQ(dgmGetVersion(), 4);
    char path[260] = "";
    // For an untitled diagram property 3 returns the same text as the window title.
    ASSERT_EQ(dgmGetProp(second, 3, path, sizeof path), 1);
    EXPECT_EQ(path, b);
    // The graph fills the window's client area.
    auto* record = dgm::recordOf(second);
    // An ASSERT, because the lines below dereference the record.
    ASSERT_TRUE(record && record->graphReady);
    EXPECT_EQ(record->pageWidth, 1500.0);
    EXPECT_TRUE(IsWindow(record->graphWindow));
}

// A refused selection leaves the earlier one in place. The graph window is refused as well,
// although it belongs to the diagram. Once the selected diagram is destroyed nothing is selected,
// and calls that work on the selection return 0.
TEST_F(DiagramWindows, SelectionRefusesOtherWindowsAndEndsWithTheWindow) {
    HWND diagram = dgmCreateWindow(nullptr);
    EXPECT_EQ(dgmSelectWindow(mainWindow()->m_hWnd), 0);
    EXPECT_EQ(dgmGetSelWindow(), diagram);
    // The handle is fetched before DestroyWindow, because the record cannot be asked for it
    // afterwards.
    HWND graph = dgm::recordOf(diagram)->graphWindow;
    EXPECT_EQ(dgmSelectWindow(graph), 0);
    DestroyWindow(diagram);
    EXPECT_EQ(dgmGetSelWindow(), nullptr);
    EXPECT_FALSE(IsWindow(graph));
    EXPECT_EQ(dgmShow(), 0);
    EXPECT_EQ(dgmDataDim(1, 2), 0);
}

// The box count runs through the whole test: one from WM_CLOSE, which IDCANCEL stops, and a second
// from docClose, where IDNO lets the window go.
TEST_F(DiagramWindows, ClosingAModifiedDiagramAsksAndCancelKeepsIt) {
    HWND diagram = newDiagram(1, 3);
    answers = {IDCANCEL};
    SendMessage(diagram, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(diagram));
    EXPECT_EQ(boxes.size(), 1u);
    answers = {IDNO};
    EXPECT_EQ(docClose(diagram, TRUE, 0, 0), 1u);
    EXPECT_FALSE(IsWindow(diagram));
    EXPECT_EQ(boxes.size(), 2u);  // asked once more, not twice
}

// The click is sent to the graph window, but the button message is expected at the diagram through
// the message queue, so the test has to pump messages to see it.
TEST_F(DiagramWindows, RightClickOfTheServerBecomesARightButtonDown) {
    HWND diagram = dgmCreateWindow(nullptr);
    HWND graph = dgm::recordOf(diagram)->graphWindow;
    SendMessage(graph, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
    SendMessage(graph, WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    bool down = false;
    MSG msg;
    // Dispatching one message may post another, hence several rounds; the limit of ten lets the
    // test fail instead of hanging.
    for (int round = 0; round < 10 && !down; ++round)
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == diagram && msg.message == WM_RBUTTONDOWN) down = true;
            DispatchMessage(&msg);
        }
    EXPECT_TRUE(down);
}

}  // namespace
