#pragma once
// The records of the spectrum slot table: the persistent header, labels,
// markers, overlay entries and the slot itself. Fields keep the order the
// files and the other modules know; files write them field by field.
#include <windows.h>

#include <string>
#include <vector>

#include "zylutil/lists.h"

// Text fields of the header (8-bit texts, UTF-8 here, NUL-terminated in
// their field).
#define SPC_UNIT 20
#define SPC_TITLE 40
#define SPC_DATE 16
#define SPC_TEXT 128
#define SPC_KEY 20
#define SPC_FURTHER 40
#define SPC_COMMENT 128
#define SPC_PATH 260
#define SPC_LABELTEXT 100

// Header flags.
#define SPCHDR_VIEWSTORED 0x0002

// Log-axis mode bits.
#define SPCLOG_X 0x0001
#define SPCLOG_Y 0x0002

struct tagSPCHEADER {
    DWORD magic;
    DWORD version;
    double dataMinimum;
    double dataMaximum;
    double xStart;
    double xEnd;
    double xStep;
    double xSpan;
    DWORD channels;
    DWORD creatorVersion;
    char xUnit[SPC_UNIT];
    char yUnit[SPC_UNIT];
    char title[SPC_TITLE];
    char date[SPC_DATE];
    char time[SPC_DATE];
    char text[SPC_TEXT];
    char readoutKey[SPC_KEY];
    char further1[SPC_FURTHER];
    char further2[SPC_FURTHER];
    // The saved view.
    LONG viewFirst;
    LONG viewLast;
    DWORD viewCount;
    double viewYMinimum;
    double viewYMaximum;
    WORD viewLogMode;
    WORD flags;
    // Section words of the native file.
    DWORD commentOffset;
    WORD commentLength;
    DWORD labelsOffset;
    WORD labelCount;  // also the live count of the label array
    DWORD infoOffset;
    DWORD infoCount;
    DWORD markersOffset;
    WORD markerCount;  // also the live count of the marker array
    DWORD historyOffset;
    WORD historyLength;
    DWORD valuesOffset;
};

// Label flags. A label has at most one of line and arrow; absolute labels
// have neither.
#define SPCLABEL_ABSOLUTE 0x0001
#define SPCLABEL_LINE 0x0002
#define SPCLABEL_CENTRED 0x0004
#define SPCLABEL_HIDDEN 0x0008
#define SPCLABEL_SELECTED 0x0010  // drawn with a dotted frame in the label dialog
#define SPCLABEL_ARROW 0x0020

// A text label of the graph. Absolute labels stand at (absoluteX,
// absoluteY) in logical units; anchored ones at (xOffset, yPosition) from
// the logical place of their anchor channel's value.
struct tagSPCLABEL {
    LONG absoluteX;  // -2000..10500
    LONG absoluteY;  // -1500..11000
    LONG xOffset;
    LONG yPosition;  // the y offset of an anchored label
    LONG anchor;     // anchor channel
    RECT textRect;   // logical rectangle of the text, written by the renderer
    WORD flags;      // SPCLABEL_*
    DWORD id;        // unique in the spectrum, from 1
    char text[SPC_LABELTEXT];
};

// A factor marker: from its channel on the graph multiplies the values by
// the product of the factors passed so far. 28 bytes in the files.
struct tagSPCMARKER {
    LONG channel;
    double x;       // the x value of the channel
    double factor;  // one of the factor series 2, 5, 10, ... 1000000000
    LONG logicalX;  // the step point, written by the renderer
    LONG logicalY;
};

struct tagSPCOVERLAY {
    LONG slotIndex = -1;  // -1 free
    WORD colour = 0;
    double xOffset = 0, xFactor = 1, xLower = 0, xUpper = 0, xExtent = 0, xScale = 0, xPage = 0;
    double yOffset = 0, yFactor = 1, yLower = 0, yUpper = 0, yExtent = 0, yScale = 0, yPage = 0;
};

#define SPC_OVERLAYS 7

struct tagSPCSLOT {
    DWORD inUse = 0;
    DWORD modified = 0;
    DWORD saved = 0;
    tagSPCHEADER header{};
    char comment[SPC_COMMENT] = {};
    char path[SPC_PATH] = {};
    LONG first = 0;  // first displayed channel
    LONG last = 0;   // last displayed channel
    DWORD count = 0;  // displayed channel count
    double yMinimum = 0;
    double yMaximum = 0;
    double yDrawBase = 0;
    double yFloor = 0;     // positive y floor
    double dataFloor = 0;  // positive data floor
    WORD logMode = 0;
    DWORD xCursorsOn = 0;
    LONG xCursor1 = -1, xCursor2 = -1;
    DWORD yCursorsOn = 0;
    LONG yCursor1 = -1, yCursor2 = -1;
    LONG yScroll = 0;
    LONG yPage = 1;
    double yFullRange = 0;
    double yBase = 0;
    double xTick = 0;
    double yTick = 0;
    std::vector<double> values;
    std::vector<POINT> drawing;  // curve points of the renderer
    std::vector<tagSPCLABEL> labels;
    std::vector<tagSPCMARKER> markers;
    HZYLLIST info = nullptr;
    tagSPCOVERLAY overlays[SPC_OVERLAYS];
    LONG currentOverlay = -1;
    DWORD overlayEdit = 0;
    DWORD useDisplayed = 0;
    DWORD yFollowsView = 0;
    WORD generation = 0;
    DWORD locked = 0;
    DWORD xDomain = 0;
    INT stamp[9] = {};  // seconds, minutes, hours, day, month, years since 1900, weekday, day of year, dst
    DWORD historyFlag = 1;
    std::string history;
};
