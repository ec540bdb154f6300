#pragma once
// The mouse tracker: the measurements' link to the operator's mouse and to
// the measured image. It binds one image buffer (protecting it while it
// measures), watches whether the image is deleted or resized, converts
// between pixel positions and the current user coordinate system (with a
// stack of the systems defined before it), takes the measuring primitives
// from the engine's mouse tools, and draws into five overlay layers.
//
// Every primitive is entered either by one drag tool (drag non-zero) or
// point by point (drag 0): a click-mode call asks for every point still
// missing; when the operator refuses one, the call returns and the next
// call goes on where the input stopped (GetInputState).
//
// Points are VEC4 (x, y, z, w; w = 1.0) in user coordinates; lines are
// two points; corners and point lists are arrays of points.
//
// Sources: input, binding, settings and colours in mouse_tracker*.cpp; the
// coordinate state, the stack and the conversions in coordinate_*.cpp; the
// drawing in tracker_drawing*.cpp.
#include <afx/object.h>
#include <kpx/overlays.h>
#include <wem_storage.h>
#include <windows.h>
#include <zylmath/zylmath.h>

#include <cstdint>
#include <functional>

// Results of the input operations: the values of the button messages that
// end an engine tool.
enum : int {
    BMPX_INPUT_COMPLETE = 513,  // the point or primitive is complete
    BMPX_INPUT_ENDED = 516,  // ended without completing (right button)
    BMPX_INPUT_CANCELLED = 519,  // nothing entered (cancelled, no input)
};

// Layer masks of the drawing and clearing operations.
enum : int {
    BMPX_LAYER_SCRATCH = 1,  // cleared before every point input and by Reset
    BMPX_LAYER_INPUT = 2,  // the tracker's drawing while a primitive is entered
    BMPX_LAYER_MARKS = 4,  // the caller's marks during input
    BMPX_LAYER_RESULTS = 8,  // finished results with their labels
    BMPX_LAYER_AXES = 16,  // the axes of the current coordinate system
};

// Bits of the flags word.
enum : DWORD {
    BMPX_TRACKER_Y_DOWN = 1,  // base y = pixel y (else y grows upwards)
    BMPX_TRACKER_CALIBRATED = 2,  // base units are the image's calibrated units
};

// Point modes of the measurement pages (how one point is defined).
enum : int {
    BMPX_POINT_SINGLE = 1,
    BMPX_POINT_SEGMENT_MIDDLE = 2,
    BMPX_POINT_CIRCLE_CENTRE = 4,
    BMPX_POINT_INTERSECTION = 16,
    BMPX_POINT_RECTANGLE_CENTRE = 32,
    BMPX_POINT_ELLIPSE_CENTRE = 64,
};

// Mark colours cycle through these overlay colour codes (0x80000000 plus a
// palette index).
inline constexpr DWORD BMPX_MARK_COLOUR_FIRST = 0x80000009;
inline constexpr DWORD BMPX_MARK_COLOUR_LAST = 0x8000000E;

// The one the tracker tells about every point accepted in click mode (the
// measurement controller, which shows it in the status bar).
// The point is x, y, z, w in user coordinates.
class CMouseTrackerListener {
public:
    virtual int32_t ShowPositionStatus(const double point[4]) = 0;

protected:
    ~CMouseTrackerListener() = default;
};

// One saved coordinate system: the matrix user -> base, row by row, and the
// flags word when it was pushed.
#pragma pack(push, 1)
struct BMPX_COORDSYS_RECORD {
    double matrix[16];
    DWORD flags;
};
#pragma pack(pop)
static_assert(sizeof(BMPX_COORDSYS_RECORD) == 132);

// The coordinate systems defined before the current one, the top last, kept
// back to back in a WEM storage block.
class CCoordSysStack : public CObject {
public:
    CCoordSysStack();
    ~CCoordSysStack() override;
    CCoordSysStack(const CCoordSysStack&) = delete;
    CCoordSysStack& operator=(const CCoordSysStack&) = delete;

    unsigned Count() const;
    // The new count; 0 when storage could not be had (the stack is then
    // emptied and out of memory reported).
    unsigned Push(const double matrix[16], DWORD flags);
    // The new count; 0 for an empty stack.
    unsigned Pop();
    // Copies the whole top record (a BMPX_COORDSYS_RECORD) and its flags; 0
    // for an empty stack.
    int Top(void* record, DWORD* flags) const;

private:
    WEM_STORAGE m_block;
};

class CMouseTracker : public CObject {
public:
    CMouseTracker();
    ~CMouseTracker() override;
    CMouseTracker(const CMouseTracker&) = delete;
    CMouseTracker& operator=(const CMouseTracker&) = delete;

