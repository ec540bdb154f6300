// Case tables of the library's entry: language, help hook, names, dates,
// records and the duplicate check's comparison.
#include "data/DicomDataSet.h"
#include "entry/dicom_language.h"
#include "query/match_records.h"
#include "send/send_image.h"

#include <hosa/hooks.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(DicomEntry, LanguageFromTheHostAndResourceIds) {
    // Languages 0, 1 and 2 are taken as they are; 4 and 5 fall back to 1. Captions show the id
    // offset by language: 1002 for language 1, 2002 for 2 and 3002 for 0.
    const struct {
        int language;  // the host's System/Language
        WORD taken;
        UINT caption;  // the id string 1002 is loaded from
        const char* failure;
    } cases[] = {
        {0, 0, 3002, "Die  \"FIND\"-Abfrage kann nicht gesendet werden."},
        {1, 1, 1002, "Unable to send the \"FIND\" request."},
        {2, 2, 2002, "Impossible d'envoyer la requête \"FIND\"."},
        {5, 1, 1002, "Unable to send the \"FIND\" request."},
        {4, 1, 1002, "Unable to send the \"FIND\" request."},
    };
    for (const auto& c : cases) {
        appWriteProfileInt("System", "Language", c.language, 1);
        // Has to run after the profile write, since the language and the ids checked below follow
        // from the setting it finds.
        DicomInitLanguage();
        EXPECT_EQ(g_dicomLanguage, c.taken) << c.language;
        EXPECT_EQ(DicomResId(1002), c.caption);
        // The same offset applies to other ids: with language 0 it is 3002 - 1002 = 2000, so 6003
        // becomes 8003.
        EXPECT_EQ(DicomResId(6003), 6003 + (c.caption - 1002));
        // Callers pass the plain id and get the text of the current language. This caption reads
        // the same in all of them, the failure text does not.
        EXPECT_STREQ(DicomLoadString(1002), "DICOM");
        EXPECT_STREQ(DicomLoadString(1012), c.failure);
    }
    EXPECT_STREQ(DicomLoadString(1003), "???") << "a missing string";
}

namespace {

// Plays the hook that was there before the library's own. Its 77 can only come back if the request
// was passed on.
LRESULT CALLBACK DefaultHelp(LPARAM) { return 77; }

}  // namespace

TEST(DicomEntry, HelpRequestsOfTheLibraryGetItsHelpFile) {
    // The default hook goes in first, so the library's hook has one to pass requests on to. The
    // end of the test takes them down in the reverse order.
    ASSERT_TRUE(menuInitHook(14013, DefaultHelp));
    DicomInstallHelpHook();
    // The library answers for 39600 to 39610, both ends included, and only with command 1. The
    // same range raised by 0x10000 counts as well, but raised by 0x20000 it does not.
    const struct {
        DWORD data, command;
        bool ours;
    } cases[] = {
        {39600, 1, true},           {39610, 1, true},           {0x10000 + 39605, 1, true},
        {39611, 1, false},          {39599, 1, false},          {39601, 2, false},
        {0x20000 + 39601, 1, false},
    };
    for (const auto& c : cases) {
        // The hook works on the record in place: for its own requests it replaces the help file
        // name, for others it leaves the host's. Both kinds still travel on to the default hook.
        DicomHelpRecord record{c.data, c.command, "host.hlp"};
        EXPECT_EQ(menuCallFirstHook(14013, reinterpret_cast<LPARAM>(&record)), 77) << "passed on";
        EXPECT_STREQ(record.helpFile, c.ours ? "Dicom.hlp" : "host.hlp") << std::hex << c.data << " " << c.command;
    }
    DicomRemoveHelpHook();
    menuExitHook(14013);
}

TEST(DicomEntry, NamesAndDatesAsShown) {
    // Only the first two components are shown, joined by a blank, so "A^B^C^D^E^F" gives "A B". An
    // empty first component keeps the blank, as in " JANE", while trailing blanks go and a line
    // break turns into a blank.
    const struct {
        const char* raw;
        const char* shown;
    } names[] = {{"DOE^JOHN", "DOE JOHN"}, {"DOE", "DOE"}, {"DOE^", "DOE"},   {"DOE^JOHN^^^", "DOE JOHN"},
                 {"", ""},                 {"^JANE", " JANE"}, {"A^B^C^D^E^F", "A B"}, {"X\nY", "X Y"},
                 {"DOE ", "DOE"},          {"Doe^Jon ", "Doe Jon"}};
    for (const auto& n : names) EXPECT_EQ(FormatPersonName(n.raw), n.shown) << n.raw;

    // Shown dates follow the system's date order; the sort key reads them back.
    const struct {
        const char* order;
        const char* separator;
        const char* shown;
    } dates[] = {{"0", ".", "01.31.2024"}, {"1", "/", "31/01/2024"}, {"2", "-", "2024-01-31"}};
    for (const auto& d : dates) {
        // Changed between rounds of the loop, so the functions below must pick up the new order
        // and separator on later calls instead of keeping the first ones.
        WriteProfileString("intl", "iDate", d.order);
        WriteProfileString("intl", "sDate", d.separator);
        EXPECT_EQ(FormatDicomDate("20240131"), d.shown);
        EXPECT_EQ(FormatDicomDate("20240131123456"), d.shown) << "only eight characters count";
        // Reading back depends on the same settings as showing: "31/01/2024" gives 20240131 only
        // while the day comes first.
        EXPECT_EQ(DateSortKey(d.shown), "20240131") << d.order;
        // A missing date gets a key of zeros, which sorts it before real dates, here even before
        // 1900.
        EXPECT_EQ(DateSortKey(""), "00000000");
        EXPECT_LT(DateSortKey(""), DateSortKey(FormatDicomDate("19000101")));
        // Keys compare as plain text because the year leads. The shown forms would not do:
        // "31/12/2023" sorts after "01/01/2024".
        EXPECT_LT(DateSortKey(FormatDicomDate("20231231")), DateSortKey(FormatDicomDate("20240101")));
        EXPECT_EQ(FormatDicomDate(""), "");
    }
}

