#pragma once
// The workbench run on scripts with a report profile of its own: folders
// of the test, the shipped page template, and keys a test adds; the files
// it writes read with the sqlite3 shell and Python.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace reportscript {

namespace fs = std::filesystem;

inline constexpr const char* kHelper = "host/tests/report_files.py";
inline constexpr const char* kEditPictures = "host/tests/report_edit_pictures.py";

// A box of a picture, in pixels.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    // The four numbers as the picture helpers take them.
    std::vector<std::string> args() const {
        return {std::to_string(left), std::to_string(top), std::to_string(right), std::to_string(bottom)};
    }
    std::string text() const {
        return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
               std::to_string(bottom);
    }
    Box grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool holds(const Box& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
};

class ReportScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir / "reports");
        writeProfile("");
    }

    // The report section of the profile: folders of this test, the
    // shipped page template, and `more` keys.
    void writeProfile(const std::string& more) const {
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini",
                           "[Report]\nDocumentDirectory=" + (dir / "reports").string() +
                               "\nUserTemplateDirectory=" + (dir / "reports").string() +
                               "\nWorkgroupTemplateDirectory=" + (dir / "reports").string() +
                               "\nTemplateFile=" + (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string() +
                               "\n" + more);
    }

    orvtest::ToolResult run(const std::string& script) const {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    // A report of `pages` pages saved as `path` and closed.
    void makeReport(const fs::path& path, int pages) const {
        std::string script = "call Report repNewDocument 0 null\n";
        for (int page = 1; page < pages; ++page) script += "call Report repNewPage 1 null\n";
        const auto r = run(script + "call Report repSaveDocument \"" + path.string() + "\"\nclose\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_TRUE(fs::is_regular_file(path)) << r.out;
    }

    static std::string sqlite(const fs::path& file, const std::string& query) {
        const auto r = orvtest::runTool("sqlite3", {"-readonly", "-separator", "|", file.string(), query});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    static std::string python(const std::vector<std::string>& args, const char* helper = kHelper) {
        std::vector<std::string> all{(orvtest::sourceDir() / helper).string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto r = orvtest::runTool(orvtest::kPython, all);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // "X Y" in the picture of a point of the (A4) page `page`, in mm.
    std::string at(double x, double y) const {
        constexpr double kPaperWidth = 210, kPaperHeight = 297;
        return std::to_string(page.left + int(x * (page.right - page.left) / kPaperWidth + 0.5)) + " " +
               std::to_string(page.top + int(y * (page.bottom - page.top) / kPaperHeight + 0.5));
    }

    // The page's box in the main window's picture at whole-page zoom, of a
    // new report.
    Box measurePage() const {
        const fs::path png = dir / "measure.png";
        const auto r = run("call Report repNewDocument 0 null\nrender " + png.string() + "\nquit\n");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.out, m, std::regex(R"(\(type 13, report\) \S+ at (\d+),(\d+) size (\d+)x(\d+))")))
            << r.out;
        Box found;
        const std::string out = python({"page", png.string(), m[1], m[2], m[3], m[4]}, kEditPictures);
        EXPECT_EQ(std::sscanf(out.c_str(), "page %d %d %d %d", &found.left, &found.top, &found.right, &found.bottom), 4)
            << out;
        return found;
    }

    // Every file below `folder` with its bytes, by path relative to it; the
    // engine's lock file aside, which the database engine keeps by design,
    // and with `engineLogs` the log files of a file in write-ahead-log mode.
    static std::map<std::string, std::string> contents(const fs::path& folder, bool engineLogs = false) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).string();
            if (name.ends_with("-lock")) continue;
            if (engineLogs && (name.ends_with("-wal") || name.ends_with("-shm"))) continue;
            files[name] = entry.is_regular_file() ? orvtest::readFile(entry.path()) : "<folder>";
        }
        return files;
    }

    static std::vector<std::string> names(const std::map<std::string, std::string>& files) {
        std::vector<std::string> result;
        for (const auto& [name, bytes] : files) result.push_back(name);
        return result;
    }

    fs::path dir;
    // The page as measurePage found it, for `at`.
    Box page;
};

}  // namespace reportscript
