#pragma once
// What the module hands the host: its command table, the shorter list of
// the easy menu, its menus, short-cut keys, bars and button bitmaps, and
// which help and option requests it answers.
#include <cstdint>
#include <vector>

#include "hosa/records.h"

namespace arc_registration {

constexpr WORD kTag = 0x4152;  // the module's command group, the same in every row
constexpr UINT kCommandCount = 58;
// A row with this flag is left out of the easy menu's list.
constexpr DWORD kNotInEasyMenu = 0x10000000;
// Module record flags: both forms, with the full table or the easy list.
constexpr DWORD kMergeFlags = 0x1C2, kFullTable = 0x40000, kEasyList = 0x10000;

// The recent-database list: its first command and its length.
constexpr UINT kFirstRecentCommand = 3490, kRecentCount = 5;
// The archive tool bar, the record bar's tool bar, the button bitmap and
// its large form, the tool tips' string block.
constexpr UINT kArchiveBar = 3460, kRecordToolBar = 1002, kButtonBitmap = 21300, kLargeButtonBitmap = 1010,
               kToolTips = 19999, kArchiveBarTitle = 500;

// The command table (58 rows, the table's order). The row of 3509 takes
// flag bit 2 at registration, so the table is the module's to change.
tagHOSAFUNC* commandTable();
// The rows of a table that belong in the easy menu, in table order.
std::vector<tagHOSAFUNC> easyMenuRows(const tagHOSAFUNC* table, UINT count);

// Menus merged into the host's (menu id, position, 0, menu id).
const DWORD (&menuMergeTable())[4][4];
// The context menu of the archive window and the second menu (tool tips).
const tagHOSAMENU* menuRegistrations();  // two records
constexpr UINT kMenuRegistrationCount = 2;

const std::vector<tagHOSAACCEL>& accelerators();  // 22 keys
// The two bars: the archive tool bar and the record bar's tool bar.
const tagHOSABAR* bars();
constexpr UINT kBarCount = 2;

// A help request the module answers with its help file: kind 1 with a
// command's help id (32050 to 32229) or a module-relative id (0x10000
// plus 3450 to 3539).
bool answersHelp(DWORD helpID, DWORD kind);
// An option request the module answers itself (900 to 999).
bool answersOption(DWORD optionID);

}  // namespace arc_registration
