// The "Projection Plus" page: its fields, kind tool bar, the view and the
// stereo pair.
#include "projection_plus_page.h"

#include <kpx/buffers.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/projection.h>
#include <pixutil/stereo.h>
#include <pixutil/window_utils.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>
#include <zylmath/geometry2d.h>
#include <zylutil/numeric_fields.h>

#include <cstdio>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "projection_plus_ids.h"
#include "projection_plus_settings.h"
#include "visualize3d_ids.h"

namespace pixutil {

using namespace projection_plus;

namespace {

// Serves the bar's buttons, the lookup of their commands and the tool tips. The iso-surface kind
// has no entry, so OnInitDialog replaces it.
constexpr tagMODE_TOOLBAR kKindEntries[] = {
    {kSumText, CBmpxPgAnm3D::kKindSum, 1, 6002},
    {kMaximumText, CBmpxPgAnm3D::kKindMaximum, 3, 6003},
    {kMinimumText, CBmpxPgAnm3D::kKindMinimum, 2, 6004},
};

struct OptionBox {
    int id;
    DWORD option;
};
// Read both when the boxes are first checked and when one is clicked, so a further option box
// needs only a line here.
constexpr OptionBox kOptionBoxes[] = {
    {kRewindBox, CBmpxPgAnm3D::kRewind},     {kAutoRefreshBox, CBmpxPgAnm3D::kAutoRefresh},
    {kStereoBox, CBmpxPgAnm3D::kStereo},     {kSkipEndsBox, CBmpxPgAnm3D::kSkipEnds},
    {kParallelBox, CBmpxPgAnm3D::kParallel},
};

// The projection mode of the first kind set, 0 for none.
DWORD modeOfKinds(DWORD kinds) {
    // The order decides when several bits are set: sum together with maximum gives sum.
    if (kinds & CBmpxPgAnm3D::kKindSum) return BMPX_PROJECTION_SUM;
    if (kinds & CBmpxPgAnm3D::kKindMaximum) return BMPX_PROJECTION_MAXIMUM;
    if (kinds & CBmpxPgAnm3D::kKindMinimum) return BMPX_PROJECTION_MINIMUM;
    if (kinds & CBmpxPgAnm3D::kKindIsoSurface) return BMPX_PROJECTION_ISOSURFACE;
    return 0;
}

void redrawView() {
    viewInvalidate(1, KPX_INVALIDATE_ALL, 0);
    viewUpdate(1);
}

}  // namespace

IMPLEMENT_DYNCREATE(CBmpxPgAnm3D, CZylPropertyPage)

BEGIN_MESSAGE_MAP(CBmpxPgAnm3D, CZylPropertyPage)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxPgAnm3D::CBmpxPgAnm3D()
    : CZylPropertyPage(bmpxGetLangResId(kDialog), kHelpContext), m_record(new tagBMPX_PROJECTIONINFO{}) {
    *m_record = tagBMPX_PROJECTIONINFO{0, 20.0, 0.0, 0.0, 0.0, 100.0, 100.0, 90.0, 5.0, 0};
    m_hTemplateModule = moduleInstance();
    // Overwrites most of the starting values above. Zoom and turnY are not among the settings and
    // keep what the constructor gave them.
    LoadSettings();
}

// Stereo and MakeMovie put other images into m_destination for a while but restore it before they
// return, so this frees the page's own image.
CBmpxPgAnm3D::~CBmpxPgAnm3D() {
    if (m_destination != 0xFFFF) imgFree(m_destination);
}

void CBmpxPgAnm3D::LoadSettings() {
    const Settings s = loadSettings();
    m_kinds = s.kinds;
    m_options = s.options;
    m_stereoAngle = s.stereoAngle;
    m_record->border = s.border;
    m_record->animationRange = s.range;
    m_record->animationStep = s.step;
    m_record->tiltX = s.tiltX;
    m_record->tiltZ = s.tiltZ;
    m_record->size = s.size;
}

// The values are passed by position, so their order has to follow the members of Settings.
void CBmpxPgAnm3D::SaveSettings() const {
    saveSettings(Settings{m_kinds, m_options, m_stereoAngle, m_record->border, m_record->animationRange,
                          m_record->animationStep, m_record->tiltX, m_record->tiltZ, m_record->size});
}

bool CBmpxPgAnm3D::MakeDestination() {
    if (m_destination == 0xFFFF) {
        // 16 x 16 is only a start: bmpxComputeProjectionEx creates the image anew at its final
        // size. imgAlloc reports failure as 0, while this page marks "no image" with 0xFFFF, so
        // the result is checked before it is stored.
        const WORD made = imgAlloc(16, 16, 1);
        if (made == 0) return false;
        m_destination = made;
        bmpxDefineMonitorLayout(0, 1, 1, DWORD(m_destination));
    }
    return true;
}

// Renders one view at the record's current turnY into whatever image m_destination names. Stereo
// and the movie code redirect it by changing those two members instead of passing arguments.
int CBmpxPgAnm3D::Compute() {
    statusSetText(bmpxLoadString(vis3d::kComputingStatus));
    const DWORD mode = modeOfKinds(m_kinds);
    if (mode == 0 || !MakeDestination()) {
        statusSetText("");
        return 0;
    }
    // Perspective is the default; the parallel option only leaves its flag out.
    m_record->projectionMode = mode | ((m_options & kParallel) ? 0 : BMPX_PROJECTION_PERSPECTIVE);
    const int made = bmpxComputeProjectionEx(m_source, m_destination, m_record.get(), (m_options & kSkipEnds) ? 1 : 0);
    if (made && bmpGetDimension(m_destination, nullptr, nullptr) == 2) imgAdjust16BitDispl(m_destination, -1.0, -1.0);
    // In stereo this call made just one half, which is not to be shown; Stereo redraws once when
    // both halves are joined.
    if (!(m_options & kStereo)) redrawView();
    if (opGetSource() != m_source) opSetSource(m_source);
    statusSetText("");
    return made ? 1 : 0;
}

int CBmpxPgAnm3D::Refresh() {
    if (!(m_options & kStereo)) return Compute();
    return MakeDestination() ? Stereo(m_destination) : 0;
}

// For changes of the controls. The execute button calls Refresh itself and so works with automatic
// refresh off.
int CBmpxPgAnm3D::RefreshAutomatic() { return (m_options & kAutoRefresh) ? Refresh() : 0; }

// Outside a movie there is no writer, and the answer is 0, the RGB image. GIF gets the packed form
// whatever its flags say, and so does a multi-page TIFF with either of the two compression flags
// tested here.
DWORD CBmpxPgAnm3D::StereoFormatFlag() const {
    if (m_writer == nullptr) return 0;
    const DWORD type = mfhGetType(m_writer);
    const DWORD flags = mfhGetFlags(m_writer);
    // Writers that keep RGB frames get the RGB image; the others the packed
    // 8-bit image with its colour table.
    const bool rgb = type != MFH_TYPE_GIF && (flags & MFH_COLOR_RGB) &&
                     (type != MFH_TYPE_MULTI_TIFF || !(flags & (MFH_TIFF_PACKBITS | MFH_TIFF_LOSSLESS)));
    return rgb ? 0 : DWORD(BMPX_STEREO_PACKED);
}

// Renders the view twice, turned by half the stereo angle to either side, and joins the two images
// in `target`. The turn and the destination are borrowed from the page for this and given back at
// the end, also after a failure.
int CBmpxPgAnm3D::Stereo(WORD target) {
    BeginWaitCursor();
    const double turn = m_record->turnY;
    const WORD kept = m_destination;
    int made = 0;
    const WORD left = imgAlloc(16, 16, 1);
    const WORD right = left ? imgAlloc(16, 16, 1) : 0;
    if (left && right) {
        m_destination = left;
        // With a turn of 10 and a stereo angle of 6 the two views are made at 7 and 13.
        m_record->turnY = turn - m_stereoAngle / 2.0;
        const int leftMade = Compute();
        m_destination = right;
        m_record->turnY = turn + m_stereoAngle / 2.0;
        const int rightMade = Compute();
        // One missing half leaves `target` as it was.
        if (leftMade && rightMade) made = bmpxCreateStereoImage(left, right, target, 1, 2, StereoFormatFlag()) ? 1 : 0;
    }
    if (right) imgFree(right);
    if (left) imgFree(left);
    // Has to be restored before returning: RenderMovieFrame adds its step to turnY, and the half
    // angle would otherwise shift all later frames.
    m_record->turnY = turn;
    m_destination = kept;
    if (m_destination != 0xFFFF) opSetDisplay(m_destination);
    statusSetText("");
    statusEndProgress();
    if (made) redrawView();
    EndWaitCursor();
    return made;
}

BOOL CBmpxPgAnm3D::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    // The loaded settings may name the iso-surface, which has no button on this page; it becomes
    // maximum, and so does a setting without any usable kind.
    if (m_kinds & kKindIsoSurface) m_kinds = (m_kinds & ~kKindIsoSurface) | kKindMaximum;
    if (!(m_kinds & (kKindSum | kKindMaximum | kKindMinimum))) m_kinds |= kKindMaximum;
    m_kindBar.InitToolBar(kKindEntries, UINT(std::size(kKindEntries)), this, vis3d::kKindBar, vis3d::kKindBarPlace,
                          vis3d::kKindImages, 4, CSize(20, 20), CSize(24, 23), 1, moduleInstance());
    m_kindBar.CenterToolBar();
    if (CWnd* placeholder = GetDlgItem(vis3d::kKindBarPlace)) placeholder->ShowWindow(SW_HIDE);
    // Only works once InitToolBar has made the bar's window; before that ShowKind returns without
    // doing anything.
    ShowKind();
    SetUpFields();
    for (const OptionBox& box : kOptionBoxes) CheckDlgButton(box.id, (m_options & box.option) ? 1 : 0);
    return TRUE;
}

