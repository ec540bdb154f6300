// The position dialog loop, the position field and the width at half maximum.
#include "position_dialog.h"

#include <algorithm>

#include "graph_tools.h"
#include "processing.h"
#include "hosa/commands.h"
#include "slots.h"
#include "zylgal/requests.h"
#include "zylutil/numeric_fields.h"

namespace spectra_position_dialog {

// Lives as long as the module and is handed out by reference, so a caller changes it in place and
// the next command starts from the value the last one left.
double g_marker = 0.0;

// Repaints after every change of the band, so hiding and moving the line take effect by the same
// path.
void showMarker(double position, DWORD shown) {
    vurSetWorkBand(-1, 0, 0, position, shown, 0, 0);
    vurInvalidateGraph(0);
}

}  // namespace spectra_position_dialog

double& vurMarkerPosition() { return spectra_position_dialog::g_marker; }

INT_PTR vurRunPositionDialog(const tagSPCSLOT& source, double& position, int pickButton,
                             const std::function<INT_PTR()>& dialog) {
    namespace pd = spectra_position_dialog;
    pd::showMarker(position, 0);
    vurPickModeFlag() = 1;
    INT_PTR result = 0;
    for (;;) {
        pd::showMarker(position, 1);
        result = dialog();
        // Any other result ends the loop, a failed dialog's as well. `position` then keeps what
        // the dialog or the last pick left in it; nothing is put back here on cancel.
        if (result != pickButton) break;
        pd::showMarker(position, 0);
        vurXToLogX(source, position);
        vurPickPosition(0, 0, &position);
        pd::showMarker(position, 1);
    }
    vurPickModeFlag() = 0;
    vurSetWorkBand(-1, 0, 0, 0, 0, 0, 0);
    vurInvalidateGraph(0);
    return result;
}

void CSpcPositionField::bind(HWND dialog, int id, const tagSPCSLOT& source, double* position, double low,
                             double high) {
    // With no such control `field_` is null, and changed() and redisplay() then do nothing. The
    // source and position are kept as pointers and must outlive the field.
    field_ = ::GetDlgItem(dialog, id);
    source_ = &source;
    position_ = position;
    // Setting up the control can raise EN_CHANGE, which would bring changed() in before the field
    // is ready.
    updating_ = true;
    nedInit(field_, position, low, high);
    nedSetPropDouble(field_, NED_PROP_INCREMENT, source.header.xStep);
    nedSetPropDouble(field_, NED_PROP_PAGE, (high - low) * 0.05);
    updating_ = false;
}

bool CSpcPositionField::changed(LONG* channel) {
    if (updating_ || !field_) return false;
    if (!nedUpdate(field_, TRUE)) return false;
    // Going to a channel and back puts the position on a channel's x, so the marker, the field and
    // the returned channel agree.
    const LONG c = vurXToChannel(source_->header, *position_);
    *position_ = vurChannelToX(source_->header, c);
    if (channel) *channel = c;
    // Rewriting the text can raise EN_CHANGE again; `updating_` makes that nested call return at
    // once.
    redisplay();
    spectra_position_dialog::showMarker(*position_, 1);
    return true;
}

void CSpcPositionField::redisplay() {
    if (!field_) return;
    updating_ = true;
    nedUpdate(field_, FALSE);
    updating_ = false;
}

// The half is taken from zero, without a background, and the result runs between channels without
// interpolation. A peak of 100 gives 50; if the first values at or below 50 lie at channels 40 and
// 46, the width is x(46) - x(40). A side that never falls that far ends at the range limit. A
// value of zero or less at c meets the test at c itself, which gives 0.
double vurHalfMaximumWidth(const tagSPCSLOT& s, LONG c) {
    const LONG channels = static_cast<LONG>(s.values.size());
    if (channels == 0) return 0;
    const bool displayed = s.useDisplayed && s.first >= 0 && s.last < channels;
    const LONG low = displayed ? s.first : 0, high = displayed ? s.last : channels - 1;
    const double half = c >= 0 && c < channels ? 0.5 * s.values[static_cast<size_t>(c)] : 0;
    LONG left = low, right = high;
    // A c outside the searched range skips both scans, so the result is the width of the whole
    // range.
    if (c >= low && c <= high) {
        for (LONG i = c; i >= low; --i)
            if (s.values[static_cast<size_t>(i)] <= half) {
                left = i;
                break;
            }
        for (LONG i = c; i <= high; ++i)
            if (s.values[static_cast<size_t>(i)] <= half) {
                right = i;
                break;
            }
    }
    return vurChannelToX(s.header, right) - vurChannelToX(s.header, left);
}

bool vurStartGraphCommand(WORD& source, WORD& dest) {
    vurActivateFrame();
    if (!vurCheckOneSource(true, source, dest)) return false;
    vurShowSourceForPicking(source);
    return true;
}

void vurShowSourceForPicking(WORD source) {
    // Source numbers count from 1 and slot indices from 0. The number must name an existing slot,
    // as the pointer is used unchecked below.
    if (vurActiveIndex() != source - 1) {
        tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, source);
        vurShowSlot(source - 1);
    }
    tagSPCSLOT& s = *vurSlot(source - 1);
    s.xCursorsOn = 0;
    s.yCursorsOn = 0;
    HOSACheckCommand(7502, FALSE);
    HOSACheckCommand(7503, FALSE);
}

CSpcPeakZoom::CSpcPeakZoom(WORD source, LONG from, LONG to, LONG w) : source_(source) {
    tagSPCSLOT& s = *vurSlot(source - 1);
    const LONG channels = static_cast<LONG>(s.header.channels);
    low_ = from - w;
    high_ = to + w;
    // With from = to = 3 and w = 10 the range -7 to 13 becomes 0 to 21.
    if (low_ < 0) {
        low_ = 0;
        high_ = 2 * w + 1;
    }
    // Also runs after the shift above: 15 channels cut 0 to 21 down to 0 to 14, the whole
    // spectrum.
    if (high_ > channels - 1) {
        high_ = channels - 1;
        low_ = std::max<LONG>(0, high_ - 2 * w - 1);
    }
    first_ = s.first;
    last_ = s.last;
    logMode_ = s.logMode;
    // The old view and mode are saved before this line and the scaling change them.
    s.logMode = static_cast<WORD>(s.logMode & ~SPCLOG_X);
    HOSACheckCommand(7508, FALSE);
    vurScaleX(source, vurChannelToX(s.header, low_), vurChannelToX(s.header, high_), 1);
}

CSpcPeakZoom::~CSpcPeakZoom() {
    tagSPCSLOT& s = *vurSlot(source_ - 1);
    // The mode goes back before the old range is scaled, and as a whole, so changes made to it
    // during the zoom are lost.
    s.logMode = logMode_;
    HOSACheckCommand(7508, (logMode_ & SPCLOG_X) != 0);
    vurScaleX(source_, vurChannelToX(s.header, first_), vurChannelToX(s.header, last_), 1);
}
