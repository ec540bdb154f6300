// The curves adjustment: its engine in the adjustment framework and the
// export.
#include "curves_adjust.h"

#include <pixutil/curves.h>
#include <zylbase/status.h>

#include "curves_dialog.h"
#include "curves_file.h"
#include "curves_formula.h"

namespace pixutil {
namespace {

// Holds the four curves of the adjustment and maps pixels through a formula built from their
// tables. The exported function makes an engine for one call and hands control to the base class's
// Run. Execute reads the tables and not the control points, so ComputeTable has to run after an
// edit and before Execute.
constexpr char kSettingsExtension[] = "flc";
constexpr int kNoParameters = 0;

}  // namespace

CBmpxCurvesAdjust::CBmpxCurvesAdjust() : CBmpxAdjustBase(kSettingsExtension, kNoParameters, FALSE)
{
    ResetParameters();
}

int CBmpxCurvesAdjust::ReadSettings(int file)
{
    return ReadCurvesFile(file, {&m_curves[0], &m_curves[1], &m_curves[2], &m_curves[3]});
}

int CBmpxCurvesAdjust::WriteSettings(int file)
{
    // The file stores tables next to control points, so the tables are brought up to date first.
    for (CBmpxAdjustCurve& curve : m_curves)
        curve.ComputeTable();
    return WriteCurvesFile(file, {&m_curves[0], &m_curves[1], &m_curves[2], &m_curves[3]});
}

void CBmpxCurvesAdjust::ResetParameters()
{
    for (CBmpxAdjustCurve& curve : m_curves)
        curve.ResetToIdentity();
}

BOOL CBmpxCurvesAdjust::Execute()
{
    statusSetText("ExecuteCurve");
    const CurvesFormula formula({m_curves[kIntensityCurve].TableView(), m_curves[kRedCurve].TableView(),
                                 m_curves[kGreenCurve].TableView(), m_curves[kBlueCurve].TableView()});
    // When the tables change nothing, the pixel pass is skipped and counts as success, and the
    // preview is still written. Concurrent calls can share one formula because applyToRow is const
    // and just reads its tables.
    const BOOL changed = !formula.changesAnything() || ChangePixelsConcurrently([&formula](BYTE* pixels, int count) {
                             formula.applyToRow(pixels, count);
                         });
    statusSetText(nullptr);
    return changed && WritePreview();
}

INT_PTR CBmpxCurvesAdjust::RunDialog()
{
    CBmpxCurvesDlg dialog(this);
    return dialog.DoModal();
}

int CBmpxCurvesAdjust::SelectCurve(int index)
{
    // Indexes other than 1 to 3, including the initial -1, become 0, so m_current points at a real
    // curve from the first call on.
    m_currentIndex = index == kRedCurve || index == kGreenCurve || index == kBlueCurve ? index : kIntensityCurve;
    m_current = &m_curves[m_currentIndex];
    return m_currentIndex;
}

}  // namespace pixutil

extern "C" int bmpxAdjustCurves(unsigned source, unsigned destination, char* name, BOOL interactive, unsigned mask,
                                BOOL maskInverted, BOOL* executed)
{
    pixutil::CBmpxCurvesAdjust engine;
    return engine.Run(source, destination, name, interactive, mask, maskInverted, executed);
}
