// Insert Image into Frame without a person at the screen: the dialog lists
// the named frames that lie on the page itself, and every way the command
// ends without filling a frame tells the user why.
#include "frame_image_dialog.h"
#include "group_component.h"
#include "image_frame.h"
#include "report_app_fixture.h"

#include <win/modal_answers.h>

using namespace reptest;

namespace {

using FrameImageCommand = ReportDocuments;

// A frame of that name (none: unnamed) on the page, or inside `group`.
void addFrame(const char* name, CODComponent* group = nullptr) {
    auto* frame = new CZylReportImage;
    frame->CreateParts(1000, 1000, 5000, 4000);
    if (name) frame->SetName(name);
    if (group) group->AppendChild(frame);
    else ASSERT_TRUE(repGetCurrentModel(FALSE)->InsertComponent(static_cast<CODComponent*>(frame)));
}

// What the dialog showed, and the user's choice: the record source with
// the text typed, or the active image.
struct DialogRun {
    bool record = false;
    std::string typed;
    HWND dialog = nullptr;
    std::vector<std::string> listed;
};

int chooseInDialog(HWND dialog, void* context) {
    auto* run = static_cast<DialogRun*>(context);
    run->dialog = dialog;
    const int count = int(SendDlgItemMessage(dialog, kFrameList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessage(dialog, kFrameList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        run->listed.emplace_back(text);
    }
    if (run->record) {
        CheckRadioButton(dialog, kActiveImageButton, kRecordButton, kRecordButton);
        SetDlgItemText(dialog, kRecordField, run->typed.c_str());
    }
    return IDOK;
}

}  // namespace

TEST_F(FrameImageCommand, APageWithoutANamedFrameOnItIsToldSo) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    addFrame(nullptr);
    auto* group = new CZylReportGroupComponent;
    addFrame("Grouped", group);
    model().CODModel::InsertComponent(group);
    EXPECT_TRUE(repFramesOfPage(model()).empty());
    answers.push_back(IDOK);
    EXPECT_EQ(repInsertImageIntoFrame(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"The page holds no named image frame."});
}

TEST_F(FrameImageCommand, TheDialogListsTheFramesOfThePageAndRefusesWhatCannotBeFilled) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    addFrame("Micrograph");
    addFrame("Overview");
    auto* group = new CZylReportGroupComponent;
    addFrame("Grouped", group);
    model().CODModel::InsertComponent(group);

    struct Case {
        const char* name;
        bool record;
        const char* typed;
        LRESULT result;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // Without a view no image is active.
        {"active image", false, "", 0, {"No image is active."}},
        // The message keeps the dialog open; the user then cancels.
        {"no record number", true, "", 2, {"Type the number of a database record."}},
        {"not a number", true, "12a", 2, {"Type the number of a database record."}},
        {"beyond record ids", true, "2147483648", 2, {"Type the number of a database record."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRun run;
        run.record = c.record;
        run.typed = c.typed;
        boxes.clear();
        // A message about the record number leaves the dialog to the user,
        // who cancels it.
        onBox = [&] {
            if (run.dialog && c.record) PostMessage(run.dialog, WM_COMMAND, IDCANCEL, 0);
        };
        answerWhenEmpty = IDOK;
        winSetModalDialogHandler(&chooseInDialog, &run);
        EXPECT_EQ(repInsertImageIntoFrame(), c.result);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.listed, (std::vector<std::string>{"Micrograph", "Overview"}));
        EXPECT_EQ(boxes, c.boxes);
    }
    onBox = nullptr;
}
