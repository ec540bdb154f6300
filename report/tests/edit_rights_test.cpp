// Who may change what: the page's and the component's edit switches, the
// page's lock, the fixed property and the model's edit flag, as a table.
#include "edit_rights.h"
#include "report_model.h"
#include "report_property_ids.h"

#include <gtest/gtest.h>

namespace {

// Checks rights as a table: each row builds a fresh model and one component, sets the switches the
// row names, and compares three answers with the expected ones: the right itself, the right with
// the fixed property counted, and whether a set holding the component counts as unfixed. A second
// test runs the same insert command on a locked page before and after the edit flag is set, so it
// covers command execution as well as the queries.
struct RightsCase {
    const char* name;
    // The rows fill these fields by position, so a switch added or moved here shifts the meaning
    // of every row without a compile error.
    bool pageMoves, pageLocked, componentMoves, componentLocked, fixed, templateReport, editFlag;
    bool allowed, allowedUnfixed;
};

}  // namespace

TEST(EditRights, PageAndComponentSwitchesLockFixedAndEditFlag) {
    const RightsCase cases[] = {
        {"both give it", true, false, true, false, false, false, false, true, true},
        {"page withholds it", false, false, true, false, false, false, false, false, false},
        {"component withholds it", true, false, false, false, false, false, false, false, false},
        {"page locked", true, true, true, false, false, false, false, false, false},
        {"component locked", true, false, true, true, false, false, false, false, false},
        {"fixed in a document", true, false, true, false, true, false, false, true, false},
        {"fixed in a template", true, false, true, false, true, true, false, true, true},
        {"edit flag lifts all", false, true, false, true, true, false, true, true, true},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZylReportModel model;
        model.ResetProperties();
        ASSERT_EQ(0, model.SetReportType(c.templateReport ? "Template" : "Document"));
        model.GetEditProperties()->Set(CODEditProperties::CanMove, c.pageMoves);
        model.GetEditProperties()->SetReadOnly(c.pageLocked);
        model.SetEditFlag(c.editFlag);
        CODRectComponent box;
        auto* own = new CODEditProperties;
        own->Set(CODEditProperties::CanMove, c.componentMoves);
        own->SetReadOnly(c.componentLocked);
        box.AddProperty(own);
        if (c.fixed) box.SetValue(REP_PROP_TEMPLATE_FIXED, 1);
        EXPECT_EQ(c.allowed, !!repRightAllowed(model, box, CODEditProperties::CanMove));
        EXPECT_EQ(c.allowedUnfixed, !!repRightAllowedUnfixed(model, box, CODEditProperties::CanMove));
        CODComponentSet set;
        set.Add(&box);
        // The edit flag does not count here: in the last row the component is fixed in a document,
        // so the set is not unfixed although both rights are allowed.
        EXPECT_EQ(!c.fixed || c.templateReport, !!repSetUnfixed(model, set));
    }
}

// The edit flag lets a page locked by its read-only switch run commands.
TEST(EditRights, TheEditFlagLetsALockedPageRunCommands) {
    CZylReportModel model;
    model.ResetProperties();
    model.GetEditProperties()->SetReadOnly(TRUE);
    auto insert = [&model] {
        auto* command = new CODInsertCommand(&model);
        command->GetComponents().Add(new CODRectComponent);
        // Only a refused command is deleted here; after a success the lambda lets go of it.
        if (model.ExecuteCommand(command)) return true;
        delete command;
        return false;
    };
    EXPECT_FALSE(insert());
    model.SetEditFlag(TRUE);
    EXPECT_TRUE(insert());
    // A count of one shows that the refused insert left no component behind.
    EXPECT_EQ(1, model.GetComponentCount());
}
