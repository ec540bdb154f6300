// Exporting RTF by command: the options dialog driven as a user drives it
// (the path made to end in ".rtf", an existing file replaced only when the
// user says so or chose it by browsing, a missing folder made, the picture
// options enabled by their boxes), the path kept in the profile, and the
// command that asks to save a never-saved report and makes the window that
// was active active again.
#include "dialog_steps.h"
#include "export_rtf_command.h"
#include "report_app_fixture.h"
#include "report_shell.h"
#include "rtf_export_options_dlg.h"
#include "shell_command.h"

#include <afx/mdi.h>
#include <win/modal_answers.h>
#include <zylmain/documents.h>

#include <gtest/gtest.h>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// One export as the exporter was asked for it. The options keep the order of the callback's
// parameters: reduced, JPEG, resample, resolution, quality. That is not the order in which
// ThePictureOptionsAreEnabledByTheirBoxes lists the dialog's members, so the two expected lists
// can't be swapped.
struct ExportCall {
    std::string path;
    std::vector<int> options;
};
// The export callback has no context argument, so the recorder finds the running test's list here.
// It is dereferenced unchecked and must be set whenever the recorder is installed.
std::vector<ExportCall>* g_exports = nullptr;

// Takes the place of the real export: it notes the arguments and returns 1 without writing a file.
int recordingExport(LPCSTR path, int reduced, int useJpeg, int resample, int resolution, int quality) {
    g_exports->push_back({path, {reduced, useJpeg, resample, resolution, quality}});
    return 1;
}

class RtfExport : public ReportDocuments {
protected:
    // The base comes first because the output folder is built from docs. The list is published
    // before the recorder is installed, so that a call can't meet a null pointer.
    void SetUp() override {
        ReportDocuments::SetUp();
        g_exports = &exports;
        previous = repSetRtfExport(&recordingExport);
        out = docs / "out";
        fs::create_directories(out);
    }
    // Undoes SetUp in reverse: the recorder goes before the list that it writes to.
    void TearDown() override {
        repSetRtfExport(previous);
        g_exports = nullptr;
        ReportDocuments::TearDown();
    }

    // Runs the dialog: the path typed into its edit, then OK pressed; the
    // dialog's result.
    INT_PTR typeAndPressOk(CRtfExportOptionsDlg& dialog, const std::string& path) {
        // The value the step returns names the button that ends the dialog. The captured
        // references are good because runModal returns only after the dialog has ended.
        return runModal(dialog, [&](HWND shown) {
            SetDlgItemText(shown, kRtfPath, path.c_str());
            return IDOK;
        });
    }

    std::vector<ExportCall> exports;
    // What repSetRtfExport returned when the recorder went in; TearDown puts it back.
    REPRTFEXPORT previous = nullptr;
    fs::path out;
};

}  // namespace

TEST_F(RtfExport, ThePathEndsInRtfAndIsKeptForTheNextTime) {
    // The ending is appended, not exchanged, so "Rep.txt" becomes "Rep.txt.rtf". The comparison
    // ignores case, so "Rep.RTF" stays as typed.
    const struct {
        std::string typed;
        std::string taken;
    } cases[] = {{(out / "Rep").string(), (out / "Rep.rtf").string()},
                 {(out / "Rep.txt").string(), (out / "Rep.txt.rtf").string()},
                 {(out / "Rep.RTF").string(), (out / "Rep.RTF").string()}};
    for (const auto& c : cases) {
        CRtfExportOptionsDlg dialog;
        EXPECT_EQ(typeAndPressOk(dialog, c.typed), IDOK) << c.typed;
        EXPECT_EQ(std::string(dialog.m_path), c.taken);
        // The probe file is gone again.
        EXPECT_FALSE(fs::exists(c.taken)) << c.typed;
        EXPECT_EQ(profileValue("RtfExportDirectory"), c.taken);
        // This dialog is only constructed, not run, so its path can come only from the profile
        // entry the previous dialog wrote.
        CRtfExportOptionsDlg next;
        EXPECT_EQ(std::string(next.m_path), c.taken);
    }
    // The folder exists and no file has any of the three names, so there is nothing to ask about.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RtfExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysSoOrChoseIt) {
    const std::string existing = (out / "Old.rtf").string();
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // dialog looks for the file.
    std::ofstream(existing) << "old";
    setProfileValue("RtfExportDirectory", "");
    // The refused case has to come first. An accepted path is kept in the profile and loaded by
    // the next dialog, and then an empty m_path would no longer mean that OK was refused.
    const struct {
        const char* how;
        int answer;  // to message 572; 0 when none is expected
        bool browse;
        INT_PTR result;
    } cases[] = {{"typed, not replaced", IDNO, false, IDCANCEL},
                 {"typed, replaced", IDYES, false, IDOK},
                 {"chosen by browsing", 0, true, IDOK}};
    for (const auto& c : cases) {
        boxes.clear();
        if (c.answer) answers.push_back(c.answer);
        app->m_promptAnswer = existing.c_str();
        CRtfExportOptionsDlg dialog;
        // press uses SendMessage, which returns only when the dialog has handled OK, including its
        // question. So m_path already tells the outcome: empty means cancel, otherwise 0 adds no
        // further button.
        const INT_PTR result = runModal(dialog, [&](HWND shown) {
            if (c.browse) press(shown, kRtfBrowse);
            else SetDlgItemText(shown, kRtfPath, existing.c_str());
            press(shown, IDOK);
            // Still open: the user gives up.
            return dialog.m_path.IsEmpty() ? int(IDCANCEL) : 0;
        });
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_EQ(boxes.size(), c.answer ? 1u : 0u) << c.how;
        if (c.answer) EXPECT_EQ(boxes[0], "The file " + existing + " exists already. Replace it?");
        EXPECT_EQ(std::string(dialog.m_path), c.result == IDOK ? existing : "") << c.how;
        // The dialog only settles the path. Even after a yes to replacing, its probe of the file
        // must leave the old content as it was.
        EXPECT_EQ(readFile(existing), "old") << c.how;
    }
    app->m_promptAnswer.Empty();
}

