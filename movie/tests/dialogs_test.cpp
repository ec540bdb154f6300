// The progress window and the dialogs of the movie options, looked at as
// pictures and driven as a user would.
#include "movie_fixture.h"
#include "option_dialogs.h"

#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>
#include <windows.h>
#include <win/animate.h>
#include <zylbase/file_preview.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylutil/profile.h>
#include <zylutil/progress_man.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

class MovieDialogs : public MovieFixture {};

// Pictures stay as test artefacts for a look; other files go with the test.
std::string artefact(const std::string& name) {
    // The length test keeps the subtraction from wrapping below zero on short names, and a bare
    // ".png" is not taken for a picture. "options.png" becomes movie_options.png in the artefact
    // folder, while "options.avi" goes to the temporary folder under its own name.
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
    // Only the last part of the path reaches the caption; the folder is dropped.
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
    // The file is released here and the stream kept, as all the writes below go through the stream
    // alone.
    AVIFileRelease(file);
    const WORD image = makeImage(16, 8, 1, [](int x, int) { return DWORD(x * 9); });
    // The start number decides the outcome: at frame 4 the stream has no format and the write
    // fails, while at frame 0 the same image and stream succeed.
    int frame = 4;
    EXPECT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_ERR_WRITE_STREAM);  // no format yet
    // Set again because the counter is passed by address and the next call has to begin at the
    // first frame.
    frame = 0;
    ASSERT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_OK);
    GetDlgItemText(window, 1028, line, sizeof line);
    EXPECT_STREQ(line, "Processing frame 1 of 12");
    // The bar and the text both follow the counter, which the one successful write took from 0 to
    // 1.
    EXPECT_EQ(SendDlgItemMessage(window, 1016, PBM_GETPOS, 0, 0), 1);
    ASSERT_TRUE(winRenderWindowToImage(window, artefact("progress.png").c_str()));
    // The reel's blue spokes are in the picture.
    const orvtest::ToolResult pillow = orvtest::runTool(
        orvtest::kPython, {"-c", "import sys; from PIL import Image; "
                                 "print((90, 90, 200) in set(Image.open(sys.argv[1]).convert('RGB').getdata()))",
                           artefact("progress.png")});
    // The script prints Python's own word for the membership test, with a line end. Its error
    // output is shown when the check fails, for instance if Pillow can't be imported.
    EXPECT_EQ(pillow.out, "True\n") << pillow.err;
    // Cancel stops the next frame.
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    // The cancelled call returns before counting, so the frame number stays at 1 from the write
    // before.
    EXPECT_EQ(amvFBIntoStream(image, stream, &frame, 0, 12, &progress), AMV_CANCELLED);
    EXPECT_EQ(frame, 1);
    AVIStreamRelease(stream);
}

TEST_F(MovieDialogs, OptionsDialogShowsTheMoviesProperties) {
    tagAMV_INFO info{};
    // The last argument is the number of images, 5, from which the dialog works out the frame
    // count and the length.
    amvLoadAmvInfo(&info, 1, 64, 48, 256, 5);
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 64, 48, "Create Movie from Image Buffer Selection"), AMV_OK);
    answer.fileName = artefact("options.avi");
    answer.frameRate = 4;
    answer.blendingFrames = 3;
    std::string frames, length, size, compressor, title;
    // This runs before the fixture fills in its own answers, so the rate and the blending are set
    // here too. Otherwise the labels read below would still show the values the dialog opened
    // with.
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
    // Five images have four gaps, with three blended frames in each.
    EXPECT_EQ(frames, "17");  // 5 + 4 × 3
    // 17 frames at 4 per second last 4.25 seconds.
    EXPECT_EQ(length, "4.25 seconds");
    EXPECT_EQ(size, "64 x 48 pixels");
    EXPECT_EQ(compressor, "Run Length Encoder");
    EXPECT_EQ(title, "Create Movie from Image Buffer Selection");
    EXPECT_EQ(info.frameRate, 4u);
    EXPECT_EQ(dialogInfo.blendingFrames, 3u);
    EXPECT_EQ(std::string(dialogInfo.fileName), answer.fileName);
    // Both choices also went to the profile. The defaults asked for here, 0, differ from the
    // expected values, so a missing entry can't pass.
    EXPECT_EQ(appGetProfileInt("avimaker", "FrameRate", 0, 3), 4);
    EXPECT_EQ(appGetProfileInt("avimaker", "BlendingFrames", 0, 3), 3);
    EXPECT_TRUE(std::filesystem::exists(artefact("options.png")));
    // Every amvLoadDlgInfo in these tests is paired with this call once the dialog data has been
    // read.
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
    // The result is kept in a variable so that the language can be put back before it is asserted.
    // A failing ASSERT returns at once and would leave the changed setting to later tests.
    const DWORD result = amvUserFillInfoDialog(&info, &dialogInfo);
    appWriteProfileInt("System", "Language", 1, 1);
    ASSERT_EQ(result, AMV_OK);
    // The same 17 frames at 4 per second as in the English test. Only the decimal sign changes, as
    // the word "seconds" comes from the English template.
    EXPECT_EQ(length, "4,25 seconds");
    amvCleanUpDlgInfo(&dialogInfo);
}

