/*
 * Decides when the component properties command is available and runs its sheet.
 * repShowComponentProperties sends a locked page to the page format dialog; otherwise it widens a
 * copy of the selection with the partners of connector lines and builds a modal sheet over that
 * copy. The page mask and the extra pages are chosen from the original selection, not from the
 * widened one. After the sheet closes, the viewport is redrawn and the selection status refreshed,
 * whatever button ended it.
 */
#include "component_properties_command.h"

#include "auto_text.h"
#include "auto_text_page.h"
#include "chart_picture.h"
#include "component_sheet.h"
#include "edit_rights.h"
#include "field_component.h"
#include "field_opt_page.h"
#include "filename_opt_page.h"
#include "format_property_page.h"
#include "image_frame.h"
#include "image_opt_page.h"
#include "record_component.h"
#include "page_format_dialog.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "report_viewport.h"
#include "selection_status.h"
#include "table_component.h"
#include "template_opt_page.h"

#include <afx/module_state.h>
#include <afx/winapp.h>

#include <memory>
#include <vector>

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
constexpr LRESULT kDone = 1, kNotDone = 0;
constexpr UINT kStrSheetCaption = 2995;
constexpr int kErrorBadPartner = 1001;
// Detail codes that go with kErrorBadPartner and tell its two causes apart: no component has the
// partner's id, or the one that has it is no line.
constexpr LONG kPartnerMissing = 5160081, kPartnerNoLine = 5160082;

// Every page but the edit page and the kit's position page (the format
// page stands for it); no text page for several components among which
// is a group or a symbol.
DWORD pageMaskFor(const CODComponentSet& selection) {
    DWORD mask = OD_PAGE_ALL & ~(OD_PAGE_EDIT | OD_PAGE_POSITION);
    // A single component keeps its text page even if it is a group or a symbol; the loop below
    // matters from two components on.
    if (selection.GetSize() < 2) return mask;
    const CString symbol = odLoadString(kOdStrSymbolType);
    for (int i = 0; i < selection.GetSize(); ++i) {
        const CODComponent* c = selection.GetAt(i);
        // A group is recognised by having children, a symbol by its type name. One such component
        // is enough: a text line selected with a group loses the text page for both.
        if (c->GetChildCount() > 0 || c->GetType() == symbol) return mask & ~OD_PAGE_TEXT;
    }
    return mask;
}

using Pages = std::vector<std::unique_ptr<CPropertyPage>>;

// The image frame of a record that lies under the mouse; null when none does.
CZylReportImage* frameUnderMouse(const CZylReportRecord& record, const CZylReportViewport* viewport) {
    // Uses the mouse position at the time of the call, so after Alt+Enter the resting place of the
    // pointer decides. The point goes from screen to client to logical coordinates in this order,
    // because the hit test works in logical ones.
    POINT at{};
    if (!viewport || !GetCursorPos(&at) || !ScreenToClient(viewport->GetWindow(), &at)) return nullptr;
    const POINT logical = viewport->DeviceToLogical(at);
    return record.HitTestImage(logical.x, logical.y);
}

// The pages of the one selected component's kind, in their order: the
// image page for a frame (or for a record's frame under the mouse), the
// auto-text page, and while record groups wait the field page or the file
// page.
void addComponentPages(CODComponent* component, const CZylReportViewport* viewport, Pages& pages) {
    auto* frame = dynamic_cast<CZylReportImage*>(component);
    // For a record the frame comes from the hit test alone; with no frame under the mouse it is
    // null and the image page is left out.
    if (const auto* record = dynamic_cast<const CZylReportRecord*>(component))
        frame = frameUnderMouse(*record, viewport);
    if (frame) {
        auto page = std::make_unique<CImageOptPage>();
        page->SetImageFrame(frame);
        pages.push_back(std::move(page));
    }
    if (dynamic_cast<CZylReportAutoText*>(component)) pages.push_back(std::make_unique<CAutoTextPropertyPage>());
    // The pages below are added just while records are queued; the image and auto-text pages above
    // do not depend on that.
    if (!repHasQueuedRecords()) return;
    if (auto* field = dynamic_cast<CZylReportField*>(component)) {
        auto page = std::make_unique<CFieldOptPage>();
        page->SetField(field);
        pages.push_back(std::move(page));
    } else if (dynamic_cast<CZylReportChartPicture*>(component) || dynamic_cast<CZylReportTableComponent*>(component)) {
        auto page = std::make_unique<CFilenameOptPage>();
        page->SetComponent(component);
        pages.push_back(std::move(page));
    }
}

}  // namespace

