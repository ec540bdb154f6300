#include "report_accessors.h"

#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"

namespace {

constexpr LONG kNoDoc = 5010221;
constexpr LONG kNoModel = 5010022;
constexpr LONG kNoDatabase = 5010081;

}  // namespace

CZylReportDoc* repGetCurrentDoc(BOOL allowNone) {
    CZylReportDoc* document = repGetModule().GetCurrentDoc();
    if (!document && !allowNone) repThrowError(1001, kNoDoc);
    return document;
}

CZylReportModel* repGetCurrentModel(BOOL allowNone) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    if (!document && !allowNone) repThrowError(1001, kNoModel);
    return document ? &document->GetModel() : nullptr;
}

CZylReportDatabase* repGetCurrentDatabase(BOOL allowNone) {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model && !allowNone) repThrowError(1001, kNoDatabase);
    return model ? &model->GetDatabase() : nullptr;
}

int repIsReadOnly() {
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    return !model || model->GetDatabase().IsReadOnly();
}

CODPageSettings repGetPageSettings() { return repGetCurrentModel(FALSE)->GetPageSettings(); }

CRect repGetSelectionBounds(const CODComponentSet* selection) {
    if (!selection) return CRect(0, 0, 0, 0);
    CRect bounds;
    bounds.SetRectEmpty();
    for (int i = 0; i < selection->GetSize(); ++i) {
        const CRect part = selection->GetAt(i)->GetBounds();
        if (bounds.IsRectEmpty()) bounds = part;
        else bounds.UnionRect(bounds, part);
    }
    return bounds;
}

CString repComponentType(const CODComponent* component) { return component ? component->GetType() : CString(); }

CString repComponentName(const CODComponent* component) { return component ? component->GetName() : CString(); }
