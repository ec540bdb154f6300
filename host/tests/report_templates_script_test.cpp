// Record templates made through the workbench's script as a person makes
// them: a record placed with the record tool, queued, and saved from the
// queue under the name typed into the naming dialog; the saved report's
// template rows read with the sqlite3 shell.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "orvtest/orvtest.h"
#include "report_script.h"

namespace {

using namespace reportscript;

TEST_F(ReportScript, AQueuedRecordIsSavedAsARecordTemplateUnderItsName) {
    const fs::path saved = dir / "records" / "queue.zrd";
    fs::create_directories(saved.parent_path());
    const auto shown = run("call Report repNewDocument 0 null\nrender " + (dir / "page.png").string() + "\nquit\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shown.out, m, std::regex(R"(\(type 13, report\) \S+ at (\d+),(\d+) size (\d+)x(\d+))")))
        << shown.out;
    // The record tool places the record's corner at the click; a second
    // click inside the record selects it.
    const int x = std::stoi(m[1]) + std::stoi(m[3]) / 2, y = std::stoi(m[2]) + std::stoi(m[4]) / 2;
    const std::string middle = std::to_string(x) + " " + std::to_string(y);
    const std::string inside = std::to_string(x + 60) + " " + std::to_string(y + 60);
    const auto r = run("call Report repNewDocument 0 null\n"
                       "menus\n"
                       "choose 1576\n"
                       "click " + middle + "\n"
                       "click " + inside + "\n"
                       "choose 1581\n"
                       "echo queued\n"
                       "menus\n"
                       "choose 1582\n"
                       "type 340 \"Finding\"\n"
                       "press 1\n"
                       "call Report repSaveDocument \"" + saved.string() + "\"\n"
                       "close\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Nothing waits before the record is queued; while it waits, no second
    // record is placed, and the queue can be saved.
    const size_t queued = r.out.find("queued\n");
    ASSERT_NE(queued, std::string::npos) << r.out;
    const std::string before = r.out.substr(0, queued), after = r.out.substr(queued);
    EXPECT_NE(before.find(" = 1582 \"Save Queued &Records...\" greyed"), std::string::npos) << before;
    EXPECT_NE(after.find(" = 1582 \"Save Queued &Records...\" enabled"), std::string::npos) << after;
    EXPECT_NE(after.find(" = 1576 \"Arc&hive Record\" greyed"), std::string::npos) << after;
    EXPECT_EQ(sqlite(saved, "select TemplateName, TemplateType from CompTemplates where Deleted = 0"), "Finding|1\n");
}

}  // namespace
