#pragma once
// A mouse tracker whose input comes from a script instead of the engine's
// mouse tools, and whose drawing is written down instead of drawn: the
// measurement controllers' tests drive whole measurement runs with it. The
// coordinate state, the image binding and the settings are the tracker's
// own.
#include <win/global_ptr.h>

#include <deque>
#include <string>
#include <vector>

#include "mouse_tracker.h"

class ScriptedTracker : public CMouseTrackerFB {
public:
    // One answer of the operator: a tool result and, with 513, the points
    // (for a primitive: its points, then its derived point).
    struct Answer {
        int code;
        std::vector<VEC4> points;
    };
    std::deque<Answer> answers;
    // Drawing calls: "<operation> <mask>", labels as "DrawLabel <mask> <text>".
    std::vector<std::string> drawn;
    // Records drawn into the results' layer (8); SetLayerRecordPos takes
    // them back.
    int resultRecords = 0;
    // Tool calls in click (0) or drag (1) mode: "GetSegment 1".
    std::vector<std::string> tools;

    // A primitive partly entered in click mode (its points so far).
    void pending(int points) { m_inputState = points; }
    unsigned systems() const { return m_coordStack.Count(); }

    void click(double x, double y) { answers.push_back({513, {{x, y, 0.0, 1.0}}}); }
    void answer(int code) { answers.push_back({code, {}}); }
    void shape(std::vector<VEC4> points) { answers.push_back({513, std::move(points)}); }

    int GetPoint(VEC4* point) override { return take("GetPoint", 0, {point}); }
    int GetSegment(VEC4* p0, VEC4* p1, VEC4* centre, int drag) override {
        return take("GetSegment", drag, {p0, p1, centre});
    }
    int GetCircle(VEC4 points[3], VEC4* centre, double* radius, int drag) override {
        if (radius != nullptr) *radius = 0.0;
        return take("GetCircle", drag, {&points[0], &points[1], &points[2], centre});
    }
    int GetIntersection(VEC4 a[2], VEC4 b[2], VEC4* intersection, double t[2], int drag) override {
        t[0] = t[1] = 0.5;
        return take("GetIntersection", drag, {&a[0], &a[1], &b[0], &b[1], intersection});
    }
    int GetAngle(VEC4 a[2], VEC4 b[2], VEC4* vertex, double t[2], int drag) override {
        t[0] = t[1] = 0.0;
        return take("GetAngle", drag, {&a[0], &a[1], &b[0], &b[1], vertex});
    }
    int GetRectangle(VEC4 points[5], VEC4 corners[4], VEC4* centre, int drag) override {
        (void)corners;
        return take("GetRectangle", drag, {&points[0], &points[1], &points[2], &points[3], &points[4], centre});
    }
    int GetEllipse(VEC4 points[6], VEC4* centre, double* a, double* b, double* angle, int drag) override {
        *a = *b = *angle = 0.0;
        return take("GetEllipse", drag,
                    {&points[0], &points[1], &points[2], &points[3], &points[4], &points[5], centre});
    }
    int GetPolar(VEC4* origin, VEC4* point, VEC4* reference, int drag) override {
        return take("GetPolar", drag, {origin, point, reference});
    }
    // A dragged outline: the answer's points as a list the caller frees.
    int GetPolygon(VEC4** points, unsigned* count, int option1, int option2, int drag) override {
        tools.push_back("GetPolygon " + std::to_string(drag) + " " + std::to_string(option1) + " " +
                        std::to_string(option2));
        if (answers.empty()) return 519;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.code != 513) return a.code;
        *points = static_cast<VEC4*>(GlobalAllocPtr(0x42, a.points.size() * sizeof(VEC4)));
        for (size_t i = 0; i < a.points.size(); ++i) (*points)[i] = a.points[i];
        *count = unsigned(a.points.size());
        return 513;
    }

    int ClearLayers(int mask) override { return note("ClearLayers", mask); }
    int GetLayerRecordPos(int mask) override { return mask == 8 ? resultRecords : -1; }
    int SetLayerRecordPos(int position, int mask) override {
        if (mask == 8) resultRecords = position;
        return note("SetLayerRecordPos", mask);
    }
    int DrawPoint(const VEC4*, int mask) override { return note("DrawPoint", mask); }
    int DrawLabel(const VEC4*, LPCSTR text, int mask) override {
        note("DrawLabel", mask);
        drawn.back() += std::string(" ") + text;
        return 1;
    }
    int DrawSegment(const VEC4*, const VEC4*, const VEC4*, int mask) override { return note("DrawSegment", mask); }
    int DrawCircle(const VEC4*, const VEC4*, double, int mask) override { return note("DrawCircle", mask); }
    int DrawIntersection(const VEC4*, const VEC4*, const VEC4*, const double*, int mask) override {
        return note("DrawIntersection", mask);
    }
    int DrawAngle(const VEC4*, const VEC4*, const VEC4*, const double*, int mask) override {
        return note("DrawAngle", mask);
    }
    int DrawRectangle(const VEC4*, const VEC4*, const VEC4*, int mask) override {
        return note("DrawRectangle", mask);
    }
    int DrawPolar(const VEC4*, const VEC4*, const VEC4*, int mask) override { return note("DrawPolar", mask); }
    int DrawPolygon(const VEC4*, unsigned count, int mask) override {
        note("DrawPolygon", mask);
        drawn.back() += " " + std::to_string(count);
        return 1;
    }
    int DrawLine(const VEC4*, const VEC4*, int mask, BOOL wholeImage) override {
        return note(wholeImage ? "DrawFullLine" : "DrawLine", mask);
    }
    int DrawCoordinateSystem() override { return note("DrawCoordinateSystem", 16); }
    int BeginInput() override { return 1; }
    int EndInput() override { return 1; }
    int BeginCoordInput() override { return 1; }
    int EndCoordInput() override { return 1; }

    // How many drawing calls of `operation` into `mask` were written down.
    int count(const std::string& operation, int mask) const {
        int n = 0;
        const std::string prefix = operation + " " + std::to_string(mask);
        for (const std::string& d : drawn) n += d.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

private:
    int note(const char* operation, int mask) {
        drawn.push_back(std::string(operation) + " " + std::to_string(mask));
        if (mask == 8 && std::string(operation).rfind("Draw", 0) == 0) ++resultRecords;
        return 1;
    }

    // The next answer into the outputs; click-mode points count in the
    // input state as the tracker counts them.
    int take(const char* tool, int drag, std::vector<VEC4*> outputs) {
        tools.push_back(std::string(tool) + " " + std::to_string(drag));
        if (answers.empty()) return 519;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.code != 513) return a.code;
        for (size_t i = 0; i < outputs.size() && i < a.points.size(); ++i) *outputs[i] = a.points[i];
        m_inputState = 0;
        return 513;
    }
};
