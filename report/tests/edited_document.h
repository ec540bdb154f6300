#pragma once
// A served report document with a view whose viewport has a controller:
// the current document, model, controller and selection of the module.
#include "report_controller.h"
#include "report_doc.h"
#include "report_module.h"
#include "report_view.h"

#include <afx/cmdtarget.h>

namespace reptest {

// Records what an update handler decided.
struct SeenState : CCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    int enabled = -1;
};

// A served document with a report view whose viewport has a controller.
struct EditedDocument {
    EditedDocument() : controller(&doc.GetModel()) {
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&view);
        view.GetViewport().SetController(&controller);
        repGetModule().SetCurrentDoc(&doc);
    }
    ~EditedDocument() {
        repGetModule().SetCurrentDoc(nullptr);
        view.GetViewport().SetController(nullptr);
        doc.RemoveView(&view);
    }
    int state(void (CZylReportDoc::*handler)(CCmdUI*)) {
        SeenState seen;
        (doc.*handler)(&seen);
        return seen.enabled;
    }
    CZylReportDoc doc;
    CZylReportView view;
    CZylReportController controller;
};

}  // namespace reptest
