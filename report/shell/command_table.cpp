// The module's command table, button bars, menus, short-cut key and
// module record as the host registers them.
#include "command_table.h"

#include "report_shell.h"
#include "text_defaults_command.h"

#include <iterator>

namespace report_registration {
namespace {

// Rows for command 1613 in kEditButtons and kTemplateEditButtons take image 1 of this bitmap. The
// other rows with a picture index into kButtons, so an image number means something just together
// with the bitmap beside it.
constexpr UINT kSaveBitmap = 110;  // the host's bitmap of its save button

// The first column is the command id, by which the button rows, the bars and the accelerator below
// refer to a command; an id changed here must change there too. Rows are not sorted by id (1585
// follows 1500, and 1536 comes before 1512), so a lookup cannot rely on order. Several ids can
// share one handler, as 1546 to 1551 share repCmdAlign, which therefore has to tell its commands
// apart itself. Rows 1518, 1577, 1613 and 1614 carry a null handler, so code that calls through
// this table must test the pointer first.
const tagHOSAFUNC kCommands[] = {
    {1500, 44002, 0x1008, 10000, kTag, &repCmdNewOrOpen},
    {1585, 44090, 0x9010, 10425, kTag, &repCmdNewOrOpen},
    {1586, 44091, 0x1010, 10430, kTag, &repCmdDeleteReportFile},
    {1536, 44038, 0x1000, 10180, kTag, &repCmdSelectTool},
    {1601, 44106, 0x1000, 10505, kTag, &repCmdInsertTool},
    {1512, 44014, 0x9000, 10060, kTag, &repCmdBar},
    {1517, 44019, 0x1000, 10100, kTag, &repCmdBar},
    {1578, 44083, 0x9000, 10385, kTag, &repCmdBar},
    {1518, 44020, 0x28000, 10095, kTag, nullptr},
    {1577, 44082, 0x28000, 10390, kTag, nullptr},
    {1516, 44018, 0x1008, 10090, kTag, &repCmdExportRtf},
    {1531, 44033, 0x9000, 10155, kTag, &repCmdGotoPage},
    {1532, 44034, 0x9000, 10160, kTag, &repCmdGotoPage},
    {1533, 44035, 0x9000, 10165, kTag, &repCmdGotoPage},
    {1534, 44036, 0x9000, 10170, kTag, &repCmdGotoPage},
    {1535, 44037, 0x1000, 10175, kTag, &repCmdAppendPage},
    {1583, 44088, 0x1000, 10415, kTag, &repCmdDeletePage},
    {1537, 44039, 0x1000, 10185, kTag, &repCmdBar},
    {1538, 44040, 0x1000, 10190, kTag, &repCmdBar},
    {1539, 44041, 0x1000, 10195, kTag, &repCmdBar},
    {1540, 44042, 0x1000, 10200, kTag, &repCmdBar},
    {1541, 44043, 0x1000, 10205, kTag, &repCmdRotate},
    {1542, 44044, 0x1000, 10210, kTag, &repCmdRotate},
    {1543, 44045, 0x1000, 10215, kTag, &repCmdRotate},
    {1546, 44048, 0x1000, 10230, kTag, &repCmdAlign},
    {1547, 44049, 0x1000, 10235, kTag, &repCmdAlign},
    {1548, 44050, 0x1000, 10240, kTag, &repCmdAlign},
    {1549, 44051, 0x1000, 10245, kTag, &repCmdAlign},
    {1550, 44052, 0x1000, 10250, kTag, &repCmdAlign},
    {1551, 44053, 0x1000, 10255, kTag, &repCmdAlign},
    {1552, 44054, 0x1000, 10260, kTag, &repCmdOrder},
    {1553, 44055, 0x1000, 10265, kTag, &repCmdOrder},
    {1554, 44056, 0x1000, 10270, kTag, &repCmdOrder},
    {1555, 44057, 0x1000, 10275, kTag, &repCmdOrder},
    {1556, 44058, 0x1000, 10280, kTag, &repCmdGroup},
    {1557, 44059, 0x1000, 10285, kTag, &repCmdGroup},
    {1558, 44060, 0x1000, 10290, kTag, &repCmdMoveSelection},
    {1559, 44061, 0x1000, 10295, kTag, &repCmdMoveSelection},
    {1560, 44062, 0x1000, 10300, kTag, &repCmdMoveSelection},
    {1561, 44063, 0x1000, 10305, kTag, &repCmdMoveSelection},
    {1562, 44064, 0x1000, 10310, kTag, &repCmdTool},
    {1563, 44065, 0x1000, 10315, kTag, &repCmdTool},
    {1564, 44066, 0x1000, 10320, kTag, &repCmdTool},
    {1565, 44067, 0x1000, 10325, kTag, &repCmdTool},
    {1566, 44068, 0x1000, 10330, kTag, &repCmdTool},
    {1567, 44069, 0x1000, 10335, kTag, &repCmdTool},
    {1568, 44070, 0x1000, 10340, kTag, &repCmdTool},
    {1569, 44071, 0x1000, 10345, kTag, &repCmdTool},
    {1584, 44089, 0x1000, 10420, kTag, &repCmdInsertTool},
    {1597, 44097, 0x1000, 10485, kTag, &repCmdTool},
    {1600, 44105, 0x1000, 10490, kTag, &repCmdTool},
    {1598, 44098, 0x1000, 10495, kTag, &repCmdTool},
    {1599, 44099, 0x1000, 10500, kTag, &repCmdInsertTool},
    {1615, 44124, 0x1000, 10515, kTag, &repCmdFitFrame},
    {1616, 44125, 0x1000, 10520, kTag, &repCmdClearContents},
    {1618, 44136, 0x1000, 10525, kTag, &repCmdRecordTemplate},
    {1570, 44072, 0x1000, 10350, kTag, &repCmdTool},
    {1571, 44073, 0x1000, 10355, kTag, &repCmdComponentProperties},
    {1511, 44007, 0x1000, 10025, kTag, &repCmdInsertTool},
    {1576, 44079, 0x1000, 10380, kTag, &repCmdInsertTool},
    {1572, 44074, 0x1000, 10360, kTag, &repCmdUndoRedo},
    {1573, 44075, 0x1000, 10365, kTag, &repCmdUndoRedo},
    {1574, 44076, 0x9000, 10370, kTag, &repCmdAppendPage},
    {1575, 44077, 0x9000, 10375, kTag, &repCmdAppendPage},
    {1591, 44100, 0x1000, 10455, kTag, &repCmdLayout},
    {1592, 44101, 0x1000, 10460, kTag, &repCmdLayout},
    {1593, 44102, 0x1000, 10465, kTag, &repCmdLayout},
    {1594, 44103, 0x1000, 10470, kTag, &repCmdLayout},
    {1595, 44104, 0x1000, 10475, kTag, &repCmdLayout},
    {1579, 44084, 0x9008, 10395, kTag, &repCmdPageTemplate},
    {1580, 44085, 0x1008, 10400, kTag, &repCmdPageTemplate},
    {1620, 44138, 0x1008, 10535, kTag, &repCmdPageTemplate},
    {1581, 44086, 0x1000, 10405, kTag, &repCmdRecordTemplate},
    {1582, 44087, 0x1008, 10410, kTag, &repCmdRecordTemplate},
    {1590, 44095, 0x1000, 10450, kTag, &repCmdPageTemplate},
    {1596, 44096, 0x1000, 10480, kTag, &repCmdPageTemplate},
    {1612, 44120, 0x1000, 10510, kTag, &repOnSaveTextDefaults},
    {1613, 44121, 0x20200, 10035, kTag, nullptr},
    {1614, 44122, 0x28000, 10040, kTag, nullptr},
    {1621, 44139, 0x1000, 10540, kTag, &repCmdRefreshAutoText},
    {1622, 44142, 0x1000, 10545, kTag, &repCmdChooseDiagram},
    {1623, 44143, 0x1000, 10550, kTag, &repCmdChooseTableSheet},
    {1624, 44146, 0x1080, 10555, kTag, &repCmdChooseGraph},
};
// The array takes its length from its rows, while commandTable() hands out a bare pointer without
// a length. Readers depend on kCommandCount in the header, so a row added or removed without
// changing that constant stops the build here.
static_assert(std::size(kCommands) == kCommandCount);
// Commands that fill or make components by name, registered beside the
// table: the module record keeps the table as other hosts know it.
const tagHOSAFUNC kComponentCommands[] = {
    {1625, 44147, 0x1000, 10560, kTag, &repCmdInsertFrameImage},
    {1627, 44149, 0x1000, 2731, kTag, &repCmdLoadRecordTemplate},
    {1628, 0, 0x1000, 2766, kTag, &repCmdSetTableCell},
    {1629, 0, 0x1000, 2767, kTag, &repCmdInsertTableFromSheet},
    {1630, 44140, 0x1000, 2770, kTag, &repCmdInsertDiagram},
    {1631, 44141, 0x1000, 2774, kTag, &repCmdInsertGraph},
    {1632, 44154, 0x1000, 2790, kTag, &repCmdSetText},
};
// Same guard for the second table, whose readers get a bare pointer as well. None of its ids
// appears in a button row below, and rows 1628 and 1629 hold 0 in the second column, so that
// column cannot serve as a key.
static_assert(std::size(kComponentCommands) == kComponentCommandCount);

// Each row gives a bitmap, an image index in it and the command id. The button arrays are not
// const because bar() binds them by non-const reference. The sequence of rows is independent of
// both ids and images: 1536 with image 18 is followed by 1601 with image 72.
tagHOSABUTTON kDrawingButtons[] = {
    {kButtons, 18, 1536}, {kButtons, 72, 1601}, {kButtons, 55, 1571}, {kButtons, 73, 1612},
    {kButtons, 46, 1562}, {kButtons, 47, 1563}, {kButtons, 48, 1564}, {kButtons, 49, 1565},
    {kButtons, 50, 1566}, {kButtons, 51, 1567}, {kButtons, 52, 1568}, {kButtons, 53, 1569},
    {kButtons, 58, 1584}, {kButtons, 54, 1570}, {kButtons, 70, 1599}, {kButtons, 74, 1615}, {kButtons, 2, 1616},
    {kButtons, 10, 1576}, {kButtons, 0, 1511}, {kButtons, 69, 1597}, {kButtons, 71, 1600}, {kButtons, 68, 1598},
};
// Images 19 to 24 run parallel to commands 1552 to 1557: four rows for repCmdOrder, then two for
// repCmdGroup.
tagHOSABUTTON kOrderButtons[] = {
    {kButtons, 19, 1552}, {kButtons, 20, 1553}, {kButtons, 21, 1554}, {kButtons, 22, 1555},
    {kButtons, 23, 1556}, {kButtons, 24, 1557},
};
// The all-zero row names no command; it parts the six repCmdAlign buttons from the five
// repCmdLayout ones and still counts as a row, so this bar has 12. Images 64 and 63 are
// deliberately paired with 1593 and 1594 here, so an image number cannot be computed from the
// command id.
tagHOSABUTTON kAlignButtons[] = {
    {kButtons, 30, 1546}, {kButtons, 31, 1547}, {kButtons, 32, 1548}, {kButtons, 33, 1549},
    {kButtons, 34, 1550}, {kButtons, 35, 1551}, {0, 0, 0}, {kButtons, 61, 1591}, {kButtons, 62, 1592},
    {kButtons, 64, 1593}, {kButtons, 63, 1594}, {kButtons, 65, 1595},
};
// Command 1541 shares the repCmdRotate handler with these two but has no button on a bar.
tagHOSABUTTON kRotateButtons[] = {
    {kButtons, 26, 1542}, {kButtons, 27, 1543},
};
tagHOSABUTTON kMoveButtons[] = {
    {kButtons, 36, 1558}, {kButtons, 37, 1559}, {kButtons, 38, 1560}, {kButtons, 39, 1561},
};
// Rows such as {0, 0, 1577} and {0, 0, 1518} name a command but no picture; both commands have a
// null handler in kCommands. They differ from the all-zero rows between the groups, so code that
// looks for a gap must test the command id and not the bitmap.
tagHOSABUTTON kEditButtons[] = {
    {kButtons, 13, 1531}, {kButtons, 14, 1532}, {0, 0, 1577}, {kButtons, 15, 1533}, {kButtons, 16, 1534},
    {kButtons, 17, 1535}, {kButtons, 57, 1583}, {0, 0, 0}, {0, 0, 1518}, {0, 0, 0}, {kButtons, 40, 1572},
    {kButtons, 41, 1573}, {0, 0, 0}, {kSaveBitmap, 1, 1613}, {0, 0, 0}, {kButtons, 67, 1596},
    {kButtons, 60, 1590}, {kButtons, 9, 1580}, {kButtons, 1, 1620}, {0, 0, 0}, {kButtons, 12, 1581},
    {kButtons, 66, 1582},
};
// Shares undo and redo, 1518, 1613 and most template commands with kEditButtons, but leaves out
// the page commands 1531 to 1535, 1577 and 1583 and has 1579 in place of 1590. A change to a
// shared button has to be made in both arrays.
tagHOSABUTTON kTemplateEditButtons[] = {
    {kButtons, 40, 1572}, {kButtons, 41, 1573}, {0, 0, 0}, {0, 0, 1518}, {0, 0, 0}, {kSaveBitmap, 1, 1613},
    {0, 0, 0}, {kButtons, 67, 1596}, {kButtons, 11, 1579}, {kButtons, 9, 1580}, {kButtons, 1, 1620}, {0, 0, 0},
    {kButtons, 12, 1581}, {kButtons, 66, 1582},
};

// A bar that its own command shows or hides.
template <size_t N>
constexpr tagHOSABAR bar(UINT id, UINT title, UINT flags, tagHOSABUTTON (&buttons)[N]) {
    // The id goes in twice, as the bar's own id and as the command that toggles it, which is why
    // each bar id also has a repCmdBar row in kCommands. N is deduced from the array, so the count
    // follows the rows: bar(1537, 212, 0, kRotateButtons) yields {1537, 212, 0, 1537, 2,
    // kRotateButtons}. The record keeps a pointer to the array, which must therefore have static
    // storage.
    return {id, title, flags, id, UINT(N), buttons};
}

// The bar with the rotate buttons is the one here without HOSABAR_SHOWN. Since the array size is
// fixed by kMainBarCount, a surplus bar fails to compile, but a missing one would leave a zeroed
// record at the end.
const tagHOSABAR kMainBars[kMainBarCount] = {
    bar(1517, 211, HOSABAR_SHOWN, kDrawingButtons), bar(1538, 213, HOSABAR_SHOWN, kOrderButtons),
    bar(1539, 214, HOSABAR_SHOWN, kAlignButtons),   bar(1537, 212, 0, kRotateButtons),
    bar(1540, 215, HOSABAR_SHOWN, kMoveButtons),
};
// Neither bar carries HOSABAR_SHOWN. The fixed size behaves as for kMainBars: raise
// kWindowBarCount together with a new row.
const tagHOSABAR kWindowBars[kWindowBarCount] = {
    bar(1512, 210, 0, kEditButtons),
    bar(1578, 216, 0, kTemplateEditButtons),
};

// The length comes from the rows and no assertion ties it to kMenuCount, so keep the two equal by
// hand. The order matters too: secondStageMenu() picks the kToolTips row by its index 1.
const tagHOSAMENU kMenus[] = {{104, -1, 0, 104}, {kToolTips, -1, 0, 103}};
const tagHOSAMENU kMergeRows[kMergeRowCount] = {{20002, -2, 0, 20002}, {20027, -1, 0, 4715}, {20028, -1, 0, 4716}};
// Binds Alt+Enter to command 1571, whose row in kCommands leads to repCmdComponentProperties.
const tagHOSAACCEL kAccelerator{1571, VK_RETURN, HOSAACCEL_ALT};

}  // namespace

// Points to the first of kCommandCount rows. As with the other accessors here, the storage is
// static: the pointer stays valid while the module is loaded, and the caller must not free it.
const tagHOSAFUNC* commandTable() { return kCommands; }
const tagHOSAFUNC* componentCommands() { return kComponentCommands; }
const tagHOSABAR* mainBars() { return kMainBars; }
const tagHOSABAR* windowBars() { return kWindowBars; }
const tagHOSAMENU* menus() { return kMenus; }
// Points into the same array as menus(), at its last row, so a reader may take one record from
// here and no more.
const tagHOSAMENU* secondStageMenu() { return &kMenus[1]; }
const tagHOSAMENU* mergeTable() { return kMergeRows; }
const tagHOSAACCEL* accelerator() { return &kAccelerator; }

}  // namespace report_registration
