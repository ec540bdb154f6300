// The spectrum module's command table with its 82 rows, its two tool bars,
// its menus and the merge rows the host reads from the module record.
#include "command_table.h"

#include <iterator>

#include "commands.h"
#include "history.h"
#include "label_commands.h"
#include "selection.h"

namespace spectra_registration {

namespace {

// A table row holds a plain function taking only the command record, so the operation code has to
// be fixed in a function of its own. Codes 1 and 2 belong to 7547 and 7548, codes 3 to 6 to 7557
// to 7560.
LRESULT CALLBACK oneOperand1(tagHOSACMD* c) { return vurCmdOneOperand(c, 1); }
LRESULT CALLBACK oneOperand2(tagHOSACMD* c) { return vurCmdOneOperand(c, 2); }
LRESULT CALLBACK oneOperand3(tagHOSACMD* c) { return vurCmdOneOperand(c, 3); }
LRESULT CALLBACK oneOperand4(tagHOSACMD* c) { return vurCmdOneOperand(c, 4); }
LRESULT CALLBACK oneOperand5(tagHOSACMD* c) { return vurCmdOneOperand(c, 5); }
LRESULT CALLBACK oneOperand6(tagHOSACMD* c) { return vurCmdOneOperand(c, 6); }
// Each instantiation has its own address and can stand in a row. The operators do not follow the
// command numbers: 7533 divides with 4, 7534 multiplies with 3, 7535 takes the larger with 6 and
// 7536 the smaller with 5. Swapping the arguments would silently change what a command computes,
// as the number goes unchanged to vurArithmetic.
template <int op>
LRESULT CALLBACK arithmetic(tagHOSACMD* c) { return vurCmdArithmetic(c, op); }
// Methods 1 to 10 each have one row, in no numeric order: 7530 is method 1, 7527 to 7529 are 2 to
// 4, 7517 and 7518 are 5 and 6, and 7539, 7538, 7540 and 7537 are 7 to 10.
template <WORD method>
LRESULT CALLBACK smooth(tagHOSACMD* c) { return vurCmdSmooth(c, method); }
// Modes 1 to 6 belong to 7562 to 7567; 7 and 8 stand apart at 7520 and 7580.
template <DWORD mode>
LRESULT CALLBACK measure(tagHOSACMD* c) { return vurMeasure(c, mode); }
// Kinds 1 to 4 belong to 7568 to 7571 in order.
template <int kind>
LRESULT CALLBACK profile(tagHOSACMD* c) { return vurProfile(c, kind); }

// Null handler: the host routes the command through the window's message maps.
constexpr HOSACMDPROC kWindow = nullptr;

// The command id comes first and the handler last. The rows are not sorted by id: 7581 and 7582
// stand after 7515, and 7523 after 7560, so a lookup must search them all. The ids run from 7500
// to 7583 without 7511 and 7552, which makes 82. Change kCommandCount together with the rows: one
// row too many does not compile, while one too few leaves a zero-filled row at the end that still
// counts as a command.
const tagHOSAFUNC kCommands[kCommandCount] = {
    {7500, 31000, 0x1008000, 5000, kTag, kWindow},
    {7501, 31001, 0x1008000, 5003, kTag, kWindow},
    {7502, 31002, 0x1008000, 5006, kTag, kWindow},
    {7503, 31003, 0x1008000, 5009, kTag, kWindow},
    {7504, 31004, 0x1008000, 5012, kTag, kWindow},
    {7505, 31005, 0x1008000, 5015, kTag, kWindow},
    {7506, 31006, 0x1008000, 5018, kTag, kWindow},
    {7507, 31007, 0x1008000, 5021, kTag, kWindow},
    {7508, 31008, 0x1008000, 5024, kTag, kWindow},
    {7509, 31009, 0x1008000, 5027, kTag, kWindow},
    {7510, 31010, 0x1008000, 5030, kTag, kWindow},
    {7512, 31012, 0x1008000, 5033, kTag, kWindow},
    {7513, 31013, 0x1008000, 5036, kTag, kWindow},
    {7514, 31014, 0x1028000, 5039, kTag, kWindow},
    {7515, 31015, 0x1008000, 5042, kTag, kWindow},
    {7581, 31088, 0x1008080, 5240, kTag, kWindow},
    {7582, 31089, 0x1009080, 5243, kTag, &vurCmdToggleWorkspace},
    {7516, 31016, 0x1009008, 5045, kTag, &vurCmdInformation},
    {7517, 31017, 0x1001008, 5048, kTag, &smooth<5>},
    {7518, 31018, 0x1001008, 5051, kTag, &smooth<6>},
    {7519, 31019, 0x1001008, 5054, kTag, &vurCmdEdgeStripping},
    {7520, 31020, 0x1001000, 5057, kTag, &measure<7>},
    {7521, 31021, 0x1001010, 5060, kTag, &vurCmdAddLabel},
    {7522, 31022, 0x1001000, 5063, kTag, &vurCmdSpectrumToSheet},
    {7524, 31024, 0x1001008, 5072, kTag, &vurCalibrateTwoPoints},
    {7525, 31025, 0x1001008, 5069, kTag, &vurLinearCorrection},
    {7526, 31026, 0x1009008, 5075, kTag, &vurCmdOverlays},
    {7527, 31027, 0x1001008, 5078, kTag, &smooth<2>},
    {7528, 31028, 0x1001008, 5081, kTag, &smooth<3>},
    {7529, 31029, 0x1001008, 5084, kTag, &smooth<4>},
    {7530, 31030, 0x1001008, 5087, kTag, &smooth<1>},
    {7531, 31031, 0x1001000, 5090, kTag, &arithmetic<1>},
    {7532, 31032, 0x1001000, 5093, kTag, &arithmetic<2>},
    {7533, 31033, 0x1001000, 5096, kTag, &arithmetic<4>},
    {7534, 31034, 0x1001000, 5099, kTag, &arithmetic<3>},
    {7535, 31035, 0x1001000, 5102, kTag, &arithmetic<6>},
    {7536, 31036, 0x1001000, 5105, kTag, &arithmetic<5>},
    {7537, 31037, 0x1001000, 5108, kTag, &smooth<10>},
    {7538, 31038, 0x1001000, 5111, kTag, &smooth<8>},
    {7539, 31039, 0x1001000, 5114, kTag, &smooth<7>},
    {7540, 31040, 0x1001000, 5117, kTag, &smooth<9>},
    {7542, 31042, 0x1001008, 5123, kTag, &vurCmdFourierTransform},
    {7543, 31043, 0x1001200, 5126, kTag, &vurCmdToggleProtection},
    {7544, 31044, 0x1009200, 5129, kTag, &vurCmdDeleteSelected},
    {7545, 31045, 0x1001008, 5132, kTag, &vurCmdEditLabels},
    {7546, 31051, 0x1001008, 5135, kTag, &vurCmdSheetToSpectrum},
    {7547, 31052, 0x1001000, 5138, kTag, &oneOperand1},
    {7548, 31053, 0x1001000, 5141, kTag, &oneOperand2},
    {7549, 31055, 0x1001008, 5144, kTag, &vurRankFilter},
    {7550, 31056, 0x1009000, 5147, kTag, &vurCmdDeleteAll},
    {7551, 31057, 0x1001000, 5150, kTag, &vurCmdRemoveProtections},
    {7553, 31059, 0x1001008, 5153, kTag, &vurShiftX},
    {7554, 31060, 0x1001000, 5156, kTag, &vurCmdJoin},
    {7555, 31061, 0x1001000, 5159, kTag, &vurCmdExportToDiagram},
    {7556, 31062, 0x1001008, 5162, kTag, &vurNormalize},
    {7557, 31063, 0x1001000, 5165, kTag, &oneOperand3},
    {7558, 31064, 0x1001000, 5168, kTag, &oneOperand4},
    {7559, 31065, 0x1001000, 5171, kTag, &oneOperand5},
    {7560, 31066, 0x1001000, 5174, kTag, &oneOperand6},
    {7523, 31023, 0x1001008, 5066, kTag, &vurCmdZeroLoss},
    {7561, 31068, 0x1000008, 5177, kTag, &vurCmdHistorySettings},
    {7568, 31075, 0x1001000, 5180, kTag, &profile<1>},
    {7569, 31076, 0x1001000, 5183, kTag, &profile<2>},
    {7570, 31077, 0x1001000, 5204, kTag, &profile<3>},
    {7571, 31077, 0x1001000, 5207, kTag, &profile<4>},
    {7562, 31069, 0x1001000, 5186, kTag, &measure<1>},
    {7563, 31070, 0x1001000, 5189, kTag, &measure<2>},
    {7564, 31071, 0x1001000, 5192, kTag, &measure<3>},
    {7565, 31072, 0x1001000, 5195, kTag, &measure<4>},
    {7566, 31073, 0x1001000, 5198, kTag, &measure<5>},
    {7567, 31074, 0x1001000, 5201, kTag, &measure<6>},
    {7572, 31078, 0x1001000, 5210, kTag, &vurCmdDeleteAllLabels},
    {7573, 31080, 0x1008008, 5213, kTag, kWindow},
    {7574, 31081, 0x1009010, 5216, kTag, &vurCmdFile},
    {7575, 31082, 0x1001008, 5219, kTag, &vurCmdAddEnergyPosition},
    {7576, 31083, 0x1001008, 5222, kTag, &vurCmdEditEnergyPositions},
    {7577, 31084, 0x1001000, 5225, kTag, &vurCmdCopyLabels},
    {7541, 31041, 0x1001008, 5120, kTag, &vurCmdDeconvolution},
    {7578, 31085, 0x1008000, 5231, kTag, kWindow},
    {7579, 31086, 0x1001000, 5234, kTag, &vurCmdAutoDeconvolution},
    {7580, 31087, 0x1001000, 5237, kTag, &measure<8>},
    {7583, 31090, 0x1001080, 5246, kTag, &vurHistogram},
};

// Image indexes in bitmap 21305; {0, 0, 0} separates, bitmap 0 with a
// command is the place of a window control (the overlay box).
tagHOSABUTTON kSpectrumButtons[] = {
    {kButtonBitmap, 0, 7500},  {kButtonBitmap, 1, 7501},  {kButtonBitmap, 2, 7502},  {0, 0, 0},
    {kButtonBitmap, 3, 7504},  {kButtonBitmap, 4, 7505},  {kButtonBitmap, 5, 7503},  {kButtonBitmap, 6, 7506},
    {kButtonBitmap, 15, 7578}, {0, 0, 0},                 {kButtonBitmap, 13, 7573}, {kButtonBitmap, 7, 7507},
    {0, 0, 0},                 {kButtonBitmap, 8, 7508},  {kButtonBitmap, 9, 7509},  {0, 0, 0},
    {kButtonBitmap, 14, 7572}, {0, 0, 0},                 {kButtonBitmap, 10, 7510}, {0, 0, 0},
    {kButtonBitmap, 12, 7513}, {0, 0, 7514},              {kButtonBitmap, 11, 7512},
};

// 1262 is the host's command that follows the profile tools.
tagHOSABUTTON kSecondButtons[] = {
    {kButtonBitmap, 22, 7582}, {0, 0, 0},                 {kButtonBitmap, 16, 7568}, {kButtonBitmap, 17, 7569},
    {kButtonBitmap, 18, 7570}, {kButtonBitmap, 19, 7571}, {kButtonBitmap, 20, 7580}, {kButtonBitmap, 23, 7583},
    {0, 0, 0},                 {kButtonBitmap, 21, 1262},
};

// The button counts come from the arrays, so a button can be added without touching this table.
// Separators count as entries too, which makes 23 and 10. Each bar's id is also the id of a
// command row, 7515 and 7581, so renumbering one means renumbering the other.
const tagHOSABAR kBars[kBarCount] = {
    {kSpectrumBar, 1000, 0, kSpectrumBar, static_cast<UINT>(std::size(kSpectrumButtons)), kSpectrumButtons},
    {kSecondBar, 1060, HOSABAR_SHOWN, kSecondBar, static_cast<UINT>(std::size(kSecondButtons)), kSecondButtons},
};

// The order matters to callers that register only the second row: 19999 has to stay at index 1.
const tagHOSAMENU kMenus[kMenuCount] = {{4713, -1, 0, 4713}, {19999, -1, 0, 4712}};

// The columns are unsigned, so the positions -2 and -1 are stored as 0xFFFFFFFE and 0xFFFFFFFF and
// must be read back as signed. Without the casts the braces would reject the negative constants as
// narrowing.
const DWORD kMerge[kMergeRowCount][4] = {{20002, static_cast<DWORD>(-2), 0, 20002},
                                         {20017, static_cast<DWORD>(-1), 0, 20017},
                                         {20028, static_cast<DWORD>(-1), 0, 20028}};

}  // namespace

// Only the address of the first row is returned; the length is kCommandCount. The rows are static,
// so the pointer stays valid while the module is loaded and must not be freed.
const tagHOSAFUNC* commandTable() { return kCommands; }

// Searches from the top, because the rows are not in id order. The result points into the static
// table, so a caller can keep it.
const tagHOSAFUNC* commandRow(UINT id) {
    for (const tagHOSAFUNC& row : kCommands)
        if (row.nID == id) return &row;
    // Also the answer for ids that appear on a bar but belong to the host, such as 1262, and for
    // 0, the id of a separator. Callers must test for null before they read the row.
    return nullptr;
}

// Holds kBarCount entries, the spectrum bar first. The records are constant, but the button arrays
// they point to are writable and shared by all users of the table.
const tagHOSABAR* bars() { return kBars; }

// Holds kMenuCount entries with no end marker, so the count has to travel with the pointer.
const tagHOSAMENU* menus() { return kMenus; }

// Returns a pointer to rows of four words, so it can be indexed twice: mergeTable()[1][0] is 20017
// and mergeTable()[0][1] is the stored -2. There are kMergeRowCount rows.
const DWORD (*mergeTable())[4] { return kMerge; }

}  // namespace spectra_registration
