// Message boxes while a script runs.
#include <gtest/gtest.h>

#include <sstream>

#include "message_answers.h"

namespace {

using host::ScriptedAnswers;

// A wanted button the box lacks is swapped for one it has: IDOK on MB_YESNOCANCEL gives IDYES,
// IDCANCEL on MB_YESNO gives IDNO. The MB_ICONSTOP row shows that icon bits in the type leave the
// choice alone.
TEST(ScriptedAnswers, TheWantedAnswerOrTheBoxsNearestButton) {
    const struct {
        UINT type;
        int wanted;
        int answer;
    } cases[] = {
        {MB_YESNOCANCEL, IDYES, IDYES},     {MB_YESNOCANCEL, IDNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDOK, IDYES},
        {MB_YESNO, IDCANCEL, IDNO},         {MB_YESNO, IDOK, IDYES},
        {MB_OKCANCEL, IDYES, IDOK},         {MB_OKCANCEL, IDNO, IDCANCEL},
        {MB_OK, IDCANCEL, IDOK},            {MB_OK | MB_ICONSTOP, IDNO, IDOK},
        {MB_RETRYCANCEL, IDYES, IDRETRY},   {MB_ABORTRETRYIGNORE, IDCANCEL, IDABORT},
        {MB_CANCELTRYCONTINUE, IDOK, IDCONTINUE}, {MB_CANCELTRYCONTINUE, IDNO, IDCANCEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptedAnswers::buttonFor(c.type, c.wanted), c.answer) << c.type << " " << c.wanted;
}

TEST(ScriptedAnswers, BoxesArePrintedWithTheirAnswer) {
    std::ostringstream out;
    {
        // No answer has been set yet, so the first box shows the default, cancel.
        ScriptedAnswers answers(out);
        EXPECT_EQ(MessageBox(nullptr, "Save changes to a.txt?", "Orvantix", MB_YESNOCANCEL), IDCANCEL);
        answers.set(IDNO);
        EXPECT_EQ(MessageBox(nullptr, "Two\nlines", "Orvantix", MB_OK), IDOK);
        EXPECT_EQ(MessageBox(nullptr, "Replace it?", "Orvantix", MB_YESNO), IDNO);
    }
    // A line break in the text is printed as " / ", which keeps each box on one line. The answer
    // printed is the button returned, not the one wanted: the MB_OK box says ok although IDNO was
    // set.
    EXPECT_EQ(out.str(),
              "  message box \"Save changes to a.txt?\" -> cancel\n"
              "  message box \"Two / lines\" -> ok\n"
              "  message box \"Replace it?\" -> no\n");
}

}  // namespace