void repAddLinkedLine(const CODComponent& component, const CODModel& model, CODComponentSet& set) {
    int partnerId = 0;
    // A line without the connector property is an ordinary line and passes silently; errors start
    // once a partner id is stored.
    if (!dynamic_cast<const CODLineComponent*>(&component) ||
        !component.GetProperties().GetValue(REP_PROP_OTHER_CONNECTOR, partnerId))
        return;
    CODComponent* partner = model.FindById(DWORD(partnerId));
    if (!partner) repThrowError(kErrorBadPartner, kPartnerMissing);
    if (!dynamic_cast<CODLineComponent*>(partner)) repThrowError(kErrorBadPartner, kPartnerNoLine);
    // Two joined lines may both be selected already; the test keeps the partner from entering
    // twice. Selecting A alone gives A and B, selecting A and B still gives two.
    if (set.Find(partner) < 0) set.Add(partner);
}

LRESULT repComponentPropertiesState() {
    if (!repGetCurrentDoc(TRUE)) return kDisabled;
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() == 0 || !repGetEditProperties(TRUE) || !repGetCurrentModel(TRUE))
        return kDisabled;
    // The conditional binds weaker than ||, so either a running print command or a read-only
    // report disables the command.
    return repIsExecutingPrintCommand() || repIsReadOnly() ? kDisabled : kEnabled;
}

LRESULT repShowComponentProperties() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    CZylReportController* controller = repGetCurrentController(TRUE);
    if (!model || !controller) return kNotDone;
    // A locked page shows the page format instead.
    if (!model->GetEditFlag() && repPageLocked(*model)) {
        // Set before the dialog is created, so that its resources are looked up in this module. On
        // this path the result follows the dialog: 1 after OK, 0 otherwise.
        CAfxResourceScope resources(repGetResourceHandle());
        CRepPageFormatDlg dialog(AfxGetMainWnd());
        return dialog.DoModal() == IDOK ? kDone : kNotDone;
    }
    CODComponentSet& selection = controller->GetSelection();
    if (selection.GetSize() == 0) return kNotDone;
    // Connector lines are edited with their partners.
    CODComponentSet edited = selection;
    // Walks the selection while adding to the copy, so an added partner is not itself followed. A
    // bad partner throws here, before a sheet opens.
    for (int i = 0; i < selection.GetSize(); ++i) repAddLinkedLine(*selection.GetAt(i), *model, edited);

    CAfxResourceScope resources(repGetResourceHandle());
    CZylCompPropSheet sheet(&edited, repGetCurrentViewport(TRUE), repLoadString(kStrSheetCaption),
                            pageMaskFor(selection), nullptr, 0, model, controller);
    // The vector owns the pages while the sheet gets bare pointers, so it has to live until
    // DoModal has returned.
    Pages pages;
    // Counts the selection, not the widened set: one connector line still gets the
    // single-component pages although two lines are edited.
    const bool one = selection.GetSize() == 1;
    if (one) addComponentPages(selection.GetAt(0), repGetCurrentViewport(TRUE), pages);
    pages.push_back(std::make_unique<CTemplateOptPage>());
    if (one) pages.push_back(std::make_unique<CFormatPropertyPage>());
    for (auto& page : pages) sheet.AddPage(page.get());
    sheet.DoModal();
    // Fetched again after the modal loop instead of reusing an earlier pointer, and null is
    // allowed.
    if (CZylReportViewport* viewport = repGetCurrentViewport(TRUE)) viewport->Redraw();
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return kDone;
}
