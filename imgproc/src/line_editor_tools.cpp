// The line editor's mouse tools on the focused view: pick, circle (click
// and brush), polygon, junction and connect. Each keeps its own undo steps
// while it runs; Shift with the right button undoes, the right button alone
// leaves the tool.
#include "line_editor.h"

#include "line_editor_resource.h"
#include "threshold_internal.h"

#include <kpx/mouse.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace imgproc {

namespace line_editor_tools {

constexpr double kCatchDistance = 100.0;    // pixels, pick and connect
constexpr double kJunctionDistance = 3.0;  // pixels
constexpr double kSmallestRadius = 2.0;
constexpr double kLargestRadius = 200.0;
// Limits the drawn ellipse only; the catching still uses the full radius.
constexpr int kLargestShownRadius = 300;

// Takes the mouse for the tool and gives it back; every active item is
// shown anew when the tool ends.
class ToolScope {
public:
    explicit ToolScope(LineEditor& editor) : editor_(editor), previous_(mouSetContext(KPX_MOUSE_TAKEN))
    {
        // The dialog stays open while a tool waits for the mouse. This flag makes dialogProc
        // ignore further tool buttons, OK and Cancel until the tool has returned.
        editor_.toolRunning = true;
    }
    ~ToolScope()
    {
        mouClearObjects();
        mouSetContext(previous_);
        editor_.toolRunning = false;
        // Erasing an item can take ring pixels from active neighbours, so the whole network is
        // drawn once more at the end.
        editor_.showAll();
    }
    ToolScope(const ToolScope&) = delete;
    ToolScope& operator=(const ToolScope&) = delete;

private:
    LineEditor& editor_;
    LONG previous_;
};

void refuse()
{
    MessageBeep(0);
}

bool shiftHeld()
{
    return (mouGetCursorKey() & MK_SHIFT) != 0;
}

// Undoes the tool's last step, or says that there is none.
bool undoLast(LineEditor& editor, std::vector<LineEditStep>* steps)
{
    if (steps->empty()) {
        refuse();
        char text[256];
        loadLanguageString(IDS_NOTHING_TO_UNDO, text, sizeof text);
        statusSetText(text);
        // An empty list is no failure: callers treat false as a lack of memory and end the tool.
        return true;
    }
    const bool done = editor.undo(steps->back());
    // The step goes even if the redraw failed, because its flags have been turned back already.
    steps->pop_back();
    return done;
}

// Ends a tool after memory ran short.
int failed()
{
    OutOfMemoryError();
    return 0;
}

// Removes the lines and keeps the step when it changed anything.
bool removeInStep(LineEditor& editor, const std::vector<int>& lines, std::vector<LineEditStep>* steps)
{
    LineEditStep step;
    const bool done = editor.removeLines(lines, &step);
    // Empty steps are not kept, so each undo takes back a real change. A step whose redraw failed
    // is kept, since its flags have changed.
    if (!step.empty())
        steps->push_back(std::move(step));
    return done;
}

// The active segments within the radius (pixels) of a pixel.
std::vector<int> caughtLines(const LineEditor& editor, POINT at, double radius)
{
    const double x = editor.scaledX(at.x), y = editor.scaledY(at.y), r = editor.scaled(radius);
    // The first call passes no array and only asks for the number, the second fills an array of
    // that size. Both need the same position, radius and flags for the count to fit.
    const int count = lns_CatchLines(editor.network, x, y, r, KPX_LNS_CATCH, kLineActive, nullptr, 0);
    std::vector<int> lines(size_t(std::max(count, 0)));
    if (count > 0)
        lns_CatchLines(editor.network, x, y, r, KPX_LNS_CATCH, kLineActive, lines.data(), count);
    return lines;
}

// The circle of the circle tools at a pixel, as an ellipse when the pixels
// are not square.
void showCircle(const LineEditor& editor, POINT at, double radius)
{
    const double sx = editor.network->scaleX, sy = editor.network->scaleY;
    // The factor makes the drawn ellipse match the area that caughtLines searches. With scales 1
    // and 4 and radius 10, q is 0.5, so rx is 20 and ry is 5; both measure 20 units, which is also
    // scaled(10).
    const double q = sx < DBL_EPSILON || sy < DBL_EPSILON ? 1.0 : std::sqrt(sx / sy);
    const int rx = std::min(int(std::lround(radius / q)), kLargestShownRadius);
    const int ry = std::min(int(std::lround(radius * q)), kLargestShownRadius);
    mouClearObjects();
    mouDrawEllipse(at.x, at.y, rx, ry);
}

// The nearest blob (any flags) and whether it lies within `distance` pixels.
int nearBlob(const LineEditor& editor, POINT at, double distance)
{
    // The distance comes back in scaled units, so the limit in pixels is converted before the
    // comparison.
    double d = DBL_MAX;
    const int blob =
        bobs_NearestBob(editor.network->blobs, editor.scaledX(at.x), editor.scaledY(at.y), 0, &d);
    return blob >= 0 && d <= editor.scaled(distance) ? blob : -1;
}

}  // namespace line_editor_tools

