#include "main_window.h"

#include <afx/winapp.h>

#include <iterator>

#include "document.h"
#include "hosa/module_calls.h"
#include "module_state.h"
#include "texts.h"
#include "util.h"

IMPLEMENT_DYNCREATE(CArcMainMDI, CZylMDI)
IMPLEMENT_DYNCREATE(CArcVwRecords, CView)

BEGIN_MESSAGE_MAP(CArcMainMDI, CZylMDI)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MDIACTIVATE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace arc_main_window {

CArcMainMDI* g_frame = nullptr;
CDocTemplate* g_template = nullptr;

// The panes of the status bar: position, status, access, filter.
constexpr UINT kPanes[] = {4145, 4146, 4147, 4148};
// The template's texts: window title, document name.
constexpr UINT kTemplateText = 5101;

}  // namespace arc_main_window

CArcMainMDI* arcGetArchiveFrame() { return arc_main_window::g_frame; }

namespace arc_main_window {

// True while the application still holds the template (the core replaces
// its document manager, with the templates in it, while it starts).
bool applicationHolds(CWinApp* app, CDocTemplate* wanted) {
    for (POSITION at = app->GetFirstDocTemplatePosition(); at;)
        if (app->GetNextDocTemplate(at) == wanted) return true;
    return false;
}

}  // namespace arc_main_window

CDocTemplate* arcDocTemplate() {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pDocManager) return nullptr;
    if (arc_main_window::g_template && arc_main_window::applicationHolds(app, arc_main_window::g_template))
        return arc_main_window::g_template;
    arc::ResourceScope resources;
    auto* made = new CZylDocTemplate(arc_main_window::kTemplateText, RUNTIME_CLASS(CArcDoc),
                                     RUNTIME_CLASS(CArcMainMDI), RUNTIME_CLASS(CArcVwRecords));
    made->LoadTemplate();
    app->AddDocTemplate(made);  // the application owns it
    arc_main_window::g_template = made;
    return made;
}

void arcForgetDocTemplate() { arc_main_window::g_template = nullptr; }

CArcMainMDI::CArcMainMDI() = default;

CArcMainMDI::~CArcMainMDI() {
    if (arc_main_window::g_frame == this) arc_main_window::g_frame = nullptr;
}

int CArcMainMDI::OnCreate(LPCREATESTRUCT cs) {
    if (CZylMDI::OnCreate(cs) == -1) return -1;
    arc::ResourceScope resources;
    if (!statusBar_.Create(this) ||
        !statusBar_.SetIndicators(arc_main_window::kPanes, static_cast<int>(std::size(arc_main_window::kPanes))))
        return -1;
    // Room for "Record n of m" and a filter clause.
    const int widths[] = {130, 90, 90, 200};
    for (int i = 0; i < static_cast<int>(std::size(arc_main_window::kPanes)); ++i)
        statusBar_.SetPaneInfo(i, arc_main_window::kPanes[i], SBPS_NORMAL, widths[i]);
    arc_main_window::g_frame = this;
    return 0;
}

void CArcMainMDI::OnDestroy() {
    if (arc_main_window::g_frame == this) arc_main_window::g_frame = nullptr;
    CZylMDI::OnDestroy();
}

void CArcMainMDI::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) {
    CZylMDI::OnMDIActivate(activate, activateWnd, deactivateWnd);
    if (!activate) return;
    arc_main_window::g_frame = this;
    if (CArcDoc* doc = Archive()) arc::setActiveDocument(doc);
}

void CArcMainMDI::OnContextMenu(CWnd*, CPoint point) { HOSATrackMenu(20100, nullptr, point.x, point.y, 0, 0, 0x4000); }

CArcDoc* CArcMainMDI::Archive() { return dynamic_cast<CArcDoc*>(GetActiveDocument()); }

void CArcMainMDI::SwitchView(uint32_t kind) {
    if (kind != kGalleryView) return;
    viewKind_ = kind;
    if (CArcDoc* doc = Archive()) doc->UpdateAllViews(nullptr, 0);
}

void CArcMainMDI::UpdateStatus() {
    CArcDoc* doc = Archive();
    if (!doc || !statusBar_.m_hWnd) return;
    for (int i = 0; i < static_cast<int>(std::size(arc_main_window::kPanes)); ++i)
        statusBar_.SetPaneText(i, doc->StatusText(static_cast<int>(arc_main_window::kPanes[i])).c_str());
}

CArcVwRecords::CArcVwRecords() = default;

std::string CArcVwRecords::LineOf(int row) const {
    const auto* doc = dynamic_cast<const CArcDoc*>(GetDocument());
    if (!doc || row < 0 || row >= doc->CachedRows()) return "";
    std::string line = std::to_string(doc->CacheTop() + row + 1) + "  ";
    const int nameIndex = doc->FindFieldIndex(10);
    if (nameIndex >= 0) {
        const VARIANT& name = doc->CacheValue(row, nameIndex);
        if (name.vt == VT_BSTR && name.bstrVal) line += name.bstrVal;
    }
    return line;
}

void CArcVwRecords::OnDraw(CDC* dc) {
    const auto* doc = dynamic_cast<const CArcDoc*>(GetDocument());
    if (!doc) return;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading + 2;
    for (int row = 0; row < doc->CachedRows(); ++row) {
        const std::string line = LineOf(row);
        dc->TextOut(6, 4 + row * lineHeight, line.c_str(), static_cast<int>(line.size()));
    }
}

void CArcVwRecords::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    CView::OnUpdate(sender, hint, hintObject);
    Invalidate();
    if (auto* frame = dynamic_cast<CArcMainMDI*>(GetParentFrame())) frame->UpdateStatus();
}
