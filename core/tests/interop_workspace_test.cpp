// The main window state as another program writes it: Python's configparser
// writes a workspace file and the user profile in its own style ("key =
// value", sections and keys in any case), and the core starts from them.
#include <string>

#include <orvtest/orvtest.h>
#include <zylutil/monitors.h>

#include "fixture_host.h"
#include "zylmain/workspaces.h"

namespace {

// Writes [AppState] into the file named first: AppState and WorkArea from
// the further arguments, WorkSpaceFlags 64 (only in a workspace).
const char* const kWriteState = R"(
import configparser, sys
path, state, area, workspace = sys.argv[1:5]
p = configparser.ConfigParser(interpolation=None)
p.optionxform = str
p.read(path, encoding='utf-8')
p['APPSTATE'] = {'appstate': state, 'WorkArea': area}
if workspace == '1':
    p['APPSTATE']['WorkSpaceFlags'] = '64'
with open(path, 'w', encoding='utf-8') as f:
    p.write(f)
)";

std::string workAreaText() {
    const RECT w = workArea();
    return "0," + std::to_string(w.left) + "," + std::to_string(w.top) + "," + std::to_string(w.right) + "," +
           std::to_string(w.bottom);
}

class WorkspaceInterop : public HostFixture {
protected:
    void writeState(const std::string& path, const std::string& state, bool workspace) {
        const auto result =
            orvtest::runTool(orvtest::kPython, {"-c", kWriteState, path, state, workAreaText(), workspace ? "1" : "0"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    CRect frameRect() const {
        CRect r;
        mainWindow()->GetWindowRect(&r);
        return r;
    }
};

TEST_F(WorkspaceInterop, TheUserProfileWrittenByAnotherProgram) {
    writeState((orvtest::homeDir() / "orvantix.ini").string(), "1,110,70,910,670", false);
    ASSERT_TRUE(start());
    EXPECT_FALSE(mainWindow()->IsZoomed());
    EXPECT_EQ(frameRect(), CRect(110, 70, 910, 670));
}

TEST_F(WorkspaceInterop, AWorkspaceWrittenByAnotherProgram) {
    const std::string workspace = (orvtest::tempDir() / "lab.wos").string();
    writeState(workspace, "4,130,60,930,660", true);
    EXPECT_EQ(appGetStoredWorkSpaceFlags(workspace.c_str()), 64u);
    appSetActiveWorkSpace(workspace.c_str(), FALSE);
    ASSERT_TRUE(start());
    EXPECT_TRUE(mainWindow()->IsZoomed());
    mainWindow()->ShowWindow(SW_RESTORE);
    EXPECT_EQ(frameRect(), CRect(130, 60, 930, 660));
    appSetActiveWorkSpace(nullptr, FALSE);
}

}  // namespace