// The record is packed, so its doubles are not aligned for the fields:
// the fields are bound to the page's copies, which follow the record.
void CBmpxPgAnm3D::FieldsFromRecord() {
    // This order is shared with RecordFromFields and the table in SetUpFields, both of which use
    // the indexes 0 .. 6. A change here must be made in all three.
    m_fieldValues = {m_record->zoom, m_record->border,         m_record->tiltX,        m_record->tiltZ,
                     m_record->size, m_record->animationRange, m_record->animationStep};
}

void CBmpxPgAnm3D::RecordFromFields() {
    m_record->zoom = m_fieldValues[0];
    m_record->border = m_fieldValues[1];
    m_record->tiltX = m_fieldValues[2];
    m_record->tiltZ = m_fieldValues[3];
    m_record->size = m_fieldValues[4];
    m_record->animationRange = m_fieldValues[5];
    m_record->animationStep = m_fieldValues[6];
}

// Hands the fields the addresses of their values, so m_fieldValues must not move while the dialog
// exists. The stereo angle is a member of the page, not of the packed record, and is bound
// directly.
void CBmpxPgAnm3D::SetUpFields() {
    struct Field {
        int id;
        double* value;
        double minimum, maximum, increment, page;
    };
    // The copies have to hold the loaded settings before the fields are bound to them.
    FieldsFromRecord();
    double* v = m_fieldValues.data();
    const Field fields[] = {
        {kZoomField, &v[0], 1, 1000, 1, 5},         {kBorderField, &v[1], -1000, 1000, 1, 5},
        {kTiltXField, &v[2], -10000, 10000, 5, 45}, {kTiltZField, &v[3], -10000, 10000, 5, 45},
        {kSizeField, &v[4], 1, 1000, 1, 5},         {kRangeField, &v[5], 0, 360, 5, 15},
        {kStepField, &v[6], 0, 360, 1, 5},          {kStereoAngleField, &m_stereoAngle, 1, 45, 1, 5},
    };
    for (const Field& f : fields)
        nedInitExDlgItem(m_hWnd, f.id, f.value, f.minimum, f.maximum, f.increment, f.page, 0, 0);
}

