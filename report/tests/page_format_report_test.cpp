// The page format dialog on a report open in its window: the decimals of
// scale bars chosen go into the options and into the page.
#include "page_format_dialog.h"
#include "report_app_fixture.h"
#include "report_property_ids.h"

using namespace reptest;

TEST_F(ReportDocuments, ThePageFormatsScaleDecimalsGoIntoTheOptionsAndThePage) {
    CZylReportOptions& o = module().m_options;
    const int scale = o.ScaleDecimals, zScale = o.ZScaleDecimals;
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    CRepPageFormatDlg dialog;
    runModal(dialog, [](HWND shown) {
        SendDlgItemMessage(shown, kPfScaleDecimals, CB_SETCURSEL, 3, 0);
        SendDlgItemMessage(shown, kPfZScaleDecimals, CB_SETCURSEL, 1, 0);
        return int(IDOK);
    });
    EXPECT_EQ(o.ScaleDecimals, 2);
    EXPECT_EQ(o.ZScaleDecimals, 0);
    int stored = -5;
    EXPECT_TRUE(model().GetValue(REP_PROP_SCALE_DECIMALS, stored));
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(model().GetValue(REP_PROP_Z_SCALE_DECIMALS, stored));
    EXPECT_EQ(stored, 0);
    o.ScaleDecimals = scale;
    o.ZScaleDecimals = zScale;
}
