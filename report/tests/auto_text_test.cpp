// Automatic texts: page and running numbers over the pages of a report,
// dates and times against Python's time functions under the same zone, the
// user and company of the registry, and the update modes.
#include "auto_text.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "served_document.h"

#include <zylutil/profile.h>
#include <zylutil/system.h>

#include <string>

using namespace reptest;

namespace {

// Sets kind, mode and stamp on automatic texts, updates them and compares what they show. Numbers
// need texts placed on the pages of a model, while dates, times and names are checked on texts
// that stand alone. The results also depend on state shared by the whole program: the first-number
// options, profile entries, registry values and the time zone. FirstNumbers puts its options back
// by itself, and the date and time tests end by writing null to the profile entries they set.
constexpr time_t kStamp = 1700000000;  // 14 Nov 2023 22:13:20 UTC

// The size is the same for every text, so the centres are ordered just as the corners are: a text
// at 100, 300 has its centre at 200, 325. The model takes the text over.
CZylReportAutoText* placeAutoText(CZylReportModel& model, int x, int y, int kind, int mode = REP_AUTO_ALWAYS) {
    auto* text = new CZylReportAutoText;
    text->SetRect(CRect(x, y, x + 200, y + 50));
    text->SetValue(REP_PROP_AUTO_TEXT_KIND, kind);
    text->SetValue(REP_PROP_AUTO_TEXT_MODE, mode);
    model.InsertComponent(text);
    return text;
}

CString shown(CZylReportAutoText* text) {
    // FALSE leaves it to the mode whether the text is computed again. TRUE would compute even a
    // fixed text.
    text->UpdateText(FALSE);
    return text->GetText();
}

// An auto text not on a page, stamped with a fixed time shown as the
// report's creation (which a new report has not got yet).
struct StampedText {
    explicit StampedText(int kind) {
        text.SetValue(REP_PROP_AUTO_TEXT_KIND, kind);
        text.SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_CREATED);
        text.SetValue(REP_PROP_AUTO_TEXT_STAMP, int(kStamp));
        // One hour, matching Berlin in November, where the tests using it run: 22:13:20 UTC shows
        // as 23:13:20, still on the 14th.
        text.SetValue(REP_PROP_AUTO_TEXT_ZONE, -3600);
    }
    CZylReportAutoText text;
};

std::string pythonTime(const char* format) {
    std::string out = runPython(std::string("import time\nprint(time.strftime('") + format + "', time.localtime(" +
                                std::to_string(long(kStamp)) + ")))");
    // print ends its line with a newline, which must go before comparing. If there is none, find
    // gives npos and the whole output is returned.
    return out.substr(0, out.find('\n'));
}

void setUser(const char* name, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Orvantix\\Workbench", 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes its closing null, hence the one added to the length.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(std::strlen(value) + 1));
    RegCloseKey(key);
}

struct FirstNumbers {
    FirstNumbers(UINT page, UINT autoNumber)
        : page(repGetModule().m_options.FirstPageNumber), autoNumber(repGetModule().m_options.FirstAutoNumber) {
        // In this body the names mean the parameters. The members of the same name already hold
        // the old values, saved before anything is overwritten.
        repGetModule().m_options.FirstPageNumber = page;
        repGetModule().m_options.FirstAutoNumber = autoNumber;
    }
    ~FirstNumbers() {
        repGetModule().m_options.FirstPageNumber = page;
        repGetModule().m_options.FirstAutoNumber = autoNumber;
    }
    UINT page, autoNumber;
};

}  // namespace

