#pragma once
// A fresh module state per test: the test program's own resources, message
// boxes answered by script, and helpers that run the module's commands with
// macro arguments and look into archives.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "document.h"
#include "hosa/records.h"
#include "util.h"
#include "dialog_script.h"
#include "orvtest/message_boxes.h"

class ArchiveTest : public ::testing::Test, public orvtest::MessageBoxScript, public arctest::DialogScript {
protected:
    void SetUp() override;
    void TearDown() override;

    using Arg = std::variant<long, std::string>;
    // Runs a command handler as a macro call with these arguments.
    static LRESULT runCommand(HOSACMDPROC handler, const std::vector<Arg>& args, DWORD argFlags = 0);
    // What a command handler answers when asked for its state.
    static LRESULT askState(HOSACMDPROC handler);
    // The text the macro recorder holds.
    static std::string recordedMacro();
    // Makes an archive named name in the test folder through command 3462;
    // the path of its database file.
    std::string createArchive(const std::string& name);
    static std::string folder(const std::string& name);
    // Adds n records with the names "record <i>" straight through the
    // archive's record table.
    static void addRecords(CArcDoc& document, int n, int firstNumber = 1);
    // The archive that is active.
    static CArcDoc& active();
    // The user takes the new volume proposed where no volume is yet (the
    // first insertion into an archive, a move to a fresh directory): the
    // volume-choice dialog as it comes (a new volume here), then the
    // proposed volume name.
    void acceptNewVolume();
};

// SQLite's own shell on a file: its output, rows separated by newlines and
// columns by '|'.
std::string sqliteShell(const std::string& file, const std::string& sql);
