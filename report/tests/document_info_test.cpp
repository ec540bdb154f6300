// The document information of the served report under several time zones:
// stamps read as the wall clock where they were taken and as UTC file
// times, a stamp never set stays empty (also stored and read again), and
// author, company and title follow creation and saving.
#include "document_info.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <afx/file.h>
#include <win/registry.h>

#include <cstring>

using namespace reptest;

namespace {

// The two instants lie on either side of daylight saving: Berlin is one hour ahead of UTC at the
// first and two at the second, New York five and then four behind.
constexpr time_t kWinter = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr time_t kSummer = 1690000000;  // 2023-07-22 04:26:40 UTC

// Puts the names where creation and saving look for them. The ASSERT leaves just this helper when
// the key can't be opened, so the calling test runs on. Each size counts the closing zero, which
// belongs to REG_SZ data.
void registerNames(const char* user, const char* company) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelderwick\\Orvantix\\3.0", 0, nullptr, 0, KEY_WRITE,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "UserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(user), DWORD(std::strlen(user) + 1));
    RegSetValueEx(key, "CompanyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(company),
                  DWORD(std::strlen(company) + 1));
    RegCloseKey(key);
}

// Joins the halves into one count of 100 ns steps. The high half is widened before the shift,
// because shifting a 32-bit value by 32 is undefined.
uint64_t ticksOf(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// The repGet and repSet functions take no document and work on the module's current one, so it is
// set before each test and cleared before doc goes. The options are reset too, as they outlive the
// fixture and the page number test changes them.
struct DocumentInfo : ::testing::Test {
    void SetUp() override { repGetModule().SetCurrentDoc(&doc); }
    void TearDown() override {
        repGetModule().SetCurrentDoc(nullptr);
        repGetModule().m_options = CZylReportOptions();
    }
    CZylReportDoc doc;
};

}  // namespace

TEST_F(DocumentInfo, StampsReadAsTheWallClockWhereTheyWereTakenAndAsUtcFileTimes) {
    struct Case {
        const char* zone;
        time_t when;
        int hour, minute, day;
    };
    // Worked from the UTC time: 22:13 becomes 23:13 in Berlin and 17:13 in New York; 04:26 becomes
    // 06:26 and 00:26. The day stays the same in each row.
    const Case cases[] = {
        {"UTC", kWinter, 22, 13, 14},
        {"Europe/Berlin", kWinter, 23, 13, 14},
        {"America/New_York", kWinter, 17, 13, 14},
        {"UTC", kSummer, 4, 26, 22},
        {"Europe/Berlin", kSummer, 6, 26, 22},
        {"America/New_York", kSummer, 0, 26, 22},
    };
    for (const Case& c : cases) {
        // The zone lasts for one pass, so the stamp is taken and read under the same one.
        Zone zone(c.zone);
        repSetPrintedTime(c.when);
        struct tm local {};
        repGetPrintedTime(&local);
        EXPECT_EQ(local.tm_hour, c.hour) << c.zone << " " << c.when;
        EXPECT_EQ(local.tm_min, c.minute) << c.zone;
        EXPECT_EQ(local.tm_mday, c.day) << c.zone;
        SYSTEMTIME system{};
        repGetPrintedSystemTime(&system);
        EXPECT_EQ(system.wHour, c.hour) << c.zone;
        EXPECT_EQ(system.wYear, 2023) << c.zone;
        FILETIME file{};
        repGetPrintedFileTime(&file);
        // FILETIME counts from 1601, which is 11644473600 seconds before the time_t epoch. For
        // kWinter that gives 13344473600 seconds, times ten million. The zone has no part in the
        // expected value.
        EXPECT_EQ(ticksOf(file), uint64_t(c.when + 11644473600LL) * 10000000u) << c.zone;
    }
}

TEST_F(DocumentInfo, AStampNeverSetStaysEmptyAlsoStoredAndReadAgain) {
    for (const char* name : {"UTC", "Europe/Berlin", "America/New_York"}) {
        Zone zone(name);
        struct tm local {};
        // Starts with a wrong value, so the zero below shows that the call cleared the struct and
        // did not just leave it alone. The two reads after it are prepared the same way.
        local.tm_hour = 7;
        repGetPrintedTime(&local);
        EXPECT_EQ(local.tm_hour, 0) << name;
        // No real date has day 0, so an empty stamp can't be mistaken for one.
        EXPECT_EQ(local.tm_mday, 0) << name;
        SYSTEMTIME system{};
        system.wYear = 1;
        repGetSavedSystemTime(&system);
        EXPECT_EQ(system.wYear, 0) << name;
        FILETIME file{1, 1};
        repGetCreatedFileTime(&file);
        EXPECT_EQ(ticksOf(file), 0u) << name;
    }
    // The globals carry the three stamps: the unset ones come back unset.
    repSetCreatedTime(kWinter);
    const std::string path = scratchPath("stamps_globals.bin");
    {
        // The block closes the file before it is opened for reading, and the archive is closed
        // first so that its buffer reaches the file.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc.GetModel().WriteGlobals(ar);
        ar.Close();
    }
    // This document is not the module's current one, so its stamps are asked from it directly and
    // not through the repGet functions.
    CZylReportDoc other;
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        other.GetModel().ReadGlobals(ar);
    }
    ASSERT_NE(other.FindSetTimeProperty(REP_PROP_TIME_CREATED), nullptr);
    EXPECT_EQ(other.FindSetTimeProperty(REP_PROP_TIME_CREATED)->GetInstant(), kWinter);
    EXPECT_EQ(other.FindSetTimeProperty(REP_PROP_TIME_SAVED), nullptr);
    EXPECT_EQ(other.FindSetTimeProperty(REP_PROP_TIME_PRINTED), nullptr);
}

