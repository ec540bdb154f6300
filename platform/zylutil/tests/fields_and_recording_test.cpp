// Numeric fields, the palette control, path splitting and macro recording.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "zylutil/macro_recording.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/palette16.h"
#include "zylutil/paths.h"

namespace {

TEST(NumericFields, ShowTheVariableAndTakeOnlyNumbersInTheRange) {
    HWND edit = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    double value = 2.5;
    // Binding the field also shows the variable's value at once, so the text is "2.5" before any
    // update.
    ASSERT_TRUE(nedInit(edit, &value, 0.0, 10.0));
    char text[32] = "";
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "2.5");
    struct Case {
        const char* text;
        bool taken;
        double value;
    };
    // The cases run in order on one variable, and a refused text leaves the value of the case
    // before. "11" is above 10 and keeps 7.25, "3,5" is taken with a decimal comma as 3.5, and the
    // empty text keeps that. "1e1" is exactly 10, so the upper limit itself is allowed.
    for (const Case& c : {Case{"7.25", true, 7.25}, Case{"11", false, 7.25}, Case{"abc", false, 7.25},
                          Case{"3,5", true, 3.5}, Case{"", false, 3.5}, Case{"1e1", true, 10.0}}) {
        SetWindowText(edit, c.text);
        EXPECT_EQ(nedUpdate(edit, TRUE) != FALSE, c.taken) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    WORD ticks = 1;
    // Binds the same edit field again, now to a WORD, so the type of the variable decides which
    // numbers are taken. The 3 accepted below is again the upper limit.
    ASSERT_TRUE(nedInit(edit, &ticks, 0, 3));
    SetWindowText(edit, "2.5");
    EXPECT_FALSE(nedUpdate(edit, TRUE));  // a word takes whole numbers
    SetWindowText(edit, "3");
    EXPECT_TRUE(nedUpdate(edit, TRUE));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(nedUpdate(nullptr, TRUE));
    DestroyWindow(edit);
}

TEST(Palette16, SelectionAndMixedState) {
    // The window class has to be registered before CreateWindowEx can use its name.
    ASSERT_TRUE(utlRegisterPalette16());
    HWND palette = CreateWindowEx(0, "ZylPalette16", "", WS_POPUP, 0, 0, 160, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(palette);
    EXPECT_EQ(SendMessage(palette, PAL16_GETSEL, 0, 0), -1);  // mixed until set
    SendMessage(palette, PAL16_SETSEL, 9, 0);
    EXPECT_EQ(SendMessage(palette, PAL16_GETSEL, 0, 0), 9);
    // A click on the second row's first cell chooses colour 8.
    SendMessage(palette, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 30));
    // The window is 160 by 40 with two rows, so y = 30 falls in the second row, and x = 5 in its
    // first cell. Eight cells come before it, numbered 0 to 7.
    EXPECT_EQ(SendMessage(palette, PAL16_GETSEL, 0, 0), 8);
    // Setting -1 returns the control to the mixed state it had when it was created.
    SendMessage(palette, PAL16_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(SendMessage(palette, PAL16_GETSEL, 0, 0), -1);
    EXPECT_EQ(utlPalette16Color(9), RGB(255, 0, 0));
    DestroyWindow(palette);
}

TEST(Paths, SplitIntoFolderNameAndExtension) {
    char folder[64], name[64], extension[16];
    // The dot in "run.1" belongs to the folder and starts no extension. The folder keeps its final
    // separator and the extension its dot, so the three parts joined give the whole path again.
    ASSERT_TRUE(sysSplitPathEx("/data/run.1/Peak.DGM", folder, sizeof folder, name, sizeof name, extension,
                               sizeof extension));
    EXPECT_STREQ(folder, "/data/run.1/");
    EXPECT_STREQ(name, "Peak");
    EXPECT_STREQ(extension, ".DGM");
    // Backslashes separate folders too, and a name without a dot gives an empty extension rather
    // than a failure.
    ASSERT_TRUE(sysSplitPathEx("C:\\old\\noext", folder, sizeof folder, name, sizeof name, extension, sizeof extension));
    EXPECT_STREQ(folder, "C:\\old\\");
    EXPECT_STREQ(name, "noext");
    EXPECT_STREQ(extension, "");
    EXPECT_FALSE(sysSplitPathEx(nullptr, nullptr, 0, nullptr, 0, nullptr, 0));
}

TEST(MacroRecording, LinesOnlyWhileRecording) {
    recClearRecordedText();
    // Dropped because recording is off. The final text therefore holds this line once, from the
    // second call.
    EXPECT_EQ(recPrintf("Option.%s=%s;\r\n", "DgmLines", "1"), 0);
    recEnable(TRUE);
    recPrintf("Option.%s=%s;\r\n", "DgmLines", "1");
    char value[8];
    // A nonzero WORD counts as true, so 5 becomes "1" and not "5".
    const WORD on = 5, word = 3;
    ASSERT_TRUE(recType2String(REC_TYPE_BOOL, &on, value, sizeof value));
    EXPECT_STREQ(value, "1");
    ASSERT_TRUE(recType2String(REC_TYPE_WORD, &word, value, sizeof value));
    EXPECT_STREQ(value, "3");
    const int whole = -12;
    ASSERT_TRUE(recType2String(REC_TYPE_INT, &whole, value, sizeof value));
    EXPECT_STREQ(value, "-12");
    const double zoom = 1.5, third = 1.0 / 3;
    ASSERT_TRUE(recType2String(REC_TYPE_DOUBLE, &zoom, value, sizeof value));
    EXPECT_STREQ(value, "1.5");
    // A third has more digits than the 7 characters that fit beside the terminator. The call fails
    // instead of giving a shortened number, which would change the value in the macro.
    EXPECT_FALSE(recType2String(REC_TYPE_DOUBLE, &third, value, sizeof value)) << "too long for the buffer";
    // A type that is not known is refused, even though the value itself would fit.
    EXPECT_FALSE(recType2String(99, &word, value, sizeof value));
    EXPECT_FALSE(recType2String(REC_TYPE_TEXT, "far too long", value, sizeof value));
    char text[64] = "";
    recGetRecordedText(text, sizeof text);
    EXPECT_STREQ(text, "Option.DgmLines=1;\r\n");
    // The recorder is shared by the whole program, so it is switched off and emptied for the tests
    // that follow.
    recEnable(FALSE);
    recClearRecordedText();
}

TEST(MacroRecording, TextGoesInAsItIs) {
    recClearRecordedText();
    EXPECT_EQ(recText("{\r\n"), 0) << "not recording";
    recEnable(TRUE);
    EXPECT_EQ(recText("{\r\n"), 3);
    // The result is the number of characters added: 2 spaces, 19 for the call with its semicolon,
    // and 2 for the line end make 23. The percent sign would be read as a conversion if the text
    // went through recPrintf.
    EXPECT_EQ(recText("  thrLoad(\"100%.th\");\r\n"), 23);
    char text[64] = "";
    recGetRecordedText(text, sizeof text);
    EXPECT_STREQ(text, "{\r\n  thrLoad(\"100%.th\");\r\n") << "no formatting of the text";
    recEnable(FALSE);
    recClearRecordedText();
}

}  // namespace