TEST_F(RtfExport, AnEmptyPathOrAFolderIsRefusedAndAMissingFolderIsMadeWhenWanted) {
    setProfileValue("RtfExportDirectory", "");
    // The folder's name already ends in ".rtf", so the dialog meets the folder itself and not a
    // free name such as "Folder.rtf.rtf".
    fs::create_directories(out / "Folder.rtf");
    const std::string missing = (out / "new" / "Rep.rtf").string();
    // The order counts: the yes creates the folder, after which the question would not come again.
    // Having it last also lets the check of the folder's existence simply equal `taken` in each
    // case.
    const struct {
        std::string typed;
        int answer;  // to the one message that shows
        std::string message;
        bool taken;
    } cases[] = {{"", IDOK, "Please enter the name of the RTF file.", false},
                 {(out / "Folder.rtf").string(), IDOK, "Please enter the name of the RTF file.", false},
                 {missing, IDNO, "The folder " + (out / "new").string() + " does not exist. Create it?", false},
                 {missing, IDYES, "The folder " + (out / "new").string() + " does not exist. Create it?", true}};
    for (const auto& c : cases) {
        boxes.clear();
        answers.push_back(c.answer);
        CRtfExportOptionsDlg dialog;
        runModal(dialog, [&](HWND shown) {
            SetDlgItemText(shown, kRtfPath, c.typed.c_str());
            press(shown, IDOK);
            return dialog.m_path.IsEmpty() ? int(IDCANCEL) : 0;
        });
        ASSERT_EQ(boxes.size(), 1u) << c.typed;
        EXPECT_EQ(boxes[0], c.message);
        EXPECT_EQ(std::string(dialog.m_path), c.taken ? c.typed : "") << c.typed;
        EXPECT_EQ(fs::is_directory(out / "new"), c.taken) << c.typed;
    }
}