    // ---- overlay records and layers ----
    // The record position of a layer (-1 without a context).
    virtual int GetLayerRecordPos(int mask) = 0;
    // Takes back what was drawn into the layer after `position`; 0 without
    // a context.
    virtual int SetLayerRecordPos(int position, int mask) = 0;

    // ---- the image ----
    // 1 while the bound image exists with the size and calibration it had
    // when bound; with `warn` the operator is told why not.
    virtual int CheckImage(BOOL warn) = 0;
    // Input state 0; a tracker that draws also clears the layers of masks 1
    // and 2.
    virtual int Reset();
    // The unit of an axis (0 x, 1 y, else z); valid until the next call.
    virtual LPCSTR GetUnitText(int axis) = 0;
    virtual LPCSTR GetImageName() = 0;
    virtual DWORD GetMarkColour() = 0;
    virtual int ClearLayers(int mask) = 0;
    // 1 when the colour advanced in the mark colour cycle.
    virtual int NextMarkColour() = 0;

    // ---- primitives (input, then drawing) ----
    // One clicked point, marked in the input layer when accepted. Every
    // click-mode point waits for the mouse and then for a press; a press
    // that the wait takes is itself the point.
    virtual int GetPoint(VEC4* point) = 0;
    virtual int DrawPoint(const VEC4* point, int mask) = 0;
    virtual int DrawLabel(const VEC4* point, LPCSTR text, int mask) = 0;
    virtual int GetSegment(VEC4* p0, VEC4* p1, VEC4* centre, int drag) = 0;
    virtual int DrawSegment(const VEC4* p0, const VEC4* p1, const VEC4* centre, int mask) = 0;
    // `radius` may be null.
    virtual int GetCircle(VEC4 points[3], VEC4* centre, double* radius, int drag) = 0;
    virtual int DrawCircle(const VEC4 points[3], const VEC4* centre, double radius, int mask) = 0;
    // Lines a and b; S their intersection, t its parameters along each.
    virtual int GetIntersection(VEC4 a[2], VEC4 b[2], VEC4* intersection, double t[2], int drag) = 0;
    virtual int DrawIntersection(
        const VEC4 a[2], const VEC4 b[2], const VEC4* intersection, const double t[2], int mask)
        = 0;
    virtual int GetAngle(VEC4 a[2], VEC4 b[2], VEC4* vertex, double t[2], int drag) = 0;
    virtual int DrawAngle(const VEC4 a[2], const VEC4 b[2], const VEC4* vertex, const double t[2], int mask) = 0;
    // Five points: the first side by two, one on each other side.
    virtual int GetRectangle(VEC4 points[5], VEC4 corners[4], VEC4* centre, int drag) = 0;
    virtual int DrawRectangle(const VEC4 corners[4], const VEC4 points[5], const VEC4* centre, int mask) = 0;
    // The known sides of a rectangle under construction; `userCoords` 0:
    // the points' x and y are pixel positions. 0 when the sides cannot be
    // constructed.
    virtual int DrawRectanglePreview(const VEC4* points, unsigned count, BOOL userCoords, int mask) = 0;
    // a, b and angle (radians, from +x towards +y, y down) must be given.
    virtual int GetEllipse(VEC4 points[6], VEC4* centre, double* a, double* b, double* angle, int drag) = 0;
    virtual int DrawEllipse(const VEC4 points[6], const VEC4* centre, double a, double b, double angle, int mask) = 0;
    // Lets the operator change a rectangle (or its inscribed ellipse).
    virtual int EditFrame(VEC4* centre, VEC4 corners[4], BOOL asEllipse) = 0;
    virtual int DrawFrame(const VEC4* centre, const VEC4 corners[4], BOOL asEllipse, int mask) = 0;
    // Origin and point; `reference` the point on the x axis through the
    // origin at the point's distance.
    virtual int GetPolar(VEC4* origin, VEC4* point, VEC4* reference, int drag) = 0;
    virtual int DrawPolar(const VEC4* origin, const VEC4* point, const VEC4* reference, int mask) = 0;
    // A point list allocated here with GlobalAllocPtr (win/global_ptr.h);
    // the caller frees it with GlobalFreePtr. In click mode the list given
    // is continued (null and count 0 to begin); in drag mode the pointer is
    // overwritten (null when nothing was dragged). option1 non-zero closes
    // the outline.
    virtual int GetPolygon(VEC4** points, unsigned* count, int option1, int option2, int drag) = 0;
    virtual int DrawPolygon(const VEC4* points, unsigned count, int mask) = 0;
    // The segment with end markers, or the line through both points across
    // the whole image.
    virtual int DrawLine(const VEC4* p0, const VEC4* p1, int mask, BOOL wholeImage) = 0;
    virtual int DrawFullLine(const VEC4* p0, const VEC4* p1, int mask) = 0;
    virtual int DrawCoordinateSystem() = 0;

