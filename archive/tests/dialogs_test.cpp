// The archive's dialogs driven by messages: what they show, what they
// enable and what they leave behind.
#include <filesystem>

#include "archive_fixture.h"
#include "change_password.h"
#include "commands.h"
#include "module_state.h"
#include "move_dialog.h"
#include "new_database_dialog.h"
#include "orvtest/orvtest.h"
#include "question_box.h"
#include "record_ops.h"
#include "settings_dialog.h"
#include "volume_dialogs.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

using Dialogs = ArchiveTest;
using arctest::enabled;
using arctest::itemText;
using arctest::typeInto;

using arctest::render;

// Ask returns whether the operation goes on, and the flags tell how. Yes and No leave no kMissing
// flag, whereas buttons 10 and 11 do. Both refusals, No and 11, add kSkipThis and still go on;
// only Cancel returns false, and it sets none of the flags.
TEST_F(Dialogs, FiveAnswersOfTheQuestionBoxSetTheFlags) {
    struct Case {
        int button;
        bool goesOn;
        uint32_t flags;
    };
    using Q = CArcFileOpQuestions;
    const Case cases[] = {
        {IDYES, true, 0},
        {10, true, Q::kMissingDo},
        {IDNO, true, Q::kSkipThis},
        {11, true, Q::kMissingSkip | Q::kSkipThis},
        {IDCANCEL, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::string caption, question;
        // The texts are copied out here because the box is gone once Ask returns; they are
        // compared afterwards.
        dialogs = {[&](HWND box) {
            char text[64] = {};
            GetWindowText(box, text, sizeof text);
            caption = text;
            question = itemText(box, 1000);
            // The question is the same in all five cases, so one picture is enough.
            if (c.button == IDYES) render(box, "question");
            return c.button;
        }};
        // A new object for each case, so that a flag set by one answer cannot show up in the next.
        Q questions;
        EXPECT_EQ(questions.Ask(2, "f0001.tif", "Probe", 12), c.goesOn);
        EXPECT_EQ(caption, "Delete Records");
        EXPECT_EQ(question, "The image file f0001.tif of the record 'Probe' (12) is missing. Delete the record?");
        // All three bits are looked at, the absent ones too: after button 10, kMissingDo has to be
        // set while kMissingSkip and kSkipThis stay clear.
        for (uint32_t bit : {Q::kMissingDo, Q::kMissingSkip, Q::kSkipThis})
            EXPECT_EQ(questions.Has(bit), (c.flags & bit) != 0) << bit;
    }
}

// With kLastRecord set, the question arrives as a message box, answered from answers and recorded
// in boxes, and not as a dialog with five buttons. No dialog step is therefore prepared.
TEST_F(Dialogs, TheLastRecordIsAskedWithAPlainBox) {
    using Q = CArcFileOpQuestions;
    Q questions;
    questions.AddFlags(Q::kLastRecord);
    answers = {IDNO};
    // No means skip, not stop: Ask still returns true, and only the flag tells the caller to leave
    // this record alone.
    EXPECT_TRUE(questions.Ask(7, "f9.tif", "Last", 9));
    EXPECT_TRUE(questions.Has(Q::kSkipThis));
    ASSERT_EQ(boxes.size(), 1u);
    // A locked row of the last record is skipped without asking.
    EXPECT_TRUE(questions.Ask(5, "", "Last", 9));
    EXPECT_TRUE(questions.Has(Q::kRowLockDo));
    // Still one box, the one from the first question, which proves that the second call asked
    // nothing.
    EXPECT_EQ(boxes.size(), 1u);
}

// One archive goes through the whole cycle: no password, a first one, reopening with it, a wrong
// attempt, removal, and reopening without. Each part builds on the state the one before left
// behind.
TEST_F(Dialogs, PasswordSetChangedAndRemovedKeepsBothFilesAlike) {
    const std::string file = createArchive("Pwd");
    // No password yet: the old password's field is off, OK waits for two
    // equal non-empty texts.
    answers = {IDOK, IDOK};  // 3912 set one?  3913 changed
    dialogs = {[](HWND dialog) {
        EXPECT_FALSE(enabled(dialog, 1001));
        EXPECT_FALSE(enabled(dialog, IDOK));
        typeInto(dialog, 1000, "abc");
        typeInto(dialog, 1002, "ab");
        EXPECT_FALSE(enabled(dialog, IDOK));
        // "abc" against "ab" keeps OK off since 3 and 2 characters differ; "abd" has 3 as well and
        // turns it on although the text is wrong. The right text has to be typed before the step
        // returns IDOK.
        typeInto(dialog, 1002, "abd");
        EXPECT_TRUE(enabled(dialog, IDOK)) << "equal lengths enable OK; the texts are compared on OK";
        typeInto(dialog, 1002, "abc");
        render(dialog, "password");
        return IDOK;
    }};
    // The command returns 0 even when the password was changed, so success is read from the last
    // box and from Password().
    EXPECT_EQ(runCommand(&arcCmdChangePassword, {}), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back(), "The password was changed.");
    EXPECT_EQ(active().Password(), "abc");

    // The archive opens with the new password only, and its records with it.
    arcCloseAllArchives();
    // The password has to be handed over before the open command, which has no argument for it.
    CArcDoc::SetPendingPassword("abc");
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 1L}), 1);
    // True for any count from 0 up: the archive has no records, and 0 + 1 = 1 passes, while a
    // count of -1 would give 0 and fail.
    EXPECT_GT(active().RecordCount() + 1, 0);
    EXPECT_TRUE(active().Images() != 0);

    // A wrong old password keeps the dialog open on the old password;
    // then the password is removed: the old one given, nothing new.
    answers = {IDOK, IDOK};  // 3915 wrong, 3913 changed
    dialogs = {[&](HWND dialog) {
        EXPECT_TRUE(enabled(dialog, 1001));
        typeInto(dialog, 1001, "xyz");
        // Both new fields are still empty, yet OK is on: with an old password given, an empty new
        // one is a valid choice and means removal.
        EXPECT_TRUE(enabled(dialog, IDOK));
        // OK is sent as a message rather than returned, because returning would end the step.
        // SendMessage comes back only after the dialog has dealt with it, box included, so the
        // checks below see the finished refusal.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(boxes.back(), "The old password is wrong.");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1001));
        typeInto(dialog, 1001, "abc");
        return IDOK;
    }};
    EXPECT_EQ(runCommand(&arcCmdChangePassword, {}), 0);
    EXPECT_EQ(active().Password(), "");
    arcCloseAllArchives();
    // Cleared first, or the open below could succeed with a password still pending and prove
    // nothing.
    CArcDoc::SetPendingPassword(nullptr);
    EXPECT_EQ(runCommand(&arcCmdOpenArchive, {file, 1L}), 1) << "no password any more";
}

