#pragma once
// The workbench run on a host script in a test: a work folder, the
// spectrum window shown (not minimised), and the built program run with
// `--offscreen --script` on the script text.
#include <filesystem>
#include <string>

#include "spectra_fixture.h"

class SpectraScriptRun : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        dir = orvtest::tempDir() / "work";
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(orvtest::homeDir());
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
    }

    orvtest::ToolResult runScript(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }

    std::filesystem::path dir;
};
