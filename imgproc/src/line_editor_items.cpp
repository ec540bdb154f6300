// The line editor's items on the display copy: the overlay bits, the
// display copy itself, drawing and erasing segments and blobs, the undo
// steps and the path walk of the connect tool.
#include "line_editor.h"

#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/morphology.h>
#include <kpx/programmes.h>
#include <kpx/views.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace imgproc {

namespace line_editor_items {

// Codes that paint and clearOverlay hand to int4NumbOper: the first sets the mask's bits, the
// second, given the mask's complement, clears them.
constexpr int kOrOperation = 13;
constexpr int kAndOperation = 12;

struct MiniVectorFree {
    void operator()(KPXMINIVEC* v) const { mvec_Free(v); }
};
using MiniVector = std::unique_ptr<KPXMINIVEC, MiniVectorFree>;

// Ors the mask into (draw) or clears it from (erase) the pixels of a vector.
bool paint(const LineEditor& editor, const KPXMINIVEC& points, bool draw)
{
    if (points.count <= 0)
        return true;
    // The pixels are read, changed and written back, so that only the overlay bits change and the
    // grey value above them stays. With mask 1 a pixel of 200 becomes 201 when drawn and 200 again
    // when erased.
    std::vector<LONG> values(size_t(points.count));
    wi_ReadPtLong(editor.view, points.points, points.count, values.data());
    int4NumbOper(values.data(), draw ? LONG(editor.mask) : ~LONG(editor.mask), draw ? kOrOperation : kAndOperation,
                 points.count);
    wi_WritePtLong(editor.view, points.points, points.count, values.data());
    return true;
}

// Paints an item's pixels, with one or two rings more below zoom 1.0 and
// 0.55 unless `thin`.
bool paintItem(const LineEditor& editor, MiniVector vector, bool draw, bool thin)
{
    if (vector == nullptr)
        return false;
    paint(editor, *vector, draw);
    // At zoom 0.7 the item gets the inner ring, at zoom 0.4 the outer one as well. A null vector
    // on the way gives false, but what was painted before it stays painted.
    const double zoom = viewGetZoom(0);
    if (thin || zoom >= 1.0)
        return true;
    MiniVector inner(mvec_InnerPoints(editor.network, vector.get()));
    if (inner == nullptr)
        return false;
    paint(editor, *inner, draw);
    if (zoom >= 0.55)
        return true;
    MiniVector outer(mvec_OuterPoints(editor.network, vector.get()));
    return outer != nullptr && paint(editor, *outer, draw);
}

// A segment with only flag 0x20 is erased by an ordinary showLine and drawn by one with
// pendingShown. An active item is drawn either way.
bool shown(DWORD flags, bool pendingShown)
{
    return (flags & (pendingShown ? kLineActive | kLinePending : kLineActive)) != 0;
}

}  // namespace line_editor_items

DWORD sepOverlayMask()
{
    const int entries = dspGetAnimatedLUTEntryCount();
    DWORD mask = 1;
    // With 256 entries the loop does not run and the mask stays 1. With 64 it runs for 256 and
    // 128, and the mask goes from 1 over 3 to 7.
    for (int v = 256; v > entries && v > 1; v /= 2)
        mask = 2 * mask + 1;
    return mask;
}

BOOL sepDisplayCopy(WORD source, WORD destination)
{
    const DWORD clear = ~sepOverlayMask();
    const int bytes = bmpGetDimension(source, nullptr, nullptr);
    if (bytes == 1)
        return aluExecute(source, KPX_ALU_USE_CONSTANT, destination, 12, clear, 0);
    if (bytes != 2)
        return FALSE;
    WORD low = 0, high = 0;
    bmpGetDisplayMap(source, &low, &high);
    std::vector<ALUOPERAND> programme;
    auto add = [&](WORD from, WORD to, WORD operation, double value) {
        ALUOPERAND record{};
        record.operand.value = value;
        record.source = from;
        record.destination = to;
        record.operation = operation;
        programme.push_back(record);
    };
    constexpr WORD reg = KPX_ALU_REGISTER + 1;
    ALUOPERAND load{};
    load.operand.buffer = source;
    load.source = KPX_ALU_IMAGE;
    load.destination = reg;
    programme.push_back(load);
    if (low != 0)
        add(KPX_ALU_CONSTANT, reg, 2, low);
    add(KPX_ALU_CONSTANT, reg, 4, 256.0);
    // The span counts both ends, so 0 to 4095 gives 4096 and equal ends give 1. A map whose high
    // end lies below its low end skips this step, which keeps zero and negative spans out of the
    // programme.
    if (high >= low)
        add(KPX_ALU_CONSTANT, reg, 6, double(high) - double(low) + 1.0);
    add(KPX_ALU_CONSTANT, reg, 10, 0.0);
    add(KPX_ALU_CONSTANT, reg, 11, 255.0);
    // The overlay bits are cleared after the scaling, which could otherwise fill them again. The
    // constant is cut to one byte: for mask 7 it is 248.
    add(KPX_ALU_CONSTANT, reg, 12, double(clear & 0xFF));
    ALUOPERAND store{};
    store.operand.buffer = destination;
    store.source = reg;
    store.destination = KPX_ALU_IMAGE;
    programme.push_back(store);
    return aluOperate(programme.data(), int(programme.size()));
}