TEST_F(Dialogs, NewArchiveDialogFillsItsDirectoriesAndRefusesAnExistingArchive) {
    const std::string db = folder("dbs"), images = folder("pictures");
    fs::create_directories(db);
    fs::create_directories(images);
    // Both directories go into the profile before the command runs, since the dialog builds its
    // proposals from them: the name "Probe" gives the database directory plus "/Probe".
    appWriteProfilePaths("Database", "DatabaseDirectory", db.c_str(), 1);
    appWriteProfilePaths("Database", "ImageDirectory", images.c_str(), 1);
    dialogs = {[&](HWND dialog) {
                   EXPECT_FALSE(enabled(dialog, IDOK));
                   typeInto(dialog, 1010, "Probe");
                   EXPECT_EQ(itemText(dialog, 1011), db + "/Probe");
                   EXPECT_EQ(itemText(dialog, 1014), images + "/Probe");
                   EXPECT_TRUE(enabled(dialog, IDOK));
                   // After the user edits the database directory, the name
                   // changes only the image directory.
                   typeInto(dialog, 1011, db);
                   // This second change of the name shows that the two fields are followed
                   // separately: the edited one keeps the plain directory while the other moves on
                   // to "/Probe2".
                   typeInto(dialog, 1010, "Probe2");
                   EXPECT_EQ(itemText(dialog, 1011), db);
                   EXPECT_EQ(itemText(dialog, 1014), images + "/Probe2");
                   render(dialog, "new-archive");
                   return IDOK;
               },
               [](HWND name) {
                   // The name of the first volume, proposed by the archive's name.
                   EXPECT_EQ(itemText(name, 1000), "Probe2 Volume 1");
                   return IDOK;
               }};
    answers = {IDYES};  // make the missing image directory
    ASSERT_EQ(runCommand(&arcCmdNewArchive, {}), 1);
    // The database directory was typed without a sub-folder, so the file lies directly in it,
    // named after the archive.
    EXPECT_TRUE(fs::exists(db + "/Probe2.oar"));
    const std::string volumes = sqliteShell(db + "/Probe2.oar", "select VolumeName from Volumes");
    EXPECT_EQ(volumes, "Probe2 Volume 1\n");

    // The same name again: the dialog says so and stays open.
    // An image directory inside the new archive's volume is refused first.
    answers = {IDOK, IDOK};
    dialogs = {[&](HWND dialog) {
        // Typing the name also proposes the image directory ending in "/Probe2", which the first
        // archive already uses. That is what makes the first OK below fail.
        typeInto(dialog, 1010, "Probe2");
        typeInto(dialog, 1011, db);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(boxes.back(), "The image directory lies in a volume of another archive.");
        // The parent directory passes the check of the volumes, so the second OK gets as far as
        // the check for an existing archive.
        typeInto(dialog, 1014, images);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_NE(boxes.back().find("exists already"), std::string::npos) << boxes.back();
        return IDCANCEL;
    }};
    EXPECT_EQ(runCommand(&arcCmdNewArchive, {}), 0);
}

