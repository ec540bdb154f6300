#pragma once
// The live preview of threshold phases on the display: the display lookup
// table of 8-bit images, and for 16-bit images also the 16-bit-to-display
// map, so that each phase's values show in its colour.
#include "imgproc/thresholds.h"

#include <vector>

// One range painted into the display table.
struct THR_LUTRANGE {
    LONG colour;      // >= 0 a COLORREF; -1 grey ramp; -2 pseudo-colour ramp
    LONG first;
    LONG last;
    LONG firstValue;
    LONG lastValue;
};

// The phase being edited on a page (its values may not be stored yet).
struct THR_EDITPHASE {
    DWORD type;
    LONG colour;
    double low;
    double high;
};

namespace imgproc {

// Display modes: the low seven bits, and the pseudo-colour flag.
enum PreviewMode : UINT {
    kPreviewNone = 0,
    kPreviewEdited = 1,
    kPreviewAll = 2,
    kPreviewInverse = 3,
    kPreviewPseudo = 0x80,
};

std::vector<THR_LUTRANGE> previewRanges(HTHRESHOLD h, const THR_EDITPHASE* edited, int editedIndex, UINT mode);
// Paints one range into a table of `count` RGB entries.
void paintRange(const THR_LUTRANGE& range, BYTE* table, int count);
// Every byte b becomes the low 8 bits of truncate(b * factor + 0.5) + offset.
void scaleMap(BYTE* map, size_t count, double factor, int offset);
// Builds and installs the preview of the image: `ownTable` is the image's
// 256-entry display table (RGB, or null); `savedMap` the 65536-byte map
// saved when the sheet opened (16-bit images). FALSE when nothing could be
// installed.
BOOL thrShowPhasesInLut(WORD image, HTHRESHOLD h, const THR_EDITPHASE* edited, int editedIndex,
                        const BYTE* ownTable, const BYTE* savedMap, UINT mode);

}  // namespace imgproc
