// Frames written before the Y and Z scales existed get the parts they lack
// when they are loaded; frames whose texts show another number of decimals
// than the options ask for are refreshed.
#include "image_frame.h"

#include "report_accessors.h"
#include "report_database.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "rep_util.h"

#include <zylutil/text.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// The digits a text shows after the decimal separator. Counted, not taken
// as the rest less the unit: a scale text may carry a unit with another
// prefix than its calibration.
int shownDecimals(const CString& text, char separator) {
    const std::string s = text.GetString();
    const size_t at = s.find(separator);
    if (at == std::string::npos) return 0;
    int digits = 0;
    for (size_t i = at + 1; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
    return digits;
}

// A frame whose picture waits to be loaded on demand still shows an
// image: only a frame without a picture and without an image key is empty
// here, so that loading a page keeps what it stored about the Z scale.
bool holdsNoImage(CZylReportImage& frame) {
    const CZylReportImageComponent* picture = frame.GetPicture();
    if (!frame.IsEmpty() || !picture) return !picture;
    const LONG key = picture->GetImage(TRUE);
    return key == CZylReportImageComponent::kNoImage || key == 0;
}

void collectFrames(CODComponent* component, std::vector<CZylReportImage*>& frames) {
    for (int i = 0; i < component->GetChildCount(); ++i) collectFrames(component->GetChild(i), frames);
    if (auto* frame = dynamic_cast<CZylReportImage*>(component)) frames.push_back(frame);
}

}  // namespace

template <typename Work> void CZylReportImage::withHoldersEntered(Work work) {
    std::vector<CZylReportGroupComponent*> holders;  // innermost first
    for (CODComponent* p = GetParent(); p && !dynamic_cast<CODModel*>(p); p = p->GetParent())
        if (auto* group = dynamic_cast<CZylReportGroupComponent*>(p)) holders.push_back(group);
    // The page model the frame lies on; a frame on no page has nothing to
    // enter. Each holder enters through the model's undoable insert command
    // and is taken out again, innermost first.
    auto* model = dynamic_cast<CZylReportModel*>(GetModel());
    std::vector<CZylReportGroupComponent*> entered;
    const auto leave = [&] {
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) model->RemoveComponent(*it);
    };
    try {
        if (model)
            for (auto it = holders.rbegin(); it != holders.rend(); ++it)
                if (model->InsertComponent(*it)) entered.push_back(*it);
        work();
    } catch (...) {
        leave();
        throw;
    }
    leave();
}

void CZylReportImage::AddMissingScaleParts() {
    if (!m_yText) {
        withHoldersEntered([this] {
            // Texts across the frame read along its Y side.
            const int across = (2700 - GetRotation() + 3600) % 3600;
            m_yText = new CODTextComponent;
            AppendChild(m_yText);
            setUpText(m_yText, REP_ROLE_Y_TEXT);
            if (across) m_yText->Rotate(across);
            applyPartTextSettings(m_yText);
            const std::pair<CODMetafileComponent**, int> bars[] = {{&m_yBar, REP_ROLE_Y_BAR}, {&m_zBar, REP_ROLE_Z_BAR}};
            for (const auto& [bar, role] : bars) {
                if (*bar) continue;
                *bar = new CODMetafileComponent;
                (*bar)->SetRect(CRect(0, 0, 100, 100));
                (*bar)->SetValue(REP_PROP_PART_FLAG, 0);
                (*bar)->SetValue(REP_PROP_PART_ROLE, role);
                (*bar)->SetValue(12, 1);
                (*bar)->SetValue(22, 1);
                AppendChild(*bar);
            }
            RecalcLayout(1);
            if (!m_zText) {
                m_zText = new CODTextComponent;
                AppendChild(m_zText);
                setUpText(m_zText, REP_ROLE_Z_TEXT);
                if (across) m_zText->Rotate(across);
                applyPartTextSettings(m_zText);
            }
            SetValue(REP_PROP_NO_Z_SCALE, holdsNoImage(*this) ? 0 : 1);
            SetValue(REP_PROP_SHOW_Z_SCALE, 0);
            SetValue(REP_PROP_SHOW_Y_SCALE, 0);
            LayoutParts(0);
        });
        std::string path;
        const LONG key = m_picture ? m_picture->GetImage(FALSE) : CZylReportImageComponent::kNoImage;
        CZylReportDatabase* database = repGetCurrentDatabase(TRUE);
        if (database && key != CZylReportImageComponent::kNoImage && database->GetImageFile(&path, key, 0) != 0)
            path.clear();
        ReadZScaleFromFile(path.c_str());
    }
    if (holdsNoImage(*this)) SetValue(REP_PROP_NO_Z_SCALE, 0);
}

void CZylReportImage::UpdateScaleDecimals() {
    if (!m_calibration.valid) return;
    const char separator = utlGetDecimalSeparator();
    const CZylReportOptions& options = repGetModule().m_options;
    bool refresh = false;
    for (const CODTextComponent* text : {m_xText, m_yText})
        if (text && shownDecimals(text->GetText(), separator) != options.ScaleDecimals) refresh = true;
    for (const CODTextComponent* label : m_zLabels)
        if (label && shownDecimals(label->GetText(), separator) != options.ZScaleDecimals) {
            MakeZLabels(kZLabelsShown);
            refresh = true;
            break;
        }
    if (refresh) withHoldersEntered([this] { refreshTexts(); });
}

void repAddMissingScaleParts(CODComponent* root) {
    std::vector<CZylReportImage*> frames;
    for (int i = 0; i < root->GetChildCount(); ++i) collectFrames(root->GetChild(i), frames);
    for (CZylReportImage* frame : frames) frame->AddMissingScaleParts();
}

int repUpdateAllScaleBars() {
    if (!repGetActiveReportFrame()) return 0;
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model) return 0;
    // Collected first: refreshing a frame remakes its labels.
    std::vector<CZylReportImage*> frames;
    collectFrames(model, frames);
    for (CZylReportImage* frame : frames) frame->UpdateScaleDecimals();
    return 1;
}
