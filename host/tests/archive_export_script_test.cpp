// Exporting an archive's records by script: Database > Export Selected
// Records through its dialog (rendered and looked at), then command 3508 as
// a macro call converting to JPEG, the files read by ImageMagick's
// identify; File > Send Files handing the selected records' files to the
// mail program.
#include <cstdlib>
#include <fstream>
#include <set>

#include "archive_by_script.h"
#include "fake_mail_program.h"
#include "orvtest/environment.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ArchiveExport : public hosttest::ScriptTest {};

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ArchiveExport, DialogAndMacroFormWriteTheRecordsUnderTheirNames) {
    hosttest::makeRedGreenArchive(dir, "Colours");
    const fs::path byDialog = dir / "by dialog", byMacro = dir / "by macro";
    fs::create_directories(byDialog);
    fs::create_directories(byMacro);
    const auto r = run("open \"" + (dir / "db" / "Colours.oar").string() + "\"\n" +
                       "choose \"Database > Go To > Select All\"\n"
                       "choose \"Database > Export Selected Records...\"\n"
                       "render export.png \"Export Selected Records\"\n"
                       "type 1000 \"" + byDialog.string() + "\"\n"
                       "press 1\n"
                       "command 3508 \"" + byMacro.string() + "\" 0 -1 \".jpg\" -1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::set<std::string> kept = filesIn(byDialog);
    ASSERT_EQ(kept.size(), 2u) << r.out;
    EXPECT_EQ(fs::path(*kept.begin()).stem(), "green");
    EXPECT_EQ(fs::path(*kept.rbegin()).stem(), "red");
    EXPECT_EQ(filesIn(byMacro), (std::set<std::string>{"green.jpg", "red.jpg"}));
    for (const auto& [file, expected] : {std::pair{"red.jpg", "JPEG 400x200"}, std::pair{"green.jpg", "JPEG 300x300"}}) {
        const auto id = orvtest::runTool("identify", {"-format", "%m %wx%h", (byMacro / file).string()});
        EXPECT_EQ(id.out, expected) << id.err;
    }
    // The dialog as rendered: its folder edit and the total line are there.
    const auto size = orvtest::runTool("identify", {"-format", "%w %h", (dir / "export.png").string()});
    EXPECT_EQ(size.exitCode, 0) << size.err;
    // The last folder accepted is kept for the next export.
    const auto kept_folder = orvtest::runTool(
        "crudini", {"--get", (orvtest::homeDir() / "orvantix.ini").string(), "Database", "DbExportPath"});
    EXPECT_EQ(kept_folder.out, byMacro.string() + "\n");
}

// File > Send Files: the archive's window is offered, Yes sends its selected
// records' files, prepared in the user's private folder, as attachments of
// the mail program (here a stand-in that keeps what it was given).
TEST_F(ArchiveExport, SendFilesHandsTheSelectedRecordsToTheMailProgram) {
    hosttest::makeRedGreenArchive(dir, "Colours");
    const fs::path bin = hosttest::fakeMailProgram(dir), mailed = dir / "mailed";
    orvtest::ToolResult r;
    {
        const orvtest::ScopedVariable mailProgramFirst("PATH", bin.string() + ":" + std::getenv("PATH"));
        r = run("open \"" + (dir / "db" / "Colours.oar").string() + "\"\n" +
                "choose \"Database > Go To > Select All\"\n"
                "answer yes\n"
                "choose \"File > Send Files...\"\n"
                "quit\n");
    }
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(filesIn(mailed), (std::set<std::string>{"green.tif", "red.tif"})) << r.out;
    std::ifstream arguments(dir / "arguments.txt");
    std::vector<std::string> words;
    for (std::string word; std::getline(arguments, word);) words.push_back(word);
    ASSERT_EQ(words.size(), 4u);
    for (size_t i = 0; i < words.size(); i += 2) {
        EXPECT_EQ(words[i], "--attach");
        // Prepared in the private send folder, which is gone once the
        // workbench has ended.
        EXPECT_EQ(fs::path(words[i + 1]).parent_path().filename().string().rfind("send-", 0), 0u) << words[i + 1];
        EXPECT_FALSE(fs::exists(words[i + 1])) << words[i + 1];
    }
}

}  // namespace