    // ---- input sessions ----
    virtual int BeginPointInput() = 0;
    virtual int EndPointInput() = 0;
    virtual int BeginInput() = 0;
    virtual int EndInput() = 0;
    virtual int BeginCoordInput() = 0;
    virtual int EndCoordInput() = 0;

    // ---- coordinate systems ----
    // 1 when, on the screen, the user y axis lies counter-clockwise from the
    // user x axis.
    virtual int IsCounterClockwise() = 0;
    // The user coordinates of pixel (0, 0) (which & 1) or of the image
    // centre (which & 2); 0 otherwise.
    virtual int GetImagePoint(VEC4* point, unsigned which) = 0;

    BOOL IsYAxisDown() const;
    // Each answers the previous state (0 or 1).
    BOOL SetYAxisDown(BOOL down);
    BOOL IsCalibrated() const;
    BOOL SetCalibrated(BOOL calibrated);
    DWORD GetFlags() const { return m_flags; }

    // Pushes the current system; the new count.
    unsigned PushCoordSys();
    // Makes the top of the stack current (the image system when empty); the
    // count.
    unsigned RestoreCoordSys();
    // Pops, then RestoreCoordSys.
    unsigned PopCoordSys();
    // Makes the pair (user -> base, base -> user) the current system, as a
    // definition of a coordinate system builds it.
    void SetCoordSys(const double matrix[16], const double inverse[16]);
    // The current system: user -> base and base -> user.
    const double* GetMatrix() const { return m_matrix; }
    const double* GetInverse() const { return m_inverse; }

    // ---- state ----
    void SetListener(CMouseTrackerListener* listener) { m_listener = listener; }
    CMouseTrackerListener* GetListener() const { return m_listener; }
    // Points of the primitive under way already entered (0: none).
    int GetInputState() const { return m_inputState; }
    int ResetInputState();
    // 1 to 6 for the point modes, 0 for anything else.
    static int PointModeIndex(int mode);

protected:
    CMouseTrackerListener* m_listener = nullptr;
    double m_matrix[16];  // user -> base, row by row
    double m_inverse[16];  // base -> user
    DWORD m_flags = 0;
    int m_inputState = 0;
    CCoordSysStack m_coordStack;
};

class CMouseTrackerFB : public CMouseTracker {
public:
    CMouseTrackerFB();
    ~CMouseTrackerFB() override;

