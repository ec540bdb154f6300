#pragma once
// The workbench run on scripts with a report profile of its own: folders
// of the test, the shipped page template, and keys a test adds; the files
// it writes read with the sqlite3 shell and Python.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace reportscript {

namespace fs = std::filesystem;

inline constexpr const char* kHelper = "host/tests/report_files.py";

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
};

}  // namespace reportscript
