// The filter dialog and its description line.
#include "entry/dicom_language.h"
#include "ui/filter_dialog.h"

#include <afx/module_state.h>
#include <win/modal_answers.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes the committed filter directly, without the dialog. Type and text belong together, since
// the text is read according to the type.
void SetFilter(DicomFilterType type, const std::string& text) {
    g_filterType = type;
    g_filterText = text;
}

// Goes through the button's own click, so the dialog reacts as it would to a user, and has done so
// when SendMessage returns.
void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SetDate(HWND dialog, int id, WORD year, WORD month, WORD day) {
    SYSTEMTIME date{};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = day;
    SendMessage(GetDlgItem(dialog, id), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&date));
}

// The modal handler is a plain function pointer and cannot carry captures, so the callable waits
// here and Answer forwards to it.
std::function<int(HWND)> g_answer;

int Answer(HWND dialog, void*) { return g_answer(dialog); }

// Runs the filter dialog, answered by `answer`.
void RunFilterDialog(std::function<int(HWND)> answer) {
    g_answer = std::move(answer);
    // Must be in place before DoModal, which does not return until the dialog has been answered.
    winSetModalDialogHandler(Answer, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    // The dialog's resources belong to the library, not to the test program, so its instance has
    // to be current while the dialog is made. The previous handle is put back afterwards for other
    // code.
    AfxSetResourceHandle(DicomInstance());
    CFilterDlg dialog;
    dialog.DoModal();
    AfxSetResourceHandle(previous);
    winSetModalDialogHandler(nullptr, nullptr);
}

}  // namespace

TEST(DicomFilter, DescriptionLines) {
    // The expected lines are English with the day first and dots between, so language and date
    // format are set here instead of relying on what an earlier test left.
    appWriteProfileInt("System", "Language", 1, 1);
    DicomInitLanguage();
    WriteProfileString("intl", "iDate", "1");
    WriteProfileString("intl", "sDate", ".");
    // The stored text is not shown as it is: a name loses its "^*", a single date is put in the
    // system's order, and a range is split at " - " into its two dates.
    const struct {
        DicomFilterType type;
        const char* text;
        const char* description;
    } cases[] = {
        {dfNone, "", ""},
        {dfName, "Smith^*", "Family Name : Smith"},
        {dfBirthday, "19900215", "Birthday : 15.02.1990"},
        {dfCreationDate, "20240101 - 20241231", "Creation Date : between 01.01.2024 and 31.12.2024"},
    };
    for (const auto& c : cases) {
        SetFilter(c.type, c.text);
        EXPECT_EQ(DicomFilterDescription(), c.description) << c.text;
    }
    // The filter is global, so it is emptied for whatever runs next.
    SetFilter(dfNone, "");
}

TEST(DicomFilter, OkCommitsTypeAndTextTogetherCancelNeither) {
    SetFilter(dfName, "Smith^*");
    // Reopened: the name shows without its wildcard; Birthday chosen, then Cancel.
    std::string shownName;
    RunFilterDialog([&](HWND dialog) {
        char text[64] = {};
        GetWindowText(GetDlgItem(dialog, 6016), text, sizeof text);
        shownName = text;
        Click(dialog, 6026);
        return IDCANCEL;
    });
    EXPECT_EQ(shownName, "Smith");
    EXPECT_EQ(g_filterType, dfName);
    EXPECT_EQ(g_filterText, "Smith^*");

    // Control 6027 chooses the creation date and 6018 the range, whose start and end are 6020 and
    // 6021.
    RunFilterDialog([](HWND dialog) {
        Click(dialog, 6027);
        Click(dialog, 6018);
        SetDate(dialog, 6020, 2024, 1, 1);
        SetDate(dialog, 6021, 2024, 12, 31);
        return IDOK;
    });
    EXPECT_EQ(g_filterType, dfCreationDate);
    // OK stores both dates as eight digits joined by " - ", the same form the description splits
    // again.
    EXPECT_EQ(g_filterText, "20240101 - 20241231");

    // Reopened, the range shows again; Exact with one date, OK.
    bool rangeShown = false;
    RunFilterDialog([&](HWND dialog) {
        char start[32] = {};
        GetWindowText(GetDlgItem(dialog, 6020), start, sizeof start);
        // The picker shows the stored 20240101 in a format of its own, independent of the date
        // order set in the profile.
        rangeShown = std::string(start) == "01 Jan 2024" &&
                     SendMessage(GetDlgItem(dialog, 6018), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // Birthday with 6019, the exact date, reads the single picker 6022. The range dates still
        // in the dialog must not find their way into the text.
        Click(dialog, 6026);
        Click(dialog, 6019);
        SetDate(dialog, 6022, 1990, 2, 15);
        return IDOK;
    });
    EXPECT_TRUE(rangeShown);
    EXPECT_EQ(g_filterType, dfBirthday);
    EXPECT_EQ(g_filterText, "19900215");

    RunFilterDialog([](HWND dialog) {
        Click(dialog, 6023);
        return IDOK;
    });
    // Choosing no filter has to clear the text along with the type, or the birthday 19900215 from
    // the step before would be left behind.
    EXPECT_EQ(g_filterType, dfNone);
    EXPECT_EQ(g_filterText, "");
}