    // Binds the image; flags -1 keeps the flags word. 0 when the image is
    // protected by somebody else and the operator declines to go on.
    int SetImage(WORD buffer, DWORD flags);
    WORD GetImage() const { return m_image; }
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }

    // ---- conversions ----
    // Pixel position (doubles) -> user coordinates; `out` may be `in`.
    int ImageToUser(VEC4* out, const VEC4* in) const;
    // User coordinates (w taken as 1.0) -> pixel position (doubles); `out`
    // may be `in`.
    int UserToImage(VEC4* out, const VEC4* in) const;
    // UserToImage rounded to the nearest pixel.
    int UserToPixel(POINT* out, const VEC4* in) const;
    // ImageToUser of the pixel (x, y).
    int PixelToUser(VEC4* out, int x, int y) const;

    int GetLayerRecordPos(int mask) override;
    int SetLayerRecordPos(int position, int mask) override;
    int CheckImage(BOOL warn) override;
    int Reset() override;
    LPCSTR GetUnitText(int axis) override;
    LPCSTR GetImageName() override;
    DWORD GetMarkColour() override;
    int ClearLayers(int mask) override;
    int NextMarkColour() override;
    int GetPoint(VEC4* point) override;
    int DrawPoint(const VEC4* point, int mask) override;
    int DrawLabel(const VEC4* point, LPCSTR text, int mask) override;
    int GetSegment(VEC4* p0, VEC4* p1, VEC4* centre, int drag) override;
    int DrawSegment(const VEC4* p0, const VEC4* p1, const VEC4* centre, int mask) override;
    int GetCircle(VEC4 points[3], VEC4* centre, double* radius, int drag) override;
    int DrawCircle(const VEC4 points[3], const VEC4* centre, double radius, int mask) override;
    int GetIntersection(VEC4 a[2], VEC4 b[2], VEC4* intersection, double t[2], int drag) override;
    int DrawIntersection(
        const VEC4 a[2], const VEC4 b[2], const VEC4* intersection, const double t[2], int mask) override;
    int GetAngle(VEC4 a[2], VEC4 b[2], VEC4* vertex, double t[2], int drag) override;
    int DrawAngle(const VEC4 a[2], const VEC4 b[2], const VEC4* vertex, const double t[2], int mask) override;
    int GetRectangle(VEC4 points[5], VEC4 corners[4], VEC4* centre, int drag) override;
    int DrawRectangle(const VEC4 corners[4], const VEC4 points[5], const VEC4* centre, int mask) override;
    int DrawRectanglePreview(const VEC4* points, unsigned count, BOOL userCoords, int mask) override;
    int GetEllipse(VEC4 points[6], VEC4* centre, double* a, double* b, double* angle, int drag) override;
    int DrawEllipse(const VEC4 points[6], const VEC4* centre, double a, double b, double angle, int mask) override;
    int EditFrame(VEC4* centre, VEC4 corners[4], BOOL asEllipse) override;
    int DrawFrame(const VEC4* centre, const VEC4 corners[4], BOOL asEllipse, int mask) override;
    int GetPolar(VEC4* origin, VEC4* point, VEC4* reference, int drag) override;
    int DrawPolar(const VEC4* origin, const VEC4* point, const VEC4* reference, int mask) override;
    int GetPolygon(VEC4** points, unsigned* count, int option1, int option2, int drag) override;
    int DrawPolygon(const VEC4* points, unsigned count, int mask) override;
    int DrawLine(const VEC4* p0, const VEC4* p1, int mask, BOOL wholeImage) override;
    int DrawFullLine(const VEC4* p0, const VEC4* p1, int mask) override;
    int DrawCoordinateSystem() override;
    int BeginPointInput() override;
    int EndPointInput() override;
    int BeginInput() override;
    int EndInput() override;
    int BeginCoordInput() override;
    int EndCoordInput() override;
    int IsCounterClockwise() override;
    int GetImagePoint(VEC4* point, unsigned which) override;

    // ---- drawing helpers ----
    // The overlay layer of a mask: 1 and 2 exactly, then any mask with bit
    // 4 or bit 8 set; 0 otherwise.
    int GetLayer(int mask) const;
    // A drawing context on the layer of exactly one of the five masks; null
    // otherwise or without an image. Release it with ovrReleaseDC.
    HOVRDC GetLayerDC(int mask) const;
    // The axes' layer draws in the engine's cursor colour, the others in the
    // mark colour.
    DWORD GetDrawColour(int mask) const;

private:
    // Engine point mapper installed while the angle tool runs
    // (mouse_tracker_input*.cpp): a pixel position (two doubles, in place)
    // -> user coordinates; `user` is the tracker.
    static void CALLBACK MapPointToUser(double* point, ULONG_PTR user, LONG reserved);

    // Input steps (mouse_tracker_input*.cpp).
    int ClickPoint(POINT* pixel);
    void TellListener(const VEC4* point);
    // Asks for points[m_inputState .. count) with `tool` (index, pixel out;
    // empty: the click step) until one is refused: each accepted point goes
    // to user coordinates, raises the input state, runs `entered` (the input
    // state) and is told to the listener. The last tool result.
    int CollectPoints(
        VEC4* points, int count, const std::function<int(int, POINT*)>& tool, const std::function<void(int)>& entered);
    // Two lines' points, a[0], a[1], b[0], b[1], by CollectPoints, marked
    // as they come (the first line across the image with `wholeImage`).
    int CollectLines(VEC4 a[2], VEC4 b[2], const std::function<int(int, POINT*)>& tool, BOOL wholeImage);
    // A point at the end of a line that follows the mouse from `from`.
    int FollowLine(const VEC4* from, POINT* pixel);
    // Marks of a primitive under way in the input layer: the first points,
    // and for two lines the first line (across the image with
    // `wholeImage`) and the start of the second.
    void MarkPoints(const VEC4* points, int count);
    void MarkLines(const VEC4* points, int entered, BOOL wholeImage);
    // The end of a complete primitive (input state 0, 513), and of one whose
    // points give no geometry (a beep, the input layer cleared, 519).
    int Completed();
    int DropDegenerate();
    // Grows a polygon's point list by one point; false when it cannot grow
    // (the list stays as it was).
    static bool AppendPoint(VEC4** points, unsigned* count);
    // Gives back the protection the tracker set on the bound image.
    void ReleaseProtection();
    // Settings (section "GeometricMeasurements", key "MouseTrackerFB").
    void LoadSettings();
    void SaveSettings() const;

    WORD m_image = 0xFFFF;
    int m_width = 0;
    int m_height = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    BOOL m_protectedByTracker = FALSE;
    int m_layers[5] = {15, 10, 6, 7, 3};  // masks 1, 2, 4, 8, 16
    DWORD m_markColour = BMPX_MARK_COLOUR_FIRST;
};