int sepPickTool(LineEditor& editor)
{
    namespace t = line_editor_tools;
    t::ToolScope scope(editor);
    std::vector<LineEditStep> steps;
    for (;;) {
        POINT at{};
        const int end = mouGetPoint(&at);
        // Shift has to be tested first, because any end other than the left button, the plain
        // right button included, leaves the tool below.
        if (end == KPX_MOUSE_RIGHT && t::shiftHeld()) {
            if (!t::undoLast(editor, &steps))
                return t::failed();
            continue;
        }
        if (end != KPX_MOUSE_LEFT)
            return 1;
        double distance = DBL_MAX;
        // Only active segments are searched, so a click near a removed one goes to the next active
        // segment in reach.
        const int line = lns_NearestLine(editor.network, editor.scaledX(at.x), editor.scaledY(at.y), KPX_LNS_NEAREST,
                                         kLineActive, &distance);
        if (line < 0 || distance > editor.scaled(t::kCatchDistance)) {
            t::refuse();
            continue;
        }
        if (!t::removeInStep(editor, {line}, &steps))
            return t::failed();
    }
}

int sepCircleTool(LineEditor& editor, bool brush)
{
    namespace t = line_editor_tools;
    t::ToolScope scope(editor);
    std::vector<LineEditStep> steps;
    bool pressed = false;
    // Keeps the release from undoing an older step when the press itself caught nothing.
    bool caught = false;  // the press made a step
    POINT centre{};
    double resized = editor.radius;
    int moves = 0;        // since the last action
    for (;;) {
        POINT at{};
        const int message = mouGetCursorPos(&at, 1);
        if (message == WM_MOUSEMOVE && pressed && !brush) {
            const double dx = editor.scaledX(at.x) - editor.scaledX(centre.x);
            const double dy = editor.scaledY(at.y) - editor.scaledY(centre.y);
            // Dividing by the scaled length of one pixel turns the distance back into pixels. The
            // limits are those that storedRadius accepts when the radius is loaded again.
            resized = std::clamp(std::hypot(dx, dy) / editor.scaled(1.0), t::kSmallestRadius, t::kLargestRadius);
            t::showCircle(editor, centre, resized);
        } else if (message == WM_MOUSEMOVE) {
            // Only the brush gets here with the button down, since the click tool's drag is
            // handled above. Each move that catches something makes its own step, so one stroke
            // may need several undos.
            if (pressed && !t::removeInStep(editor, t::caughtLines(editor, at, editor.radius), &steps))
                return t::failed();
            // The click tool lets the first move after a release or an undo pass, so that the
            // circle follows the mouse only from the second one on.
            if (brush || ++moves >= 2) {
                mouScrollPoint(&at, 0);
                t::showCircle(editor, at, editor.radius);
            }
        } else if (message == WM_LBUTTONDOWN) {
            pressed = true;
            centre = at;
            resized = editor.radius;
            // Since removeInStep stores nothing for an empty catch, a longer list means that this
            // press removed something.
            const size_t before = steps.size();
            if (!t::removeInStep(editor, t::caughtLines(editor, at, editor.radius), &steps))
                return t::failed();
            caught = steps.size() > before;
            t::showCircle(editor, at, editor.radius);
        } else if (message == WM_LBUTTONUP) {
            if (pressed && !brush) {
                // Lines were removed at the press with the old radius, so a smaller circle has to
                // give some back: the step is undone and the catch repeated from the same centre.
                // From 10 to 4 this happens; from 10 to 9.7 the step stays and only the radius
                // changes. A larger circle acts from the next press on.
                const bool shrank = editor.radius - resized > 0.5;
                editor.radius = resized;
                if (shrank && caught) {
                    if (!editor.undo(steps.back()))
                        return t::failed();
                    steps.pop_back();
                    if (!t::removeInStep(editor, t::caughtLines(editor, centre, editor.radius), &steps))
                        return t::failed();
                }
            }
            pressed = false;
            moves = 0;
        } else if (message == WM_RBUTTONDOWN && t::shiftHeld()) {
            if (!t::undoLast(editor, &steps))
                return t::failed();
            moves = 0;
        } else if (message != WM_LBUTTONDBLCLK && message != WM_LBUTTONUP && message != WM_RBUTTONUP &&
                   message != WM_MOUSEMOVE) {
            // The release of the right button after an undo must not get here, or each undo would
            // end the tool. A right press without Shift does.
            return 1;
        }
    }
}

