// The interactive parameter-file dialog answered inside its modal loop,
// and the colour drop-down's messages.
#include <gtest/gtest.h>

#include <win/modal_answers.h>
#include <zylutil/colour_dropdown.h>
#include <zylutil/palette16.h>
#include <zylutil/param_files.h>

#include <string>
#include <vector>

namespace {

struct Sample {
    LONG value = 0;
};

// Writer and reader must agree on the tag "Sample" and the key "Value", or a saved set could not
// be read back. The slot is the Sample that valueDesc put into the description, and the value is
// touched only if the tag could be set up.
BOOL writeValue(HPARAMIO io, void* slot)
{
    PT_TAG tag;
    return pt_InitTag(&tag, io, "Sample", -1, nullptr) &&
           pt_WriteLONG(&tag, "Value", -1, static_cast<Sample*>(slot)->value);
}

BOOL readValue(HPARAMIO io, void* slot)
{
    PT_TAG tag;
    return pt_InitTag(&tag, io, "Sample", -1, nullptr) &&
           pt_ReadLONG(&tag, "Value", -1, &static_cast<Sample*>(slot)->value);
}

// The description holds the pointer and not a copy, so the Sample must outlive it. Fields not set
// here stay zero.
PARAMFILE_DESC valueDesc(Sample* slot)
{
    PARAMFILE_DESC d{};
    d.writer = writeValue;
    d.reader = readValue;
    d.slot = slot;
    d.section = "Process";
    d.extension = "VAL";
    d.defaultSet = "default";
    return d;
}

// Names a set, lists what the dialog shows and presses one button.
struct Script {
    const char* name;
    int button;
    std::vector<std::string> rows;
};

// Runs as the handler inside the modal loop. The list (1001) is read before the name (1002) is set
// and the button pressed, so rows holds what the dialog showed on opening. Returning IDCANCEL
// closes the dialog with that answer, while 0 leaves the result to the button clicked.
int answerDialog(HWND dialog, void* context)
{
    auto* script = static_cast<Script*>(context);
    HWND list = GetDlgItem(dialog, 1001);
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT is given no buffer size, so set names in these tests must stay below 64
        // characters.
        char row[64] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(row));
        script->rows.push_back(row);
    }
    SetDlgItemText(dialog, 1002, script->name);
    if (script->button == IDCANCEL)
        return IDCANCEL;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(script->button, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, script->button)));
    return 0;
}

// The Delete button (1005) does not end the dialog, so the handler has to return an answer itself
// to leave the loop.
int deleteAndClose(HWND dialog, void* context)
{
    answerDialog(dialog, context);
    return IDCANCEL;
}

// The three runs build on each other: the set saved with 42 brings that value back over the 7, and
// is then deleted. The empty list on saving means that no sets were there before.
TEST(ParamFileDialog, SavesListsLoadsAndDeletes)
{
    Sample sample{42};
    PARAMFILE_DESC d = valueDesc(&sample);
    Script save{"first", 1004, {}};
    winSetModalDialogHandler(answerDialog, &save);
    char path[260] = "";
    EXPECT_EQ(io_FileEx(&d, IO_DIALOG, nullptr, path, sizeof path), IO_SAVED);
    // The file's extension comes from the description.
    EXPECT_NE(std::string(path).find("first.VAL"), std::string::npos) << path;
    EXPECT_TRUE(save.rows.empty());

    sample.value = 7;
    Script load{"first", 1003, {}};
    winSetModalDialogHandler(answerDialog, &load);
    EXPECT_EQ(io_File(&d, IO_DIALOG, nullptr), IO_LOADED);
    EXPECT_EQ(sample.value, 42);
    ASSERT_EQ(load.rows.size(), 1u);
    EXPECT_EQ(load.rows[0], "first");

    // Deleting keeps the dialog open; closing it answers Cancel.
    Script remove{"first", 1005, {}};
    winSetModalDialogHandler(deleteAndClose, &remove);
    EXPECT_EQ(io_File(&d, IO_DIALOG, nullptr), IDCANCEL);
    // The handler points to a local Script, so it is taken out before the test ends. The load that
    // follows opens no dialog.
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(io_File(&d, IO_LOAD, "first"), 0) << "the set was deleted";
}

TEST(ColourDropDown, SetGetAndClicks)
{
    ASSERT_TRUE(utlRegisterColourDropDown());
    HWND parent = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowEx(0, "ZylColourDropDown", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, parent,
                                  reinterpret_cast<HMENU>(1601), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    COLOURDD_RECORD r{};
    // The control checks the size field and answers 0 to a record that leaves it zero, as the last
    // message of this test shows.
    r.size = sizeof r;
    r.mask = 0x1011;
    r.kind = 1004;
    EXPECT_EQ(SendMessage(control, CDD_INIT, 0, reinterpret_cast<LPARAM>(&r)), 1);
    r.index = 9;
    EXPECT_EQ(SendMessage(control, CDD_SET, 0, reinterpret_cast<LPARAM>(&r)), 1);
    COLOURDD_RECORD got{};
    got.size = sizeof got;
    SendMessage(control, CDD_GET, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.index, 9);
    EXPECT_EQ(got.colour, utlPalette16Color(9));
    // A colour of its own (index 16) and a click that moves on to black.
    r.index = 16;
    r.colour = 0x123456;
    SendMessage(control, CDD_SET, 0, reinterpret_cast<LPARAM>(&r));
    SendMessage(control, CDD_GET, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.colour, 0x123456u);
    // The point (5, 5) lies inside the 60 by 20 control. From index 16 the click wraps round to 0.
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(control, CDD_GET, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.index, 0);
    EXPECT_EQ(got.colour, 0u);
    COLOURDD_RECORD wrong{};
    EXPECT_EQ(SendMessage(control, CDD_GET, 0, reinterpret_cast<LPARAM>(&wrong)), 0) << "a record without its size";
    // The control is a child and goes with its parent.
    DestroyWindow(parent);
}

}  // namespace
