// The frame's Z scale: the Z data taken from an image, the title, the labels
// and the legend picture of its Z scale bar. A detail-zoom target owns no Z
// data: it answers with those of its source frame, up to the root source.
#include "image_frame.h"

#include "report_accessors.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <algorithm>

namespace {

constexpr LONG kNoLegendColours = 5060501;

}  // namespace

// Gathers what label texts are made from. The title and the colour table are left at their
// defaults, so the result cannot be handed to takeZScale() as a full set.
ZScaleData CZylReportImage::zScaleData() const {
    ZScaleData data;
    data.greyTable = m_greyTable;
    data.displayLow = m_displayLow;
    data.displayHigh = m_displayHigh;
    data.zOffset = m_zOffset;
    data.zFactor = m_zFactor;
    CString unit;
    GetZUnit(unit);
    data.unit = unit.GetString();
    return data;
}

// Stores the Z data in the frame, then remakes the labels and the legend from them. With None only
// the two properties change and the earlier ranges, tables and texts stay in their members. With
// another source m_zText must exist; both callers make sure of that by reporting None when the bar
// or the title is missing.
void CZylReportImage::takeZScale(ZScaleSource source, const ZScaleData& data) {
    if (source == ZScaleSource::None) {
        SetValue(REP_PROP_SHOW_Z_SCALE, 0);
        SetValue(REP_PROP_NO_Z_SCALE, 1);
        return;
    }
    m_displayLow = data.displayLow;
    m_displayHigh = data.displayHigh;
    m_greyTable = data.greyTable;
    m_zOffset = data.zOffset;
    m_zFactor = data.zFactor;
    m_zText->SetText(data.title.c_str());
    // Unit and colours have to be stored before the two calls below: MakeZLabels() reads the unit
    // back through zScaleData(), and CreateZScaleMetafile() throws when it finds no colour table.
    SetValue(REP_PROP_Z_SCALE_UNIT, CString(data.unit.c_str()));
    m_zColours = data.colourTable;
    MakeZLabels(kZLabelsShown);
    CreateZScaleMetafile();
}

void CZylReportImage::TakeZScaleFromBuffer(WORD buffer) {
    // Set to 0 before the data are taken, because CreateZScaleMetafile() draws nothing while a
    // frame's own flag is 1. When no data are found, takeZScale() sets it back to 1.
    SetValue(REP_PROP_NO_Z_SCALE, 0);
    ZScaleData data;
    const ZScaleSource source = m_zBar && m_zText ? ::TakeZScaleFromBuffer(buffer, &data) : ZScaleSource::None;
    takeZScale(source, data);
}

void CZylReportImage::ReadZScaleFromFile(LPCSTR path) {
    SetValue(REP_PROP_NO_Z_SCALE, 0);
    ZScaleData data;
    ZScaleSource source = ZScaleSource::None;
    if (m_zBar && m_zText) {
        LONG page = 0;
        const LONG key = m_picture ? m_picture->GetImage(FALSE) : CZylReportImageComponent::kNoImage;
        CZylReportDatabase* database = repGetCurrentDatabase(TRUE);
        // The page stays 0 without a database or a stored image, and a negative frame number is
        // raised to 0 too.
        if (database && key != CZylReportImageComponent::kNoImage) page = std::max<LONG>(database->GetImageFrame(key), 0);
        source = ::ReadZScaleFromFile(path, int(page), &data);
    }
    // A file that cannot be read shows no Z scale, as a frame without one.
    takeZScale(source, data);
}

// Remakes title, labels and legend from data already held, without reading an image again. For a
// zoom target the title comes from the root source and is copied into the target's own text.
void CZylReportImage::RebuildZScale() {
    if (!IsZScaleCleared()) return;
    CString title;
    GetZTitle(title);
    if (m_zText) m_zText->SetText(title);
    MakeZLabels(kZLabelsShown);
    CreateZScaleMetafile();
}

void CZylReportImage::CreateZScaleMetafile() {
    if (!IsZScaleCleared()) return;
    // A target borrows the root source's colours while the legend is drawn.
    if (zoomSourceFrame()) m_zColours.clear();
    // Points into the colour vector of this frame or of its root source, so it holds only while
    // that vector is unchanged. It is null unless the table has exactly kColourTableBytes bytes;
    // the scale is then switched off before the error is thrown.
    const BYTE* colours = GetZColorTable();
    if (!m_zBar || !colours) {
        SetValue(REP_PROP_SHOW_Z_SCALE, 0);
        repThrowError(1001, kNoLegendColours);
    }
    HENHMETAFILE legend = ::CreateZScaleMetafile(colours, GetRotation());
    m_zBar->SetMetafile(legend);
    DeleteEnhMetaFile(legend);
}

void CZylReportImage::MakeZLabels(int count) {
    // A scale has at least two labels, so a count of 1 or less becomes 2. Labels are remade only
    // when their number differs; otherwise the existing ones keep their settings and rotation and
    // just get new texts.
    count = std::max(count, 2);
    if (GetZLabelCount() != count) {
        removeZLabels();
        SetZLabels(count);
        for (CODTextComponent* label : m_zLabels) {
            applyPartTextSettings(label);
            label->Rotate(-GetRotation());
        }
    }
    // Stays empty for a zoom target, whose texts come one by one from the root source in the loop.
    // It may therefore be indexed only in the branch for a frame without a source.
    std::vector<std::string> texts;
    if (!zoomSourceFrame()) texts = MakeZLabelTexts(zScaleData(), count, repGetModule().m_options.ZScaleDecimals);
    for (int k = 0; k < count; ++k) {
        CString text;
        if (zoomSourceFrame()) GetZLabelText(k, text);
        else text = texts[size_t(k)].c_str();
        m_zLabels[size_t(k)]->SetText(text);
        FitText(m_zLabels[size_t(k)]);
    }
}

// ---- answered by the root source frame for a detail-zoom target ----

int CZylReportImage::IsZScaleCleared() const {
    if (const CZylReportImage* source = zoomSourceFrame()) return source->IsZScaleCleared();
    int noZScale = 1;
    // Gives 1 only when the property exists and holds 0; a frame that lacks the property counts as
    // having no Z scale.
    return GetValue(REP_PROP_NO_Z_SCALE, noZScale) && noZScale == 0 ? 1 : 0;
}

void CZylReportImage::GetZUnit(CString& out) const {
    if (const CZylReportImage* source = zoomSourceFrame()) return source->GetZUnit(out);
    out.Empty();
    GetValue(REP_PROP_Z_SCALE_UNIT, out);
}

void CZylReportImage::GetZTitle(CString& out) const {
    if (const CZylReportImage* source = zoomSourceFrame()) return source->GetZTitle(out);
    out = m_zText ? m_zText->GetText() : CString();
}

void CZylReportImage::GetZLabelText(int index, CString& out) const {
    if (const CZylReportImage* source = zoomSourceFrame()) return source->GetZLabelText(index, out);
    const CODTextComponent* label = GetZLabel(index);
    out = label ? label->GetText() : CString();
}

const BYTE* CZylReportImage::GetZColorTable() const {
    if (const CZylReportImage* source = zoomSourceFrame()) return source->GetZColorTable();
    return m_zColours.size() == kColourTableBytes ? m_zColours.data() : nullptr;
}