int sepPolygonTool(LineEditor& editor)
{
    namespace t = line_editor_tools;
    t::ToolScope scope(editor);
    // Segments in the order they were added; an undo takes the last one, not a whole polygon.
    std::vector<int> added;
    for (;;) {
        HGLOBAL polygon = mouGetPolygon(0);
        if (polygon == nullptr) {
            if (!t::shiftHeld())
                return 1;
            if (added.empty()) {
                // An empty list makes undoLast beep and show its message.
                std::vector<LineEditStep> none;
                t::undoLast(editor, &none);
                continue;
            }
            const int line = added.back();
            added.pop_back();
            // The flag goes first so that showLine erases, and the segment is deleted last because
            // showLine still needs it to find its pixels.
            editor.lineFlags(line) &= ~kLineActive;
            const bool erased = editor.showLine(line);
            lin_Delete(editor.network, line);
            editor.updateViews();
            if (!erased)
                return t::failed();
            continue;
        }
        const auto* block = static_cast<const LONG*>(GlobalLock(polygon));
        // The block holds the number of vertices and then their x and y in turn. For 3 vertices
        // the loop joins elements 1 to 4 and then 3 to 6, so it adds two segments and none from
        // the last vertex back to the first.
        const int count = block[0];
        bool done = true;
        for (int k = 1; k < count && done; ++k) {
            const POINT from{block[2 * k - 1], block[2 * k]}, to{block[2 * k + 1], block[2 * k + 2]};
            const int line = lns_AddStraightLine(editor.network, -1, -1, from, to);
            if (line < 0)
                continue;  // a vertex outside the image
            added.push_back(line);
            editor.lineFlags(line) |= kLineActive;
            // A failure ends the loop through its condition instead of returning, so that the
            // block is still unlocked and freed.
            done = editor.showLine(line);
        }
        GlobalUnlock(polygon);
        GlobalFree(polygon);
        editor.updateViews();
        if (!done)
            return t::failed();
    }
}