void CBmpxPgAnm3D::ShowKind() {
    if (!::IsWindow(m_kindBar.m_hWnd)) return;
    // Reduced to one mode before comparing, so that a single button is down even if several kind
    // bits are set, and it is the one Compute would use.
    const DWORD shown = modeOfKinds(m_kinds & (kKindSum | kKindMaximum | kKindMinimum));
    for (const tagMODE_TOOLBAR& e : kKindEntries) m_kindBar.CheckButton(e.nCommand, modeOfKinds(e.nMode) == shown);
}

void CBmpxPgAnm3D::ChooseKind(DWORD kind) {
    // Replaces the whole set instead of adding a bit, which makes the kinds exclusive from here
    // on.
    m_kinds = kind;
    ShowKind();
    RefreshAutomatic();
}

// A finished change updates the record and may refresh the view; typing updates the record only,
// after bringing a tilt angle back into range.
void CBmpxPgAnm3D::OnFieldChanged(int id, int code) {
    double* angle = id == kTiltXField ? &m_fieldValues[2] : id == kTiltZField ? &m_fieldValues[3] : nullptr;
    if (code == NEDN_CHANGED) {
        RecordFromFields();
        if (id != kStereoAngleField) RefreshAutomatic();
    } else if (code == NEDN_TYPED) {
        // The field tells of the text before it takes it: take it now to
        // see the angle typed.
        if (angle != nullptr) nedUpdateDlgItem(m_hWnd, id, TRUE);
        // Only angles above 360 are changed; negative ones stay as typed. The second update shows
        // the corrected number in the field.
        if (angle != nullptr && *angle > 360.0) {
            *angle = matNormalizeAngle(*angle, 1);
            nedUpdateDlgItem(m_hWnd, id, FALSE);
        }
        RecordFromFields();
        // Typing pauses the refresh a moment so that several digits make one view.
        ::Sleep(200);
    }
}