void sepOverlayPalette()
{
    // The lower limit keeps the division below from meeting zero, the upper one keeps the group at
    // one value or more.
    const int entries = std::clamp(dspGetAnimatedLUTEntryCount(), 1, 256);
    const int group = 256 / entries;
    BYTE rgb[256 * 3];
    for (int i = 0; i < 256; ++i) {
        // Groups of values alternate between grey and orange. With 64 entries a group holds 4
        // values and the overlay mask is 7: a cleared 128 lies in group 32 and shows as grey 128,
        // while the drawn pixel is 135, in group 33, and shows orange.
        const int first = i - i % group;
        const bool highlight = (i / group) % 2 == 1;
        rgb[3 * i] = highlight ? 255 : BYTE(first);
        rgb[3 * i + 1] = highlight ? 64 : BYTE(first);
        rgb[3 * i + 2] = highlight ? 0 : BYTE(first);
    }
    dspAnimateLUT(0, 256, rgb);
}

double LineEditor::scaled(double d) const
{
    // The geometric mean of both scales serves where a distance has no direction. With scales 1
    // and 4, 10 pixels become 20 units.
    return d * std::sqrt(network->scaleX * network->scaleY);
}

bool LineEditor::blobTouchesActive(int blob) const
{
    const KPXBLOB& b = network->blobs->blobs[blob];
    for (int k = 0; k < b.lineCount; ++k) {
        // The entries carry flag bits beside the segment number, so the number is masked out
        // before it is used as an index.
        const int line = int(b.lines[k] & KPX_LINE_NUMBER);
        if (line < network->lineCount && lineActive(line))
            return true;
    }
    return false;
}

bool LineEditor::showLine(int line, bool pendingShown, bool thin)
{
    // The flags alone decide between drawing and erasing, so callers change them first and call
    // this afterwards.
    const bool draw = line_editor_items::shown(lineFlags(line), pendingShown);
    return line_editor_items::paintItem(*this, line_editor_items::MiniVector(lin_GetMiniVec(network, line)), draw,
                                        thin);
}

bool LineEditor::showBlob(int blob, bool pendingShown, bool thin)
{
    const bool draw = line_editor_items::shown(blobFlags(blob), pendingShown);
    return line_editor_items::paintItem(*this, line_editor_items::MiniVector(bobs_GetMiniVec(network, blob)), draw,
                                        thin);
}

bool LineEditor::showAll(bool thin)
{
    bool done = true;
    // Erased items first, so that an erased neighbour's ring does not clear
    // a drawn item's pixels.
    for (const bool drawnPass : {false, true}) {
        // The call stands before "&& done", so that one failure does not keep the remaining items
        // from being painted.
        for (int line = 0; line < lineCount(); ++line)
            if (lineActive(line) == drawnPass)
                done = showLine(line, false, thin) && done;
        for (int blob = 0; blob < blobCount(); ++blob)
            if (blobActive(blob) == drawnPass)
                done = showBlob(blob, false, thin) && done;
    }
    updateViews();
    return done;
}

bool LineEditor::clearOverlay()
{
    // Only pixels change here, not the items' flags, so showAll can draw the same items again.
    // editLines relies on this to replace thickened lines with thin ones before it writes the
    // result.
    int width = 0, height = 0;
    ib_GetDimension(view, &width, &height);
    std::vector<LONG> row(size_t(std::max(width, 0)));
    std::vector<POINT> points(row.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            points[size_t(x)] = POINT{x, y};
        wi_ReadPtLong(view, points.data(), width, row.data());
        int4NumbOper(row.data(), ~LONG(mask), line_editor_items::kAndOperation, width);
        wi_WritePtLong(view, points.data(), width, row.data());
    }
    return true;
}

void LineEditor::activateAll(bool on)
{
    for (int line = 0; line < lineCount(); ++line)
        lineFlags(line) = on ? lineFlags(line) | kLineActive : lineFlags(line) & ~kLineActive;
    for (int blob = 0; blob < blobCount(); ++blob)
        blobFlags(blob) = on ? blobFlags(blob) | kLineActive : blobFlags(blob) & ~kLineActive;
}