int sepJunctionTool(LineEditor& editor)
{
    namespace t = line_editor_tools;
    t::ToolScope scope(editor);
    std::vector<LineEditStep> steps;
    // The junction handled last. Further moves within its reach do nothing, so dragging across it
    // does not repeat the work.
    int last = -1;
    bool pressed = false;
    auto handle = [&](POINT at) {
        const int blob = t::nearBlob(editor, at, t::kJunctionDistance);
        if (blob < 0 || blob == last)
            return true;
        last = blob;
        const KPXBLOB& b = editor.network->blobs->blobs[blob];
        std::vector<int> lines;
        for (int k = 0; k < b.lineCount; ++k)
            lines.push_back(int(b.lines[k] & KPX_LINE_NUMBER));
        LineEditStep step;
        bool done = editor.removeLines(lines, &step);
        // removeLines looks only at the ends of segments it has switched off. A blob without any
        // active segment is therefore switched off here, in the same step, so that one undo brings
        // everything back.
        if (editor.blobActive(blob) && !editor.blobTouchesActive(blob)) {
            editor.blobFlags(blob) &= ~kLineActive;
            step.blobs.push_back(blob);
            done = editor.showBlob(blob) && done;
            editor.updateViews();
        }
        if (!step.empty())
            steps.push_back(std::move(step));
        return done;
    };
    for (;;) {
        POINT at{};
        const int message = mouGetCursorPos(&at, 1);
        if (message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && pressed)) {
            pressed = true;
            if (!handle(at))
                return t::failed();
        } else if (message == WM_LBUTTONUP) {
            pressed = false;
        } else if (message == WM_RBUTTONDOWN && t::shiftHeld()) {
            if (!t::undoLast(editor, &steps))
                return t::failed();
            // After an undo the same junction can be removed again without visiting another one
            // first.
            last = -1;
        } else if (message != WM_MOUSEMOVE && message != WM_RBUTTONUP && message != WM_LBUTTONDBLCLK) {
            return 1;
        }
    }
}

