#pragma once
// An x/y diagram drawn into the overlay of an image buffer: a frame filled
// by two value ranges, axes with ticks and numeric labels, axis titles, a
// caption and a title. The diagram draws nothing but its axes and texts;
// its owner draws the curves at the overlay pixels MapValueToDiagram gives.
//
// Every drawing method takes an overlay drawing context of the engine
// (HOVRDC, kpx/overlays.h) that the caller obtains and releases; lines take
// the context's current colour. Coordinates are overlay pixels, x to the
// right and y downwards; rectangles include all four edges. Texts that
// would cover the origin, leave the image, overlap an earlier text or lie
// on a tick band are silently left out.
//
// The class is exported whole: its owner reads the axis records (for
// example the x label-row bottom, to put a unit text under the labels).
#include <afx/object.h>
#include <wem_storage.h>
#include <windows.h>

// Flags of CBmpxOverlayDiagram::InitDiagram.
enum : ULONG {
    BMPX_DIAGRAM_ROUND_X = 1,     // the x range widened outwards to whole label steps
    BMPX_DIAGRAM_ROUND_Y = 2,     // the same for the y range
    BMPX_DIAGRAM_SAME_SCALE = 4,  // the frame shrunk so that both axes have one scale
    BMPX_DIAGRAM_NO_Y_AXIS = 8,   // origin at the frame's lower-left corner, no y axis
    BMPX_DIAGRAM_NO_X_AXIS = 16,  // no x axis
};

// One axis of the diagram.
struct tagBMPX_DIAGRAM_AXIS {
    double minimum;  // the value range shown across the frame
    double maximum;
    double labelStep;  // distance between neighbouring ticks, in value units
    double scale;      // overlay pixels per value unit
    LONG labelWidth;   // extent of the widest and the tallest label text
    LONG labelHeight;  // of the last label measurement
    // x axis: y of the bottom edge of the labels; y axis: x of the left
    // edge of the labels; each set by DrawAxis, -1 until then.
    LONG labelEdge;
};

class CBmpxOverlayDiagram : public CObject {
public:
    CBmpxOverlayDiagram();
    ~CBmpxOverlayDiagram() override;
    CBmpxOverlayDiagram(const CBmpxOverlayDiagram&) = delete;
    CBmpxOverlayDiagram& operator=(const CBmpxOverlayDiagram&) = delete;

    // A frame inside the image with margins of the given percentages of its
    // width and height. 0 for a buffer without an image or a null frame;
    // the object is not touched.
    BOOL ComputeFrameRect(WORD imageBuffer, RECT* frame, int marginXPercent, int marginYPercent);

    // Sets the diagram up for one drawing: image size, ranges, label steps,
    // scales and an empty label list. With BMPX_DIAGRAM_SAME_SCALE the
    // shrunk frame is written back into `frame`. 0 for a null frame, a
    // frame whose right edge lies left of its left edge (or bottom above
    // top), a range that is inverted or not finite, a range whose ticks
    // cannot be counted from zero, and when the label list cannot be had.
    BOOL InitDiagram(WORD imageBuffer, double xMin, double xMax, double yMin, double yMax, RECT* frame, ULONG flags);

    // Axes, ticks and labels. 0, having drawn nothing, when no tick inside
    // the frame leaves room for the labels.
    BOOL DrawAxis(void* overlayContext);

    // The x title right-aligned to the frame, under the x labels.
    BOOL SetTitleX(void* overlayContext, const char* text);
    // The y title, the caption and the title, stacked upwards above the
    // frame from the y labels' left edge. These four return 1 whether or
    // not the text was drawn.
    BOOL SetTitleY(void* overlayContext, const char* text);
    BOOL SetCaption(void* overlayContext, const char* text);
    BOOL SetTitle(void* overlayContext, const char* text);

    // A text with its top-left corner at (x, y) unless it collides with the
    // origin, the image border, an earlier text or a tick band: 1 when
    // drawn, 0 when left out.
    BOOL TextOutA(void* overlayContext, int x, int y, const char* text);

    // Collision tests of the text rectangle (x, y, x + width, y + height):
    // 1 when it is free.
    BOOL OrigoHitTest(int x, int y, int width, int height);
    BOOL BorderHitTest(int x, int y, int width, int height);
    BOOL LabelHitTest(int x, int y, int width, int height);
    BOOL AxisHitTest(int x, int y, int width, int height);

    // Appends (x, y, x + width, y + height) to the label list; 0, with the
    // list dropped, when it cannot grow.
    BOOL PushLabelRect(int x, int y, int width, int height);

    // Place the axes: the first tick inside the frame that leaves room for
    // the labels inside the image. 0 when there is none.
    BOOL CalcOriginX();
    BOOL CalcOriginY();

    // Values to overlay pixels and back; a null output is skipped.
    BOOL MapValueToDiagram(double x, double y, int* px, int* py);
    BOOL MapValueToDiagram(double x, double y, double* px, double* py);
    BOOL MapValueFromDiagram(int px, int py, double* x, double* y);
    BOOL MapValueFromDiagram(double px, double py, double* x, double* y);

    LONG m_imageWidth = 0;
    LONG m_imageHeight = 0;
    tagBMPX_DIAGRAM_AXIS m_x{};
    tagBMPX_DIAGRAM_AXIS m_y{};
    LONG m_tickLength = 10;
    RECT m_frame{};
    LONG m_originX = 0;
    LONG m_originY = 0;
    ULONG m_flags = 0;
    // Rectangles (four LONGs: left, top, right, bottom) of the texts drawn
    // since InitDiagram.
    WEM_STORAGE m_labels{};

private:
    // Widens `width` and `height` to the widest and tallest label of the
    // ticks that lie inside `lengthPixels` pixels of the axis.
    BOOL MeasureLabels(void* overlayContext, double minimum, double step, double scale, int lengthPixels, LONG* width,
                       LONG* height);
    // A title with its left edge at the y labels' left edge and its top
    // `raise` text heights above the frame.
    BOOL StackedTitle(void* overlayContext, const char* text, double raise);
};
