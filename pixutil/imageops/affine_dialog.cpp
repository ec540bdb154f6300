// The "Transform Image" dialog: the record's fields, the preview and its
// guides, and the commands.
#include "affine_dialog.h"

#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <pixutil/two_image_align.h>
#include <pixutil/colour_select.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylmath/geometry2d.h>
#include <zylmath/matrix4.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "affine_file.h"
#include "affine_record.h"
#include "affine_tools.h"
#include "dialog_support.h"
#include "pixel_colour.h"
#include "resource.h"

namespace pixutil::affine_dialog {

// Edits a working copy of an affine record and renders its effect into the preview buffer. Numeric
// fields are bound straight to members of m_trafo, OnCommand sets the rest, and Preview transforms
// again only when the encoded record differs from the one last applied. FieldsToControls goes the
// other way, after the record was replaced as a whole. Most edits preview without interpolation,
// so m_interpolation holds the user's choice apart from the record until OK renders with it. The
// last accepted mode and the window's place outlive the dialog.
enum Control {
    kModeBox = 1199,
    kField1Label = 1200,
    kField1 = 1201,
    kField1Unit = 1202,
    kField2Label = 1203,
    kField2 = 1204,
    kField2Unit = 1205,
    kMarginX = 1206,
    kAdjust = 1208,
    kSizeText = 1209,
    kInterpolationBox = 1210,
    kFile = 1211,
    kHorizon = 1212,
    kMarginY = 1213,
    kDetails = 1214,
    kBlend = 1215,
    kToggle = 1216,
    kAlign = 1217,
    kReset = 1188,
    kFillColour = 1194,
    kCollapsedBottom = 1337,
    kExpandedBottom = 1338,
    kInteractive = 1339,
    kLeft = 1340,
    kHelp = 9,
};

constexpr DWORD kHelpContext = 12653;
constexpr DWORD kTypingPause = 200;
constexpr DWORD kEscapeGrace = 3000;  // ms after a blinking or alignment in which Cancel is the stop's Escape
constexpr int kRotationMode = 1;
constexpr int kDecompressionMode = 2;
constexpr int kTranslationMode = 4;
// The combo box's selection indexes this array, so the order must be that of the strings from
// IDS_PIX_INTERPOLATION_NONE on.
constexpr DWORD kInterpolations[] = {BMPX_AFFIN_NONE, BMPX_AFFIN_BILINEAR, BMPX_AFFIN_BICUBIC};
constexpr double kTiny = 1e-7;

// The limits, step sizes and unit text shared by the fields that edit the same sort of quantity.
struct FieldKind {
    double minimum, maximum, increment, page;
    UINT unit;
};
constexpr FieldKind kAngle{-360, 360, 5, 15, IDS_PIX_UNIT_DEGREES};
constexpr FieldKind kFactor{0.05, 10, 0.1, 0.5, IDS_PIX_UNIT_FACTOR};
constexpr FieldKind kPixels{-10000, 10000, 8, 16, IDS_PIX_UNIT_PIXEL};

// A pointer to member lets the mode table be constant while BindModeFields applies it to the
// record of the open dialog.
struct Field {
    double tagBMPX_AFFINTRAFO::* value;  // null: the field is hidden
    const FieldKind* kind;
};
struct Mode {
    Field first, second;
};
// The index is the mode number: the combo box's strings, the label arithmetic in BindModeFields
// and the constants kRotationMode, kDecompressionMode and kTranslationMode all depend on this
// order. Rotation, at index 1, is the one mode with a single field.
constexpr Mode kModes[] = {
    {{&tagBMPX_AFFINTRAFO::shearX, &kAngle}, {&tagBMPX_AFFINTRAFO::shearY, &kAngle}},
    {{&tagBMPX_AFFINTRAFO::rotation, &kAngle}, {nullptr, nullptr}},
    {{&tagBMPX_AFFINTRAFO::decompressDirection, &kAngle}, {&tagBMPX_AFFINTRAFO::decompressFactor, &kFactor}},
    {{&tagBMPX_AFFINTRAFO::sizeX, &kFactor}, {&tagBMPX_AFFINTRAFO::sizeY, &kFactor}},
    {{&tagBMPX_AFFINTRAFO::translationX, &kPixels}, {&tagBMPX_AFFINTRAFO::translationY, &kPixels}},
};
constexpr int kModeCount = int(std::size(kModes));

// Process-wide: the mode offered at opening (that of the last OK) and where
// the dialog was last closed.
int g_mode = kRotationMode;
RECT g_place{};

int comboSelection(HWND dialog, int id) { return int(::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

// Loads consecutive string resources, so entry i shows string firstString + i and the selected
// index can serve as a table index.
void fillCombo(HWND dialog, int id, UINT firstString, int count)
{
    ::SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, LPARAM(bmpxLoadString(firstString + UINT(i))));
}

void show(HWND dialog, int id, bool visible) { ::ShowWindow(::GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE); }

void enable(HWND dialog, int id, bool enabled) { ::EnableWindow(::GetDlgItem(dialog, id), enabled); }

bool checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void check(HWND dialog, int id, bool on) { ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void setFlag(DWORD& flags, DWORD flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

BEGIN_MESSAGE_MAP(CBmpxAffinTrafoDlg, CZylDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBmpxAffinTrafoDlg::CBmpxAffinTrafoDlg(WORD source, WORD preview, WORD reference, const tagBMPX_AFFINTRAFO& trafo,
                                       bool interpolationLocked)
    : CZylDialog(bmpxGetLangResId(IDD_PIX_TRANSFORM_IMAGE)), m_trafo(trafo), m_source(source), m_preview(preview),
      m_reference(reference), m_interpolationLocked(interpolationLocked)
{
}

BOOL CBmpxAffinTrafoDlg::OnInitDialog()
{
    CZylDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    // Must precede FieldsToControls, which selects this mode in the box and binds the two fields
    // by it.
    m_mode = g_mode;
    m_detailsWanted = (m_trafo.flags & BMPX_AFFIN_SHOW_ALIGNMENT) != 0;
    m_horizon = POINT{-1, -1};
    FillLists();
    FieldsToControls();
    // FieldsToControls took the interpolation from the record; the dialog nevertheless opens with
    // none selected, and OK without a new choice renders without interpolation.
    m_interpolation = BMPX_AFFIN_NONE;
    ::SendDlgItemMessage(m_hWnd, kInterpolationBox, CB_SETCURSEL, 0, 0);
    Preview(false);
    enable(m_hWnd, kInterpolationBox, !m_interpolationLocked);
    // The alignment area needs a reference of the source's type and size. Otherwise it stays
    // closed and its button is disabled, so it can't be opened later.
    if (ReferenceMatchesSource(true)) {
        ShowAlignmentArea(m_detailsWanted);
    } else {
        ShowAlignmentArea(false);
        enable(m_hWnd, kDetails, false);
    }
    return TRUE;
}

void CBmpxAffinTrafoDlg::OnDestroy()
{
    ::GetWindowRect(m_hWnd, &g_place);
    CZylDialog::OnDestroy();
}

void CBmpxAffinTrafoDlg::FillLists()
{
    fillCombo(m_hWnd, kModeBox, IDS_PIX_AFFIN_MODE_SHEAR, kModeCount);
    fillCombo(m_hWnd, kInterpolationBox, IDS_PIX_INTERPOLATION_NONE, int(std::size(kInterpolations)));
}

// Every control from the working record; an unknown interpolation becomes
// none.
void CBmpxAffinTrafoDlg::FieldsToControls()
{
    // Blending is taken from the check box, not from the record, so a loaded or reset record
    // adopts what the box shows. With the alignment area closed the flag is cleared.
    OnBlendBox();
    // The box and the flag have opposite senses: checked means the size is adjusted, the flag
    // means it is kept.
    check(m_hWnd, kAdjust, !(m_trafo.flags & BMPX_AFFIN_KEEP_SIZE));
    check(m_hWnd, kLeft, (m_trafo.flags & BMPX_AFFIN_LEFT) != 0);
    ::SendDlgItemMessage(m_hWnd, kModeBox, CB_SETCURSEL, WPARAM(m_mode), 0);
    BindModeFields();
    for (const auto& [id, margin] : {std::pair{kMarginX, &m_trafo.marginX}, std::pair{kMarginY, &m_trafo.marginY}}) {
        HWND field = ::GetDlgItem(m_hWnd, id);
        nedInit(field, margin, -10000, 10000);
        nedSetPropDouble(field, NED_PROP_INCREMENT, 1);
        nedSetPropDouble(field, NED_PROP_PAGE, 16);
        nedUpdate(field);
    }
    // The position found here is also the combo box's selection, so an unknown value has to be
    // replaced before the search below or the index would lie past the last entry.
    const auto known = std::find(std::begin(kInterpolations), std::end(kInterpolations), m_trafo.interpolation);
    if (known == std::end(kInterpolations))
        m_trafo.interpolation = BMPX_AFFIN_NONE;
    m_interpolation = m_trafo.interpolation;
    ::SendDlgItemMessage(m_hWnd, kInterpolationBox, CB_SETCURSEL,
                         WPARAM(std::find(std::begin(kInterpolations), std::end(kInterpolations), m_interpolation) -
                                std::begin(kInterpolations)),
                         0);
}

void CBmpxAffinTrafoDlg::BindModeFields()
{
    const Mode& mode = kModes[m_mode];
    // Each mode before and after rotation owns two label strings, rotation only one, so later
    // modes start one string earlier. The offsets are 0 for shear, 2 for rotation, 3 for
    // decompression, 5 for size and 7 for translation.
    const UINT firstLabel = IDS_PIX_AFFIN_SHEAR_X + UINT(m_mode) * 2 - (m_mode > kRotationMode ? 1 : 0);
    const auto bind = [&](const Field& field, int id, int label, int unit, UINT labelString) {
        // A hidden field is bound to a dummy, because it would otherwise stay bound to the record
        // member of the mode shown before.
        double* value = field.value != nullptr ? &(m_trafo.*field.value) : &m_unusedField;
        const FieldKind hidden{0, 1, 0.1, 0.1, IDS_PIX_UNIT_FACTOR};
        const FieldKind& kind = field.kind != nullptr ? *field.kind : hidden;
        nedInitExDlgItem(m_hWnd, id, value, kind.minimum, kind.maximum, kind.increment, kind.page, 0, 0);
        ::SetDlgItemText(m_hWnd, label, field.value != nullptr ? bmpxLoadString(labelString) : "");
        ::SetDlgItemText(m_hWnd, unit, bmpxLoadString(kind.unit));
        for (int control : {id, label, unit})
            show(m_hWnd, control, field.value != nullptr);
    };
    bind(mode.first, kField1, kField1Label, kField1Unit, firstLabel);
    bind(mode.second, kField2, kField2Label, kField2Unit, firstLabel + 1);
    // The left flag's box and the interactive angle tool belong to rotation alone.
    // OnInteractiveAngle relies on this when it refreshes the first field.
    show(m_hWnd, kLeft, m_mode == kRotationMode);
    show(m_hWnd, kInteractive, m_mode == kRotationMode);
}

// Type and the value returned by bmpGetDimension must agree in both uses. Equal width and height
// are demanded when the dialog opens, but not by OnBlendBox.
bool CBmpxAffinTrafoDlg::ReferenceMatchesSource(bool sameSize) const
{
    WORD sw = 0, sh = 0, rw = 0, rh = 0;
    const int sourceBytes = bmpGetDimension(m_source, &sw, &sh);
    const int referenceBytes = bmpGetDimension(m_reference, &rw, &rh);
    return m_reference != KPX_NO_BUFFER && bmpGetType(m_reference) != 0 &&
           bmpGetType(m_reference) == bmpGetType(m_source) && referenceBytes == sourceBytes &&
           (!sameSize || (sw == rw && sh == rh));
}

void CBmpxAffinTrafoDlg::ShowAlignmentArea(bool shown)
{
    // Set before OnBlendBox runs below, which reads it to decide whether blending is possible at
    // all.
    m_alignmentShown = shown;
    utlSetExpandButton(m_hWnd, kDetails, !shown);
    RECT window{}, marker{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(::GetDlgItem(m_hWnd, shown ? kExpandedBottom : kCollapsedBottom), &marker);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, marker.bottom - window.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {kBlend, kToggle, kAlign})
        enable(m_hWnd, id, shown);
    // Comes after the loop that enables the controls, because it may disable the blend box again
    // for a reference that doesn't match.
    OnBlendBox();
}

void CBmpxAffinTrafoDlg::OnBlendBox()
{
    // Only the flag is dropped; the box keeps its check mark, and reopening the area sets the flag
    // from it again.
    if (!m_alignmentShown) {
        m_trafo.flags &= ~DWORD(BMPX_AFFIN_BLEND);
        return;
    }
    setFlag(m_trafo.flags, BMPX_AFFIN_BLEND, checked(m_hWnd, kBlend));
    if (!ReferenceMatchesSource(false)) {
        enable(m_hWnd, kBlend, false);
        m_trafo.flags &= ~DWORD(BMPX_AFFIN_BLEND);
        show(m_hWnd, kToggle, false);
        show(m_hWnd, kAlign, false);
    }
}

void CBmpxAffinTrafoDlg::Preview(bool interpolate)
{
    // The record's interpolation is that of the current preview, not the user's choice. Code that
    // needs the choice must use m_interpolation.
    m_trafo.interpolation = interpolate ? m_interpolation : BMPX_AFFIN_NONE;
    unsigned char record[BMPX_TRAFO_FILE_BYTES];
    encodeAffinTrafoFile(m_trafo, record);
    // Comparing the packed file form avoids the undefined padding bytes a structure may hold.
    // m_applied starts as zeros while the encoded form begins with a nonzero version, so the first
    // call always transforms.
    if (std::memcmp(record, m_applied, sizeof record) != 0) {
        bmpxAffinTransformImage(m_source, m_preview, m_reference, &m_trafo);
        std::memcpy(m_applied, record, sizeof record);
    }
    WORD width = 0, height = 0;
    bmpGetDimension(m_preview, &width, &height);
    char size[32];
    std::snprintf(size, sizeof size, "%ux%u", unsigned(width), unsigned(height));
    ::SetDlgItemText(m_hWnd, kSizeText, size);
    // Drawn even when no transformation was needed, since the mode and the horizon point affect
    // the guides without being part of the record.
    DrawGuides();
    viewSetImage(0, m_preview);
    viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    viewUpdate(0);
}

// The decompression's axis and the horizon, in the preview's overlay.
void CBmpxAffinTrafoDlg::DrawGuides()
{
    WORD width = 0, height = 0;
    bmpGetDimension(m_preview, &width, &height);
    // Direction 0 with factor 1 counts as no decompression and gets no axis; a difference of kTiny
    // or more in either value is enough to draw it.
    const bool stretched = std::fabs(m_trafo.decompressDirection) >= kTiny ||
                           std::fabs(m_trafo.decompressFactor - 1.0) >= kTiny;
    if (m_mode == kDecompressionMode && stretched) {
        VEC4 v{1, 0, 0, 1};
        const VEC4 origin{0, 0, 0, 1};
        matRotatePoint(&v, &origin, m_trafo.decompressDirection, 1, 1);
        const double cx = width * 0.5 + m_trafo.translationX, cy = height * 0.5 + m_trafo.translationY;
        // The line runs this far to both sides of the centre. For 640x480 that is 640, more than
        // the 400 from centre to corner, so an untranslated axis crosses the whole image at any
        // angle.
        const double length = std::max(width, height);
        if (HOVRDC dc = ovrGetDC(m_preview, 15, KPX_OVERLAY_ERASE)) {
            ovrSetColor(dc, 0x80000009);
            ovrLine(dc, int(std::lround(cx + length * v.x)), int(std::lround(cy + length * v.y)),
                    int(std::lround(cx - length * v.x)), int(std::lround(cy - length * v.y)));
            ovrReleaseDC(dc);
        }
    }
    double matrix[16];
    // The point was picked in the source, so it goes through the current transformation to find
    // its place in the preview. A negative x means that no point was chosen. The level line
    // through the mapped point shows how far the horizon is from horizontal.
    if (m_horizon.x >= 0 && bmpxComputeAffineMatrix(m_source, &m_trafo, nullptr, nullptr, nullptr, nullptr, matrix)) {
        const VEC4 point{double(m_horizon.x), double(m_horizon.y), 0, 1};
        VEC4 mapped{};
        matTransformVector4(&mapped, matrix, &point);
        if (HOVRDC dc = ovrGetDC(m_preview, 7, KPX_OVERLAY_ERASE)) {
            const int x = int(std::lround(mapped.x)), y = int(std::lround(mapped.y));
            ovrSetColor(dc, 0x8000000A);
            ovrLine(dc, 0, y, width - 1, y);
            ovrMarker(dc, x, y, 0x105, 3, 1);
            ovrReleaseDC(dc);
        }
    }
}

BOOL CBmpxAffinTrafoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDOK: OnOk(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case kHelp:
    case kFrameworkHelpCommand: utlShowHelp(kHelpShowTopic, kHelpContext, nullptr, 0); return TRUE;
    // The mode stays as it is; FieldsToControls then takes the interpolation choice from the fresh
    // record, which the preview uses at once.
    case kReset:
        bmpxInitAffinTrafo(&m_trafo);
        FieldsToControls();
        Preview(true);
        return TRUE;
    case kFillColour: OnFillColour(); return TRUE;
    case kModeBox:
        if (code == CBN_SELCHANGE) {
            const int selected = comboSelection(m_hWnd, kModeBox);
            // The box reports -1 without a selection. The mode indexes kModes unchecked elsewhere,
            // so it must be brought into range here.
            m_mode = selected >= 0 && selected < kModeCount ? selected : kRotationMode;
            BindModeFields();
            Preview(false);
        }
        return TRUE;
    case kField1:
    case kField2:
    case kMarginX:
    case kMarginY:
        // The field is bound to its record member, so there is no value to fetch before the
        // preview.
        if (code == NEDN_CHANGED)
            Preview(false);
        else if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id))
            Sleep(kTypingPause);  // the user types; the fields this dialog fills need no pause
        return TRUE;
    case kAdjust:
        setFlag(m_trafo.flags, BMPX_AFFIN_KEEP_SIZE, !checked(m_hWnd, kAdjust));
        Preview(false);
        return TRUE;
    case kInterpolationBox:
        if (code == CBN_SELCHANGE) {
            const int selected = comboSelection(m_hWnd, kInterpolationBox);
            m_interpolation = selected >= 0 ? kInterpolations[selected] : BMPX_AFFIN_NONE;
            // Here the interpolation is what the user wants to judge, so the preview uses it; the
            // next edit of a field returns to the uninterpolated one.
            Preview(true);
        }
        return TRUE;
    case kFile: OnFile(); return TRUE;
    case kHorizon:
        OnHorizon();
        // The horizon changes no record field; this call is needed to redraw the guides.
        Preview(false);
        return TRUE;
    case kDetails:
        m_detailsWanted = !m_detailsWanted;
        ShowAlignmentArea(m_detailsWanted);
        return TRUE;
    case kBlend:
        OnBlendBox();
        Preview(false);
        return TRUE;
    case kToggle: OnToggle(); return TRUE;
    case kAlign: OnAlign(); return TRUE;
    case kInteractive: OnInteractiveAngle(); return TRUE;
    case kLeft:
        setFlag(m_trafo.flags, BMPX_AFFIN_LEFT, checked(m_hWnd, kLeft));
        Preview(false);
        return TRUE;
    default: return CZylDialog::OnCommand(wParam, lParam);
    }
}

void CBmpxAffinTrafoDlg::OnOk()
{
    m_trafo.interpolation = m_interpolation;
    // The caller copies the preview buffer as the result, so it must hold the image with the
    // chosen interpolation before the dialog closes.
    Preview(true);
    // Stored on OK alone; after Cancel the next dialog opens in the mode of the last accepted one.
    g_mode = m_mode;
    EndDialog(IDOK);
}

void CBmpxAffinTrafoDlg::OnCancel()
{
    // The unsigned difference stays right when the tick count wraps. With a loop that ended at
    // tick 10000, Cancel is ignored up to 12999 and works from 13000 on.
    if (m_lastLoopEnd != 0 && GetTickCount() - m_lastLoopEnd < kEscapeGrace)
        return;
    EndDialog(IDCANCEL);
}

// A colour selection's choice as the fill value: the RGB colour with its
// red byte last (as the pixels store it), the grey value or the index.
void CALLBACK CBmpxAffinTrafoDlg::OnFillChoice(COLORREF colour, int index, int, LPARAM data)
{
    // The data value is the dialog pointer that OnFillColour passed to dlgSelectColor.
    auto* dialog = reinterpret_cast<CBmpxAffinTrafoDlg*>(data);
    dialog->StoreFill(colour, index);
    dialog->Preview(false);
}

void CBmpxAffinTrafoDlg::StoreFill(COLORREF colour, int index)
{
    // A COLORREF holds red in its lowest byte, so pure red 0x0000FF is stored as 0xFF0000 for
    // three-byte pixels. For other images a negative index means there is none, and the colour
    // value itself is stored.
    if (bmpGetDimension(m_preview, nullptr, nullptr) == 3)
        m_trafo.fillValue = exchangeRedAndBlue(colour);
    else
        m_trafo.fillValue = index >= 0 ? DWORD(index) : DWORD(colour);
}

void CBmpxAffinTrafoDlg::OnFillColour()
{
    const DWORD previous = m_trafo.fillValue;
    COLORREF colour = exchangeRedAndBlue(previous);
    // The callback stored each choice; anything but OK takes them back.
    m_trafo.fillValue = colour;
    if (dlgSelectColor(m_preview, &colour, &CBmpxAffinTrafoDlg::OnFillChoice, LPARAM(this), 0, nullptr, nullptr) != 1)
        m_trafo.fillValue = previous;
    // Needed after a refused selection too, because the callback may have left the preview showing
    // a colour that was just taken back.
    Preview(false);
}

void CBmpxAffinTrafoDlg::OnFile()
{
    constexpr WORD kLoadOrSave = 0x470;
    if (affinTrafoFileIO(m_hWnd, kLoadOrSave, nullptr, &m_trafo) == 4) {
        FieldsToControls();
        Preview(true);
    }
}

void CBmpxAffinTrafoDlg::OnInteractiveAngle()
{
    const double angle = affineAskAngle(m_source, (m_trafo.flags & BMPX_AFFIN_LEFT) != 0);
    // The largest double stands for no angle, and the record then stays as it was.
    if (angle == std::numeric_limits<double>::max())
        return;
    m_trafo.rotation = angle;
    nedUpdateDlgItem(m_hWnd, kField1);
    Preview(false);
}

void CBmpxAffinTrafoDlg::OnHorizon() { m_horizon = affineAskHorizon(m_source, m_horizon); }

void CBmpxAffinTrafoDlg::OnToggle()
{
    const DWORD flags = m_trafo.flags;
    // Blinking compares the transformed source with the reference, so the reference must not
    // already be mixed into the preview.
    m_trafo.flags &= ~DWORD(BMPX_AFFIN_BLEND);
    Preview(false);
    affineBlink(m_preview, m_reference);
    m_trafo.flags = flags;
    // At least 1, because 0 in m_lastLoopEnd means that no loop has ended yet.
    m_lastLoopEnd = std::max<DWORD>(GetTickCount(), 1);
}

void CBmpxAffinTrafoDlg::OnAlign()
{
    WORD pw = 0, ph = 0, rw = 0, rh = 0;
    bmpGetDimension(m_preview, &pw, &ph);
    bmpGetDimension(m_reference, &rw, &rh);
    char title[128] = "";
    ::GetWindowText(m_hWnd, title, int(sizeof title));
    // The preview is compared here, not the source, so a transformation that changes the image
    // size can rule out alignment although the source had the right size.
    if (pw != rw || ph != rh) {
        ::MessageBox(m_hWnd, bmpxLoadString(IDS_PIX_DIFFERENT_DIMENSIONS), title, MB_OK | MB_ICONSTOP);
        return;
    }
    // The user marks a pattern in the unblended preview and finds it again
    // in Source 2; the translation then shows what was corrected.
    const DWORD flags = m_trafo.flags;
    m_trafo.flags &= ~DWORD(BMPX_AFFIN_BLEND);
    // Passing true also puts the chosen interpolation into the record, from which FieldsToControls
    // reads it back after an alignment. With false the choice would be lost.
    Preview(true);
    const BOOL aligned = bmpxAlignImages(m_preview, m_reference, KPX_NO_BUFFER, 0, &m_trafo);
    // Restored whether or not the alignment succeeded, so the user's blending applies again in the
    // last preview.
    m_trafo.flags = flags;
    if (aligned) {
        // Set before FieldsToControls so that the fields bound there are the translation's.
        m_mode = kTranslationMode;
        FieldsToControls();
    }
    Preview(true);
    m_lastLoopEnd = std::max<DWORD>(GetTickCount(), 1);
}

}  // namespace pixutil::affine_dialog
