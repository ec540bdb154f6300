// The image database's maintenance commands by script: Database Settings
// as a macro call with its arguments (no dialog), and Record Entry > Take
// Over as Recent Input, offered with the one record selected, writing the
// record's values into the user profile (read with crudini and sqlite3).
#include <sstream>

#include "archive_by_script.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

// Adds nothing to ScriptTest; it only gives the tests a name of their own.
class ArchiveMaintenance : public hosttest::ScriptTest {};

TEST_F(ArchiveMaintenance, SettingsByMacroAndTheRecordTakenOverAsRecentInput) {
    const fs::path cell = dir / "cell.tif";
    const auto image =
        orvtest::runTool(orvtest::kPython, {"-c", "import numpy, tifffile\ntifffile.imwrite('" + cell.string() +
                                                      "', numpy.full((24, 32), 77, 'uint8'))\n"});
    ASSERT_EQ(image.exitCode, 0) << image.err;
    const std::string db = (dir / "db").string(), volumes = (dir / "volumes").string();
    // The volumes folder differs from the database folder, so the path found in the profile later
    // can only be the one passed to command 3476.
    fs::create_directories(volumes);
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
    // Archive, settings and recent input are handled in one session. The echo marks the place in
    // the output where the menus are listed with the record selected.
    const auto r = run(hosttest::archiveScript("Upkeep", db, db, {{cell.string(), "slide seven"}}) +
                       "command 3476 2 32 1 90 \"" + volumes + "\"\n" +
                       "choose \"Database > Go To > Select All\"\n"
                       "echo selected\nmenus\n"
                       "choose \"Database > Record Entry > Take Over as Recent Input\"\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Cutting at the marker leaves out everything printed before the record was selected.
    const std::string menus = r.out.substr(r.out.find("\nselected\n"));
    for (const char* item :
         {"Database > Record Entry > Take Over as Recent Input = 3511", "Database > Fix Damaged Database... = 3506"}) {
        const size_t at = menus.find(item);
        ASSERT_NE(at, std::string::npos) << item << "\n" << menus;
        // The search stops at the end of the item's line, so the state of another item cannot be
        // mistaken for it.
        EXPECT_NE(menus.substr(at, menus.find('\n', at) - at).find("enabled"), std::string::npos) << item;
    }

    const std::string archive = db + "/Upkeep.oar";
    // The first four arguments, 2 32 1 90, must appear in these columns in the same order; the
    // fifth, the volume path, goes to the user profile instead.
    const auto settings =
        orvtest::runTool("sqlite3", {archive, "select ThumbnailSize, FileType, FileSubType, Quality from settings"});
    EXPECT_EQ(settings.out, "2|32|1|90\n") << settings.err;
    // The archive's id is part of the profile's section names. The shell ends its answer with a
    // line end, which is cut off before the names are put together.
    const auto id = orvtest::runTool("sqlite3", {archive, "select ArchiveID from sys"});
    const std::string archiveId = id.out.substr(0, id.out.find('\n'));
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto path = orvtest::runTool("crudini", {"--get", profile, "Archive " + archiveId, "VolumePath"});
    EXPECT_EQ(path.out, volumes + "\n") << path.err;
    // Field10 must hold the title under which archiveScript filed the record, which shows that the
    // values come from the selected record.
    const auto name = orvtest::runTool("crudini", {"--get", profile, "RecentInput-" + archiveId, "Field10"});
    EXPECT_EQ(name.out, "slide seven\n") << name.err << r.out;
}

}  // namespace
