#pragma once
// The pattern search engine: correlation of the pattern with windows of
// the search region, walked in square rings spiralling out from a centre,
// with the direct and the coarse-to-fine search. One engine serves one
// call of bmpxSearchPattern.
#include <pixutil/pattern_search.h>

#include <vector>

#include "pattern_search_view.h"

namespace pixutil {

// The grey value standing for a correlation coefficient in the
// correlation map and the verification image.
BYTE correlationGrey(double r, DWORD flags);

// Removes the peaks whose refined coefficient lies below the cut: the map
// holds r only to a grey level, so its maxima may fall short of it.
void dropBelowCut(std::vector<tagBMPX_CORRELATIONPEAK>* peaks, double cut);

// What a successful search delivers, in image coordinates.
struct SearchOutcome {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
    std::vector<tagBMPX_CORRELATIONPEAK> peaks;  // with BMPX_SEARCH_MULTIPLE
};

class CBmpxPatternSearch {
public:
    CBmpxPatternSearch() = default;
    ~CBmpxPatternSearch();
    CBmpxPatternSearch(const CBmpxPatternSearch&) = delete;
    CBmpxPatternSearch& operator=(const CBmpxPatternSearch&) = delete;

    // The direct search (step width, dynamic step, start) on the regions
    // of the record; writes the verification image when asked.
    BOOL DirectSearch(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options, SearchOutcome* outcome);
    // Searches copies reduced by the record's zoom, then refines each
    // candidate at full resolution.
    BOOL CoarseToFineSearch(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options, SearchOutcome* outcome);
    // After a search: with BMPX_SEARCH_VERIFY the record's wVerifyImage
    // becomes a copy of the search image, black but for the correlation
    // map in the search region.
    void WriteVerification(const tagBMPX_SEARCHOPTIONS& options) const;

private:
    struct Best {
        bool found = false;
        double x = -1.0;
        double y = -1.0;
        double value = -1.0;
    };

    BOOL AttachViews(WORD reference, WORD search, const tagBMPX_SEARCHOPTIONS& options);
    BOOL CreateMap();
    void AdoptMap(WORD map);
    void StartReference(int stepWidth, DWORD flags);
    // Evaluates one position of the search region where the pattern fits,
    // whose window has the given sums: the stride to the next one.
    int Evaluate(int x, int y, uint64_t windowSum, uint64_t windowSquares);
    // Walks ring `radius` around the centre; TRUE when any of its
    // positions was valid.
    bool WalkRing(long long radius);
    // The largest ring radius that can still hold a valid position.
    long long OuterRadius() const;
    void WalkRingsFromCentre();
    void RefineAround(int x, int y, long long lastRing);

    CBmpxSearchImage m_reference;
    CBmpxSearchImage m_search;
    LineSums m_line;  // window sums along the side of a ring being walked
    DWORD m_flags = 0;
    DWORD m_greyFlags = 0;  // how the map shows correlations (BMPX_SEARCH_CLAMPNEG)
    int m_stepWidth = 1;
    int m_centreX = 0;
    int m_centreY = 0;
    uint64_t m_referenceSum = 0;
    uint64_t m_referenceSquares = 0;
    Best m_best;
    double m_ringBest = -1.0;
    WORD m_map = 0xFFFF;
    LPBYTE* m_mapRows = nullptr;
};

}  // namespace pixutil