// A plain TEST, because the lookup is a pure function and needs no started host.
TEST(MovieDialogTexts, CommonDialogFailuresByName) {
    // The last row holds codes that must give an empty name: 0, which stands for no error, 0x000C
    // just past the low run, and 0x1001 between the two groups.
    const struct {
        DWORD code;
        const char* name;
    } cases[] = {{0x0001, "STRUCTSIZE"},     {0x0002, "INITIALIZATION"},  {0x0003, "NOTEMPLATE"},
                 {0x0004, "NOHINSTANCE"},    {0x0005, "LOADSTRFAILURE"},  {0x0006, "FINDRESFAILURE"},
                 {0x0007, "LOADRESFAILURE"}, {0x0008, "LOCKRESFAILURE"},  {0x0009, "MEMALLOCFAILURE"},
                 {0x000A, "MEMLOCKFAILURE"}, {0x000B, "NOHOOK"},          {0x3001, "SUBCLASSFAILURE"},
                 {0x3002, "INVALIDFILENAME"}, {0x3003, "BUFFERTOOSMALL"}, {0xFFFF, "DIALOGFAILURE"},
                 {0, ""},                    {0x000C, ""},                {0x1001, ""}};
    // The failing code is printed, since an empty or wrong name alone would not tell which row it
    // was.
    for (const auto& c : cases) EXPECT_EQ(avimaker::commonDialogErrorName(c.code), c.name) << c.code;
}