BOOL CBmpxPgAnm3D::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The kind buttons are tried first, since their commands come from the table and not from
    // fixed cases below.
    if (const tagMODE_TOOLBAR* kind = bmpxToolOfCommand(kKindEntries, UINT(id)); kind != nullptr && code == BN_CLICKED) {
        ChooseKind(kind->nMode);
        return TRUE;
    }
    switch (id) {
        case kHelpButton:
        case kFrameworkHelpCommand:
            OnHelp();
            return TRUE;
        case kMovieButton:
            MakeMovie();
            return TRUE;
        case kExecuteButton:
            Refresh();
            return TRUE;
        case kZoomField:
        case kBorderField:
        case kTiltXField:
        case kTiltZField:
        case kRangeField:
        case kStepField:
        case kSizeField:
        case kStereoAngleField:
            OnFieldChanged(id, code);
            // Reports every notification of a number field as handled, including codes that
            // OnFieldChanged ignores.
            return TRUE;
        default:
            break;
    }
    for (const OptionBox& box : kOptionBoxes) {
        if (box.id != id || code != BN_CLICKED) continue;
        // The bit follows the state of the box after the click, so box and option cannot drift
        // apart by toggling.
        m_options = IsDlgButtonChecked(id) ? (m_options | box.option) : (m_options & ~box.option);
        // Rewind affects only the order in which a movie is written, so the view would come out
        // the same.
        if (box.option != kRewind) RefreshAutomatic();
        return TRUE;
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}

BOOL CBmpxPgAnm3D::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == UINT_PTR(vis3d::kKindBar) && header->code == TBN_GETINFOTIPA) {
        auto* tip = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
        const tagMODE_TOOLBAR* kind = bmpxToolOfCommand(kKindEntries, UINT(tip->iItem));
        // A missing or empty text buffer is left alone; otherwise snprintf cuts a long text to fit
        // and ends it with a null.
        if (kind != nullptr && tip->pszText != nullptr && tip->cchTextMax > 0)
            std::snprintf(tip->pszText, size_t(tip->cchTextMax), "%s", bmpxLoadString(kind->nTextID));
        return TRUE;
    }
    return CZylPropertyPage::OnNotify(wParam, lParam, result);
}

void CBmpxPgAnm3D::OnDestroy() {
    if (m_movieTimer != 0) KillTimer(m_movieTimer);
    // Besides marking the timer as gone, 0 ends the message loop in MakeMovie, which runs while
    // this is set. The timer is stopped before the base class handles the message.
    m_movieTimer = 0;
    CZylPropertyPage::OnDestroy();
}

}  // namespace pixutil
