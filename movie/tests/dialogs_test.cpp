// The progress window and the dialogs of the movie options, looked at as
// pictures and driven as a user would.
#include "movie_fixture.h"
#include "option_dialogs.h"

#include <kpx/buffers.h>
#include <windows.h>
#include <win/animate.h>
#include <zylbase/image_buffers.h>
#include <zylutil/profile.h>
#include <zylutil/progress_man.h>

#include <filesystem>

namespace {

class MovieDialogs : public MovieFixture {};

// Pictures stay as test artefacts for a look; other files go with the test.
std::string artefact(const std::string& name) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
        const std::filesystem::path dir = orvtest::binDir() / "test-artefacts";
        std::filesystem::create_directories(dir);
        return (dir / ("movie_" + name)).string();
    }
    return (orvtest::tempDir() / name).string();
}

TEST_F(MovieDialogs, ProgressWindowPlaysTheReelAndCountsFrames) {
    CZylProgressMan progress(amvGetProgressDlgResId());
    ASSERT_EQ(amvInitProgressDlg(&progress, "/data/movies/cells.avi", 12), AMV_OK);
    HWND window = progress.GetSafeHwnd();
    ASSERT_TRUE(window);
    char caption[100] = "";
    GetWindowText(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Writing file cells.avi");
    HWND reel = GetDlgItem(window, 1017);
    EXPECT_TRUE(SendMessage(reel, ACM_ISPLAYING, 0, 0));
    char line[100] = "";
    GetDlgItemText(window, 1028, line, sizeof line);
    EXPECT_STREQ(line, "Preparing...");
    // A frame written with the window moves it on.
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileOpen(&file, artefact("progress.avi").c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFO header{};
    tagAMV_INFO info{};
    amvSetInfoStruct(&info, 16, 8, 256, 1, 12, 10, FALSE);
    amvSetAVIStreamHeader(&header, info);
    ASSERT_EQ(AVIFileCreateStream(file, &stream, &header), AVIERR_OK);
    AVIFileRelease(file);
    const WORD image = makeImage(16, 8, 1, [](int x, int) { return DWORD(x * 9); });
    int frame = 4;
    EXPECT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_ERR_WRITE_STREAM);  // no format yet
    frame = 0;
    ASSERT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_OK);
    GetDlgItemText(window, 1028, line, sizeof line);
    EXPECT_STREQ(line, "Processing frame 1 of 12");
    EXPECT_EQ(SendDlgItemMessage(window, 1016, PBM_GETPOS, 0, 0), 1);
    ASSERT_TRUE(winRenderWindowToImage(window, artefact("progress.png").c_str()));
    // The reel's blue spokes are in the picture.
    const orvtest::ToolResult pillow = orvtest::runTool(
        orvtest::kPython, {"-c", "import sys; from PIL import Image; "
                                 "print((90, 90, 200) in set(Image.open(sys.argv[1]).convert('RGB').getdata()))",
                           artefact("progress.png")});
    EXPECT_EQ(pillow.out, "True\n") << pillow.err;
    // Cancel stops the next frame.
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_CANCELLED);
    EXPECT_EQ(frame, 1);
    AVIStreamRelease(stream);
}

TEST_F(MovieDialogs, OptionsDialogShowsTheMoviesProperties) {
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, 1, 64, 48, 256, 5);
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 64, 48, "Create Movie from Image Buffer Selection"), AMV_OK);
    answer.fileName = artefact("options.avi");
    answer.frameRate = 4;
    answer.blendingFrames = 3;
    std::string frames, length, size, compressor, title;
    answer.onDialog = [&](HWND dialog) {
        SetDlgItemInt(dialog, 1095, 4, FALSE);
        SetDlgItemInt(dialog, 1096, 3, FALSE);
        char text[200] = "";
        GetDlgItemText(dialog, 1057, text, sizeof text);
        frames = text;
        GetDlgItemText(dialog, 1059, text, sizeof text);
        length = text;
        GetDlgItemText(dialog, 1058, text, sizeof text);
        size = text;
        GetDlgItemText(dialog, 1068, text, sizeof text);
        compressor = text;
        GetWindowText(dialog, text, sizeof text);
        title = text;
        winRenderWindowToImage(dialog, artefact("options.png").c_str());
    };
    ASSERT_EQ(amvUserFillInfoDialog(&info, &dialogInfo), AMV_OK);
    EXPECT_EQ(frames, "17");  // 5 + 4 × 3
    EXPECT_EQ(length, "4.25 seconds");
    EXPECT_EQ(size, "64 x 48 pixels");
    EXPECT_EQ(compressor, "Run Length Encoder");
    EXPECT_EQ(title, "Create Movie from Image Buffer Selection");
    EXPECT_EQ(info.frameRate, 4u);
    EXPECT_EQ(dialogInfo.blendingFrames, 3u);
    EXPECT_EQ(std::string(dialogInfo.fileName), answer.fileName);
    EXPECT_EQ(appGetProfileInt("avimaker", "FrameRate", 0, 3), 4);
    EXPECT_EQ(appGetProfileInt("avimaker", "BlendingFrames", 0, 3), 3);
    EXPECT_TRUE(std::filesystem::exists(artefact("options.png")));
    amvCleanUpDlgInfo(&dialogInfo);
}

