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

}  // namespace desktop