TEST_F(MovieDialogs, WaveletMoviesOfOddSizesAreRoundedToFour) {
    tagAMV_INFO info{};
    amvLoadAmvInfo(&info, 3, 641, 481, 512, 2);
    // Set after the load, which fills the structure, so that the load can't replace it.
    info.compressor = mmioFOURCC('i', 'v', '5', '0');
    tagAMV_DLGINFO dialogInfo{};
    ASSERT_EQ(amvLoadDlgInfo(&dialogInfo, 641, 481, "t"), AMV_OK);
    answer.fileName = artefact("wavelet.avi");
    ASSERT_EQ(amvUserFillInfoDialog(&info, &dialogInfo), AMV_OK);
    // 641 and 481 each lie one above a multiple of four, so the movie becomes 640 x 480.
    EXPECT_EQ(info.width, 640u);
    EXPECT_EQ(info.height, 480u);
    // The flag is set although nobody opened the size dialog, because the movie no longer has the
    // size of its images.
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
    // The handler runs for both dialogs, one inside the other. The options dialog comes first and
    // has no control 1077, so the second branch presses 1079. That opens the size dialog, and this
    // function is entered again for it before the outer call returns.
    answer.onDialog = [&](HWND dialog) {
        if (GetDlgItem(dialog, 1077)) {  // the size dialog, opened from the options
            char text[100] = "";
            // Read before anything is changed. The text also marks the size dialog as visited:
            // once it is filled, the options branch won't open that dialog a second time.
            GetDlgItemText(dialog, 1070, text, sizeof text);
            original = text;
            SendMessage(dialog, WM_COMMAND, 1077, 0);
            // CheckDlgButton only changes the mark and sends the dialog no notice, which is why
            // WM_COMMAND is sent separately.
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
    // The size typed in the inner dialog reaches the movie's data only through OK in both dialogs,
    // which the fixture's handler returns for each.
    EXPECT_EQ(info.width, 51u);
    EXPECT_EQ(info.height, 26u);
    EXPECT_TRUE(dialogInfo.flags & AMV_DLG_CUSTOM_SIZE);
    amvCleanUpDlgInfo(&dialogInfo);
}

TEST_F(MovieDialogs, CompressionOptionsAreStoredOnOk) {
    answer.onDialog = [](HWND dialog) {
        // "No compression" is the last entry.
        CheckDlgButton(dialog, 1056, BST_UNCHECKED);
        // Clearing the box does not tell the dialog, so the click is sent as well for it to act on
        // the new state.
        SendMessage(dialog, WM_COMMAND, 1056, 0);
    };
    // Starts from a real compressor, so that the 0 read afterwards must have been written by OK.
    appWriteProfileInt("avimaker", "CompressorGray8", int(mmioFOURCC('m', 'r', 'l', 'e')), 3);
    EXPECT_EQ(aviOptions(1, 256), IDOK);
    // The default of -1 tells an entry that is missing from one stored as 0.
    EXPECT_EQ(appGetProfileInt("avimaker", "CompressorGray8", -1, 3), 0);
    EXPECT_EQ(appGetProfileInt("avimaker", "Compressor", -1, 3), 0);
    // The second round ticks the box again but leaves by Cancel. The stored 0 must survive, which
    // shows that ticking alone writes nothing.
    answer.button = IDCANCEL;
    answer.onDialog = [](HWND dialog) {
        CheckDlgButton(dialog, 1056, BST_CHECKED);
        SendMessage(dialog, WM_COMMAND, 1056, 0);
    };
    EXPECT_EQ(aviOptions(1, 256), IDCANCEL);
    EXPECT_EQ(appGetProfileInt("avimaker", "CompressorGray8", -1, 3), 0);
}

}  // namespace

namespace movie_file_choice_test {

// The file choice's chooser window, looked at before and after the user
// selects an image: the preview beside the list shows it.
struct FileChoiceLook {
    // The caller fills in the three paths before the dialog opens; the rectangle and the button
    // text come back from lookAtFileChoice.
    std::string pictureFile;  // the selected image
    std::string before, after;  // the rendered chooser
    RECT picture{};             // the preview control within the chooser's window
    std::string okText;
};

// Runs inside the chooser's modal loop, called from the fixture's handler. A failing ASSERT leaves
// only this function, so the dialog is still answered and the test goes on with what was filled
// in.
void lookAtFileChoice(HWND chooser, FileChoiceLook& look) {
    ASSERT_TRUE(winRenderWindowToImage(chooser, look.before.c_str()));
    HWND list = ::GetDlgItem(chooser, AFX_IDC_FILE_LIST);
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    // The list is searched for the file name without its folder. The string is kept in a variable
    // because `find` holds only a pointer to its characters.
    const std::string name = std::filesystem::path(look.pictureFile).filename().string();
    find.psz = name.c_str();
    // Starting after index -1 searches from the first item. The result is -1 if no item has that
    // text.
    const int item = int(::SendMessage(list, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
    EXPECT_GE(item, 0);
    LVITEM state{};
    // The mask names the bits to change and the state gives their new values; here both are
    // switched on.
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
    ASSERT_TRUE(winRenderWindowToImage(chooser, look.after.c_str()));
    HWND picture = nullptr;
    // The preview is not a direct child of the chooser but sits in one of its child windows.
    // GetDlgItem looks only at direct children, so each child is asked in turn until one has it.
    for (HWND c = ::GetWindow(chooser, GW_CHILD); c && !picture; c = ::GetWindow(c, GW_HWNDNEXT))
        picture = ::GetDlgItem(c, IDC_FILE_PREVIEW_PICTURE);
    EXPECT_NE(picture, nullptr);
    RECT frame{};
    ::GetWindowRect(chooser, &frame);
    // Both rectangles are in screen coordinates. Taking off the chooser's corner gives positions
    // within its window, which are the pixel positions in the rendered picture.
    if (picture) ::GetWindowRect(picture, &look.picture);
    ::OffsetRect(&look.picture, -frame.left, -frame.top);
    ::InflateRect(&look.picture, -3, -3);  // inside the sunken edge
    char ok[64] = "";
    ::GetDlgItemText(chooser, IDOK, ok, sizeof ok);
    look.okText = ok;
}

// Dark and light pixels inside the rectangle of the PNG, read by Pillow.
std::pair<int, int> darkAndLightPixels(const std::string& png, const RECT& r) {
    // Right and bottom are excluded, as in a RECT. Values from 40 to 250 count as neither dark nor
    // light, so a mid grey background adds to neither sum.
    const std::string count =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('L')\n"
        "l, t, r, b = (int(v) for v in sys.argv[2:6])\n"
        "values = [im.getpixel((x, y)) for x in range(l, r) for y in range(t, b)]\n"
        "print(sum(1 for v in values if v < 40), sum(1 for v in values if v > 250))\n";
    const auto pixels = orvtest::runTool("/usr/bin/python3", {"-c", count, png, std::to_string(r.left), std::to_string(r.top),
                                                              std::to_string(r.right), std::to_string(r.bottom)});
    EXPECT_EQ(pixels.exitCode, 0) << pixels.err;
    // Starting at -1 keeps output that can't be read from passing for a count of zero.
    int dark = -1, light = -1;
    EXPECT_EQ(std::sscanf(pixels.out.c_str(), "%d %d", &dark, &light), 2) << pixels.out;
    return {dark, light};
}

TEST_F(MovieDialogs, FileChoicePreviewsTheSelectedImageAndSaysContinue) {
    // Left half black, right half white.
    const WORD image = makeImage(32, 16, 1, [](int x, int) { return x < 16 ? 0u : 255u; });
    FileChoiceLook look;
    look.pictureFile = moviePath("halves.tif");
    ASSERT_TRUE(imgSave(image, look.pictureFile.c_str(), 0));
    imgFree(image);
    look.before = artefact("file_choice_before.png");
    look.after = artefact("file_choice_preview.png");
    // `look` is captured by reference, which works because the chooser opens and closes within the
    // call below.
    answer.onDialog = [&look](HWND chooser) { lookAtFileChoice(chooser, look); };
    answer.button = IDCANCEL;
    // The chooser starts in the image's own folder, so the file is in its list when the handler
    // looks for it.
    const std::string folder = std::filesystem::path(look.pictureFile).parent_path().string();
    EXPECT_EQ(imgWriteAVIFromFileSelection(folder.c_str()), DWORD(AMV_CANCELLED));
    // One dialog only: after Cancel in the chooser the options dialog does not follow.
    EXPECT_EQ(answer.dialogsSeen, 1);

    EXPECT_EQ(look.okText, "Continue");
    // Guards the counts below: a missing or collapsed preview would give an empty rectangle, and
    // the zeros expected before the selection would then prove nothing.
    ASSERT_GT(look.picture.right - look.picture.left, 40);
    const auto [darkBefore, lightBefore] = darkAndLightPixels(look.before, look.picture);
    EXPECT_EQ(darkBefore, 0) << "nothing previewed before a selection";
    EXPECT_EQ(lightBefore, 0);
    // The 32 x 16 image fitted into the preview: two squares of about 48 x 48.
    const auto [dark, light] = darkAndLightPixels(look.after, look.picture);
    // A square of 48 x 48 has 2304 pixels, so 1500 leaves room for the trimmed edge and for
    // scaling, yet still needs most of each half to be visible.
    EXPECT_GT(dark, 1500);
    EXPECT_GT(light, 1500);
    // The halves are equally wide, so a large difference would mean that the image is shifted or
    // cut off on one side.
    EXPECT_NEAR(dark, light, 200);
}

}  // namespace movie_file_choice_test
