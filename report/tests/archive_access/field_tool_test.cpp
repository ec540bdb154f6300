// The field tool on a report page while an image database is active: each
// new arming asks for one of the database's fields in the archive record
// chooser; a cancelled choice arms nothing, a chosen field is placed at a
// click with the default layout, labelled with the field's name.
#include "archive_record_dialog.h"
#include "controller_page.h"
#include "field_component.h"
#include "image_database.h"

#include <win/modal_answers.h>

namespace {

constexpr UINT kFieldTool = 1604;

// Answers the chooser with `button`, the entry `name` selected first.
struct FieldChoice {
    const char* name;
    int button;
    int shown = 0;
    static int answer(HWND dialog, void* self) {
        auto* me = static_cast<FieldChoice*>(self);
        ++me->shown;
        const LRESULT at = SendDlgItemMessage(dialog, kArchiveFieldList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                              reinterpret_cast<LPARAM>(me->name));
        SendDlgItemMessage(dialog, kArchiveFieldList, LB_SETCURSEL, WPARAM(at), 0);
        return me->button;
    }
    void arm(reptest::ControllerPage& page) {
        winSetModalDialogHandler(&answer, this);
        page.window.SendMessage(WM_COMMAND, kFieldTool, 0);
        winSetModalDialogHandler(nullptr, nullptr);
    }
};

}  // namespace

TEST(FieldTool, ArmingAsksForADatabaseFieldThatAClickPlaces) {
    reptest::loadImageDatabaseModule();
    reptest::ImageDatabase db;
    db.Make(2);
    db.Activate();
    reptest::ControllerPage page;
    const int before = page.model.GetComponentCount();

    FieldChoice cancelled{"Width", IDCANCEL};
    cancelled.arm(page);
    EXPECT_EQ(cancelled.shown, 1);
    EXPECT_EQ(page.controller->GetState(), 0);
    EXPECT_EQ(page.controller->GetPrototype(), nullptr);

    FieldChoice chosen{"Width", IDOK};
    chosen.arm(page);
    EXPECT_EQ(chosen.shown, 1);
    ASSERT_NE(dynamic_cast<CZylReportField*>(page.controller->GetPrototype()), nullptr);
    page.click({100, 100});
    ASSERT_EQ(page.model.GetComponentCount(), before + 1);
    auto* field = dynamic_cast<CZylReportField*>(page.model.GetComponent(before));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetFieldId(), 5u);
    EXPECT_EQ(field->GetFieldName(), "Width");
    EXPECT_EQ(field->Placeholder(), "<Width>");
    EXPECT_EQ(field->GetBounds().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(field->GetBounds().Size(), CSize(750, 80));
    EXPECT_EQ(page.controller->GetPrototype(), nullptr);
    EXPECT_EQ(page.controller->GetState(), 0);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), before);
}