TEST_F(DocumentInfo, CreatingAndSavingFillAuthorCompanyAndTitle) {
    for (const char* name : {"UTC", "Europe/Berlin", "America/New_York"}) {
        Zone zone(name);
        CZylReportDoc created;
        // Takes the place of the fixture's document, so that the free functions below read this
        // one.
        repGetModule().SetCurrentDoc(&created);
        // Must come before InitDocumentInfo, which takes the author and company from these names.
        registerNames("Ann Lee", "Kelp Labs");
        // The creation time can't be known exactly, so it is held between two clock readings.
        const time_t before = std::time(nullptr);
        created.InitDocumentInfo();
        const time_t after = std::time(nullptr);
        CString text;
        EXPECT_TRUE(repGetAuthor(text));
        EXPECT_EQ(text, "Ann Lee") << name;
        EXPECT_TRUE(repGetCompany(text));
        EXPECT_EQ(text, "Kelp Labs") << name;
        EXPECT_FALSE(repGetLastSavedBy(text));
        // The text still held the company from the call before, so an unset name must empty it as
        // well as return false.
        EXPECT_EQ(text, "");
        const CODTimeProperty* stamp = created.FindSetTimeProperty(REP_PROP_TIME_CREATED);
        ASSERT_NE(stamp, nullptr);
        EXPECT_GE(stamp->GetInstant(), before);
        EXPECT_LE(stamp->GetInstant(), after);
        EXPECT_EQ(created.FindSetTimeProperty(REP_PROP_TIME_SAVED), nullptr);

        // Another user saves: the author stays, the saver is recorded.
        registerNames("Bo Ruiz", "Other Co");
        created.SetTitle("Cells.zrd");
        created.StampSaved();
        repGetAuthor(text);
        EXPECT_EQ(text, "Ann Lee");
        repGetLastSavedBy(text);
        EXPECT_EQ(text, "Bo Ruiz");
        repGetCompany(text);
        // The registry now says "Other Co", but saving does not replace a company that is already
        // filled.
        EXPECT_EQ(text, "Kelp Labs");
        CString title;
        created.GetModel().GetValue(REP_PROP_TITLE, title);
        EXPECT_EQ(title, "Cells.zrd");
        repFormatContainerTitle(text);
        EXPECT_EQ(text, "Cells.zrd");
        ASSERT_NE(created.FindSetTimeProperty(REP_PROP_TIME_SAVED), nullptr);
        EXPECT_GE(created.FindSetTimeProperty(REP_PROP_TIME_SAVED)->GetInstant(), before);

        // A cleared author and company are filled on the next save.
        repSetAuthor("");
        repSetCompany("");
        // Bo Ruiz is still the registered user, so this save fills the empty fields with his names
        // and not with those of the creation.
        created.StampSaved();
        repGetAuthor(text);
        EXPECT_EQ(text, "Bo Ruiz");
        repGetCompany(text);
        EXPECT_EQ(text, "Other Co");

        EXPECT_EQ(created.FindSetTimeProperty(REP_PROP_TIME_PRINTED), nullptr);
        created.StampPrinted();
        CString printedBy;
        created.GetModel().GetValue(REP_PROP_LAST_PRINTED_BY, printedBy);
        EXPECT_EQ(printedBy, "Bo Ruiz");
        EXPECT_NE(created.FindSetTimeProperty(REP_PROP_TIME_PRINTED), nullptr);
    }
}

TEST_F(DocumentInfo, PageCountAndNumberOffsets) {
    EXPECT_EQ(repGetPageCount(), 0);  // no pages yet
    CZylPageRecord& page = doc.GetModel().GetCurrentPageRecord();
    // Both ends count: pages 1 to 4 are 4 pages.
    page.m_lowestPage = 1;
    page.m_highestPage = 4;
    EXPECT_EQ(repGetPageCount(), 4);
    struct Case {
        UINT first;
        int offset;
    };
    // The offset is the first number less one, so a first page of 5 gives 4. A first number of 0
    // must give -1 and not wrap around, though it is unsigned here.
    for (const Case c : {Case{1, 0}, Case{5, 4}, Case{0, -1}}) {
        repGetModule().m_options.FirstPageNumber = c.first;
        repGetModule().m_options.FirstAutoNumber = c.first;
        EXPECT_EQ(repGetPageNumberOffset(), c.offset);
        EXPECT_EQ(repGetAutoNumberOffset(), c.offset);
    }
}
