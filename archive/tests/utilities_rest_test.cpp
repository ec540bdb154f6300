// The rest of the archive's utilities: a field's pick list in a combo box,
// fitting a text with "...", a file dialog's multiple selection, copying
// folders with images converted, and the size of a new image file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "copy_image_file.h"
#include "fields.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/overlays.h"
#include "orvtest/orvtest.h"
#include "settings.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

namespace {

namespace fs = std::filesystem;

using UtilitiesRest = ArchiveTest;

// Reads the entries by index from the control itself, so the vector keeps the combo's own order
// and one comparison with a literal list checks contents and order together.
std::vector<std::string> comboItems(HWND combo) {
    std::vector<std::string> out;
    const int n = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is given no buffer length, so an entry may have at most 127 characters plus
        // the terminator.
        char text[128] = {};
        ::SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

TEST_F(UtilitiesRest, PickListFillsTheComboInListOrder) {
    createArchive("Picks");
    CArcDoc& doc = active();
    // The combo is addressed as control 1002 of a parent window, so a parent must exist; a hidden
    // STATIC popup does as well as a real dialog here.
    const HWND dialog = ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND combo = ::CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 80, dialog,
                                        reinterpret_cast<HMENU>(1002), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
    // FillFieldCombo takes a position in the field table, not a field id, so the position of id 4
    // is looked up first. The -1 for "not found" is stopped by the assertion before it can be used
    // as an index.
    const int index = [&] {
        for (size_t i = 0; i < doc.FieldTable().size(); ++i)
            if (doc.FieldTable()[i].id == 4) return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(index, 0);
    const ARC_FIELD& title = doc.FieldTable()[static_cast<size_t>(index)];
    // No pick list table yet: the box is emptied and the failure reported.
    answers = {IDOK};
    arcUtil().FillFieldCombo(dialog, &doc, index, 1002, nullptr);
    // The "stale" entry was added beforehand so that an empty combo proves it was cleared, not
    // just never filled.
    EXPECT_TRUE(comboItems(combo).empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("(3078)"), std::string::npos) << boxes[0];

    // The 4 in the table name is the id of the field looked up above, and the value column bears
    // the field's own name. Both have to match for the list to be found.
    const std::string table = "Picklist 4";
    const DB_FIELDDESC position = arcDescribeField("Position", DB_LONG);
    const DB_FIELDDESC value = arcDescribeField(title.name, DB_TEXT, 50);
    ASSERT_EQ(dbCreateTable(doc.Database(), table.c_str(), &position, nullptr, nullptr), 0);
    ASSERT_EQ(dbAppendField(doc.Database(), table.c_str(), &value), 0);
    // The rows go in as 3, 1, 2, so the expected order 1, 2, 3 cannot come from the order of
    // insertion.
    for (const char* row : {"(3, 'Radiolaria')", "(1, 'Diatoms')", "(2, 'Foraminifera')"})
        ASSERT_EQ(dbExecSQL(doc.Database(),
                            ("insert into [" + table + "] ([Position], [" + title.name + "]) values " + row).c_str()),
                  0);
    // Emptied here so that the check for no boxes further down covers this call and the two after
    // it.
    boxes.clear();
    arcUtil().FillFieldCombo(dialog, &doc, index, 1002, nullptr);
    EXPECT_EQ(comboItems(combo), (std::vector<std::string>{"Diatoms", "Foraminifera", "Radiolaria"}));
    EXPECT_TRUE(boxes.empty());
    // The entry given takes the place of the table's; a missing control
    // changes nothing and reports nothing.
    arcUtil().FillFieldCombo(dialog, &doc, -1, 1002, &title);
    EXPECT_EQ(comboItems(combo).size(), 3u);
    arcUtil().FillFieldCombo(dialog, &doc, index, 1003, nullptr);
    EXPECT_EQ(comboItems(combo).size(), 3u);
    EXPECT_TRUE(boxes.empty());
    ::DestroyWindow(dialog);
}

TEST_F(UtilitiesRest, FitTextShortensWithDots) {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const auto widthOf = [&](const std::string& text) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const std::string full = "Radiolaria from the Pacific";
    std::string text = full;
    CArcUtil::FitText(dc, widthOf(full), &text, nullptr);
    EXPECT_EQ(text, full) << "a text as wide as the room stays";
    // The room is exactly as wide as "Radiolaria...", yet that text is not accepted: a shortened
    // text must be strictly narrower than the room, while an unshortened one may fill it.
    const int room = widthOf("Radiolaria...");
    text = full;
    CArcUtil::FitText(dc, room, &text, nullptr);
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    // rfind with start 0 can only match at the beginning, so this asks whether the text without
    // its dots is a prefix of the full one.
    EXPECT_EQ(full.rfind(text.substr(0, text.size() - 3), 0), 0u);
    EXPECT_LT(widthOf(text), room);
    // One character more would not have fitted.
    EXPECT_GE(widthOf(full.substr(0, text.size() - 2) + "..."), room);
    text = full;
    // One pixel is too narrow even for the dots. They stay all the same, so a result can be wider
    // than the room.
    CArcUtil::FitText(dc, 1, &text, nullptr);
    EXPECT_EQ(text, "...");
    ::DeleteDC(dc);
}

TEST_F(UtilitiesRest, FileListOfAMultipleSelection) {
    std::vector<std::string> out;
    EXPECT_FALSE(CArcUtil::ExpandFileList(nullptr, &out, false));
    // This is the layout a file dialog returns for several files: the folder, then the bare names,
    // each ended by a null, with an empty string as the end. The literal's own terminator supplies
    // that last null.
    const char several[] = "/data/run1\0a.tif\0notes.txt\0b.png\0";
    ASSERT_TRUE(CArcUtil::ExpandFileList(several, &out, false));
    EXPECT_EQ(out, (std::vector<std::string>{"/data/run1/a.tif", "/data/run1/notes.txt", "/data/run1/b.png"}));
    // ExpandFileList appends to the vector, so it is emptied between the two runs; the "kept"
    // entry below shows the appending.
    out.clear();
    ASSERT_TRUE(CArcUtil::ExpandFileList(several, &out, true));
    EXPECT_EQ(out, (std::vector<std::string>{"/data/run1/a.tif", "/data/run1/b.png"}));
    out = {"kept"};
    // With a single file the first string is already the full path and no names follow it, so
    // nothing is joined.
    const char one[] = "/data/run1/a.tif\0";
    ASSERT_TRUE(CArcUtil::ExpandFileList(one, &out, true));
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "/data/run1/a.tif"}));
}

