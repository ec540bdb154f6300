#pragma once
// The module's command table, bars, menus, short-cut key and the rows of
// its module record, as the host registers them.
#include <hosa/records.h>

namespace report_registration {

constexpr WORD kTag = 0x5250;  // the module's command group, the same in every row
constexpr UINT kCommandCount = 83;
constexpr UINT kButtons = 21500;  // the module's button bitmap
constexpr UINT kSmallButtons = 120, kLargeButtons = 121;  // its images at 18 x 16 and 27 x 21
constexpr UINT kMainBarCount = 5, kWindowBarCount = 2;
constexpr UINT kMenuCount = 2, kMergeRowCount = 3;
constexpr UINT kToolTips = 19999;

const tagHOSAFUNC* commandTable();
// Commands that fill or make components by name (Insert Image into
// Frame, Load Record, Set Text, tables, diagrams, graphs), registered beside the table.
constexpr UINT kComponentCommandCount = 7;
const tagHOSAFUNC* componentCommands();
// The report tool bars of the main window and the edit bars of the report windows.
const tagHOSABAR* mainBars();
const tagHOSABAR* windowBars();
const tagHOSAMENU* menus();
// The menu registered again in the second menu stage.
const tagHOSAMENU* secondStageMenu();
const tagHOSAMENU* mergeTable();
const tagHOSAACCEL* accelerator();

}  // namespace report_registration
