// Image > Alignment > Trace Object through the whole workbench, up to the
// first file of the series: the two open dialogs answered by script, and a
// first file that is no image stopping the tracer with 2 and a message
// that names it. (The rectangle and the tracing itself are driven by hand
// in the desktop test: the rectangle tool starts only after the dialogs.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

class TraceObjectScript : public hosttest::ScriptTest {};

}  // namespace

TEST_F(TraceObjectScript, FirstFileThatIsNoImageStopsWithTwo) {
    const auto made = python("pixutil/tests/object_tracer_discs.py", {"14", (dir / "run2.tif").string(), "60", "50"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    orvtest::writeFile(dir / "run1.tif", "no image\n");
    const auto r =
        run("open run2.tif\n"
            "answer ok\n"
            "choose \"Image > Alignment > Trace Object...\"\n"
            "type 1152 \"" +
            (dir / "run1.tif").string() +
            "\"\n"
            "press 1\n"
            "type 1152 \"" +
            (dir / "run2.tif").string() +
            "\"\n"
            "press 1\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Tracing stopped at the file '" + (dir / "run1.tif").string() + "'"), std::string::npos)
        << r.out;
}