// Numbers follow the position on the page, not the order of insertion, and continue from one page
// to the next. All of them are checked again from a different first number, and the stored counts
// are read from the file.
TEST(AutoText, RunningNumbersGoOnOverThePagesInTheOrderOfTheirCentres) {
    FirstNumbers first(1, 1);
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    const std::string path = openNewDocument(model, "running");
    // Inserted first but placed lower, so it must still come second.
    CZylReportAutoText* lower = placeAutoText(model, 0, 500, REP_AUTO_RUNNING_NUMBER);
    CZylReportAutoText* upper = placeAutoText(model, 0, 100, REP_AUTO_RUNNING_NUMBER);
    EXPECT_EQ(shown(lower), "2");
    EXPECT_EQ(shown(upper), "1");
    model.AppendPage(FALSE, -2);
    EXPECT_EQ(shown(placeAutoText(model, 100, 100, REP_AUTO_RUNNING_NUMBER)), "3");
    model.AppendPage(FALSE, -2);
    ASSERT_EQ(model.GetCurrentPage().m_pageNumber, 3);
    CZylReportAutoText* right = placeAutoText(model, 500, 300, REP_AUTO_RUNNING_NUMBER);
    CZylReportAutoText* left = placeAutoText(model, 100, 300, REP_AUTO_RUNNING_NUMBER);
    // The centres on this page are right 600, 325, left 200, 325 and top 400, 125. From top to
    // bottom, then left to right, they follow the three numbers of the earlier pages: top 4, left
    // 5, right 6.
    CZylReportAutoText* top = placeAutoText(model, 300, 100, REP_AUTO_RUNNING_NUMBER);
    // This page number lies between the others but takes no running number, so the count stays at
    // 3.
    placeAutoText(model, 300, 200, REP_AUTO_PAGE_NUMBER);
    EXPECT_EQ(shown(right), "6");
    EXPECT_EQ(shown(left), "5");
    EXPECT_EQ(shown(top), "4");
    EXPECT_EQ(model.GetAutoNumberCount(), 3);

    // Texts already placed use the new start at their next update: the third page becomes 10 + 2 =
    // 12, and the fourth running number 100 + 3 = 103. At the end this object goes before the
    // first one, so the options return step by step.
    FirstNumbers later(10, 100);
    CZylReportAutoText* page = placeAutoText(model, 0, 900, REP_AUTO_PAGE_NUMBER);
    CZylReportAutoText* last = placeAutoText(model, 0, 950, REP_AUTO_LAST_PAGE);
    EXPECT_EQ(shown(page), "12");
    EXPECT_EQ(shown(last), "12");
    EXPECT_EQ(shown(top), "103");
    // The count of each page is kept with it.
    model.GotoPage(1, TRUE);
    model.CloseDatabase();
    // Each row is page and count. The 2 and 1 of the first two pages are why the third starts at
    // 4.
    EXPECT_EQ(sqlite(path, "select PageNumber, AutoNumberCount from Pages where Deleted = 0 order by PageNumber"),
              "1|2\n2|1\n3|3\n");
}

TEST(AutoText, PageNumbersOfTemplatesAreZero) {
    CZylReportModel model;
    model.SetReportType("Template");
    EXPECT_EQ(shown(placeAutoText(model, 0, 0, REP_AUTO_PAGE_NUMBER)), "0");
    EXPECT_EQ(shown(placeAutoText(model, 0, 100, REP_AUTO_LAST_PAGE)), "0");
    // A template has no page number to show, yet its running numbers still count from the first
    // one.
    EXPECT_EQ(shown(placeAutoText(model, 0, 200, REP_AUTO_RUNNING_NUMBER)), "1");
}

TEST(AutoText, DatesInTheUsersPatternWithTheLettersOfTheDateDialog) {
    Zone berlin("Europe/Berlin");
    setProfileValue("DateFormat", "3");
    // Upper and lower case mean the same here, and a single Y gives two digits: 14 November 2023
    // becomes 14/23/11.
    for (const char* pattern : {"D/Y/m", "d/y/M"}) {
        setProfileValue("UserDate", pattern);
        StampedText date(REP_AUTO_DATE);
        EXPECT_EQ(std::string(shown(&date.text)), "14/23/11") << pattern;
    }
    setProfileValue("UserDate", "dd.MM.yyyy");
    StampedText date(REP_AUTO_DATE);
    // Four letters for the year give all its digits, so this must read 14.11.2023.
    EXPECT_EQ(std::string(shown(&date.text)), pythonTime("%d.%m.%Y"));
    appWriteProfileString("Report", "DateFormat", nullptr, 0);
    appWriteProfileString("Report", "UserDate", nullptr, 0);
}