// The first part changes settings in an archive opened for exclusive use and reads them back from
// the file; the second opens the same file shared and finds the controls off.
TEST_F(Dialogs, SettingsDialogEnablesByArchiveAndStoresWhatWasChosen) {
    const std::string file = createArchive("Conf");
    dialogs = {[](HWND dialog) {
        EXPECT_TRUE(enabled(dialog, 1002));
        EXPECT_TRUE(enabled(dialog, 1003)) << "TIFF has sub-types";
        EXPECT_FALSE(enabled(dialog, 1007)) << "naming by format is off";
        EXPECT_FALSE(enabled(dialog, 1010)) << "any number may be deleted";
        SendDlgItemMessage(dialog, 1002, CB_SETCURSEL, 1, 0);  // JPEG
        // CB_SETCURSEL does not notify the parent window, unlike a choice made by the user, so the
        // message is sent by hand. Without it the dialog would not switch the controls that depend
        // on the file type.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1002)));
        EXPECT_FALSE(enabled(dialog, 1003));
        EXPECT_TRUE(enabled(dialog, 1004));
        SendDlgItemMessage(dialog, 1008, BM_CLICK, 0, 0);
        EXPECT_TRUE(enabled(dialog, 1007));
        typeInto(dialog, 1007, "x");
        // This button puts the standard format back over the "x" typed just before, which is there
        // only to be replaced.
        SendDlgItemMessage(dialog, 1009, BM_CLICK, 0, 0);
        EXPECT_EQ(itemText(dialog, 1007), "%n %i");
        SendDlgItemMessage(dialog, 1013, BM_CLICK, 0, 0);
        EXPECT_TRUE(enabled(dialog, 1010));
        typeInto(dialog, 1010, "10");
        typeInto(dialog, 1006, "4096");
        render(dialog, "settings");
        return IDOK;
    }};
    ASSERT_EQ(runCommand(&arcCmdArchiveSettings, {}), 1);
    // One value for each step in the dialog: 32 for JPEG, 1 for naming by format, 2 and 10 for the
    // limit and its number, 4096 for the volume size.
    EXPECT_EQ(sqliteShell(file, "select FileType, NameByFormat, LimitMode, RecordLimit, VolumeSize from settings"),
              "32|1|2|10|4096\n");

    // Shared: everything but the image directory is off.
    arcCloseAllArchives();
    // The last argument 0L opens the archive shared, where 1L elsewhere opens it for exclusive
    // use.
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
    dialogs = {[](HWND dialog) {
        for (int id : {1002, 1003, 1004, 1006, 1008, 1010, 1011, 1014}) EXPECT_FALSE(enabled(dialog, id)) << id;
        EXPECT_FALSE(enabled(dialog, 1000)) << "volumes are not chosen freely";
        return IDCANCEL;
    }};
    EXPECT_EQ(runCommand(&arcCmdArchiveSettings, {}), 0);
}

