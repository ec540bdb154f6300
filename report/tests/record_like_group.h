#pragma once
// A group that answers as a record group does, so that it can be stored as
// a component template before the record component exists.
#include "group_component.h"

namespace reptest {

struct RecordLikeGroup : CZylReportGroupComponent {
    int GetTemplateType(LONG* type) override {
        *type = 1;
        return 0;
    }
};

}  // namespace reptest
