// The diagram window base: mapping between values and pixels, the hit
// test, and drags driven by mouse messages.
#include <imgproc/diag_base.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the base reports; cursors keep their own positions.
class RecordingDiagram : public CDiagBase {
public:
    std::vector<std::string> calls;
    double lastX = 0.0;
    int removeDuringMove = 0;  // a field to remove at the first move

    int DrawDiagram() override { return 7; }
    void fieldGetCursorLimits(int id, double* xmin, double* xmax, double*, double*) override
    {
        calls.push_back("limits " + std::to_string(id));
        if (id == 2) {
            *xmin = 10.0;
            *xmax = 50.0;
        }
    }
    void fieldOnCursorMove(int id, double x, double, CPoint*) override
    {
        calls.push_back("move " + std::to_string(id));
        lastX = x;
        if (removeDuringMove != 0) {
            fieldRemove(removeDuringMove);
            removeDuringMove = 0;
        }
    }
    void fieldBeforeSelect(int id, CPoint&) override { calls.push_back("before " + std::to_string(id)); }
    void fieldOnDeselect(int id, CPoint&, CPoint&, int moved) override
    {
        calls.push_back("deselect " + std::to_string(id) + " " + std::to_string(moved));
    }
    bool centred = false;
    void setCentred(bool on) { m_centredCells = on; }
};

class DiagBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        LPCSTR name = AfxRegisterWndClass(0);
        ASSERT_TRUE(parent.CreateEx(0, name, "diagram test", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_EQ(diagram.Create(&parent, CRect(0, 0, 220, 120), 1500), 1);
    }
    void TearDown() override
    {
        diagram.DestroyWindow();
        parent.DestroyWindow();
    }
    void mouse(UINT message, int x, int y)
    {
        ::SendMessage(diagram.m_hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }

    CWnd parent;
    RecordingDiagram diagram;
};

TEST_F(DiagBase, ValuesMapToPixelsOnBothAxes)
{
    CRect rect(10, 10, 111, 61);  // 101 × 51 pixels
    diagram.fieldAdd(rect, 1);
    std::vector<double> values(101);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(i % 10);
    diagram.fieldSet(1, values.data(), UINT(values.size()), 10, 0.0, 0.0);
    // The values' own extremes give the y range; x runs over the indices.
    EXPECT_EQ(diagram.fieldRealToWin(1, 0.0, 0), 10);
    EXPECT_EQ(diagram.fieldRealToWin(1, 100.0, 0), 110);
    EXPECT_EQ(diagram.fieldRealToWin(1, 0.0, 1), 60) << "the smallest value on the bottom row";
    EXPECT_EQ(diagram.fieldRealToWin(1, 9.0, 1), 10);
    EXPECT_DOUBLE_EQ(diagram.fieldGetZoom(1, 0), 1.0);
    // Far outside the range: at most 32768 pixels beyond the edge.
    EXPECT_EQ(diagram.fieldRealToWin(1, 1e12, 0), 10 + 32767);
    EXPECT_EQ(diagram.fieldRealToWin(1, -1e12, 1), 60 + 32767);
    EXPECT_EQ(diagram.fieldRealToWin(99, 1.0, 0), -1);
    EXPECT_EQ(diagram.fieldGetZoom(99, 0), 0.0);

    // A zero span never divides by zero.
    diagram.fieldSetHorizontalRange(1, 5.0, 5.0);
    EXPECT_GT(diagram.fieldGetZoom(1, 0), 0.0);
    EXPECT_EQ(diagram.fieldRealToWin(1, 5.0, 0), 10);

    // Rows: one a pixel column, the bars' tops inside the field.
    diagram.fieldSetHorizontalRange(1, LONG(0), LONG(100));
    LONG* rows = nullptr;
    LONG count = 0;
    RECT r{};
    ASSERT_EQ(diagram.fieldGetLine(1, &rows, &count, &r), 1);
    EXPECT_EQ(count, 101);
    EXPECT_EQ(rows[0], 60) << "value 0 on the bottom row";
    EXPECT_EQ(rows[9], 10) << "value 9 on the top row";
}

TEST_F(DiagBase, FieldsAndIdentifiers)
{
    CRect a(0, 0, 50, 50), b(100, 0, 150, 50);
    diagram.fieldAdd(a, 4);
    diagram.fieldAdd(b, 4);
    RECT rect{};
    ASSERT_EQ(diagram.fieldGetCursor(4, &rect, nullptr, nullptr), 1);
    EXPECT_EQ(rect.left, 100) << "lookups find the field added last";
    POINT pos{};
    EXPECT_EQ(diagram.fieldGetCursor(4, nullptr, &pos, nullptr), 0) << "no cursor axes";
    EXPECT_EQ(diagram.fieldGetLine(4, nullptr, nullptr, nullptr), 0);
    diagram.fieldRemove(4);
    ASSERT_EQ(diagram.fieldGetCursor(4, &rect, nullptr, nullptr), 1);
    EXPECT_EQ(rect.left, 0);

    // Integer data with ymin = ymax = 0 scales from its own extremes.
    CRect c(0, 0, 11, 11);
    diagram.fieldAdd(c, 5);
    std::vector<LONG> counts{3, 13, 8};
    diagram.fieldSet(5, counts.data(), 3, 10, LONG(0), LONG(0));
    EXPECT_EQ(diagram.fieldRealToWin(5, 3.0, 1), 10);
    EXPECT_EQ(diagram.fieldRealToWin(5, 13.0, 1), 0);
}

TEST_F(DiagBase, DragReportsEveryStepWithinTheLimits)
{
    CRect rect(0, 0, 101, 100);
    diagram.fieldAdd(rect, 2);
    double x = 20.0;
    const tagRECT_DBL limits{0.0, 0.0, 100.0, -1.0};
    const tagRECT_DBL range{0.0, 0.0, 100.0, -1.0};
    CRect hit;
    diagram.fieldSet(2, &x, nullptr, limits, range, hit, nullptr, nullptr, 0);
    POINT pos{};
    ASSERT_EQ(diagram.fieldGetCursor(2, nullptr, &pos, nullptr), 1);
    EXPECT_EQ(pos.x, 20);

    mouse(WM_LBUTTONDOWN, 40, 50);  // beside the cursor: no drag
    mouse(WM_LBUTTONUP, 40, 50);
    EXPECT_TRUE(diagram.calls.empty());

    mouse(WM_LBUTTONDOWN, 21, 50);
    mouse(WM_MOUSEMOVE, 31, 50);
    EXPECT_DOUBLE_EQ(diagram.lastX, 30.0) << "the grab offset of one pixel is kept";
    mouse(WM_MOUSEMOVE, 200, 50);
    EXPECT_DOUBLE_EQ(diagram.lastX, 100.0) << "clamped to the field's limits";
    mouse(WM_LBUTTONUP, 200, 50);
    const std::vector<std::string> expected{"before 2", "limits 2", "move 2", "move 2", "deselect 2 1"};
    EXPECT_EQ(diagram.calls, expected);

    // An inactive cursor is never hit; a cursor with no position neither.
    diagram.calls.clear();
    diagram.fieldSet(2, &x, nullptr, limits, range, hit, nullptr, nullptr, 1);
    mouse(WM_LBUTTONDOWN, 21, 50);
    mouse(WM_LBUTTONUP, 21, 50);
    EXPECT_TRUE(diagram.calls.empty());
}

TEST_F(DiagBase, ExtentWidensOrInvertsTheGrabZone)
{
    CRect rect(0, 0, 101, 100);
    diagram.fieldAdd(rect, 3);
    double x = 20.0;
    const tagRECT_DBL limits{0.0, 0.0, 100.0, -1.0};
    CRect hit;
    const tagVEC2 wide{10.0, 0.0};
    diagram.fieldSet(3, &x, nullptr, limits, limits, hit, &wide, nullptr, 0);
    mouse(WM_LBUTTONDOWN, 32, 50);  // 12 pixels right: within 4 + 10
    mouse(WM_LBUTTONUP, 32, 50);
    EXPECT_EQ(diagram.calls.size(), 3u);

    diagram.calls.clear();
    CRect none;
    const tagVEC2 wrapped{-10.0, 0.0};
    diagram.fieldSet(3, &x, nullptr, limits, limits, none, &wrapped, nullptr, 0);
    mouse(WM_LBUTTONDOWN, 15, 50);  // inside the band between end and position
    mouse(WM_LBUTTONUP, 15, 50);
    EXPECT_TRUE(diagram.calls.empty());
    mouse(WM_LBUTTONDOWN, 60, 50);  // outside it: a hit
    mouse(WM_LBUTTONUP, 60, 50);
    EXPECT_EQ(diagram.calls.size(), 3u);
}

TEST_F(DiagBase, FieldsChangedDuringADrag)
{
    CRect rect(0, 0, 101, 100);
    std::vector<double> values(101, 1.0);
    diagram.fieldAdd(rect, 1);
    diagram.fieldSet(1, values.data(), 101, 10, 0.0, 2.0);
    diagram.fieldAdd(rect, 2);
    diagram.fieldAdd(rect, 3);
    double x = 20.0, other = 80.0;
    const tagRECT_DBL limits{0.0, 0.0, 100.0, -1.0};
    CRect hit;
    diagram.fieldSet(3, &other, nullptr, limits, limits, hit, nullptr, nullptr, 0);
    diagram.fieldSet(3, &x, nullptr, limits, limits, hit, nullptr, nullptr, 0);

    // Removing a field below the dragged one while dragging: the drag
    // stays with its own field.
    diagram.removeDuringMove = 1;
    mouse(WM_LBUTTONDOWN, 20, 50);
    mouse(WM_MOUSEMOVE, 30, 50);
    mouse(WM_MOUSEMOVE, 40, 50);
    mouse(WM_LBUTTONUP, 40, 50);
    ASSERT_FALSE(diagram.calls.empty());
    EXPECT_EQ(diagram.calls.back(), "deselect 3 1");
    EXPECT_EQ(diagram.fieldGetLine(1, nullptr, nullptr, nullptr), 0) << "field 1 is gone";

    // The dragged field itself is neither removed nor reset.
    diagram.calls.clear();
    diagram.removeDuringMove = 3;
    mouse(WM_LBUTTONDOWN, 20, 50);  // the cursor stays where its position is
    mouse(WM_MOUSEMOVE, 45, 50);
    mouse(WM_LBUTTONUP, 45, 50);
    POINT pos{};
    EXPECT_EQ(diagram.fieldGetCursor(3, nullptr, &pos, nullptr), 1);
    ASSERT_FALSE(diagram.calls.empty());
    EXPECT_EQ(diagram.calls.back(), "deselect 3 1");
}

}  // namespace