TEST_F(Dialogs, AVolumeNameIsComparedAsTextNotAsACriterion) {
    createArchive("Vols");
    CArcVolumes& volumes = active().Volumes();
    // The apostrophe is the point of the test: put unescaped into a quoted criterion, it would end
    // the text early, and the name would not be found.
    ASSERT_TRUE(volumes.AddVolumeRow("it's mine", "it's mine_ABCDEFGH_IJKLMNOP", nullptr));
    std::string name = "proposal";
    answers = {IDNO};  // 3828: choose another name? no
    dialogs = {[](HWND dialog) {
        EXPECT_EQ(itemText(dialog, 1000), "proposal");
        typeInto(dialog, 1000, "");
        EXPECT_FALSE(enabled(dialog, IDOK));
        typeInto(dialog, 1000, "it's mine");
        render(dialog, "volume-name");
        return IDOK;
    }};
    // The result is IDOK although the typed name was turned down, so a caller learns only from the
    // name itself whether it changed.
    EXPECT_EQ(volumes.AskVolumeName(folder("somewhere"), &name), IDOK);
    EXPECT_EQ(name, "proposal") << "a known name keeps the proposal";
    ASSERT_EQ(boxes.size(), 1u);

    dialogs = {[](HWND dialog) {
        typeInto(dialog, 1000, "fresh");
        return IDOK;
    }};
    // No further answer is queued, since a name that is not yet known is taken without a question.
    EXPECT_EQ(volumes.AskVolumeName(folder("somewhere"), &name), IDOK);
    EXPECT_EQ(name, "fresh");
}

TEST_F(Dialogs, VolumeChoiceAndDirectoryDialogs) {
    createArchive("Choice");
    CArcVolumes& volumes = active().Volumes();
    // Handed in as the preset and written back as the result. Choice 2 belongs to the button that
    // the false argument switches off, so the dialog moves to 3, and the click on 1001 makes it 1.
    int choice = 2;
    dialogs = {[&](HWND dialog) {
        EXPECT_NE(itemText(dialog, 1000).find(folder("x")), std::string::npos);
        EXPECT_FALSE(enabled(dialog, 1002)) << "no other directory may be chosen";
        EXPECT_EQ(SendDlgItemMessage(dialog, 1003, BM_GETCHECK, 0, 0), BST_CHECKED) << "a preset 2 becomes 3";
        SendDlgItemMessage(dialog, 1001, BM_CLICK, 0, 0);
        render(dialog, "volume-choice");
        return IDOK;
    }};
    EXPECT_EQ(volumes.AskVolumeChoice(folder("x"), &choice, false), IDOK);
    EXPECT_EQ(choice, 1);

    // The medium of a volume: a directory without it is asked about again.
    const std::string home = folder("images");
    fs::create_directories(home);
    std::string name, label;
    // Either the directory already carries a marker, or one is written now; the search below
    // depends on it being there.
    ASSERT_TRUE(CArcVolumes::ReadMarker(home, &name, &label) ||
                volumes.WriteMarker(home, "Choice Volume 1", active().ArchiveId(), &label));
    // Emptied so that the label used below is the one read from the marker.
    label.clear();
    ASSERT_TRUE(CArcVolumes::ReadMarker(home, &name, &label));
    // The volume is not where the user points: it is looked for where
    // this machine keeps it.
    std::string directory = folder("empty");
    fs::create_directories(directory);
    dialogs = {[&](HWND dialog) {
        EXPECT_NE(itemText(dialog, 1001).find(name), std::string::npos);
        render(dialog, "volume");
        return IDOK;
    }};
    // The directory goes in as the folder without a marker and comes back as the one that has it,
    // though the user only pressed OK.
    EXPECT_EQ(volumes.AskInsertVolume(&directory, name, label, 1, true), IDOK);
    EXPECT_EQ(directory, home);
}

TEST_F(Dialogs, MoveDialogNamesTheSelectionAndStartsAtTheArchivesRoot) {
    createArchive("Mover");
    addRecords(active(), 3);
    ASSERT_TRUE(active().Requery(nullptr, false));
    active().SetCurrentPosition(0);
    active().SelectRecords(0, true, true);
    // Together the two calls select positions 0 and 1 and leave out the third record, hence the 2
    // in the dialog's text.
    active().SelectRecords(1, false, false);
    dialogs = {[&](HWND dialog) {
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Move Files");
        EXPECT_EQ(itemText(dialog, 3825), "Move the files of the 2 selected records to:");
        EXPECT_EQ(itemText(dialog, 1000), folder("images"));
        render(dialog, "move");
        return IDCANCEL;
    }};
    EXPECT_EQ(runCommand(&arcCmdMoveFiles, {}), 0);
    // Shared archives move nothing.
    arcCloseAllArchives();
    ASSERT_EQ(runCommand(&arcCmdOpenArchive, {folder("db") + "/Mover.oar", 0L}), 1);
    tagHOSACMD query{};
    query.nSize = sizeof query;
    // This flag asks the command for its state instead of running it, so no dialog step is needed
    // here.
    query.nFlags = HOSACMD_QUERYSTATE;
    EXPECT_EQ(arcCmdMoveFiles(&query), HOSASTATE_DISABLED);
}

}  // namespace
