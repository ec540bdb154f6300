#pragma once
// The slider adjustments' tests ask colour_adjust_check.py (beside this
// file) to write their image and to look at what the workbench made of it.
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace colour_adjust {

inline orvtest::ToolResult check(const std::vector<std::string>& args) {
    std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/colour_adjust_check.py").string()};
    all.insert(all.end(), args.begin(), args.end());
    return orvtest::runTool(orvtest::kPython, all);
}

}  // namespace colour_adjust
