/*
 * Sets up and tears down the module's process-wide state around a test, and gives tests a way to
 * call command handlers as a macro would. SetUp has to run before an archive is made, because it
 * sets the module instance, the profile value and the insert hooks. createArchive goes through
 * runCommand, so an archive comes into being by the same command a user runs, and active then
 * hands that archive to the test. Dialogs opened meanwhile take their answers from the dialogs
 * queue, so acceptNewVolume must be called before the insertion it serves.
 */
#include "archive_fixture.h"

#include <cstring>

#include "commands.h"
#include "hosa/arguments.h"
#include "insert.h"
#include "module_state.h"
#include "orvtest/orvtest.h"
#include "texts.h"
#include "zylutil/macro_recording.h"
#include "zylutil/profile.h"

void ArchiveTest::SetUp() {
    arc::setModuleInstance(GetModuleHandle(nullptr));
    arc::setLastQueryKind(0);
    // New archives go straight into the image directory given.
    appWriteProfileInt("Database", "VolumeSize", 0, 1);
    // The hooks the module defines at its start (the file copy of new records).
    arcDefineInsertHooks();
}

// The archives are closed while hooks and engine are still there; the engine goes down after them.
void ArchiveTest::TearDown() {
    arcCloseAllArchives();
    arcRemoveInsertHooks();
    arc::closeEngine();
    dbExitLibrary();
}

LRESULT ArchiveTest::runCommand(HOSACMDPROC handler, const std::vector<Arg>& args, DWORD argFlags) {
    // The string entries point into args and are not copied, so args must stay alive until the
    // handler returns.
    std::vector<tagHOSAARG> list;
    for (const Arg& a : args) {
        if (const long* n = std::get_if<long>(&a)) list.push_back({FALSE, *n, nullptr});
        else list.push_back({TRUE, 0, std::get<std::string>(a).c_str()});
    }
    tagHOSAARGS arguments{static_cast<UINT>(list.size()), list.data()};
    tagHOSACMD command{};
    command.nSize = sizeof command;
    command.pArgs = list.empty() ? nullptr : &arguments;
    command.nArgFlags = argFlags;
    return handler(&command);
}

LRESULT ArchiveTest::askState(HOSACMDPROC handler) {
    tagHOSACMD command{};
    command.nSize = sizeof command;
    command.nFlags = HOSACMD_QUERYSTATE;
    return handler(&command);
}

std::string ArchiveTest::recordedMacro() {
    // The first call has no buffer and asks for the length; the extra byte leaves room for the
    // terminator.
    std::string recorded(recGetRecordedText(nullptr, 0) + 1, '\0');
    recGetRecordedText(recorded.data(), static_cast<DWORD>(recorded.size()));
    return recorded;
}

std::string ArchiveTest::folder(const std::string& name) { return (orvtest::tempDir() / name).string(); }

std::string ArchiveTest::createArchive(const std::string& name) {
    const std::string db = folder("db"), images = folder("images");
    EXPECT_EQ(runCommand(&arcCmdNewArchive, {name, db, images, std::string(), -1L}), 1);
    // The database file carries at most the first 20 characters of the name, so a name of 25 loses
    // its last five here.
    return db + "/" + name.substr(0, 20) + ".oar";
}

void ArchiveTest::acceptNewVolume() {
    // Radio button 1001 is "a new volume in this directory".
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(::IsDlgButtonChecked(dialog, 1001), BST_CHECKED) << "the volume choice is not proposed as new";
        return IDOK;
    });
    dialogs.push_back([](HWND dialog) {
        EXPECT_FALSE(arctest::itemText(dialog, 1000).empty()) << "no volume name proposed";
        return IDOK;
    });
}

CArcDoc& ArchiveTest::active() {
    CArcDoc* document = CArcUtil::GetActiveDoc();
    // A reference cannot be null, so a missing archive ends the test by an exception.
    if (!document) throw std::runtime_error("no active archive");
    return *document;
}

void ArchiveTest::addRecords(CArcDoc& document, int n, int firstNumber) {
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, document.Database(), "images", 2, 640), 0);
    const std::string name = document.GetFieldName(10, true), size = document.GetFieldName(15, true);
    const std::string title = document.GetFieldName(4, true);
    for (int i = firstNumber; i < firstNumber + n; ++i) {
        const std::string text = "record " + std::to_string(i);
        // Letters repeat after 26 records and sizes after 7: record 1 gets 'b' and 1, record 26
        // gets 'a' and 5.
        const std::string letter(1, static_cast<char>('a' + i % 26));
        ASSERT_EQ(dbSetFields(rs, 1, name.c_str(), text.c_str(), size.c_str(), i % 7, title.c_str(), letter.c_str(),
                              nullptr),
                  0);
    }
    dbCloseRecordset(rs);
}

std::string sqliteShell(const std::string& file, const std::string& sql) {
    const auto r = orvtest::runTool("sqlite3", {"-batch", "-noheader", "-separator", "|", file, sql});
    // A failing statement fails the test, yet the output so far is still returned.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}