TEST_F(MovieDialogs, GermanShowsTheLengthWithADecimalComma) {
    // The library has no German templates: the English dialog stands in.
    appWriteProfileInt("System", "Language", 0, 1);
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, 1, 64, 48, 256, 5);
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 64, 48, "t"), AMV_OK);
    answer.fileName = artefact("german.avi");
    std::string length;
    answer.onDialog = [&](HWND dialog) {
        SetDlgItemInt(dialog, 1095, 4, FALSE);
        SetDlgItemInt(dialog, 1096, 3, FALSE);
        char text[200] = "";
        GetDlgItemText(dialog, 1059, text, sizeof text);
        length = text;
    };
    const DWORD result = amvUserFillInfoDialog(&info, &dialogInfo);
    appWriteProfileInt("System", "Language", 1, 1);
    ASSERT_EQ(result, AMV_OK);
    EXPECT_EQ(length, "4,25 seconds");
    amvCleanUpDlgInfo(&dialogInfo);
}

TEST(MovieDialogTexts, CommonDialogFailuresByName) {
    const struct {
        DWORD code;
        const char* name;
    } cases[] = {{0x0001, "STRUCTSIZE"},     {0x0002, "INITIALIZATION"},  {0x0003, "NOTEMPLATE"},
                 {0x0004, "NOHINSTANCE"},    {0x0005, "LOADSTRFAILURE"},  {0x0006, "FINDRESFAILURE"},
                 {0x0007, "LOADRESFAILURE"}, {0x0008, "LOCKRESFAILURE"},  {0x0009, "MEMALLOCFAILURE"},
                 {0x000A, "MEMLOCKFAILURE"}, {0x000B, "NOHOOK"},          {0x3001, "SUBCLASSFAILURE"},
                 {0x3002, "INVALIDFILENAME"}, {0x3003, "BUFFERTOOSMALL"}, {0xFFFF, "DIALOGFAILURE"},
                 {0, ""},                    {0x000C, ""},                {0x1001, ""}};
    for (const auto& c : cases) EXPECT_EQ(avimaker::commonDialogErrorName(c.code), c.name) << c.code;
}

TEST_F(MovieDialogs, WaveletMoviesOfOddSizesAreRoundedToFour) {
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, 3, 641, 481, 512, 2);
    info.compressor = mmioFOURCC('i', 'v', '5', '0');
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 641, 481, "t"), AMV_OK);
    answer.fileName = artefact("wavelet.avi");
    ASSERT_EQ(amvUserFillInfoDialog(&info, &dialogInfo), AMV_OK);
    EXPECT_EQ(info.width, 640u);
    EXPECT_EQ(info.height, 480u);
    EXPECT_TRUE(dialogInfo.flags & AMV_DLG_CUSTOM_SIZE);
    amvCleanUpDlgInfo(&dialogInfo);
}

TEST_F(MovieDialogs, SizeDialogKeepsTheRatio) {
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, 1, 200, 100, 256, 2);
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 200, 100, "t"), AMV_OK);
    answer.fileName = artefact("sized.avi");
    std::string original;
    answer.onDialog = [&](HWND dialog) {
        if (GetDlgItem(dialog, 1077)) {  // the size dialog, opened from the options
            char text[100] = "";
            GetDlgItemText(dialog, 1070, text, sizeof text);
            original = text;
            SendMessage(dialog, WM_COMMAND, 1077, 0);
            CheckDlgButton(dialog, 1077, BST_CHECKED);
            CheckDlgButton(dialog, 1081, BST_CHECKED);
            SetDlgItemInt(dialog, 1071, 51, FALSE);  // the height follows: 25.5 rounds to 26
            SendMessage(dialog, WM_COMMAND, 1077, 0);
        } else if (GetDlgItem(dialog, 1079) && original.empty()) {
            SendMessage(dialog, WM_COMMAND, 1079, 0);  // "Change Size..."
        }
    };
    ASSERT_EQ(amvUserFillInfoDialog(&info, &dialogInfo), AMV_OK);
    EXPECT_EQ(original, "200 x 100 pixels");
    EXPECT_EQ(info.width, 51u);
    EXPECT_EQ(info.height, 26u);
    EXPECT_TRUE(dialogInfo.flags & AMV_DLG_CUSTOM_SIZE);
    amvCleanUpDlgInfo(&dialogInfo);
}

TEST_F(MovieDialogs, CompressionOptionsAreStoredOnOk) {
    answer.onDialog = [](HWND dialog) {
        // "No compression" is the last entry.
        CheckDlgButton(dialog, 1056, BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, 1056, 0);
    };
    appWriteProfileInt("avimaker", "CompressorGray8", int(mmioFOURCC('m', 'r', 'l', 'e')), 3);
    EXPECT_EQ(aviOptions(1, 256), IDOK);
    EXPECT_EQ(appGetProfileInt("avimaker", "CompressorGray8", -1, 3), 0);
    EXPECT_EQ(appGetProfileInt("avimaker", "Compressor", -1, 3), 0);
    answer.button = IDCANCEL;
    answer.onDialog = [](HWND dialog) {
        CheckDlgButton(dialog, 1056, BST_CHECKED);
        SendMessage(dialog, WM_COMMAND, 1056, 0);
    };
    EXPECT_EQ(aviOptions(1, 256), IDCANCEL);
    EXPECT_EQ(appGetProfileInt("avimaker", "CompressorGray8", -1, 3), 0);
}

}  // namespace
