// The kit's component property sheet on its own: its page templates and
// texts are the kit's; the fill page's change reaches the model as one
// command on OK; a locked component takes no part.
#include <gtest/gtest.h>

#include <drawkit/comp_prop_sheet.h>
#include <drawkit/drawkit.h>
#include <win/modal_answers.h>

#include <functional>

namespace {

// Runs the sheet; `step` drives it once it shows and names the button.
INT_PTR runSheet(CODCompPropSheet& sheet, std::function<int()> step) {
    winSetModalDialogHandler([](HWND, void* context) { return (*static_cast<std::function<int()>*>(context))(); },
                             &step);
    const INT_PTR answer = sheet.DoModal();
    winSetModalDialogHandler(nullptr, nullptr);
    return answer;
}

}  // namespace

TEST(KitComponentSheet, TemplatesAndTextsAreTheKitsOwn) {
    for (UINT id : {kOdGeneralPageTemplate, kOdLinePageTemplate, kOdFillPageTemplate})
        EXPECT_NE(FindResource(odGetResourceHandle(), MAKEINTRESOURCE(id), RT_DIALOG), nullptr) << id;
    EXPECT_FALSE(odLoadString(kOdStrSymbolType).IsEmpty());
    EXPECT_FALSE(odLoadString(kOdStrMixedTypes).IsEmpty());
}

TEST(KitComponentSheet, FillChangeOnOkIsOneCommandOfTheUnlockedComponents) {
    CODModel model;
    model.ResetProperties();
    auto* free = new CODRectComponent;
    auto* locked = new CODEllipseComponent;
    auto* edit = new CODEditProperties;
    edit->SetReadOnly(TRUE);
    locked->AddProperty(edit);
    model.InsertComponent(free);
    model.InsertComponent(locked);
    CODComponentSet selection;
    selection.Add(free);
    selection.Add(locked);
    CODCompPropSheet sheet(&selection, nullptr, "Properties", OD_PAGE_ALL, nullptr, 0, &model);
    const INT_PTR answer = runSheet(sheet, [&] {
        EXPECT_EQ(sheet.GetPageCount(), 3) << "general, line, fill";
        EXPECT_EQ(sheet.GetExcluded().GetSize(), 1);
        EXPECT_EQ(sheet.GetGeneralRecord()->type, "Rectangle");
        EXPECT_TRUE(sheet.SetActivePage(sheet.GetFillPage()));
        sheet.GetFillPage()->CheckDlgButton(kOdFillTransparent, BST_CHECKED);
        return int(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(free->GetFillProperties().m_filled);
    EXPECT_TRUE(locked->GetFillProperties().m_filled);
    ASSERT_TRUE(model.Undo());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(free->GetFillProperties().m_filled);
}
