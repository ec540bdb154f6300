#pragma once
// A document served by the module with a report view, the view going
// first; the module serves no document afterwards. It gives the tests the
// current view, viewport and unit converter.
#include "report_doc.h"
#include "report_module.h"
#include "report_view.h"

namespace reptest {

struct ServedDocument {
    ServedDocument() {
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
        repGetModule().SetCurrentDoc(&doc);
    }
    ~ServedDocument() {
        repGetModule().SetCurrentDoc(nullptr);
        doc.RemoveView(&view);
    }
    ServedDocument(const ServedDocument&) = delete;
    ServedDocument& operator=(const ServedDocument&) = delete;
    CZylReportDoc doc;
    CZylReportView view;
};

}  // namespace reptest
