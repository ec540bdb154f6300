#pragma once
// The report module's own settings in the drawing kit's property
// containers, from 0x10000 upward (the kit keeps the ids below). Integer
// values unless noted; a property may be absent, and each reader says what
// absence means.
#include <cstdint>

enum repPropertyId : uint32_t {
    REP_PROP_FIXED_MAGNIFICATION_RECORDED = 0x10001,  // frame: picture at its recorded magnification
    REP_PROP_FIT_TO_FRAME = 0x10002,                  // frame: picture fitted to the frame
    REP_PROP_STANDARD_MAGNIFICATION = 0x10003,        // frame: nearest standard magnification
    REP_PROP_SHOW_MAGNIFICATION = 0x10004,            // frame: magnification text shown
    REP_PROP_SHOW_X_SCALE = 0x10005,                  // frame: X scale bar and text shown
    REP_PROP_SHOW_OUTLINE = 0x10006,                  // frame: frame rectangle drawn
    REP_PROP_PART_FLAG = 0x10007,                     // part of a group: 1 frame rectangle or label
    REP_PROP_PART_ROLE = 0x10008,                     // part of a group: its role
    REP_PROP_AUTO_TEXT_KIND = 0x10009,                // auto text: 0 page number ... 6 running number
    REP_PROP_FIXED = 0x1000a,                         // fixed mark; absent counts as 1
    REP_PROP_KIT_TEXT_EDIT = 0x1000b,                 // text: kit's in-place editing allowed
    REP_PROP_FRAME_ROTATION = 0x1000c,                // frame: tenths of a degree
    REP_PROP_FRAME_MIRROR_X = 0x1000d,                // frame: 1 or -1
    REP_PROP_FRAME_MIRROR_Y = 0x1000e,                // frame: 1 or -1
    REP_PROP_TEMPLATE_FIXED = 0x1000f,                // changed only while the report is a page template
    REP_PROP_AUTO_TEXT_MODE = 0x10010,                // auto text: update mode
    REP_PROP_AUTO_TEXT_KIND_BEFORE = 0x10011,         // auto text: kind before the last text command
    REP_PROP_AUTO_TEXT_MODE_BEFORE = 0x10012,         // auto text: update mode before it
    REP_PROP_OTHER_CONNECTOR = 0x10013,               // zoom connector: id of the other connector
    REP_PROP_CONNECTOR_ZOOM = 0x10014,                // zoom connector: id of its detail zoom
    REP_PROP_DETACHED_SOURCE = 0x10015,               // detail zoom: source id while detached
    REP_PROP_NO_ZOOM_GROUP = 0x10017,                 // stays out of zoom groups; locked while records wait
    REP_PROP_QUEUE_COVER = 0x10018,                   // the grey cover while records wait
    REP_PROP_FIXED_MAGNIFICATION = 0x10019,           // frame: fixed magnification
    REP_PROP_PAN_X = 0x1001b,                         // picture: width cut away on the left
    REP_PROP_PAN_Y = 0x1001c,                         // picture: minus the height cut away below
    REP_PROP_VIRTUAL_WIDTH = 0x1001d,                 // picture: virtual width
    REP_PROP_VIRTUAL_HEIGHT = 0x1001e,                // picture: virtual height
    REP_PROP_TEXT_MARGIN_LEFT = 0x1001f,              // absent: profile "TextMarginLeft", 10
    REP_PROP_TEXT_MARGIN_TOP = 0x10020,
    REP_PROP_TEXT_MARGIN_RIGHT = 0x10021,
    REP_PROP_TEXT_MARGIN_BOTTOM = 0x10022,
    REP_PROP_PAGE_MARGIN_LEFT = 0x10023,              // page: margins it was stored with, tenths of a mm
    REP_PROP_PAGE_MARGIN_TOP = 0x10024,
    REP_PROP_PAGE_MARGIN_RIGHT = 0x10025,
    REP_PROP_PAGE_MARGIN_BOTTOM = 0x10026,
    REP_PROP_ANCHOR_MODE = 0x10027,                   // 2: moves with the page margins
    REP_PROP_STATIC_GROUP = 0x10028,                  // 1: a template's static parts
    REP_PROP_SHOW_Y_SCALE = 0x10029,                  // frame: Y scale bar and text shown
    REP_PROP_SHOW_Z_SCALE = 0x1002a,                  // frame: Z scale shown
    REP_PROP_SCALE_BAR_STYLE = 0x1002b,               // frame: bar pictures
    REP_PROP_NO_Z_SCALE = 0x1002c,                    // frame: a present 0 means a Z scale applies
    REP_PROP_Z_SCALE_UNIT = 0x1002d,                  // frame: text
    REP_PROP_START_ARROW = 0x1002e,                   // line: 0 none ... 6 diamond
    REP_PROP_END_ARROW = 0x1002f,
    REP_PROP_CELL_ROW = 0x10030,                      // table cell: 0 title, 1 header, 2 first data row
    REP_PROP_CELL_COLUMN = 0x10031,                   // table cell: spreadsheet column
    REP_PROP_SCALE_DECIMALS = 0x10032,                // page: decimals of scale texts
    REP_PROP_Z_SCALE_DECIMALS = 0x10033,              // page: decimals of Z scale texts
    REP_PROP_AUTO_TEXT_STAMP = 0x10034,               // auto text: seconds since 1970 UTC
    REP_PROP_TIME_SAVED = 0x10035,                    // document: time stamps (time properties)
    REP_PROP_TIME_PRINTED = 0x10036,
    REP_PROP_TIME_CREATED = 0x10037,
    REP_PROP_AUTO_TEXT_ZONE = 0x10038,                // auto text: seconds west of UTC
    REP_PROP_AUTHOR = 0x10039,                        // model: document information texts
    REP_PROP_COMPANY = 0x1003a,
    REP_PROP_LAST_SAVED_BY = 0x1003b,
    REP_PROP_LAST_PRINTED_BY = 0x1003c,
    REP_PROP_TITLE = 0x1003e,
};

// The anchor mode that follows the page margins.
inline constexpr int kAnchorFollowsMargins = 2;
