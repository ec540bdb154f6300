#pragma once
// Measures of a report window's screenshot, read by report_screen.py
// (its modes: glyphs, handles, digest, entry); the numbers it prints.
#include <orvtest/orvtest.h>

#include "desktop_session.h"

#include <sstream>
#include <string>
#include <vector>

namespace desktop {

inline std::vector<int> measureReportScreen(const std::string& name, const std::string& mode, const Geometry& area,
                                            const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{(orvtest::sourceDir() / "host/tests/desktop/report_screen.py").string(),
                                  screenshot(name).string(),
                                  mode,
                                  std::to_string(area.x),
                                  std::to_string(area.y),
                                  std::to_string(area.width),
                                  std::to_string(area.height)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream out(orvtest::runTool(orvtest::kPython, args).out);
    std::vector<int> values;
    for (int v; out >> v;) values.push_back(v);
    return values;
}

// Waits until the report window inside the main window shows in the
// screenshot `name`; its place, or false after the deadline.
inline bool reportWindowOnScreen(const std::string& main, const std::string& name, Geometry* window) {
    const Geometry workbench = windowGeometry(main);
    std::vector<int> found;
    if (!waitFor([&] {
            found = measureReportScreen(name, "window", workbench);
            return found.size() == 4 && found[0] >= 0 && found[3] > found[1];
        }))
        return false;
    *window = {found[0], found[1], found[2] - found[0], found[3] - found[1]};
    return true;
}

}  // namespace desktop