bool LineEditor::removeLines(const std::vector<int>& lines, LineEditStep* step)
{
    *step = LineEditStep{};
    for (int line : lines) {
        // Inactive and repeated numbers are skipped, so the step holds just what this call
        // switched off and undo cannot activate more than that.
        if (line < 0 || line >= lineCount() || !lineActive(line))
            continue;
        lineFlags(line) &= ~kLineActive;
        step->lines.push_back(line);
    }
    for (int line : step->lines) {
        // If segments 3 and 7 meet at a blob and only 3 goes, the blob stays active. A segment
        // with both ends at one blob enters it once, since the second look finds it inactive.
        for (int blob : {network->lines[line].first, network->lines[line].second}) {
            if (blob < 0 || !blobActive(blob) || blobTouchesActive(blob))
                continue;
            blobFlags(blob) &= ~kLineActive;
            step->blobs.push_back(blob);
        }
    }
    bool done = true;
    for (int line : step->lines)
        done = showLine(line) && done;
    for (int blob : step->blobs)
        done = showBlob(blob) && done;
    updateViews();
    return done;
}

bool LineEditor::undo(const LineEditStep& step)
{
    bool done = true;
    for (int line : step.lines) {
        lineFlags(line) = step.activated ? lineFlags(line) & ~kLineActive : lineFlags(line) | kLineActive;
        done = showLine(line) && done;
    }
    for (int blob : step.blobs) {
        blobFlags(blob) = step.activated ? blobFlags(blob) & ~kLineActive : blobFlags(blob) | kLineActive;
        done = showBlob(blob) && done;
    }
    updateViews();
    return done;
}

void LineEditor::updateViews() const
{
    viewInvalidate(0, KPX_INVALIDATE_IMAGE, 0);
    viewUpdate(0);
}

void sepWalkPath(const LineEditor& editor, int from, int to, std::vector<int>* lines, std::vector<int>* blobs)
{
    // The top bits also catch negative numbers: -1 is 0xFFFFFFFF as a DWORD.
    constexpr DWORD kTopBits = 0xF0000000;
    constexpr int kMostSteps = 200;
    const HKPXNET net = editor.network;
    if ((DWORD(from) & kTopBits) != 0 || (DWORD(to) & kTopBits) != 0 || from >= net->blobs->count ||
        to >= net->blobs->count)
        return;
    const KPXBLOB* all = net->blobs->blobs;
    int current = from;
    int arrivedBy = -1;
    // The walk looks one segment ahead and may return to a blob it has passed, so the step limit
    // is what ends a walk in a circle.
    for (int step = 0; step < kMostSteps && current != to; ++step) {
        const KPXBLOB& c = all[current];
        const double cx = editor.scaledX(c.position.x), cy = editor.scaledY(c.position.y);
        const double tx = editor.scaledX(all[to].position.x) - cx, ty = editor.scaledY(all[to].position.y) - cy;
        int chosenLine = -1, chosenBlob = -1;
        double best = -DBL_MAX;
        for (int k = 0; k < c.lineCount; ++k) {
            const int line = int(c.lines[k] & KPX_LINE_NUMBER);
            if (line == arrivedBy || line >= net->lineCount)
                continue;
            const KPXLINE& l = net->lines[line];
            const int next = (c.lines[k] & KPX_LINE_OTHER_IS_FIRST) != 0 ? l.first : l.second;
            // A direct segment to the target wins at once, whatever the scores, and even when the
            // target has no other segment.
            if (next == to) {
                chosenLine = line;
                chosenBlob = next;
                break;
            }
            // Dead ends are left out, as are segments that lead back to the same blob.
            if (next < 0 || next == current || all[next].lineCount < 2)
                continue;
            const double nx = editor.scaledX(all[next].position.x) - cx, ny = editor.scaledY(all[next].position.y) - cy;
            const double length = std::hypot(nx, ny);
            if (length < DBL_EPSILON)
                continue;
            // The score is the target's offset projected on the segment's direction, so the
            // neighbour's distance does not count. For a target at (10, 0), a neighbour at (3, 4)
            // scores 30 / 5 = 6 and one at (1, 0) scores 10 and is taken.
            const double score = (tx * nx + ty * ny) / length;
            if (score > best) {
                best = score;
                chosenLine = line;
                chosenBlob = next;
            }
        }
        // Without a way on, the path found so far stays in the vectors and ends short of the
        // target. Connection::follow therefore takes the last blob as the end.
        if (chosenLine < 0)
            return;
        lines->push_back(chosenLine);
        blobs->push_back(chosenBlob);
        arrivedBy = chosenLine;
        current = chosenBlob;
    }
}

}  // namespace imgproc
