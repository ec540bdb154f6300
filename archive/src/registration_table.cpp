/*
 * Supplies the static tables that describe the module's commands, menus, short-cut keys and tool
 * bars to the host, and decides which help and option ids the module answers. Command numbers tie
 * the tables together: a key or a button names a command, and the row with that number in the
 * command table holds its flags and its handler. The accessors hand out the static storage itself,
 * and where they return a bare pointer the caller needs the matching count from the header. Only
 * easyMenuRows builds a new list, a snapshot that does not follow later changes to the command
 * table.
 */
#include "registration_table.h"

#include <iterator>

#include "arrangement_sheet.h"
#include "attached_documents.h"
#include "change_password.h"
#include "commands.h"
#include "export_records.h"
#include "maintenance_commands.h"
#include "module_commands.h"
#include "insert_source_commands.h"
#include "move_dialog.h"
#include "open_documents.h"
#include "query_form.h"
#include "record_bar.h"
#include "search_state.h"
#include "settings_dialog.h"
#include "spectrum_record.h"
#include "structure_dialog.h"
#include "zylmain/documents.h"

namespace arc_registration {
namespace {

// A routed command has no handler: the host sends it to the main window,
// whose routing takes it to the active archive window, its view and its
// document.
constexpr HOSACMDPROC kRouted = nullptr;

// A command the archive core carries out on the tracked archive: by its
// key only while an archive window is the active document window, so that
// Delete and F5 stay the keys of every other window.
template <HOSACMDPROC handler>
LRESULT CALLBACK byKeyInArchiveWindow(tagHOSACMD* command) {
    constexpr WORD kArchiveWindow = 12;
    // Only a command that came from the keyboard is held back; a menu or button click, or a null
    // command, goes straight to the handler. Outside an archive window a state query is answered
    // with "disabled", and a key press returns 0 without the handler being run.
    if (command && (command->nFlags & HOSACMD_KEYBOARD) && docGetActiveType() != kArchiveWindow)
        return command->nFlags & HOSACMD_QUERYSTATE ? HOSASTATE_DISABLED : 0;
    return handler(command);
}

// The first column is the command number, the second its help id (0 in the recent-database rows,
// which have none), the third the flags. The array size is fixed by kCommandCount, so a new row
// needs that constant raised: a row too many does not compile, while a count set too high compiles
// and leaves zeroed rows at the end.
tagHOSAFUNC g_table[kCommandCount] = {
    {3450, 32050, 0x0, 10000, kTag, kRouted},
    {3451, 32051, 0x0, 10005, kTag, kRouted},
    {3452, 32052, 0x0, 10010, kTag, kRouted},
    {3453, 32053, 0x0, 10015, kTag, kRouted},
    {3454, 32054, 0x0, 10020, kTag, kRouted},
    // The archive document answers 3455 with arcEditRecord.
    {3455, 32055, 0x4008, 10025, kTag, kRouted},
    {3456, 32056, 0x5010, 10030, kTag, &arcCmdInsertImage},
    {3510, 32113, 0x10001000, 10300, kTag, &arcCmdGotoLinkedRecord},
    {3511, 32114, 0x4000, 10305, kTag, &arcCmdTakeOverRecentInput},
    {3509, 32112, 0x10004010, 10295, kTag, kRouted},
    // The archive core carries out deleting, filtering, repeating a query,
    // moving files, deleting the archive and checking in itself.
    {3471, 32071, 0xc200, 10035, kTag, &byKeyInArchiveWindow<&arcCmdDeleteSelected>},
    {3458, 32058, 0x0, 10040, kTag, kRouted},
    {3459, 32059, 0x10, 10045, kTag, &arcCmdFilter},
    {3460, 32060, 0x0, 10050, kTag, kRouted},
    {3461, 32061, 0x10, 10055, kTag, &arcCmdOpenArchive},
    {3462, 32062, 0x1000d010, 10060, kTag, &arcCmdNewArchive},
    {3463, 32063, 0x10000008, 10065, kTag, &arcCmdStructure},
    {3475, 32075, 0x8, 10070, kTag, &arcCmdFieldArrangement},
    {3464, 32064, 0x5008, 10075, kTag, &arcCmdInsertFromDocuments},
    {3465, 32065, 0x5010, 10080, kTag, &arcCmdInsertFromFiles},
    {3466, 32066, 0x4008, 10085, kTag, &arcCmdAttachOpenDocuments},
    {3467, 32067, 0x5010, 10090, kTag, &arcCmdAttachFiles},
    {3508, 32111, 0x10001010, 10290, kTag, &arcCmdExport},
    {3470, 32070, 0x8, 10095, kTag, &arcCmdOpenDocuments},
    {3468, 32068, 0x8, 10100, kTag, &arcCmdSearch},
    {3469, 32069, 0x1008, 10105, kTag, &arcRunQueryForm},
    {3512, 32202, 0x0, 10310, kTag, &arcCmdShowAllRecords},
    {3473, 32073, 0x0, 10110, kTag, &arcCmdKeepRecordBarOpen},
    {3474, 32074, 0x1000c008, 10115, kTag, &arcCmdChangePassword},
    {3476, 32076, 0x10005010, 10120, kTag, &arcCmdArchiveSettings},
    {3477, 32077, 0x5008, 10125, kTag, &arcCmdInsertRecordEntry},
    {3507, 32110, 0x0, 10285, kTag, kRouted},
    {3478, 32078, 0x0, 10130, kTag, kRouted},
    {3480, 32080, 0x0, 10135, kTag, &arcCmdActivateLastArchive},
    {3479, 32079, 0x8, 10140, kTag, &arcCmdRepeatQuery},
    {3490, 0, 0x1200, 10145, kTag, &arcCmdRecentDatabase},
    {3491, 0, 0x1380, 10145, kTag, &arcCmdRecentDatabase},
    {3492, 0, 0x1380, 10145, kTag, &arcCmdRecentDatabase},
    {3493, 0, 0x1380, 10145, kTag, &arcCmdRecentDatabase},
    {3494, 0, 0x1380, 10145, kTag, &arcCmdRecentDatabase},
    {3481, 32081, 0x200, 10195, kTag, kRouted},
    {3482, 32082, 0x0, 10200, kTag, kRouted},
    {3483, 32083, 0x0, 10205, kTag, kRouted},
    {3484, 32084, 0x200, 10210, kTag, kRouted},
    {3485, 32085, 0x0, 10215, kTag, kRouted},
    {3486, 32086, 0x0, 10220, kTag, kRouted},
    {3488, 32088, 0x0, 10230, kTag, kRouted},
    {3487, 32087, 0x0, 10225, kTag, kRouted},
    {3489, 32089, 0x0, 10235, kTag, kRouted},
    {3472, 32090, 0x0, 10245, kTag, kRouted},
    {3500, 32091, 0x1000c000, 10250, kTag, kRouted},
    {3502, 32105, 0x0, 10260, kTag, kRouted},
    {3501, 32092, 0x1000c000, 10255, kTag, &arcCmdMoveFiles},
    {3504, 32104, 0x200, 10270, kTag, &byKeyInArchiveWindow<&arcCmdRequery>},
    {3505, 32108, 0x1000c010, 10275, kTag, &arcCmdDeleteArchive},
    {3506, 32109, 0x1000c010, 10280, kTag, &arcCmdRepairDatabase},
    {3513, 32203, 0x0, 10315, kTag, &arcCmdEasyMenu},
    {3515, 32223, 0x80, 10320, kTag, &arcCmdCheckInDocuments},
};

// The cast turns -1 into the largest DWORD, 0xFFFFFFFF. It has to be explicit because a negative
// constant inside the braces of a DWORD array is a narrowing error.
constexpr DWORD kAnyPosition = static_cast<DWORD>(-1);
// The first and last columns of a row hold the same menu id, so change them together. The first
// row uses -2 (0xFFFFFFFE) as its position, not kAnyPosition.
const DWORD kMergeTable[4][4] = {{20002, static_cast<DWORD>(-2), 0, 20002},
                                 {20027, kAnyPosition, 0, 20027},
                                 {20028, kAnyPosition, 0, 20028},
                                 {5251, kAnyPosition, 0, 5251}};

// The bound comes from kMenuRegistrationCount because menuRegistrations returns only a pointer; a
// record added here needs the constant raised with it.
const tagHOSAMENU kMenus[kMenuRegistrationCount] = {{20100, -1, 0, 20100}, {kToolTips, -1, 0, 103}};

// Each entry gives a bitmap, an image index within that bitmap and a command number. The command
// must have a row in g_table, as 3450 has. The all-zero entries name no bitmap and no command. An
// image index has meaning only together with its bitmap: index 9 appears with both 130 and
// kButtonBitmap.
tagHOSABUTTON g_archiveButtons[] = {{kButtonBitmap, 0, 3450},
                                    {kButtonBitmap, 1, 3451},
                                    {kButtonBitmap, 2, 3452},
                                    {0, 0, 0},
                                    {kButtonBitmap, 3, 3482},
                                    {kButtonBitmap, 4, 3453},
                                    {kButtonBitmap, 5, 3454},
                                    {kButtonBitmap, 6, 3483},
                                    {0, 0, 0},
                                    {130, 9, 3455},
                                    {0, 0, 0},
                                    {110, 24, 3456},
                                    {120, 0, 3458},
                                    {kButtonBitmap, 8, 3471},
                                    {0, 0, 0},
                                    {120, 18, 3479},
                                    {kButtonBitmap, 9, 3512},
                                    {130, 6, 3472},
                                    {0, 0, 0}};
// A single button, for command 3473, whose handler is arcCmdKeepRecordBarOpen.
tagHOSABUTTON g_recordButtons[] = {{21310, 11, 3473}};

// The button counts are taken with std::size from the arrays above, so a button can be added there
// without touching a number here. The records keep pointers to those arrays, which therefore have
// to stay in static storage.
const tagHOSABAR kBars[kBarCount] = {
    {kArchiveBar, kArchiveBarTitle, 0, kArchiveBar, static_cast<UINT>(std::size(g_archiveButtons)), g_archiveButtons},
    {kRecordToolBar, 0, 0, 0, static_cast<UINT>(std::size(g_recordButtons)), g_recordButtons}};

}  // namespace

// Returns the live table and not a copy: a flag changed through this pointer is seen by every
// later caller.
tagHOSAFUNC* commandTable() { return g_table; }

// Copies the rows whose flags lack kNotInEasyMenu. As the table is initialised, 11 of the 58 rows
// carry the flag, 3462 with 0x1000d010 for example, which leaves 47.
std::vector<tagHOSAFUNC> easyMenuRows(const tagHOSAFUNC* table, UINT count) {
    std::vector<tagHOSAFUNC> rows;
    // The null test is part of the loop condition, so a null table gives an empty list whatever
    // the count says.
    for (UINT i = 0; table && i < count; ++i)
        if (!(table[i].nFlags & kNotInEasyMenu)) rows.push_back(table[i]);
    return rows;
}

// The reference keeps both dimensions in its type, so a caller with a table of another size does
// not compile.
const DWORD (&menuMergeTable())[4][4] { return kMergeTable; }

const tagHOSAMENU* menuRegistrations() { return kMenus; }

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Every command named here is either routed or, as 3471 and 3504 are, wrapped in
// byKeyInArchiveWindow. A key added for a command with a plain handler would skip that window
// check, so wrap its handler in g_table as well.
const std::vector<tagHOSAACCEL>& accelerators() {
    constexpr WORD kCtrl = HOSAACCEL_CTRL, kShift = HOSAACCEL_SHIFT, kAlt = HOSAACCEL_ALT;
    // One command may have several keys: 3482 has Ctrl+Home, Ctrl+Page Up and Ctrl+Shift+Home.
    // Each combination with Shift is an entry of its own.
    static const std::vector<tagHOSAACCEL> keys = {{3482, VK_HOME, kCtrl},
                                                   {3482, VK_PRIOR, kCtrl},
                                                   {3483, VK_END, kCtrl},
                                                   {3483, VK_NEXT, kCtrl},
                                                   {3453, VK_LEFT, 0},
                                                   {3454, VK_RIGHT, 0},
                                                   {3482, VK_HOME, kCtrl | kShift},
                                                   {3483, VK_END, kCtrl | kShift},
                                                   {3453, VK_LEFT, kShift},
                                                   {3454, VK_RIGHT, kShift},
                                                   {3484, VK_RETURN, kAlt},
                                                   {3485, VK_UP, 0},
                                                   {3486, VK_DOWN, 0},
                                                   {3485, VK_UP, kShift},
                                                   {3486, VK_DOWN, kShift},
                                                   {3488, VK_PRIOR, 0},
                                                   {3487, VK_NEXT, 0},
                                                   {3489, VK_SPACE, 0},
                                                   {3455, VK_RETURN, 0},
                                                   {3471, VK_DELETE, 0},
                                                   {3481, 'A', kCtrl},
                                                   {3504, VK_F5, 0}};
    return keys;
}

const tagHOSABAR* bars() { return kBars; }

// Both ranges include their ends. For example 0x10D7A is 0x10000 plus 3450 and is answered, while
// a bare 3450 is not, because ids below 0x10000 are compared with the help id range only.
bool answersHelp(DWORD helpID, DWORD kind) {
    if (kind != 1) return false;
    if (helpID < 0x10000) return helpID >= 32050 && helpID <= 32229;
    if (helpID <= 0x1FFFF) {
        // The id lies between 0x10000 and 0x1FFFF here, so the mask removes exactly the 0x10000
        // and leaves the command number.
        const DWORD command = helpID & 0xFFFF;
        return command >= 3450 && command <= 3539;
    }
    return false;
}

bool answersOption(DWORD optionID) { return optionID >= 900 && optionID <= 999; }

}  // namespace arc_registration
