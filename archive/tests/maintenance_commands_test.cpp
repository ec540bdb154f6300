// The maintenance commands: archive settings by macro (3476), the repair
// of a database file (3506) and taking over a record as recent input
// (3511).
#include <filesystem>

#include "archive_fixture.h"
#include "commands.h"
#include "document.h"
#include "maintenance_commands.h"
#include "orvtest/orvtest.h"
#include "recent_input.h"
#include "settings_dialog.h"
#include "zylutil/macro_recording.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// Calls the maintenance command handlers as a macro would, with a list of arguments, and checks
// their effects in the archive, in the profile and in the database files. Handlers can also be
// asked for their state, which tells whether a command is offered. Dialogs are played by functions
// queued in dialogs, and message boxes take their answers from answers, so both are filled before
// the command runs. Database contents are read through the SQLite shell, independently of the
// archive objects.
class Maintenance : public ArchiveTest {
protected:
    // The query goes to the same handler that runs the command; the flag alone makes it report a
    // state instead.
    static LRESULT stateOf(HOSACMDPROC handler) {
        tagHOSACMD query{};
        query.nSize = sizeof query;
        query.nFlags = HOSACMD_QUERYSTATE;
        return handler(&query);
    }
};

TEST_F(Maintenance, SettingsFromAMacroAreStoredAndRecorded) {
    const std::string file = createArchive("Settings");
    const std::string volumes = folder("volumes");
    fs::create_directories(volumes);
    recEnable(TRUE);
    // The arguments are thumbnail size, file type, sub-type, quality and directory, in the order
    // in which the recorded call and the select below show them.
    EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {2L, 32L, 1L, 90L, volumes}), 1) << "no dialog shows";
    char text[1024] = {};
    recGetRecordedText(text, sizeof text);
    recEnable(FALSE);
    EXPECT_NE(std::string(text).find("ApiCommand(3476, 2, 32, 1, 90, \"" + volumes + "\");"), std::string::npos)
        << text;
    EXPECT_EQ(sqliteShell(file, "select ThumbnailSize, FileType, FileSubType, Quality from settings"), "2|32|1|90\n");
    EXPECT_EQ(CArcUtil::LoadPathList("", active().ArchiveId()), volumes);

    // An empty directory keeps the one there is; numbers out of range
    // change nothing.
    EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {3L, 32L, 0L, 50L, std::string()}), 1);
    EXPECT_EQ(CArcUtil::LoadPathList("", active().ArchiveId()), volumes);
    // Sizes 2 and 3 were accepted above; 0 and 4 lie just outside the range and return 0.
    for (const long size : {0L, 4L}) EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {size, 32L, 0L, 50L}), 0);
    EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {1L, 32L, 0L, 101L}), 0);
    // Still the values of the last accepted call, so the refused ones stored nothing, not even in
    // part.
    EXPECT_EQ(sqliteShell(file, "select ThumbnailSize, Quality from settings"), "3|50\n");

    // With the dialog flag the dialog shows, holding the values.
    dialogs = {[](HWND) { return IDCANCEL; }};
    // The dialog is cancelled, so the command reports 0.
    EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {1L, 32L, 0L, 75L}, 1), 0);
}

TEST_F(Maintenance, RepairIsOfferedForDatabaseFilesOnly) {
    const std::string file = createArchive("Broken");
    addRecords(active(), 3);
    // The repair works on files, so no archive may still hold them open.
    arcCloseAllArchives();
    const std::string garbage = folder("garbage.ORT");
    // The ending is one the dialog accepts but the content is no database, so the failure can only
    // appear once the repair is tried.
    orvtest::writeFile(garbage, std::string(4096, 'x'));
    EXPECT_EQ(stateOf(&arcCmdRepairDatabase), HOSASTATE_ENABLED);

    struct Case {
        std::string path;
        bool okEnabled;
    };
    // Only the ending of the last path component counts, in either case: "a.oar.bak" and
    // "dir.oar/name" fail. The file need not exist, as x.OAR is accepted without ever being
    // created.
    const Case cases[] = {{"", false},           {folder("notes.txt"), false}, {folder("a.oar.bak"), false},
                          {folder("x.OAR"), true}, {folder("y.orr"), true},     {garbage, true},
                          {folder("dir.oar/name"), false}};
    // Runs while the command below has its dialog open, so the locals captured by reference are
    // still alive.
    dialogs = {[&](HWND dialog) {
                   EXPECT_EQ(GetFocus(), GetDlgItem(dialog, CArcDlgRepair::kPathId));
                   EXPECT_FALSE(arctest::enabled(dialog, IDOK));
                   for (const Case& c : cases) {
                       arctest::typeInto(dialog, CArcDlgRepair::kPathId, c.path);
                       EXPECT_EQ(arctest::enabled(dialog, IDOK), c.okEnabled) << c.path;
                   }
                   arctest::render(dialog, "repair");
                   // A file that is no database: the engine's report, and
                   // the dialog stays.
                   arctest::typeInto(dialog, CArcDlgRepair::kPathId, garbage);
                   SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
                   EXPECT_EQ(boxes.size(), 1u);
                   EXPECT_TRUE(IsWindowVisible(dialog));
                   // A missing file only keeps the dialog.
                   arctest::typeInto(dialog, CArcDlgRepair::kPathId, folder("missing.oar"));
                   SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
                   // Still the box from the garbage file; the missing one added none.
                   EXPECT_EQ(boxes.size(), 1u);
                   arctest::typeInto(dialog, CArcDlgRepair::kPathId, file);
                   return IDOK;
               }};
    answers = {IDOK};
    EXPECT_EQ(runCommand(&arcCmdRepairDatabase, {}), 1);
    EXPECT_EQ(sqliteShell(file, "PRAGMA integrity_check"), "ok\n");
    // The records live in a second database beside the archive file, and all three must survive
    // the repair.
    EXPECT_EQ(sqliteShell(folder("db") + "/Broken_Records.orr", "select count(*) from images"), "3\n");
}

TEST_F(Maintenance, TakingOverNeedsExactlyOneSelectedRecord) {
    createArchive("Take");
    addRecords(active(), 3);
    ASSERT_TRUE(active().Requery(nullptr, false));
    const std::string section = arcRecentInputSection(&active());
    EXPECT_EQ(stateOf(&arcCmdTakeOverRecentInput), HOSASTATE_DISABLED) << "none selected";
    active().SelectRecords(1, true, true);
    EXPECT_EQ(stateOf(&arcCmdTakeOverRecentInput), HOSASTATE_ENABLED);
    active().SelectRecords(2, false, true);
    EXPECT_EQ(stateOf(&arcCmdTakeOverRecentInput), HOSASTATE_DISABLED) << "two selected";
    // The command checks the selection itself and does not rely on the caller having asked for its
    // state.
    EXPECT_EQ(runCommand(&arcCmdTakeOverRecentInput, {}), 0);
    // The second argument drops the earlier selection, so position 2 alone remains selected.
    active().SelectRecords(2, true, true);
    ASSERT_EQ(runCommand(&arcCmdTakeOverRecentInput, {}), 1);
    char name[64] = {};
    appGetProfileString(section.c_str(), arcRecentInputKey(10).c_str(), "", name, sizeof name, 1);
    // Positions count from 0 and the record names from 1, so position 2 is "record 3".
    EXPECT_STREQ(name, "record 3");
}

}  // namespace