namespace {

// A UID of `length` characters under a root, as a generator makes them.
std::string UidOfLength(size_t length) {
    // The root has 26 characters. Digits from 1 to 9 follow, chosen by position alone (the first
    // is '1' + 26 % 9, a 9), so a shorter UID is the beginning of a longer one. The cut cases rely
    // on this: 65 or 300 characters cut to 64 must equal uid64.
    std::string uid = "1.2.826.0.1.3680043.8.498.";
    while (uid.size() < length) uid += char('1' + uid.size() % 9);
    return uid.substr(0, length);
}

}  // namespace

// A value fills its field whole, a 64-character UID too (without a
// terminator); a longer one is cut to the field. The neighbours stay as
// they were, and the field reads back as the value it kept.
TEST(DicomEntry, RecordFieldsKeepValuesUpToTheirSize) {
    const std::string uid63 = UidOfLength(63), uid64 = UidOfLength(64);
    const struct {
        std::string value;
        std::string kept;
    } uids[] = {{"", ""},
                {"1.2", "1.2"},
                {uid63, uid63},
                {uid63 + '\0', uid63},  // an odd-length UID with its padding
                {uid64, uid64},
                {UidOfLength(65), uid64},
                {UidOfLength(300), uid64}};
    for (const auto& c : uids) {
        SCOPED_TRACE(c.value.size());
        DicomImageRecord record;
        // The other two fields are filled before seriesUid is written, so that a copy running past
        // its field could show up in them.
        DicomCopyField(record.studyUid, "1.2.3");
        DicomCopyField(record.instanceNumber, "7");
        DicomCopyField(record.seriesUid, UidOfLength(64));
        DicomCopyField(record.seriesUid, c.value);  // what an earlier value left is gone
        EXPECT_EQ(DicomFieldText(record.seriesUid), c.kept);
        EXPECT_EQ(DicomFieldText(record.studyUid), "1.2.3");
        EXPECT_EQ(DicomFieldText(record.instanceNumber), "7");
    }

    // The date field holds 16 characters. The full range has 17, so it loses its last digit, while
    // the 16-character value fills the field exactly.
    const struct {
        std::string value;
        std::string kept;
    } dates[] = {{"20240105", "20240105"},
                 {"20240105-2024010", "20240105-2024010"},
                 {"20240105-20240106", "20240105-2024010"}};
    for (const auto& c : dates) {
        DicomStudyRecord record;
        DicomCopyField(record.studyId, "12");
        DicomCopyField(record.studyDate, c.value);
        EXPECT_EQ(DicomFieldText(record.studyDate), c.kept) << c.value;
        EXPECT_EQ(DicomFieldText(record.studyId), "12");
        // The test never sets size. The record brings 340 along itself, and the field copies must
        // leave it alone.
        EXPECT_EQ(record.size, 340u);
    }

    // Records made from a match keep its 64-character UIDs whole.
    CDicomDataSet match;
    // With 64 characters this UID is even and needs no pad. The 63-character one below gets a NUL
    // on insertion, which must not reach the record.
    match.InsertString(0x0020000D, dicomvr::UI, uid64);
    match.InsertString(0x0020000E, dicomvr::UI, uid63);
    // Also 64 characters long, but with an ending that differs from uid64, so a record that mixed
    // up its UID fields would be noticed.
    const std::string sop = UidOfLength(60) + "9999";
    match.InsertString(0x00080018, dicomvr::UI, sop);
    const DicomImageRecord image = DicomMakeImageRecord(match);
    EXPECT_EQ(DicomFieldText(image.studyUid), uid64);
    EXPECT_EQ(DicomFieldText(image.seriesUid), uid63) << "the padding is no part of the UID";
    EXPECT_EQ(DicomFieldText(image.sopInstanceUid), sop);
    EXPECT_EQ(DicomFieldText(DicomMakeSeriesRecord(match).studyUid), uid64);
    EXPECT_EQ(DicomFieldText(DicomMakeStudyRecord(match).studyUid), uid64);
}

TEST(DicomEntry, InstanceNumbersCompareAsWholeValues) {
    // Surrounding blanks, leading zeros and a plus sign do not matter: "012" and "+5" equal "12"
    // and "5". Text that is no number must match whole, and a common beginning is not enough. An
    // empty number matches nothing, not even another empty one.
    const struct {
        const char* server;
        const char* file;
        bool same;
    } cases[] = {{"12", "12", true},   {"123", "12", false}, {"12 ", "12", true}, {"012", "12", true},
                 {" 7", "7 ", true},   {"1", "12", false},   {"", "", false},     {"", "12", false},
                 {"A1", "A1", true},   {"A1", "A12", false}, {"+5", "5", true}};
    for (const auto& c : cases)
        EXPECT_EQ(DicomSameInstanceNumber(c.server, c.file), c.same) << c.server << " / " << c.file;
}
