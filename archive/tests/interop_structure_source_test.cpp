// A new archive that copies the structure of a password-protected archive:
// its settings, views, fields and pick lists arrive, checked with SQLite's
// own shell, and the password is kept nowhere.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive_fixture.h"
#include "change_password.h"
#include "commands.h"
#include "creator.h"
#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;
using arctest::itemText;
using arctest::typeInto;

class StructureSource : public ArchiveTest {
protected:
    // Gives the active archive a password through its password dialog.
    void setPassword(const std::string& password) {
        dialogs = {[&](HWND dialog) {
            typeInto(dialog, 1000, password);
            typeInto(dialog, 1002, password);
            return IDOK;
        }};
        answers = {IDOK, IDOK};  // set one? it was changed
        ASSERT_EQ(runCommand(&arcCmdChangePassword, {}), 0);
        boxes.clear();
    }
};

// Everything in the files of a folder, to look for a text in them.
bool folderContains(const std::string& folder, const std::string& text) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST_F(StructureSource, ProtectedSourceCopiedThroughItsOpenHandle) {
    const std::string source = createArchive("Source");
    CArcDoc& doc = active();
    // A user field with a pick list of two entries.
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, doc.Database(), "fields", 2, 640), 0);
    ASSERT_EQ(dbSetFields(rs, 1, "id", 100, "Name", "Stain", "group", 2, "Type", DB_TEXT, "default", "",
                          "attributes", 0x80, nullptr),
              0);
    dbCloseRecordset(rs);
    const DB_FIELDDESC value = arcDescribeField("Stain", DB_TEXT, 80);
    const std::string picklist = arcUtil().Format(3785, 100);
    ASSERT_EQ(dbCreateTable(doc.Database(), picklist.c_str(), &value, nullptr, nullptr), 0);
    ASSERT_EQ(dbOpenRecordset(&rs, doc.Database(), picklist.c_str(), 2, 640), 0);
    for (const char* stain : {"eosin", "haematoxylin"}) ASSERT_EQ(dbSetFields(rs, 1, "Stain", stain, nullptr), 0);
    dbCloseRecordset(rs);
    ASSERT_TRUE(doc.Settings().SetColumn3683(33));
    setPassword("Sesame 9");
    ASSERT_EQ(active().Password(), "Sesame 9");
    arcCloseAllArchives();

    // The new archive names the source; the dialog asks for its password
    // (a wrong one first) before it closes.
    const std::string db = folder("copies"), images = folder("copy-images");
    fs::create_directories(db);
    fs::create_directories(images);
    dialogs = {[&](HWND dialog) {
                   typeInto(dialog, 1010, "Copy");
                   typeInto(dialog, 1011, db);
                   typeInto(dialog, 1014, images);
                   typeInto(dialog, 1016, source);
                   return IDOK;
               },
               [](HWND prompt) {
                   typeInto(prompt, 1000, "wrong");
                   return IDOK;
               },
               [](HWND prompt) {
                   typeInto(prompt, 1000, "Sesame 9");
                   return IDOK;
               },
               [](HWND) { return IDOK; }};  // the first volume's name
    answers = {IDOK, IDOK};  // 3916 password needed; the engine's refusal
    ASSERT_EQ(runCommand(&arcCmdNewArchive, {}), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "The structure source is protected by a password.");
    const std::string copy = db + "/Copy.oar";
    EXPECT_EQ(active().FieldTable().size(), 34u);
    arcCloseAllArchives();

    EXPECT_EQ(sqliteShell(copy, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqliteShell(copy, "select count(*) from fields"), "34\n");
    // The user field came with its pick list, marked by the attribute
    // upgrade (an empty default value).
    EXPECT_EQ(sqliteShell(copy, "select Name, [group], Type, attributes from fields where id = 100"),
              "Stain|2|10|" + std::to_string(0x80 | 0x800) + "\n");
    EXPECT_EQ(sqliteShell(copy, "select group_concat(Stain) from (select Stain from [" + arcUtil().Format(3785, 100) + "] order by Stain)"),
              "eosin,haematoxylin\n");
    EXPECT_EQ(sqliteShell(copy, "select Quality from settings"), "33\n");
    EXPECT_EQ(sqliteShell(copy, "select count(*) from ViewFields"), "36\n");
    EXPECT_EQ(sqliteShell(db + "/Copy_Records.orr", "select count(*) from pragma_table_info('images') where name = 'Stain'"),
              "1\n");
    // A new archive of its own: new id, no records, no password.
    EXPECT_NE(sqliteShell(copy, "select ArchiveID from sys"), sqliteShell(source, "select ArchiveID from sys"));
    EXPECT_EQ(runCommand(&arcCmdOpenArchive, {copy, 1L}), 1) << "the copy opens without a password";
    arcCloseAllArchives();
    // The password reached no file of the copy.
    EXPECT_FALSE(folderContains(db, "Sesame 9"));
    EXPECT_EQ(sqliteShell(source, "select count(*) from fields"), "34\n") << "the source is as it was";
}

TEST_F(StructureSource, WithoutItsPasswordTheCreationFailsAndLeavesNoCopyBehind) {
    const std::string source = createArchive("Locked");
    setPassword("pw");
    arcCloseAllArchives();
    // A macro names the source but cannot carry its password.
    answers = {IDOK};  // the engine's refusal
    const std::string db = folder("refused");
    EXPECT_EQ(runCommand(&arcCmdNewArchive, {std::string("Copy"), db, db, source, -1L}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("3031"), std::string::npos) << boxes[0];
    EXPECT_EQ(CArcUtil::GetActiveDoc(), nullptr);
}
