// Record templates on a real X server as a person uses them: a report whose
// page holds the record "Record 1" (made with the page model) opened
// through File > Open; the record clicked, then Report > Component > Save
// Component as Template with a typed name; then Report > Component > Load
// Record puts a second record, made from that template, at the top left of
// the window. The window shows more of the record's lines and texts; saved
// as the workbench ends, the report holds the template (read with the
// sqlite3 shell).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"
#include "framed_report.h"
#include "record_component.h"
#include "report_model.h"

namespace {

namespace fs = std::filesystem;

// The report `name`.zrd in `target`, its first page holding a default
// record away from the page's top left (from 60 mm across and 40 mm down,
// over the middle of the window when it opens); its path, empty on failure.
std::string makeRecordReport(const fs::path& work, const fs::path& target, const std::string& name) {
    return reptest::makeReport((orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), work, target, name,
                               [](CZylReportModel& model) {
                                   auto record = std::make_unique<CZylReportRecord>();
                                   record->CreateDefault();
                                   record->SetDefaultFields();
                                   record->MoveTo(CPoint(600, 400));
                                   record->SetName("Record 1");
                                   return model.InsertComponent(static_cast<CODComponent*>(record.release())) != 0;
                               });
}

class RecordTemplateOnDesktop : public desktop::DesktopTest {};

TEST_F(RecordTemplateOnDesktop, APersonSavesARecordAsTemplateAndLoadsItOntoThePage) {
    const std::string report = makeRecordReport(dir / "made", dir, "records");
    ASSERT_FALSE(report.empty());
    desktop::writeReportProfile(dir);
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::openFileByKeys(main, "records.zrd"), "") << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "records_zrd_files" / "Temp"); })) << app->errors();
    const int withOne = desktop::settledDarkPixels(main, "record-report-opened");

    // The record, which covers the middle of the window, clicked there;
    // then Report > Component > Save Component as Template with the name
    // typed.
    desktop::Geometry window;
    ASSERT_TRUE(desktop::reportWindowOnScreen(main, "record-window", &window)) << app->errors();
    desktop::clickAt(window.x + window.width / 2, window.y + window.height / 2);
    desktop::focus(main);
    const std::string save = desktop::keysFor({"alt+r", "m", "t"}, "^Save as Template$");
    ASSERT_FALSE(save.empty()) << app->errors();
    desktop::focus(save);
    desktop::typeThen(save, {"S", "a", "m", "p", "l", "e"}, "Return");
    ASSERT_TRUE(desktop::gone("^Save as Template$")) << app->errors();

    // Report > Component > Load Record: the template the first of the list.
    desktop::focus(main);
    const std::string load = desktop::keysFor({"alt+r", "m", "l"}, "^Choose Template$");
    ASSERT_FALSE(load.empty()) << app->errors();
    desktop::screenshot("record-load-dialog");
    desktop::focus(load);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Choose Template$")) << app->errors();
    int withTwo = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        withTwo = desktop::settledDarkPixels(main, "record-loaded");
        return withTwo > withOne + 200;
    })) << withOne << " " << withTwo << " " << app->errors();

    // Leaving the workbench asks about the changed report; Enter saves it.
    ASSERT_EQ(desktop::quitSavingChanges(*app, main), 0) << app->errors();
    const auto rows = orvtest::runTool(
        "sqlite3", {"-readonly", report, "SELECT TemplateName, TemplateType FROM CompTemplates WHERE Deleted = 0;"});
    EXPECT_EQ(rows.out, "Sample|1\n") << rows.err;
}

}  // namespace
