// What reporting an exception of the report module shows.
#include "report_fixture.h"

#include <zylutil/messages.h>

namespace {

// Provokes exceptions of the report module and compares what a catcher can read from them: text,
// code and location. The table cases run through one helper that catches the exception, turns it
// into text with repExceptionMessage and then deletes it; work that throws nothing gives a marker
// string, which matches no expected text. The other exception tests catch CZylException
// themselves, because they need its code and location or hand it on to be deleted.
CString shown(const std::function<void()>& work, LPCSTR message = nullptr) {
    try {
        work();
    } catch (CException* e) {
        const CString text = repExceptionMessage(e, message);
        e->Delete();
        return text;
    }
    return "<nothing thrown>";
}

}  // namespace

TEST(ReportErrors, MessagesShown) {
    const struct {
        const char* name;
        std::function<void()> work;
        LPCSTR message;
        const char* text;
    } cases[] = {
        {"own string", [] { repThrowError(1011, 5120201); }, nullptr, "The page number is out of range."},
        {"text given", [] { repThrowError(1001, 5120201, "Page %d is lost.", 7); }, nullptr, "Page 7 is lost."},
        {"string id given", [] { repThrowError(1001, 5120201, MAKEINTRESOURCE(851)); }, nullptr, "Image"},
        {"silent", [] { repThrowSilent(5120201); }, nullptr, ""},
        {"no text", [] { repThrowErrorText("", 1011, 5120201); }, nullptr,
         "An unexpected error has occured in the file 'page model' at the location '5120201'.\n"
         "The errormessage is 'The page number is out of range.'."},
        {"no text, error 1000", [] { repThrowErrorText("", 1000, 5100021); }, nullptr,
         "An unexpected error has occured in the file 'group component' at the location '5100021'.\n"
         "The errormessage is ''."},
        {"no text, the catcher's message", [] { repThrowErrorText("", 1011, 5120201); }, "Mine", "Mine"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.work, c.message), c.text) << c.name;
}

TEST(ReportErrors, ReportingDeletesAndNeverThrows) {
    // The returned value goes back into the same call at the end, so later tests don't inherit the
    // silenced warnings.
    const BOOL warnings = utlEnableWarnings(FALSE);
    try {
        repThrowError(1017, 5100121);
    } catch (CZylException* e) {
        // No Delete follows, unlike in the other handlers: reporting already deletes the
        // exception, and a second Delete would hit freed memory.
        repReportException(e, nullptr, 0);
    }
    repReportException(nullptr);
    utlEnableWarnings(warnings);
}

TEST(ReportErrors, AMissingStringReadsAsNil) {
    EXPECT_STREQ(repLoadString(851), "Image");
    EXPECT_STREQ(repLoadString(64999), "NIL");
}

// Each caller keeps its own text: a later load changes none loaded before.
TEST(ReportErrors, LoadedStringsAreTheCallersOwnCopies) {
    const CString first = repGetModule().LoadString(851);
    const CString second = repGetModule().LoadString(850);
    const CString missing = repLoadString(64999);
    // Compared only after two more loads, so a loader that reused one buffer would show the later
    // text here.
    EXPECT_STREQ(first, "Image");
    EXPECT_STREQ(second, "Zoom");
    EXPECT_STREQ(missing, "NIL");
    EXPECT_NE(static_cast<LPCSTR>(first), static_cast<LPCSTR>(second));
}

// Callers catch the utility library's module exception and read its code
// with the module's prefix, its location and its message.
TEST(ReportErrors, RaisedAsTheUtilityLibrarysModuleException) {
    try {
        repThrowError(1011, 5120201);
    } catch (CZylException* e) {
        EXPECT_EQ(e->GetErrorCode(), 0xE12C0000u + 1011);
        // The mask is the complement of the prefix 0xE12C0000, so 0xE12C03F3 is reduced to 0x3F3,
        // which is 1011.
        EXPECT_EQ(e->GetErrorCode() & 0x1ED3FFFF, 1011u);
        EXPECT_EQ(e->GetErrorLocation(), 5120201);
        char text[8] = "";
        // The message doesn't fit into eight bytes, yet the call has to succeed; after the message
        // is emptied it has to return FALSE.
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        e->SetErrorMessage("");
        EXPECT_FALSE(e->GetErrorMessage(text, sizeof text));
        e->Delete();
    }
}
