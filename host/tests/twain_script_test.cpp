// The File menu's TWAIN commands in a run of the program: Select Source
// (the source picked in the dialog by the script) and Acquire from the test
// source without its user interface, the image then listed by the image
// manager.
#include <gtest/gtest.h>

#include <cstdlib>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

TEST(TwainScript, SelectSourceAndAcquire) {
    const fs::path dir = orvtest::tempDir();
    orvtest::writeFile(dir / "source.ini", "[Test Source]\nWidth=40\nHeight=30\n");
    setenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS", (dir / "source.ini").c_str(), 1);
    fs::create_directories(orvtest::homeDir());
    // A file transfer: the file shows that the transfer ran through the
    // program's message loop.
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini",
                       "[TWAIN]\nShowUI=0\nXFER=1\nImageName=Scan\nImagePath=" + dir.string() + "/\n");
    orvtest::writeFile(dir / "run.orvs",
                       "command 32772\n"
                       "render select.png \"Select Source\"\n"
                       "pick 101 \"Orvantix Test Source\"\n"
                       "press 1\n"
                       "command 32773\n"
                       "items\n"
                       "render acquired.png\n"
                       "quit\n");
    const auto result = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                         {"--offscreen", "--script", (dir / "run.orvs").string()});
    unsetenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("command 32773"), std::string::npos) << result.out;
    // The image came into the first buffer, as the image manager lists it.
    EXPECT_NE(result.out.find("items: visible tab 1/"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n  1 \"Scan1\" \""), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\n  2 \""), std::string::npos) << "one image only: " << result.out;
    // The choice is the manager's default source from now on.
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "twain.ini").find("Default Source=Orvantix Test Source"),
              std::string::npos);
    // The pictures are kept for a look.
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    for (const char* picture : {"select.png", "acquired.png"})
        EXPECT_TRUE(fs::copy_file(dir / picture, artefacts / (std::string("twain_") + picture),
                                  fs::copy_options::overwrite_existing))
            << picture;
    EXPECT_TRUE(fs::exists(dir / "Scan1.TIF"));
}

}  // namespace
