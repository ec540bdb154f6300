/*
 * Moves the report send settings between the profile and the controls of a property page.
 * OnInitDialog reads the settings into the controls and sets the file's initialised flag; OnOK
 * reads the controls back, writes the settings and clears the flag. In between, a click on one of
 * the mapped buttons runs OnFormatOrOption, which enables or greys the picture controls to match
 * the chosen format. The flag belongs to the file and not to the page object, so two pages open at
 * once would share it.
 */
#include "report_format_page.h"

#include "rtf_export_options_dlg.h"
#include "send_settings.h"

#include <zylutil/property_sheets.h>

namespace {

constexpr UINT kReportFormatHelp = 45108;
// NMHDR::code is unsigned, so the negative number is cast to compare equal.
constexpr UINT kSheetHelpNotification = UINT(-205);

// A page was initialised since the settings were last written: only then
// does OK write them.
bool g_initialised = false;

bool checked(const CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

void check(CWnd& window, int id, int value) { window.CheckDlgButton(id, value ? BST_CHECKED : BST_UNCHECKED); }

}  // namespace

IMPLEMENT_DYNCREATE(CSdemReportFormatPage, CZylPropertyPage)

BEGIN_MESSAGE_MAP(CSdemReportFormatPage, CZylPropertyPage)
    ON_BN_CLICKED(kSendContainers, &CSdemReportFormatPage::OnFormatOrOption)
    ON_BN_CLICKED(kSendRtf, &CSdemReportFormatPage::OnFormatOrOption)
    ON_BN_CLICKED(kRtfReduced, &CSdemReportFormatPage::OnFormatOrOption)
    ON_BN_CLICKED(kRtfResample, &CSdemReportFormatPage::OnFormatOrOption)
    ON_BN_CLICKED(kRtfUseJpeg, &CSdemReportFormatPage::OnFormatOrOption)
END_MESSAGE_MAP()

CSdemReportFormatPage::CSdemReportFormatPage() : CZylPropertyPage(kReportFormatPageTemplate, kReportFormatHelp) {}

BOOL CSdemReportFormatPage::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    const RepSendSettings settings = repReadSendSettings();
    // Both format buttons come from the same test, so exactly one is checked; a stored value other
    // than 1 selects RTF.
    check(*this, kSendContainers, settings.containers == 1);
    check(*this, kSendRtf, settings.containers != 1);
    check(*this, kRtfReduced, settings.reducedPictures);
    check(*this, kRtfResample, settings.resample);
    SetDlgItemInt(kRtfResolution, UINT(settings.resolution), TRUE);
    check(*this, kRtfUseJpeg, settings.useJpeg);
    SetDlgItemInt(kRtfQuality, UINT(settings.jpegQuality), TRUE);
    g_initialised = true;
    // Called by hand because CheckDlgButton sends no click notification, so the enabled states
    // would not follow the values just set.
    OnFormatOrOption();
    return TRUE;
}

void CSdemReportFormatPage::OnFormatOrOption() {
    const bool containers = checked(*this, kSendContainers);
    if (CWnd* reduced = GetDlgItem(kRtfReduced)) reduced->EnableWindow(!containers);
    if (!containers) {
        repEnableRtfPictureOptions(*this);
        return;
    }
    // The labels are greyed along with their edit fields.
    for (int id : {kRtfResample, kRtfResolution, kRtfResolutionLabel, kRtfUseJpeg, kRtfQuality, kRtfQualityLabel})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
}

void CSdemReportFormatPage::OnOK() {
    if (g_initialised) {
        RepSendSettings settings;
        settings.containers = checked(*this, kSendContainers) ? 1 : 0;
        // Greyed controls are read too, so the picture options keep their values while containers
        // are chosen.
        settings.reducedPictures = checked(*this, kRtfReduced) ? 1 : 0;
        settings.resample = checked(*this, kRtfResample) ? 1 : 0;
        settings.resolution = int(GetDlgItemInt(kRtfResolution, nullptr, TRUE));
        settings.useJpeg = checked(*this, kRtfUseJpeg) ? 1 : 0;
        settings.jpegQuality = int(GetDlgItemInt(kRtfQuality, nullptr, TRUE));
        repWriteSendSettings(settings);
        // A second OK without a new initialisation writes nothing.
        g_initialised = false;
    }
    CZylPropertyPage::OnOK();
}

BOOL CSdemReportFormatPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == kSheetHelpNotification) {
        ShowHelp(1, kReportFormatHelp);
        if (result) *result = TRUE;
        return TRUE;
    }
    return CZylPropertyPage::OnNotify(wParam, lParam, result);
}