namespace line_editor_tools {

// The connection the connect tool shows while the mouse moves, and the
// start it runs from.
class Connection {
public:
    explicit Connection(LineEditor& editor) : editor_(editor) {}
    ~Connection() { clear(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool started() const { return started_; }
    void startAt(int blob, POINT point)
    {
        started_ = true;
        blob_ = blob;
        point_ = point;
        // Forgetting the last target lets follow show a connection to that blob again from the new
        // start.
        lastShown_ = -1;
    }
    void stop()
    {
        clear();
        started_ = false;
    }

    // Shows the connection to the mouse position: a straight segment with
    // Shift held, else to the nearest blob in reach.
    bool follow(POINT at, bool straight)
    {
        if (straight) {
            clear();
            return add(-1, at);
        }
        const int target = nearBlob(editor_, at, kCatchDistance);
        // An unchanged target needs no new drawing, and out of reach of any blob the shown
        // connection stays as it is.
        if (target < 0 || target == lastShown_)
            return true;
        clear();
        lastShown_ = target;
        // A free start has no blob for a walk through the network to begin at, so a straight
        // segment leads to the target.
        if (blob_ < 0)
            return add(target, editor_.network->blobs->blobs[target].position);
        // The start goes in first, so the list has a last element even when the walk finds
        // nothing. If a walk from 5 to 12 gets stuck at 9, the list is 5, 9 and the connection
        // ends at 9.
        pendingBlobs_.push_back(blob_);
        sepWalkPath(editor_, blob_, target, &pendingLines_, &pendingBlobs_);
        endBlob_ = pendingBlobs_.back();
        endPoint_ = editor_.network->blobs->blobs[endBlob_].position;
        return mark();
    }

    // Makes the shown connection part of the result: the step of the items
    // that were not active. The connection's end becomes the new start.
    bool commit(std::vector<LineEditStep>* steps)
    {
        if (pendingLines_.empty())
            return true;
        LineEditStep step;
        step.activated = true;
        // Items that were active before are left out of the step, so that its undo does not remove
        // older parts of the result.
        for (int line : pendingLines_)
            if (!editor_.lineActive(line)) {
                editor_.lineFlags(line) |= kLineActive;
                step.lines.push_back(line);
            }
        for (int blob : pendingBlobs_)
            if (!editor_.blobActive(blob)) {
                editor_.blobFlags(blob) |= kLineActive;
                step.blobs.push_back(blob);
            }
        if (!step.empty())
            steps->push_back(std::move(step));
        // Without this, clear would delete the segment that has just become part of the result.
        // The items stay visible there because their active flag is set now.
        addedLine_ = -1;  // kept now
        const int endBlob = endBlob_;
        const POINT endPoint = endPoint_;
        const bool done = clear();
        startAt(endBlob, endPoint);
        return done;
    }

private:
    // A new straight segment from the start to a blob or a free point.
    bool add(int target, POINT to)
    {
        const int line = lns_AddStraightLine(editor_.network, blob_, target, point_, to);
        // A refused segment counts as success: nothing is pending, and a click then leaves the
        // start where it is.
        if (line < 0)
            return true;  // nothing to show between these points
        addedLine_ = line;
        pendingLines_.push_back(line);
        if (blob_ >= 0)
            pendingBlobs_.push_back(blob_);
        if (target >= 0)
            pendingBlobs_.push_back(target);
        // For a free end this is -1, and after a commit the next connection starts freely at the
        // end point.
        endBlob_ = target;
        endPoint_ = to;
        return mark();
    }

    bool mark()
    {
        bool done = true;
        for (int line : pendingLines_) {
            // The pending flag is set before drawing, and showLine is asked to respect it, so that
            // inactive segments of the path appear too.
            editor_.lineFlags(line) |= kLinePending;
            done = editor_.showLine(line, true) && done;
        }
        for (int blob : pendingBlobs_) {
            editor_.blobFlags(blob) |= kLinePending;
            done = editor_.showBlob(blob, true) && done;
        }
        editor_.updateViews();
        return done;
    }

    // Unmarks the shown connection (a segment made for it and not kept goes
    // again).
    bool clear()
    {
        bool done = true;
        for (int line : pendingLines_) {
            // With the pending flag gone, the redraw erases items that are not active and keeps
            // the others. This has to come before the deletion below, which takes away the segment
            // the pixels are found by.
            editor_.lineFlags(line) &= ~kLinePending;
            done = editor_.showLine(line, true) && done;
        }
        for (int blob : pendingBlobs_) {
            editor_.blobFlags(blob) &= ~kLinePending;
            done = editor_.showBlob(blob, true) && done;
        }
        if (addedLine_ >= 0)
            lin_Delete(editor_.network, addedLine_);
        addedLine_ = -1;
        pendingLines_.clear();
        pendingBlobs_.clear();
        editor_.updateViews();
        return done;
    }

    LineEditor& editor_;
    bool started_ = false;
    int blob_ = -1;  // the start blob; -1 for a free start at point_
    POINT point_{};
    int lastShown_ = -1;
    std::vector<int> pendingLines_, pendingBlobs_;
    // The segment made by add and not yet committed; -1 when the shown connection uses only
    // existing segments.
    int addedLine_ = -1;
    int endBlob_ = -1;
    POINT endPoint_{};
};

}  // namespace line_editor_tools

int sepConnectTool(LineEditor& editor)
{
    namespace t = line_editor_tools;
    t::ToolScope scope(editor);
    std::vector<LineEditStep> steps;
    // Declared after the scope and so destroyed before it: a connection left over is unmarked and
    // its new segment deleted before the scope draws the network for the last time.
    t::Connection connection(editor);
    for (;;) {
        POINT at{};
        const int message = mouGetCursorPos(&at, 1);
        const bool shift = t::shiftHeld();
        bool done = true;
        if (message == WM_MOUSEMOVE) {
            if (connection.started())
                done = connection.follow(at, shift);
        } else if (message == WM_LBUTTONDOWN && connection.started()) {
            done = connection.commit(&steps);
        } else if (message == WM_LBUTTONDOWN) {
            // With Shift the connection starts at the mouse position itself, otherwise at the
            // nearest blob in reach; without one the click is refused.
            const int blob = shift ? -1 : t::nearBlob(editor, at, t::kCatchDistance);
            if (shift || blob >= 0)
                connection.startAt(blob, blob >= 0 ? editor.network->blobs->blobs[blob].position : at);
            else
                t::refuse();
        } else if (message == WM_RBUTTONDOWN && !connection.started() && shift) {
            done = t::undoLast(editor, &steps);
        } else if (message == WM_RBUTTONDOWN && !connection.started()) {
            return 1;
        } else if (message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
            connection.stop();
        } else if (message == 0 || message == KPX_MOUSE_MIDDLE) {
            return 1;
        }
        if (!done)
            return t::failed();
    }
}

}  // namespace imgproc
