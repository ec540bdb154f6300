#pragma once
// The fibre thread-length measurement: dark threads that cross a bright
// fibre running down an 8-bit grey image are found, traced along their
// valleys and measured in the image's calibrated units; the fibre's edges,
// the traced paths, the lengths and the time taken are drawn into the
// image's overlay (planes 7 and 15).
#include <afx/object.h>
#include <win/types.h>

#include <array>
#include <cstdint>
#include <vector>

class CBmpxThreadMeasurement : public CObject {
public:
    static constexpr int kMaxThreads = 16;
    // The overlay plane of the edges, paths and texts.
    static constexpr int kResultPlane = 7;
    // Columns at either side of the band inside the fibre that the search
    // skips and the lengths leave out.
    static constexpr int kBandMargin = 32;
    // The zylmath element kind of one-byte pixels.
    static constexpr int32_t kByteElements = 2;

    CBmpxThreadMeasurement();
    ~CBmpxThreadMeasurement() override;
    CBmpxThreadMeasurement(const CBmpxThreadMeasurement&) = delete;
    CBmpxThreadMeasurement& operator=(const CBmpxThreadMeasurement&) = delete;

    // Measures the image of `buffer` (its low 16 bits). `valleyWidth`
    // bounds the valley search in rows, `sensitivity` scales the depth a
    // valley needs (in standard deviations of the image's columns), and
    // `redraw` non-zero shows every tracing step at once. TRUE when edges
    // and threads were found and traced.
    BOOL Run(DWORD buffer, UINT valleyWidth, double sensitivity, UINT redraw);

    // What the last run found: the threads and their calibrated lengths.
    int GetThreadCount() const { return m_threadCount; }
    double GetThreadLength(int thread) const { return m_lengths[size_t(thread)]; }

private:
    struct Point {
        double x;
        double y;
    };
    enum class Step { Found, NoValley, Outside };

    void Reset();
    BOOL Init();
    BOOL FindEdges();
    BOOL FindThreads();
    BOOL TraceThreads();
    void Release();
    void DrawTime(DWORD elapsed) const;

    double ReferenceMaximum() const;
    void DrawEdges() const;
    std::vector<double> Column(int column) const;
    double ColumnDeviation(int column) const;
    double Trace(int thread, bool forward, Point* end, int* topRow);
    Step TraceStep(Point* point, double* direction, double radius);
    bool InsideFibre(const Point& point) const;
    double LeftEdge(uint32_t row) const { return m_edges[row]; }
    double RightEdge(uint32_t row) const { return m_edges[m_height + row]; }
    void DrawStep(const Point& from, const Point& to, double direction, double radius) const;
    void DrawLength(int thread, const Point& at, int topRow) const;
    // Draws a text on its opaque background into plane 7, moved from (x, y)
    // to the left by that share of its width and up by that many heights.
    void DrawLabel(const char* text, int x, int y, double widthsLeft, int heightsUp) const;

    LPBYTE* m_rows;
    uint32_t m_width;
    uint32_t m_height;
    WORD m_buffer;
    std::vector<double> m_edges;  // left edges (m_height), then right edges (m_height)
    UINT m_valleyWidth;
    double m_sensitivity;
    uint32_t m_innerLeft;
    uint32_t m_innerRight;
    std::array<POINT, kMaxThreads> m_starts;
    std::array<double, kMaxThreads> m_angles;
    int m_threadCount;
    UINT m_redraw;
    std::array<double, kMaxThreads> m_lengths;
};