TEST_F(RtfExport, ThePictureOptionsAreEnabledByTheirBoxes) {
    CRtfExportOptionsDlg dialog;
    runModal(dialog, [&](HWND shown) {
        // The defaults: nothing checked, 100 pixels per inch, quality 60.
        EXPECT_EQ(textOf(shown, kRtfResolution), "100");
        EXPECT_EQ(textOf(shown, kRtfQuality), "60");
        // Each step builds on the state left by the ones before. The second click on resample
        // comes while it is disabled, yet it still unchecks the box, because click sets the state
        // directly. When reduced is cleared at the end, resample is therefore enabled but its
        // resolution is not, while JPEG is still checked and keeps the quality enabled.
        const struct {
            int click;
            std::vector<bool> on;  // 404, 405, 234, 406, 407, 235
        } steps[] = {{0, {true, false, false, true, false, false}},
                     {kRtfResample, {true, true, true, true, false, false}},
                     {kRtfUseJpeg, {true, true, true, true, true, true}},
                     {kRtfReduced, {false, false, false, false, false, false}},
                     {kRtfResample, {false, false, false, false, false, false}},
                     {kRtfReduced, {true, false, false, true, true, true}}};
        for (const auto& step : steps) {
            if (step.click) click(shown, step.click);
            std::vector<bool> on;
            for (int id :
                 {kRtfResample, kRtfResolution, kRtfResolutionLabel, kRtfUseJpeg, kRtfQuality, kRtfQualityLabel})
                on.push_back(enabled(shown, id));
            EXPECT_EQ(on, step.on) << "after " << step.click;
        }
        // A negative resolution shows that the dialog hands the number on without limiting it.
        SetDlgItemText(shown, kRtfResolution, "-5");
        SetDlgItemText(shown, kRtfQuality, "90");
        // OK needs a path, since an empty one is refused with a message and the options would not
        // be taken.
        SetDlgItemText(shown, kRtfPath, (out / "Options").string().c_str());
        return IDOK;
    });
    // Reduced and resample were each clicked twice and end at 0; JPEG was clicked once and ends at
    // 1.
    EXPECT_EQ((std::vector<int>{dialog.m_reducedPictures, dialog.m_resample, dialog.m_resolution, dialog.m_useJpeg,
                                dialog.m_jpegQuality}),
              (std::vector<int>{0, 0, -5, 1, 90}));
}

TEST_F(RtfExport, TheCommandAsksToSaveANeverSavedReportAndReactivatesTheActiveWindow) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    ASSERT_TRUE(doc().IsUntitled());
    const HWND report = docGetFirstWindow(DOCTYPE_REPORT);
    auto* frame = static_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    // An MFC frame window deletes itself when its window is destroyed, so it is made with new and
    // ended by DestroyWindow, without a delete.
    auto* other = new CMDIChildWnd;
    ASSERT_TRUE(
        other->Create(nullptr, "Other", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    other->MDIActivate();
    ASSERT_EQ(docGetActive(nullptr), other->m_hWnd);
    // With true as the last argument the command is only asked for its state; with false it runs.
    EXPECT_EQ(runShellCommand(&repCmdExportRtf, 1516, true), HOSASTATE_ENABLED);
    const std::string path = (out / "Week.rtf").string();
    const struct {
        int answer;
        size_t exported;
    } cases[] = {{IDCANCEL, 0}, {IDNO, 1}};
    for (const auto& c : cases) {
        boxes.clear();
        exports.clear();
        answers.push_back(c.answer);
        // The handler is a plain function pointer, so the lambda can't capture and gets the path
        // through the context. The const_cast only fits the parameter type; the handler just reads
        // the string.
        winSetModalDialogHandler(
            [](HWND shown, void* context) {
                SetDlgItemText(shown, kRtfPath, static_cast<const std::string*>(context)->c_str());
                CheckDlgButton(shown, kRtfUseJpeg, BST_CHECKED);
                // Something else becomes active meanwhile.
                docSetActive(docGetFirstWindow(DOCTYPE_REPORT), 0);
                return int(IDOK);
            },
            const_cast<std::string*>(&path));
        // The result is IDOK even when the save question is cancelled, so it does not tell whether
        // anything was exported; the recorded calls do.
        EXPECT_EQ(runShellCommand(&repCmdExportRtf, 1516, false), IDOK);
        // Removed before the assertions, because a failing ASSERT leaves the test at once and
        // would keep a handler pointing at a destroyed string.
        winSetModalDialogHandler(nullptr, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "The report has never been saved. Save it before the export?");
        ASSERT_EQ(exports.size(), c.exported) << c.answer;
        if (c.exported) {
            EXPECT_EQ(exports[0].path, path);
            EXPECT_EQ(exports[0].options, (std::vector<int>{0, 1, 0, 100, 60}));
        }
        // The handler made the report active while the dialog was up, so this holds only if the
        // command itself activates the earlier window again.
        EXPECT_EQ(docGetActive(nullptr), other->m_hWnd) << c.answer;
        EXPECT_NE(docGetActive(nullptr), report);
    }
    other->DestroyWindow();
}

TEST_F(RtfExport, CancelInTheDialogExportsNothing) {
    const std::string path = savedReport("Saved.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    winSetModalDialogHandler([](HWND, void*) { return int(IDCANCEL); }, nullptr);
    EXPECT_EQ(runShellCommand(&repCmdExportRtf, 1516, false), IDCANCEL);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_TRUE(exports.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(repCloseDocument());
    // With the report closed there is nothing to export, and the state query says so.
    EXPECT_EQ(runShellCommand(&repCmdExportRtf, 1516, true), HOSASTATE_DISABLED);
}
