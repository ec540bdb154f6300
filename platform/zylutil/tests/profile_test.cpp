/*
 * Writes settings to INI files and reads them back, checking the returned values and often the
 * whole text of the file. A number selects the file: 1 is the user's profile, 2 the machine's, and
 * 0 or 3 read the user's first and the machine's behind it, but write to the user's. A path or
 * bare file name in place of the number selects a file of its own. The comparisons of whole files
 * hold only if no settings of an earlier test are left in the configuration folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "zylutil.h"

namespace {

// The fallback "none" tells a missing key from one that is stored empty.
std::string readString(const char* section, const char* key, int selector, const char* fallback = "none") {
    char buffer[260];
    appGetProfileString(section, key, fallback, buffer, sizeof buffer, selector, 0);
    return buffer;
}

}  // namespace

TEST(ZylutilProfile, UserProfileIsOrvantixIniInTheConfigurationFolder) {
    EXPECT_EQ(std::string(appGetUserProfile()), (orvtest::homeDir() / "orvantix.ini").string());
    EXPECT_TRUE(appWriteProfileInt("ImageStack", "FrameRate", 40, 1, 0));
    EXPECT_EQ(orvtest::readFile(appGetUserProfile()), "[ImageStack]\nFrameRate=40\n");
}

TEST(ZylutilProfile, SelectorsShareTheUserProfileAndFallBackToTheMachineProfile) {
    // Written with 1, 0 or 3: read back with 0, 1 and 3.
    EXPECT_TRUE(appWriteProfileString("System", "GaussianBlur", "1, 1.5, 2", 1, 0));
    EXPECT_TRUE(appWriteProfileInt("ImageStack", "Loops", 1, 0, 0));
    EXPECT_TRUE(appWriteProfileInt("Report", "Zoom", 3, 3, 0));
    for (int selector : {0, 1, 3}) {
        SCOPED_TRACE(selector);
        // Asked for in lower case: section and key names match without regard to case.
        EXPECT_EQ(readString("system", "gaussianblur", selector), "1, 1.5, 2");
        EXPECT_EQ(appGetProfileInt("ImageStack", "Loops", 0, selector, 0), 1);
        EXPECT_EQ(appGetProfileInt("Report", "Zoom", 0, selector, 0), 3);
        EXPECT_EQ(readString("System", "GaussianBlur", 2), "none");
    }
    // Machine-wide values show through 0 and 3 until the user sets his own.
    EXPECT_TRUE(appWriteProfileInt("Database", "AllowVolumesFromOtherDbs", 1, 2, 0));
    EXPECT_EQ(appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 2, 0), 1);
    EXPECT_EQ(appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 3, 0), 1);
    EXPECT_EQ(appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 0, 0), 1);
    // Selector 1 reads the user's profile alone, so the machine's 1 stays unseen and the default 7
    // comes back.
    EXPECT_EQ(appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 7, 1, 0), 7);
    EXPECT_TRUE(appWriteProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 1, 0));
    // A stored 0 counts as set: it hides the machine's 1, and the default 5 is not used either.
    // The machine's file itself keeps its 1.
    EXPECT_EQ(appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 5, 3, 0), 0);
    EXPECT_EQ(orvtest::readFile(orvtest::homeDir() / "orvantix-system.ini"),
              "[Database]\nAllowVolumesFromOtherDbs=1\n");
}

TEST(ZylutilProfile, MissingKeysGiveTheDefault) {
    EXPECT_EQ(appGetProfileInt("Spectra", "Slots", 20, 3, 0), 20);
    EXPECT_EQ(appGetProfileInt("GUI", "MaxButtonLabelText", -1, 0, 0), -1);
    // The three-backslash marker comes back untouched.
    char buffer[260];
    // A default is copied into the buffer like a stored value, and its length is returned: the
    // literal is three backslashes.
    EXPECT_EQ(appGetProfilePaths("Report", "DocumentDirectory", "\\\\\\", buffer, sizeof buffer, 3, 0), 3u);
    EXPECT_STREQ(buffer, "\\\\\\");
    EXPECT_EQ(appGetProfileString("Report", "X", "", buffer, 260, 3), 0u);
}

TEST(ZylutilProfile, IntegersAndPathsRoundTrip) {
    EXPECT_TRUE(appWriteProfileInt("Report", "TextDefaultSize", -4711, 1, 0));
    EXPECT_EQ(appGetProfileInt("Report", "TextDefaultSize", 0, 3, 0), -4711);
    const char* path = "Report\\General\\Normal.zrt";
    EXPECT_TRUE(appWriteProfilePaths("Report", "TemplateFile", path, 1, 0));
    char buffer[260];
    EXPECT_EQ(appGetProfilePaths("Report", "TemplateFile", "", buffer, sizeof buffer, 3, 0), strlen(path));
    EXPECT_STREQ(buffer, path);
    // Some callers read a path list back as a plain string.
    EXPECT_EQ(readString("Report", "TemplateFile", 3), path);
    // A short buffer cuts as the Windows call does.
    EXPECT_EQ(appGetProfilePaths("Report", "TemplateFile", "", buffer, 7, 3, 0), 6u);
    EXPECT_STREQ(buffer, "Report");
}

TEST(ZylutilProfile, DeletesASectionWithNeitherKeyNorValue) {
    EXPECT_TRUE(appWriteProfileString("Archive 7", "Name", "Cells", 1, 0));
    EXPECT_TRUE(appWriteProfileString("Archive 7", "Sort", "1,1", 1, 0));
    EXPECT_TRUE(appWriteProfileString("Other", "k", "v", 1, 0));
    // A null value removes one key; a null key with a null value, as below, removes the whole
    // section with the Name still in it. The other section is untouched.
    EXPECT_TRUE(appWriteProfileString("Archive 7", "Sort", nullptr, 1, 0));
    EXPECT_EQ(readString("Archive 7", "Sort", 3), "none");
    EXPECT_TRUE(appWriteProfileString("Archive 7", nullptr, nullptr, 1, 0));
    EXPECT_EQ(orvtest::readFile(appGetUserProfile()), "[Other]\nk=v\n");
}

TEST(ZylutilProfile, AProfilePathNamesItsOwnFile) {
    std::string workspace = (orvtest::tempDir() / "desk.wsp").string();
    EXPECT_TRUE(appWriteProfilePaths("Workspace", "T3Path2", "/data/a.dgm", workspace.c_str(), 0));
    EXPECT_EQ(orvtest::readFile(workspace), "[Workspace]\nT3Path2=/data/a.dgm\n");
    char buffer[64];
    // 11 is the length of "/data/a.dgm". The read of the user's profile further down finds
    // nothing, since the value went only into the named file.
    EXPECT_EQ(appGetProfilePaths("Workspace", "T3Path2", "", buffer, sizeof buffer, workspace.c_str(), 0), 11u);
    EXPECT_EQ(appGetProfileInt("Workspace", "Missing", 4, workspace.c_str(), 0), 4);
    EXPECT_EQ(readString("Workspace", "T3Path2", 3), "none");
    // A bare file name is a file in the configuration folder.
    EXPECT_TRUE(appWriteProfileInt("Bars", "Count", 2, "tools.bar", 0));
    EXPECT_EQ(orvtest::readFile(orvtest::homeDir() / "tools.bar"), "[Bars]\nCount=2\n");
}
