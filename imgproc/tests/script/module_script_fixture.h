#pragma once
// The scripted runs through the whole workbench with a test module beside
// the program: a work folder with the images a Python script writes, a
// program folder holding the program, the libraries and the module, and
// the tools that read back what the run wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace scripttest {

namespace fs = std::filesystem;

// The Pillow count of the pixels of one colour in a picture.
inline const char* kCountColour = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
r, g, b = map(int, sys.argv[2:5])
print(sum(1 for p in im.getdata() if p == (r, g, b)))
)";

class ModuleScript : public ::testing::Test {
protected:
    // `writeImages` is run with the work folder as its argument; `module`
    // is the file name of the test module in testmodules.
    void prepare(const char* writeImages, const std::string& module)
    {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        orvtest::writeFile(dir / "write.py", writeImages);
        orvtest::writeFile(dir / "count.py", kCountColour);
        const auto written = orvtest::runTool(orvtest::kPython, {(dir / "write.py").string(), dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
        program = orvtest::tempDir() / "program";
        fs::create_directories(program);
        for (const auto& entry : fs::directory_iterator(orvtest::binDir())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), program / name);
        }
        fs::copy_file(orvtest::binDir() / "orvantix", program / "orvantix");
        fs::copy_file(orvtest::binDir() / "testmodules" / module, program / module);
    }

    orvtest::ToolResult run(const std::string& script)
    {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((program / "orvantix").string(), {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    fs::path home() const { return fs::path(std::getenv("ORVANTIX_HOME")); }

    std::string tool(const std::string& name, const std::vector<std::string>& args)
    {
        const auto r = orvtest::runTool(name, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    // Pixels of the colour in a picture of the work folder.
    int count(const std::string& png, int r, int g, int b)
    {
        return std::atoi(tool(orvtest::kPython, {(dir / "count.py").string(), (dir / png).string(), std::to_string(r),
                                                 std::to_string(g), std::to_string(b)})
                             .c_str());
    }

    fs::path dir, program;
};

}  // namespace scripttest
