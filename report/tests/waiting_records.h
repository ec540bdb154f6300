#pragma once
// A current report (a document of its own) whose record queue holds
// record groups while it lives; its page is left as it is.
#include "edited_document.h"
#include "record_component.h"

namespace reptest {

struct WaitingRecords {
    explicit WaitingRecords(int groups = 1) {
        for (int i = 0; i < groups; ++i) edited.doc.GetModel().GetRecordQueue().AddEntry(&record);
    }
    ~WaitingRecords() { edited.doc.GetModel().GetRecordQueue().RemoveAll(); }
    CZylReportRecord record;
    EditedDocument edited;
};

}  // namespace reptest
