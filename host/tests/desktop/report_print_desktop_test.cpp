// A report printed on a real X server, as a person does it: Report > New
// Report, then File > Print by keyboard (Alt+F, P), the report's print
// dialog answered with Enter; the PDF printer's file with the report's page
// appears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "printed_pages.h"

namespace {

namespace fs = std::filesystem;

class ReportPrintOnDesktop : public desktop::DesktopTest {};

TEST_F(ReportPrintOnDesktop, FilePrintOnAReportWindowWritesItsPages) {
    desktop::writeReportProfile(dir);
    const fs::path printer = dir / "printer";
    fs::create_directories(printer);
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"TMPDIR", printer.string()}});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();

    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+f", "p"}, "^Print$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::screenshot("report print dialog");
    desktop::focus(dialog);
    desktop::keys({"Return"});
    fs::path pdf;
    ASSERT_TRUE(desktop::waitFor([&] {
        for (const auto& entry : fs::directory_iterator(printer))
            if (entry.path().extension() == ".pdf") pdf = entry.path();
        return !pdf.empty();
    })) << app->errors();
    EXPECT_EQ(desktop::printedPages(pdf).size(), 1u) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
