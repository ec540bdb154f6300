#pragma once
// The page detail zooms are placed on in the tests: 210 x 297 mm with
// print margins of 10 mm. The host's warnings stay off while it lives; the
// report options come back as they were when it goes.
#include "report_fixture.h"

#include <zylutil/messages.h>

namespace reptest {

class ZoomPageSetting {
public:
    explicit ZoomPageSetting(CODModel& page) {
        utlEnableWarnings(FALSE);
        CZylReportOptions& o = repGetModule().m_options;
        o.PrinterMarginsValid = 0;
        o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = 10;
        page.SetPageExtent(CSize(2100, 2970));
    }
    ~ZoomPageSetting() { utlEnableWarnings(TRUE); }
    ZoomPageSetting(const ZoomPageSetting&) = delete;
    ZoomPageSetting& operator=(const ZoomPageSetting&) = delete;

private:
    SavedOptions options_;
};

}  // namespace reptest
