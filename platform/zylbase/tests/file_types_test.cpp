#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zylbase/file_types.h"

namespace {

HINSTANCE self() { return winModuleFromAddress(reinterpret_cast<const void*>(&self)); }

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
        auto native = type(235, SYSFT_LOAD | SYSFT_SAVE, 10, 20);
        auto emsa = type(202, SYSFT_LOAD | SYSFT_SAVE, 11, 21);
        auto table = type(3, SYSFT_SAVE, 12, 22);
        ASSERT_TRUE(sysRegisterFileType(&native, -1));
        ASSERT_TRUE(sysRegisterFileType(&emsa, -1));
        ASSERT_TRUE(sysRegisterFileType(&table, -1));
        auto group = type(205, SYSFT_GROUP | SYSFT_LOAD | 0x40, 0, 29);
        ASSERT_TRUE(sysRegisterFileType(&group, SYSFT_KIND_SPECTRUM));
    }
    void TearDown() override { sysUnregisterFileTypes(self()); }

    static std::string filter(DWORD flags) {
        char* text = sysGetGroupFilterString(flags);
        std::string s = text ? text : "(none)";
        std::free(text);
        return s;
    }
};

}  // namespace

TEST_F(FileTypes, FiltersByKindAndDirection) {
    EXPECT_EQ(filter(0x14000C0),
              "Spectra (*.ovs;*.msa)|*.ovs;*.msa|Spectrum (*.ovs)|*.ovs|EMSA/MAS spectrum (*.msa)|*.msa|"
              "All files (*.*)|*.*||");
    EXPECT_EQ(filter(0x2400080),
              "Spectrum (*.ovs)|*.ovs|EMSA/MAS spectrum (*.msa)|*.msa|Text table (*.csv)|*.csv|All files (*.*)|*.*||");
    EXPECT_EQ(filter(0x1100080), "(none)") << "no types of kind 1";
}

TEST_F(FileTypes, IndexTypeAndSaving) {
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data/a.MSA"), 3) << "after the group line";
    EXPECT_EQ(sysGetFilterIndexOfFile(0x2400080, "/data/a.csv"), 3);
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data/a.csv"), 0) << "not loaded";
    EXPECT_EQ(sysGetFilterIndexOfFile(0x14000C0, "/data.d/noext"), 0);
    EXPECT_EQ(sysGetFileType("x.Ovs"), 235);
    EXPECT_EQ(sysGetFileType("x.txt"), 0);
    EXPECT_EQ(sysSaveFileType("x.csv", nullptr, 0, 0x2000080, 0), 5u);
}

TEST_F(FileTypes, RegistrationNeedsItsStrings) {
    auto missing = type(240, SYSFT_LOAD, 99, 20);
    EXPECT_FALSE(sysRegisterFileType(&missing, -1));
    auto again = type(3, SYSFT_SAVE, 12, 21);
    EXPECT_TRUE(sysRegisterFileType(&again, -1)) << "a type id registered again replaces the earlier one";
    EXPECT_NE(filter(0x2400080).find("EMSA/MAS spectrum (*.csv)"), std::string::npos);
}

TEST(DialogFolders, KeptPerTypeAndMadeFit) {
    char folder[MAX_PATH];
    ASSERT_TRUE(sysSetDlgDir(200, 0x2000080, "/data/spectra"));
    EXPECT_EQ(sysGetDlgDir(200, 0x1000080, folder, sizeof folder), 13u);
    EXPECT_STREQ(folder, "/data/spectra");
    char other[MAX_PATH] = "C:\\data\\x\\";
    EXPECT_STREQ(sysMakeCommdlgDir(other), "C:/data/x");
}

TEST(MultiLoad, NamedSlot) {
    WORD number = 77;
    EXPECT_FALSE(vurGetMultiLoadBuffer(&number));
    EXPECT_EQ(number, 77);
    sysSetMultiLoadBuffer(4);
    EXPECT_TRUE(vurGetMultiLoadBuffer(&number));
    EXPECT_EQ(number, 4);
    EXPECT_EQ(sysSetMultiLoadBuffer(0), 4);
}
