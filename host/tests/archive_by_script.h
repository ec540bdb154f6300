#pragma once
// Image databases for the tests of the archive window, made by the
// workbench off screen: image files loaded into the buffers 1, 2, ... and
// filed as records of a new archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "orvtest/orvtest.h"

namespace hosttest {

// The script lines that load each image file into the next buffer, make
// the archive name in folder with its images in imageFolder and file each
// buffer under its title. The first filing asks for the archive's first
// volume: a new one.
inline std::string archiveScript(const std::string& name, const std::string& folder, const std::string& imageFolder,
                                 const std::vector<std::pair<std::string, std::string>>& filesAndTitles) {
    std::string script;
    for (size_t i = 0; i < filesAndTitles.size(); ++i)
        script += "load \"" + filesAndTitles[i].first + "\" " + std::to_string(i + 1) + "\n";
    script += "command 3462 \"" + name + "\" \"" + folder + "\" \"" + imageFolder + "\" \"\" -1\n";
    for (size_t i = 0; i < filesAndTitles.size(); ++i) {
        script += "command 3456 " + std::to_string(i + 1) + " \"" + filesAndTitles[i].second + "\"\n";
        if (i == 0) script += "press 1\npress 1\n";
    }
    return script;
}

// Runs the script of archiveScript (from dir, where it is written as
// make.orvs) and checks that the archive's database file exists.
inline void makeArchive(const std::filesystem::path& dir, const std::string& script,
                        const std::filesystem::path& database) {
    orvtest::writeFile(dir / "make.orvs", script + "quit\n");
    const auto made = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                       {"--offscreen", "--script", (dir / "make.orvs").string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    ASSERT_TRUE(std::filesystem::exists(database)) << made.out;
}

// The archive name in dir/db with two records: "red" (a red 400 x 200
// image), then "green" (a green 300 x 300 one), both written by Pillow.
inline void makeRedGreenArchive(const std::filesystem::path& dir, const std::string& name) {
    const auto images = orvtest::runTool(orvtest::kPython,
                                         {"-c", "import sys\nfrom PIL import Image\n"
                                                "Image.new('RGB', (400, 200), (255, 0, 0)).save(sys.argv[1])\n"
                                                "Image.new('RGB', (300, 300), (0, 160, 0)).save(sys.argv[2])\n",
                                          (dir / "red.tif").string(), (dir / "green.tif").string()});
    ASSERT_EQ(images.exitCode, 0) << images.err;
    const std::string db = (dir / "db").string();
    std::filesystem::create_directories(db);
    makeArchive(dir,
                archiveScript(name, db, db,
                              {{(dir / "red.tif").string(), "red"}, {(dir / "green.tif").string(), "green"}}),
                dir / "db" / (name + ".oar"));
}

// The archive name in dir/db whose records are one grey 64 x 32 image
// (written by Pillow as dir/cell.tif) under each of the titles.
inline void makeCellArchive(const std::filesystem::path& dir, const std::string& name,
                            const std::vector<std::string>& titles) {
    const std::string cell = (dir / "cell.tif").string();
    const auto image = orvtest::runTool(
        orvtest::kPython, {"-c", "from PIL import Image\nImage.new('L', (64, 32), 90).save('" + cell + "')\n"});
    ASSERT_EQ(image.exitCode, 0) << image.err;
    std::vector<std::pair<std::string, std::string>> records;
    for (const std::string& title : titles) records.emplace_back(cell, title);
    const std::string db = (dir / "db").string();
    makeArchive(dir, archiveScript(name, db, db, records), dir / "db" / (name + ".oar"));
}

}  // namespace hosttest