TEST(AutoText, TimesWithAndWithoutSecondsAsPythonShowsThem) {
    Zone berlin("Europe/Berlin");
    struct Case {
        const char* seconds;
        const char* format;
    };
    // The same stamp shows as 23:13 with "0" and as 23:13:20 with "1".
    for (const Case& c : {Case{"0", "%H:%M"}, Case{"1", "%H:%M:%S"}}) {
        setProfileValue("TimeSeconds", c.seconds);
        StampedText time(REP_AUTO_TIME);
        EXPECT_EQ(std::string(shown(&time.text)), pythonTime(c.format)) << c.format;
    }
    appWriteProfileString("Report", "TimeSeconds", nullptr, 0);
}

TEST(AutoText, UserAndCompanyComeFromTheRegistryAndOnceFreezes) {
    CZylReportAutoText user, company;
    user.SetValue(REP_PROP_AUTO_TEXT_KIND, REP_AUTO_USER);
    user.SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_ONCE);
    company.SetValue(REP_PROP_AUTO_TEXT_KIND, REP_AUTO_COMPANY);
    company.SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_ALWAYS);
    setUser("UserName", "Ann O'Neil");
    // With no company name stored yet, the text shows its placeholder rather than nothing.
    EXPECT_EQ(shown(&company), "<AutoText>");
    // The percent sign must come out unchanged, which would fail if the name were used as a
    // format.
    setUser("CompanyName", "Lab 4 %d");
    EXPECT_EQ(shown(&company), "Lab 4 %d");

    // The first update computes the name and turns the mode from once into fixed, so the new name
    // set below is no longer picked up.
    EXPECT_EQ(shown(&user), "Ann O'Neil");
    int mode = -1;
    user.GetValue(REP_PROP_AUTO_TEXT_MODE, mode);
    EXPECT_EQ(mode, REP_AUTO_FIXED);
    setUser("UserName", "Bob");
    EXPECT_EQ(shown(&user), "Ann O'Neil");
    // Computes the text again although it is fixed, and stamps it with the present time. The few
    // seconds allowed below cover the clock moving on in between.
    user.SetCurrentTime();
    EXPECT_EQ(user.GetText(), "Bob");
    int stamp = 0;
    EXPECT_TRUE(user.GetValue(REP_PROP_AUTO_TEXT_STAMP, stamp));
    EXPECT_NEAR(double(stamp), double(time(nullptr)), 5);
}

TEST(AutoText, UnknownKindsAndMissingSettings) {
    CZylReportAutoText text;
    EXPECT_EQ(raisedBy([&] { text.UpdateText(FALSE); }).location, 5090021);
    text.SetValue(REP_PROP_AUTO_TEXT_KIND, 9);
    text.SetText("kept");
    // No mode: made fixed, and a fixed text stays.
    EXPECT_EQ(shown(&text), "kept");
    int mode = -1;
    EXPECT_TRUE(text.GetValue(REP_PROP_AUTO_TEXT_MODE, mode));
    EXPECT_EQ(mode, REP_AUTO_FIXED);
    // Forcing the update gets past the fixed mode, and only then does the unknown kind show as an
    // error text.
    text.UpdateText(TRUE);
    EXPECT_EQ(text.GetText(), "<ERROR>");
}

TEST(AutoText, WhileChangedFollowsTheModifiedReport) {
    CZylReportModel model;
    model.SetReportType("Template");
    CZylReportAutoText* text = placeAutoText(model, 0, 0, REP_AUTO_PAGE_NUMBER, REP_AUTO_WHILE_CHANGED);
    text->SetText("kept");
    // Reset after the text is in place, so that changes made while setting up do not count. The
    // page number of a template is 0, which tells a new computation from the kept text.
    model.SetModified(FALSE);
    EXPECT_EQ(shown(text), "kept");
    model.SetModified(TRUE);
    EXPECT_EQ(shown(text), "0");
}