TEST_F(UtilitiesRest, FolderCopiedWithImagesConverted) {
    const std::string src = folder("src"), dst = folder("dst");
    fs::create_directories(src);
    fs::create_directories(dst);
    const WORD image = imgAlloc(12, 8, 1);
    ASSERT_TRUE(imgSave(image, (src + "/cells.tif").c_str(), TIF_COMPRESSION_LOSSLESS));
    imgFree(image);
    std::ofstream(src + "/notes.txt") << "n";
    std::ofstream(src + "/~$lock.txt") << "l";
    fs::create_directories(src + "/sub");
    // The two are cells.tif, converted, and notes.txt, copied as it is. The "~$" lock file and the
    // subfolder are neither copied nor counted.
    EXPECT_EQ(CArcUtil::CopyFolderFilesConverted(src, dst, ".png"), 2);
    EXPECT_TRUE(fs::exists(dst + "/cells.png"));
    EXPECT_FALSE(fs::exists(dst + "/cells.tif"));
    EXPECT_TRUE(fs::exists(dst + "/notes.txt"));
    EXPECT_FALSE(fs::exists(dst + "/~$lock.txt"));
    // Allocated as 1 x 1, so the 12 x 8 read below can only have come from the loaded file.
    const WORD loaded = imgAlloc(1, 1, 1);
    ASSERT_TRUE(imgLoad(loaded, (dst + "/cells.png").c_str()));
    WORD w = 0, h = 0;
    bmpGetDimension(loaded, &w, &h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 8);
    imgFree(loaded);
    // Same extension: a plain copy; a missing target folder fails.
    EXPECT_TRUE(arcCopyImageFile(src + "/cells.tif", dst + "/same.tif", 0));
    // Equal sizes show that the file was copied, not encoded anew.
    EXPECT_EQ(fs::file_size(dst + "/same.tif"), fs::file_size(src + "/cells.tif"));
    // -1 keeps a missing target apart from 0, a folder with nothing to copy.
    EXPECT_EQ(CArcUtil::CopyFolderFilesConverted(src, folder("missing"), ".png"), -1);
}

TEST_F(UtilitiesRest, ImageFileSizeOfANewRecord) {
    createArchive("Sizes");
    CArcDoc& doc = active();
    const WORD image = imgAlloc(300, 200, 3);
    const std::string file = folder("size.bin");
    std::ofstream(file) << std::string(1234, 'x');
    // Not from a buffer: the file at the path, 0 without one.
    EXPECT_EQ(CArcUtil::GetImageFileSize(image, file, &doc), 1234);
    EXPECT_EQ(CArcUtil::GetImageFileSize(image, folder("none"), &doc), 0);
    ArcInsertionSourceScope fromBuffer(kArcInsertFromBuffer);
    // From a buffer without a file: estimated from its pixels.
    EXPECT_EQ(CArcUtil::GetImageFileSize(image, file, &doc), 300 * 200 * 3 * 4 / 3 + 2048);
    ASSERT_TRUE(imgSetFileName(image, file.c_str()));
    // Once the buffer has a file name, the size of that file replaces the estimate, even with an
    // empty path argument.
    EXPECT_EQ(CArcUtil::GetImageFileSize(image, "", &doc), 1234);
    imgFree(image);
}

}  // namespace
