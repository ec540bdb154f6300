#pragma once
// The engine of the multi-point alignment: the user's point pairs, the
// estimates of rotation and zoom they give, the correlation search and the
// rendering of the aligned image. One engine serves one search or one
// rendering.
#include <afx/object.h>
#include <windows.h>

#include <array>
#include <cfloat>

#include "pixutil/multi_align.h"

// A point in pixel positions: pixel (i, j) is at (i, j).
struct MultiAlignPoint {
    double x = 0.0;
    double y = 0.0;
};

// One image the engine reads: its buffer, whether the buffer is the
// engine's own 8-bit copy (freed with the engine), and its rows.
struct MultiAlignImage {
    WORD buffer = 0xFFFF;
    bool owned = false;
    LPBYTE* rows = nullptr;
    int width = 0;
    int height = 0;
};

class CBmpxMultiAlign : public CObject {
public:
    // Marks an estimate or best value not known yet.
    static constexpr double kUnknown = DBL_MAX;

    CBmpxMultiAlign() = default;
    ~CBmpxMultiAlign() override;
    CBmpxMultiAlign(const CBmpxMultiAlign&) = delete;
    CBmpxMultiAlign& operator=(const CBmpxMultiAlign&) = delete;

    // Lets the user assign the point pairs on the two images, then searches
    // the transformation and writes it into the record.
    BOOL FindBestCorrelation(DWORD first, DWORD second, tagBMPX_MULTIALIGN* record);
    // Renders the first image as the record's transformation puts it onto
    // the second (or the red-green overlay of both) into the destination.
    BOOL RenderAlignedImage(DWORD first, DWORD second, DWORD destination, tagBMPX_MULTIALIGN* record);

    // The progress step of every evaluated transformation: Escape aborts the
    // search, and a correlation above the best one (but not above 1 by more
    // than the rounding allows) becomes the best state and is reported.
    void OfferCorrelation(double correlation, double rotation, double zoom, double shiftX, double shiftY);
    double BestCorrelation() const { return m_best.correlation; }

private:
    struct Best {
        double correlation = -1.0;
        double rotation = kUnknown;
        double zoom = kUnknown;
        double shiftX = 0.0;
        double shiftY = 0.0;
    };
    struct Translation {
        double x = 0.0;
        double y = 0.0;
    };
    // What the pairs say about rotation and zoom.
    struct PairAgreement {
        bool valid = false;  // at least two pairs whose first points differ
        double rotation = 0.0;
        double zoom = 1.0;
        bool rotationAgrees = false;
        bool zoomAgrees = false;
    };

    // multi_align_engine.cpp: images, pairs, estimates, correlation.
    bool TakeImage(DWORD buffer, MultiAlignImage& image);
    bool TakeRows();
    void ReleaseImages();
    // The transformation from positions of the first image to positions of
    // the second: on pixel positions, or (`pixelAreas`) on the plane where
    // pixel (i, j) covers [i, i + 1) x [j, j + 1) as the resampling takes it.
    void BuildTransformation(double rotation, double zoom, double shiftX, double shiftY, bool pixelAreas,
                             double matrix[16]) const;
    PairAgreement CompareRotationsAndZooms() const;
    bool EstimateRotationAndZoom();
    Translation TranslationFor(double rotation, double zoom) const;
    double Correlation(double rotation, double zoom, double shiftX, double shiftY) const;

    // multi_align_pairs.cpp: the interactive point assignment.
    bool AssignPoints(WORD shownFirst, WORD shownSecond);
    bool AssignOnePair(WORD shownFirst, WORD shownSecond);
    void DrawMarkers(WORD shown, bool second) const;
    bool PredictFirstPoint(const MultiAlignPoint& second, POINT* predicted);
    void ReportDisagreement(WORD shownFirst, WORD shownSecond);

    // multi_align_search.cpp: the searches.
    double Evaluate(double rotation, double zoom, double shiftX, double shiftY);
    double SearchTranslation(double rotation, double zoom, Translation& shift);
    bool WalkZoom(double rotation, double step, double& zoom, double& best);
    double SearchZoom(double rotation);
    bool WalkRotation(double step, double& degrees, double& best);
    void SearchAll();
    bool RunCoarseStage();
    bool RunCoarseSearch(double sampling, const CBmpxMultiAlign& fine);

    tagBMPX_MULTIALIGN* m_record = nullptr;
    DWORD m_flags = 0;
    bool m_abort = false;
    MultiAlignImage m_first;
    MultiAlignImage m_second;
    WORD m_destination = 0xFFFF;
    std::array<MultiAlignPoint, BMPX_MALIGN_MAX_PAIRS> m_firstPoints{};
    std::array<MultiAlignPoint, BMPX_MALIGN_MAX_PAIRS> m_secondPoints{};
    std::array<RECT, BMPX_MALIGN_MAX_PAIRS> m_rects{};
    UINT m_pairs = 0;
    double m_rotationEstimate = kUnknown;
    double m_zoomEstimate = kUnknown;
    Best m_best;
    DWORD m_interpolation = 2;
};
