/*
 * Registers file types under this program's own module handle and checks what the library makes of
 * them: filter strings for dialogs, the type and document type of a path, and lists chosen by flag
 * masks. The fixture gives its tests three spectrum types and a group, and removes whatever was
 * registered under that handle afterwards, so a test may add, replace or drop types freely. The
 * base library's own image and document types need no registration, and the plain tests work on
 * those. Order matters throughout, since filters and lists follow the order of registration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "afx/commdlg.h"
#include "zylbase/file_filters.h"
#include "zylbase/file_types.h"
#include "zylbase/image_events.h"

namespace {

// Types are registered with this handle: it names the module whose string resources hold their
// texts, and the fixture removes them by it.
HINSTANCE self() { return winModuleFromAddress(reinterpret_cast<const void*>(&self)); }

// Makes a spectrum type; tests that need another kind overwrite wKind, and some dwFlags, before
// they register it. The extension and description are numbers of string resources, not texts.
tagSYSFILETYPE type(WORD id, DWORD flags, DWORD extension, DWORD description) {
    tagSYSFILETYPE t{};
    t.wType = id;
    t.wKind = SYSFT_KIND_SPECTRUM;
    t.dwFlags = flags | SYSFT_ALWAYS;
    t.dwExtensionID = extension;
    t.dwDescriptionID = description;
    t.hInstance = self();
    return t;
}

class FileTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // One type for each situation: two that load and save, and a table that only saves and so
        // must be missing from the open filters. The expected strings and indexes below depend on
        // this order.
        auto native = type(235, SYSFT_LOAD | SYSFT_SAVE, 10, 20);
        auto emsa = type(202, SYSFT_LOAD | SYSFT_SAVE, 11, 21);
        auto table = type(3, SYSFT_SAVE, 12, 22);
        ASSERT_TRUE(sysRegisterFileType(&native, -1));
        ASSERT_TRUE(sysRegisterFileType(&emsa, -1));
        ASSERT_TRUE(sysRegisterFileType(&table, -1));
        // A group has no extension of its own (0); its filter line collects the extensions of its
        // kind. It is registered with that kind as second argument, where single types pass -1.
        auto group = type(205, SYSFT_GROUP | SYSFT_LOAD | 0x40, 0, 29);
        ASSERT_TRUE(sysRegisterFileType(&group, SYSFT_KIND_SPECTRUM));
    }
    void TearDown() override { sysUnregisterFileTypes(self()); }

    static std::string filter(DWORD flags) {
        // The string belongs to the caller and is released here after copying. Null stands for no
        // matching type and is shown as "(none)".
        char* text = sysGetGroupFilterString(flags);
        std::string s = text ? text : "(none)";
        std::free(text);
        return s;
    }
};

}  // namespace

TEST_F(FileTypes, FiltersByKindAndDirection) {
    // The results show how the masks work: 0x1000000 asks for types that load, 0x2000000 for types
    // that save, 0x80 for spectra and 0x40 for groups as well. The table only saves, so .csv is
    // missing here and present in the next filter.
    EXPECT_EQ(filter(0x14000C0),
              "Spectra (*.ovs;*.msa)|*.ovs;*.msa|Spectrum (*.ovs)|*.ovs|EMSA/MAS spectrum (*.msa)|*.msa|"
              "All files (*.*)|*.*||");
    EXPECT_EQ(filter(0x2400080),
              "Spectrum (*.ovs)|*.ovs|EMSA/MAS spectrum (*.msa)|*.msa|Text table (*.csv)|*.csv|All files (*.*)|*.*||");
    EXPECT_EQ(filter(0x1000800), "(none)") << "no image database types registered";
}

TEST_F(FileTypes, IndexTypeAndSaving) {
    // Filter lines count from 1: the group is 1, .ovs is 2 and .msa is 3. The saving filter below
    // has no group line, so there .csv is third. 0 means that no line fits.
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data/a.MSA"), 3) << "after the group line";
    EXPECT_EQ(sysGetFilterIndexOfFile(0x2400080, "/data/a.csv"), 3);
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data/a.csv"), 0) << "not loaded";
    // The dot belongs to a folder, so the file has no extension.
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data.d/noext"), 0);
    EXPECT_EQ(sysGetFileType("x.Ovs"), 235);
    EXPECT_EQ(sysGetFileType("x.txt"), 0);
    EXPECT_EQ(sysSaveFileType("x.csv", nullptr, 0, 0x2000080, 0), 5u);
}

TEST_F(FileTypes, DocumentTypeOfAFile) {
    // Upper and lower case endings count alike. Images open as 0, worksheets as 2 and diagrams as
    // 3, and a file whose ending is unknown or missing opens as 11.
    const struct {
        const char* path;
        WORD type;
    } cases[] = {{"/data/a.msa", SYSFT_KIND_SPECTRUM}, {"/data/b.OVS", SYSFT_KIND_SPECTRUM}, {"/data/c.png", 0},
                 {"/data/d.tif", 0},                   {"/data/e.txt", 11},                  {"/data/noext", 11},
                 {"/data/f.dgm", 3},                   {"/data/g.zfd", 3},                   {"/data/h.zfs", 2}};
    for (const auto& c : cases) EXPECT_EQ(sysFileToMDIType(1, c.path, 0), c.type) << c.path;
}

TEST_F(FileTypes, CategoriesNotDocumentKindsChooseTheTypes) {
    // A report type and its group beside the spectra: the report dialogs'
    // open mask names the reports' category.
    auto report = type(211, 0x0A002000 | SYSFT_LOAD, 14, 24);
    report.wKind = 13;
    // Replaces the whole value that type() put together, including its SYSFT_ALWAYS bit; only
    // 0x2000, the category, and the load and save bits matter for the two masks below.
    report.dwFlags = 0x0B002000;
    auto reports = type(213, 0, 0, 25);
    reports.wKind = 13;
    reports.dwFlags = 0x21002040;
    ASSERT_TRUE(sysRegisterFileType(&report, -1));
    ASSERT_TRUE(sysRegisterFileType(&reports, 13));
    // The group's line comes first although it was registered last, and its pattern is taken from
    // the one report type of kind 13.
    EXPECT_EQ(filter(0x1402040), "All report files (*.zrd)|*.zrd|Report documents (*.zrd)|*.zrd|All files (*.*)|*.*||");
    // The group's flags lack the saving bit 0x2000000, so it drops out even though the mask asks
    // for groups with 0x40.
    EXPECT_EQ(filter(0x2402040), "Report documents (*.zrd)|*.zrd|All files (*.*)|*.*||") << "no group when saving";
}

TEST_F(FileTypes, TheFirstTypeOfADocumentTypeIsTheFirstRegisteredOfItsKind) {
    // A group of that kind registered first does not count.
    auto reports = type(213, 0, 0, 25);
    reports.wKind = 13;
    reports.dwFlags = 0x21002040;
    ASSERT_TRUE(sysRegisterFileType(&reports, 13));
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(13), 0) << "only a group";
    auto templates = type(212, 0x0A002000, 26, 26);
    templates.wKind = 13;
    auto report = type(211, 0x0A002000, 14, 24);
    report.wKind = 13;
    ASSERT_TRUE(sysRegisterFileType(&templates, -1));
    ASSERT_TRUE(sysRegisterFileType(&report, -1));
    // The order of registration decides, not the number: 212 was registered before 211. Once 212
    // is removed, 211 moves up.
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(13), 212);
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(SYSFT_KIND_SPECTRUM), 235);
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(SYSFT_KIND_IMAGE), 14) << "the base library's own TIFF";
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(3), 13) << "its own diagrams";
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(77), 0);
    ASSERT_TRUE(sysUnregisterFileType(212));
    EXPECT_EQ(sysGetFirstFileTypeOfMDI(13), 211);
}

TEST_F(FileTypes, AStringOfSeveralLinesGivesDescriptionAndExtension) {
    // Both ids name the same string, 26. The library takes the description from one of its lines
    // and the extension from another.
    auto templates = type(212, 0x0A002000 | SYSFT_LOAD, 26, 26);
    templates.wKind = 13;
    ASSERT_TRUE(sysRegisterFileType(&templates, -1));
    const tagSYSFILETYPEINFO* info = sysGetFileTypeInfo(212, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->pszDescription, "Report templates");
    EXPECT_STREQ(info->pszExtension, ".zrt");
    // One type goes; the others stay.
    EXPECT_TRUE(sysUnregisterFileType(212));
    EXPECT_EQ(sysGetFileTypeInfo(212, 0), nullptr);
    // Removing a type twice is reported: the second call finds nothing and returns false.
    EXPECT_FALSE(sysUnregisterFileType(212));
    EXPECT_NE(sysGetFileTypeInfo(202, 0), nullptr);
}

TEST_F(FileTypes, RegistrationNeedsItsStrings) {
    // There is no string 99 for the extension, so the registration is refused although the
    // description exists.
    auto missing = type(240, SYSFT_LOAD, 99, 20);
    EXPECT_FALSE(sysRegisterFileType(&missing, -1));
    auto again = type(3, SYSFT_SAVE, 12, 21);
    EXPECT_TRUE(sysRegisterFileType(&again, -1)) << "a type id registered again replaces the earlier one";
    // The new description 21 now stands beside the extension .csv, so the later registration of id
    // 3 is the one in force.
    EXPECT_NE(filter(0x2400080).find("EMSA/MAS spectrum (*.csv)"), std::string::npos);
}

namespace {

// A zero-separated filter with its separators shown as "|" ("(none)" for
// no filter); freed.
std::string zeroFilter(LPSTR text) {
    if (!text) return "(none)";
    std::string shown;
    // A single zero separates two parts and two in a row end the text, so the loop stops only at a
    // zero that is followed by another. The parts "a" and "b" come out as "a|b", and the closing
    // "||" is added below.
    for (const char* c = text; *c || c[1]; ++c) shown.push_back(*c ? *c : '|');
    sysFileFilterFree(text);
    return shown + "||";
}

}  // namespace

TEST_F(FileTypes, FilterOfAListOfTypesInTheListsOrder) {
    // The order of this list is kept, against the order of registration: .msa, then the group,
    // then .ovs. 999 is not registered.
    const WORD types[] = {202, 999, 205, 235};
    EXPECT_EQ(zeroFilter(sysGetFileFilterString(types, 4, 0)),
              "EMSA/MAS spectrum (*.msa)|*.msa|Spectra (*.ovs;*.msa)|*.ovs;*.msa|Spectrum (*.ovs)|*.ovs|"
              "All files (*.*)|*.*||")
        << "an unknown id is left out; a group lists its kind's extensions";
    const WORD unknown[] = {999};
    // When no type remains there is no filter at all, not one that offers just "All files".
    EXPECT_EQ(zeroFilter(sysGetFileFilterString(unknown, 1, 0)), "(none)");
    EXPECT_EQ(zeroFilter(sysGetFileFilterString(types, 0, 0)), "(none)");
    EXPECT_EQ(zeroFilter(sysGetFileFilterString(nullptr, 0, 7)), "(none)") << "no such kind";
}

TEST(ImageFileFilter, OffersWhatDocIsImageFileAccepts) {
    const std::string filter = zeroFilter(sysGetFileFilterString(nullptr, 0, SYSFF_IMAGE_FILES));
    // rfind with position 0 can match only at the start, so this tests how the filter begins.
    EXPECT_EQ(filter.rfind("Image files (*.tif;*.tiff;*.jpg;*.jpeg;*.jpe;*.png;*.bmp;*.jp2;*.j2k;*.gif;*.dcm;", 0), 0u)
        << filter;
    EXPECT_NE(filter.find("|TIFF images (*.tif;*.tiff)|*.tif;*.tiff|JPEG images (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|PNG images (*.png)|*.png|"), std::string::npos)
        << filter;
    EXPECT_NE(filter.find("|DICOM files (*.dcm)|*.dcm|"), std::string::npos) << filter;
    EXPECT_TRUE(filter.ends_with("|Photo CD images (*.pcd)|*.pcd|All files (*.*)|*.*||")) << filter;
    // Every pattern of the filter's first line names a file docIsImageFile takes.
    const size_t from = filter.find('|') + 1;
    std::string patterns = filter.substr(from, filter.find('|', from) - from) + ";";
    for (size_t at = 0; at < patterns.size();) {
        const size_t end = patterns.find(';', at);
        // Skipping one character drops the asterisk: "*.tif" becomes "/data/cells.tif".
        const std::string name = "/data/cells" + patterns.substr(at + 1, end - at - 1);
        EXPECT_TRUE(docIsImageFile(name.c_str(), 0, 0)) << name;
        at = end + 1;
    }
    // Only the last extension counts, and there must be a name in front of it: "a.tif.txt" and
    // "/data/.png" are no images. A null path is answered with FALSE.
    const struct {
        const char* path;
        BOOL image;
    } cases[] = {{"a.TIF", TRUE},      {"a.Jpeg", TRUE}, {".png", FALSE},   {"/data/.png", FALSE},
                 {"a.tif.txt", FALSE}, {"", FALSE},      {nullptr, FALSE}};
    for (const auto& c : cases) EXPECT_EQ(docIsImageFile(c.path, 0, 0), c.image) << (c.path ? c.path : "(null)");
}

TEST(ImageFileFilter, SavingOffersTheFormatsWrittenWithoutAllFiles) {
    const std::string filter = zeroFilter(sysGetFileFilterString(nullptr, 0, SYSFF_IMAGE_SAVE_FILES));
    EXPECT_EQ(filter.rfind("TIFF images (*.tif;*.tiff)|*.tif;*.tiff|JPEG images (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|", 0), 0u) << filter;
    // DICOM files are offered for opening but not for saving.
    EXPECT_EQ(filter.find("DICOM"), std::string::npos) << filter;
    EXPECT_EQ(filter.find("All files"), std::string::npos) << filter;
    EXPECT_TRUE(filter.ends_with("|Enhanced metafiles (*.emf)|*.emf||")) << filter;
}

TEST(ImageFileFilter, DicomFilesAreImagesByTheirContentWhateverTheirName) {
    // A DICOM file starts with a preamble of 128 bytes followed by the letters DICM. The second
    // file differs in the last letter alone, and neither name has an extension, so the content
    // decides.
    std::string part10(128, '\0');
    part10 += "DICM";
    const std::filesystem::path dicom = orvtest::tempDir() / "IM0001", other = orvtest::tempDir() / "notes";
    orvtest::writeFile(dicom, part10);
    orvtest::writeFile(other, std::string(128, '\0') + "DICX");
    EXPECT_TRUE(docIsImageFile(dicom.c_str(), 0, 0));
    EXPECT_FALSE(docIsImageFile(other.c_str(), 0, 0));
}

TEST(DialogFolders, KeptPerTypeAndMadeFit) {
    char folder[MAX_PATH];
    ASSERT_TRUE(sysSetDlgDir(200, 0x2000080, "/data/spectra"));
    // Set with the saving mask and read back with the loading one: both directions of a type share
    // a folder. The result is the length of the path, 13 characters.
    EXPECT_EQ(sysGetDlgDir(200, 0x1000080, folder, sizeof folder), 13u);
    EXPECT_STREQ(folder, "/data/spectra");
    // Loads that no user chose leave the folders as they are.
    EXPECT_FALSE(sysDisableSetDlgDir(TRUE));
    // The call still reports success while folders are held, so its result does not tell whether
    // the folder was kept.
    ASSERT_TRUE(sysSetDlgDir(200, 0x2000080, "/tmp/scratch"));
    sysGetDlgDir(200, 0x1000080, folder, sizeof folder);
    EXPECT_STREQ(folder, "/data/spectra");
    EXPECT_TRUE(sysDisableSetDlgDir(FALSE));
    char other[MAX_PATH] = "C:\\data\\x\\";
    // Backslashes become slashes and the one at the end goes; the drive stays.
    EXPECT_STREQ(sysMakeCommdlgDir(other), "C:/data/x");
}

TEST(MultiLoad, NamedSlot) {
    // 77 is a mark: without a slot set, the call returns false and leaves the caller's number
    // alone.
    WORD number = 77;
    EXPECT_FALSE(vurGetMultiLoadBuffer(&number));
    EXPECT_EQ(number, 77);
    sysSetMultiLoadBuffer(4);
    EXPECT_TRUE(vurGetMultiLoadBuffer(&number));
    EXPECT_EQ(number, 4);
    // Setting a slot returns the one before it; 0 takes the slot away, so that none is left over
    // for later tests.
    EXPECT_EQ(sysSetMultiLoadBuffer(0), 4);
}

TEST(ImageFileTypes, NumberedTableSelectedByMasks) {
    const tagSYSFILETYPEINFO* tiff = sysGetFileTypeInfo(14, 0x3000001);
    ASSERT_NE(tiff, nullptr);
    EXPECT_STREQ(tiff->pszName, "TIFF");
    EXPECT_STREQ(tiff->pszExtension, ".tif");
    EXPECT_EQ(tiff->wKind, SYSFT_KIND_IMAGE);
    // A mask must be met in full: 0x3000001 asks for loading and saving, so type 106, which only
    // loads, is not selected. Flags of 0 set no condition, and with them the same type is found.
    const struct {
        WORD type;
        DWORD flags;
        const char* name;  // null: not selected
    } cases[] = {
        {32, 0x3000001, "JPEG"}, {85, 0x3000001, "PNG"},  {86, 0x3000001, "BMP"}, {87, 0x3000001, "GIF"},
        {106, 0x3000001, nullptr},  // Photo CD images load only
        {106, 0, "PCD"},           {90, 0x2000001, "TGA"}, {105, 0x2000001, nullptr}, {14, 0x1000800, nullptr},
        {999, 0, nullptr},
    };
    for (const auto& c : cases) {
        const tagSYSFILETYPEINFO* info = sysGetFileTypeInfo(c.type, c.flags);
        EXPECT_EQ(info != nullptr, c.name != nullptr) << c.type << " " << std::hex << c.flags;
        if (info && c.name) EXPECT_STREQ(info->pszName, c.name);
    }
    // The types record images may be stored in, as the database's settings offer them.
    int entries[6] = {};
    EXPECT_EQ(sysEnumFileTypes(0x7000001, entries, 6), 4);
    // Four types match, and the places left over are filled with -1 up to the size given, not left
    // at their initial 0.
    EXPECT_EQ(std::vector<int>(entries, entries + 6), (std::vector<int>{14, 32, 85, 86, -1, -1}));
    WORD types[3] = {};
    // The result counts all matches, while no more than the three places given are filled. Asking
    // with no array at all just counts, as below.
    EXPECT_EQ(sysGetFileTypeArray(0x3000001, types, 3), 16) << "every type that loads and saves";
    EXPECT_EQ(std::vector<WORD>(types, types + 3), (std::vector<WORD>{14, 32, 85}));
    EXPECT_EQ(sysGetFileTypeArray(0x2000001, nullptr, 0), 16) << "every type the image file library saves";
    // Names and extensions find their types.
    EXPECT_EQ(sysGetFileType("TIFF"), 14);
    EXPECT_EQ(sysGetFileType("jpeg"), 32);
    EXPECT_EQ(sysGetFileType("/data/cells.TIFF"), 14);
    EXPECT_EQ(sysGetFileType("/data/cells.jpeg"), 32);
    // A word without a dot is compared with the types' names, and none of them is called "Bitmap".
    EXPECT_EQ(sysGetFileType("Bitmap"), 0);
}

TEST_F(FileTypes, RegisteredTypesComeFirstAndGroupsOnlyWhenAsked) {
    WORD types[8] = {};
    ASSERT_EQ(sysGetFileTypeArray(0x01000080, types, 8), 2) << "the spectra that load, no group";
    EXPECT_EQ(std::vector<WORD>(types, types + 2), (std::vector<WORD>{235, 202}));
    ASSERT_EQ(sysGetFileTypeArray(0x014000C0, types, 8), 3);
    EXPECT_EQ(types[2], 205) << "the group with bit 6";
    // The count of 21 exceeds the array's eight places; as above, only the places given are
    // filled.
    EXPECT_EQ(sysGetFileTypeArray(0x01000040, types, 8), 21) << "every category: 2 spectra, the group, 18 image types";
    const tagSYSFILETYPEINFO* emsa = sysGetFileTypeInfo(202, 0);
    ASSERT_NE(emsa, nullptr);
    EXPECT_STREQ(emsa->pszExtension, ".msa");
    EXPECT_EQ(emsa->wKind, SYSFT_KIND_SPECTRUM);
    EXPECT_EQ(sysGetFileTypeInfo(205, 0x1000001), nullptr) << "a group of spectra is no image type";
    // A module's extension wins over the base library's image types.
    EXPECT_EQ(sysGetFileType("graph.wmf"), 96);
    auto metafile = type(51, SYSFT_SAVE, 13, 23);
    ASSERT_TRUE(sysRegisterFileType(&metafile, -1));
    EXPECT_EQ(sysGetFileType("graph.wmf"), 51);
}

TEST_F(FileTypes, EveryTypeTellsItsGroup) {
    // The group is the document type a file of the type opens as; the
    // registered spectrum types and the base library's own types alike.
    const struct {
        const char* path;
        WORD type;
        WORD group;
    } cases[] = {
        {"cells.tif", 14, 0},    {"cells.JPG", 32, 0},     {"cells.pcd", 106, 0},  {"counts.xls", 12, 2},
        {"counts.wk3", 11, 2},   {"counts.zfs", 10, 2},    {"curve.zfd", 13, 3},   {"curve.DGM", 13, 3},
        {"edge.msa", 202, 4},
        {"edge.ovs", 235, 4},    {"edge.csv", 3, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sysGetFileType(c.path), c.type) << c.path;
        // With flags of 0 the type is found whether or not it can be loaded or saved; the .zfs and
        // .zfd types below are found only this way.
        const tagSYSFILETYPEINFO* info = sysGetFileTypeInfo(c.type, 0);
        ASSERT_NE(info, nullptr) << c.path;
        EXPECT_EQ(info->wKind, c.group) << c.path;
    }
    EXPECT_EQ(sysGetFileTypeInfo(205, 0)->wKind, SYSFT_KIND_SPECTRUM) << "a group carries its kind too";
    EXPECT_EQ(sysGetFileType("notes.txt"), 0) << "plain text has no type";
    // Nothing here loads or saves the document types: no dialog offers them.
    EXPECT_EQ(sysGetFileTypeInfo(10, SYSFT_LOAD), nullptr);
    EXPECT_EQ(sysGetFileTypeInfo(13, SYSFT_SAVE), nullptr);
    EXPECT_EQ(filter(0x2400080).find("zfs"), std::string::npos);
    // The spectrum module's worksheet (id 12) goes before the base library's
    // while it is registered.
    auto worksheet = type(12, SYSFT_SAVE, 14, 24);
    ASSERT_TRUE(sysRegisterFileType(&worksheet, -1));
    // The id is the same as that of the base library's .xls type, whose group was 2 above; the
    // registered type covers it until TearDown removes it.
    EXPECT_EQ(sysGetFileTypeInfo(12, 0)->wKind, SYSFT_KIND_SPECTRUM);
}

TEST(DialogRecords, OpenDialogStructureSize) {
    // The size reported by the library must match the structure as this program is compiled, since
    // both sides lay out the same record.
    EXPECT_EQ(dlgGetOpenFileNameSize(), sizeof(OPENFILENAME));
}
