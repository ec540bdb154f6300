/*
 * Lets the user pair a named graph component with a graph number and has repInsertGraph fill it.
 * The graph count is taken once, before the dialog, and bounds the number that the dialog's check
 * accepts.
 */
#include "insert_graph_dialog.h"

#include "exports_pictures.h"
#include "graph_component.h"
#include "picture_source_dialog.h"
#include "report_module.h"
#include "report_shell.h"
#include "spectrum_module.h"

#include <afx/module_state.h>

#include <string>

namespace {

constexpr CRepPictureSourceDlg::Controls kGraphControls{250, 251};
constexpr UINT kStrNoGraphComponent = 2781, kStrGraphNumber = 2782, kStrGraphRefused = 2783, kStrNoSpectra = 2784;

// A graph number as typed: digits only, from 1 to the number of graphs.
bool readGraphNumber(const std::string& text, WORD count, WORD& number) {
    // At most five digits keep stoul within range: "00003" gives 3, while "000003" is refused.
    // Since count is a WORD, a value that passes the next test also fits the cast.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long value = std::stoul(text);
    if (value < 1 || value > count) return false;
    number = WORD(value);
    return true;
}

}  // namespace

LRESULT repInsertGraphIntoComponent() {
    const WORD count = repSpectrumCount();
    if (count == 0) {
        repTellUser(kStrNoSpectra);
        return kPictureNotFilled;
    }
    std::vector<std::string> components = repNamedComponentsOfPage(
        false, [](CODComponent& c) { return dynamic_cast<CZylReportSpectraComponent*>(&c) != nullptr; });
    if (components.empty()) {
        repTellUser(kStrNoGraphComponent);
        return kPictureNotFilled;
    }
    std::string component;
    WORD number = 0;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        // The check stores the parsed number through its reference, so after IDOK the number is
        // ready without reading the text again. A refused text leaves it as it was.
        const auto usable = [count, &number](const std::string& text) {
            if (readGraphNumber(text, count, number)) return true;
            repTellUser(kStrGraphNumber, std::to_string(count).c_str());
            return false;
        };
        CRepPictureSourceDlg dialog(kInsertGraphDialog, kGraphControls, std::move(components), usable);
        if (dialog.DoModal() != IDOK) return kPictureCancelled;
        component = dialog.GetComponent();
    }
    if (repInsertGraph(component.c_str(), number)) return kPictureFilled;
    repTellUser(kStrGraphRefused, component.c_str(), std::to_string(number).c_str());
    return kPictureNotFilled;
}
