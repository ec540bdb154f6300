// The stored form of an image frame: the kit's data with the parts as
// members, the group's block, then the frame's block with the calibration,
// the Z scale values, the grey-scale table and the Z colour table.
#include "image_frame.h"

#include "report_errors.h"
#include "report_property_ids.h"
#include "serial_block.h"

namespace {

constexpr uint32_t kFrameBlockSchema = 3;
constexpr uint32_t kFrameNoSchema = 0xFFFFFFFF;
// Header and the fields every schema holds, up to the fixed magnification.
constexpr uint32_t kFrameOldBlockLength = 76;
constexpr LONG kFramePartsMissing = 5060101;
constexpr LONG kFrameDamagedBlock = 5060102;
constexpr LONG kFrameMembersEntered = 5060103;

void writeUnitRecord(CArchive& ar, const KPXUNIT& unit) {
    ar << LONG(unit.kind) << LONG(unit.exponent) << LONG(unit.form);
}

void readUnitRecord(CArchive& ar, KPXUNIT& unit) {
    LONG kind = 0, exponent = 0, form = 0;
    ar >> kind >> exponent >> form;
    unit = KPXUNIT{kind, exponent, form};
}

}  // namespace

void CZylReportImage::Serialize(CArchive& ar) {
    // Members entered into the page are not the frame's children for now; a
    // frame written so would lack its parts and its block.
    if (GetMembers()) repThrowError(1001, kFrameMembersEntered);
    CZylReportGroupComponent::Serialize(ar);
    if (ar.IsStoring()) {
        serializeBlock(ar);
        return;
    }
    readBlock(ar);
    int value = 0;
    if (GetValue(REP_PROP_FRAME_ROTATION, value)) m_rotation = value;
    if (GetValue(REP_PROP_FRAME_MIRROR_X, value)) m_mirrorX = value;
    if (GetValue(REP_PROP_FRAME_MIRROR_Y, value)) m_mirrorY = value;
    findParts();
}

void CZylReportImage::serializeBlock(CArchive& ar) {
    int noZScale = 1;
    const bool withColours = GetValue(REP_PROP_NO_Z_SCALE, noZScale) && noZScale == 0;
    const auto entries = uint32_t(m_greyTable.size());
    const uint32_t size = kBlockLength + 8 * entries + (withColours ? kColourTableBytes : 0);
    repWriteBlockHeader(ar, kFrameBlockSchema, size);
    const RepFrameCalibration& c = m_calibration;
    ar << WORD(c.width) << WORD(c.height) << c.pixelSizeX << c.pixelSizeY;
    writeUnitRecord(ar, c.unitX);
    writeUnitRecord(ar, c.unitY);
    ar << c.recordedMagnification << DWORD(c.valid) << c.fixedMagnification;
    ar << m_zOffset << m_zFactor << DWORD(m_zLabels.size()) << m_displayLow << m_displayHigh << DWORD(entries);
    for (double entry : m_greyTable) ar << entry;
    if (withColours) {
        // A frame without a colour table stores zeros in its place.
        std::vector<BYTE> colours = m_zColours;
        colours.resize(kColourTableBytes, 0);
        ar.Write(colours.data(), kColourTableBytes);
    }
}

void CZylReportImage::readBlock(CArchive& ar) {
    uint32_t schema = 0, size = 0;
    const bool block = repReadBlockHeader(ar, schema, size);
    const bool withZ = block && schema >= 3 && schema != kFrameNoSchema;
    if (block) repCheckBlockSize(ar, size, withZ ? kBlockLength : kFrameOldBlockLength, kFrameDamagedBlock);

    RepFrameCalibration& c = m_calibration;
    WORD width = 0, height = 0;
    DWORD valid = 0;
    ar >> width >> height >> c.pixelSizeX >> c.pixelSizeY;
    readUnitRecord(ar, c.unitX);
    readUnitRecord(ar, c.unitY);
    ar >> c.recordedMagnification >> valid >> c.fixedMagnification;
    c.width = width;
    c.height = height;
    c.valid = valid ? 1 : 0;
    if (!block) return;

    uint32_t known = kFrameOldBlockLength;
    if (withZ) {
        DWORD labels = 0, entries = 0;
        ar >> m_zOffset >> m_zFactor >> labels >> m_displayLow >> m_displayHigh >> entries;
        // Counts from a file are bounded by what the block can hold before
        // anything is allocated for them.
        if (labels > kMaxZLabels || entries > kMaxGreyEntries || entries > (size - kBlockLength) / 8)
            repThrowError(1001, kFrameDamagedBlock, "A stored component of the report is damaged.");
        m_greyTable.assign(entries, 0.0);
        for (double& entry : m_greyTable) ar >> entry;
        m_zLabels.assign(labels, nullptr);
        known = kBlockLength + 8 * entries;
        int noZScale = 1;
        if (GetValue(REP_PROP_NO_Z_SCALE, noZScale) && noZScale == 0) {
            known += kColourTableBytes;
            if (size < known) repThrowError(1001, kFrameDamagedBlock, "A stored component of the report is damaged.");
            m_zColours.assign(kColourTableBytes, 0);
            if (ar.Read(m_zColours.data(), kColourTableBytes) != kColourTableBytes)
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }
    repSkipBlockRest(ar, size, known);
}

void CZylReportImage::findParts() {
    const size_t labelCount = m_zLabels.size();
    clearParts();
    size_t labelsFound = 0;
    m_zLabels.assign(labelCount, nullptr);
    for (int i = 0; i < GetChildCount(); ++i) {
        CODComponent* child = GetChild(i);
        int role = 0;
        if (!child->GetValue(REP_PROP_PART_ROLE, role)) continue;
        // A child whose class does not suit its role is not taken for it.
        auto* text = dynamic_cast<CODTextComponent*>(child);
        auto* bar = dynamic_cast<CODMetafileComponent*>(child);
        switch (role) {
            case REP_ROLE_FRAME_RECT:
                if (auto* rect = dynamic_cast<CODRectComponent*>(child); rect && !text && !bar) m_frameRect = rect;
                break;
            case REP_ROLE_PICTURE:
                if (auto* picture = dynamic_cast<CZylReportImageComponent*>(child)) m_picture = picture;
                break;
            case REP_ROLE_X_BAR: if (bar) m_xBar = bar; break;
            case REP_ROLE_Y_BAR: if (bar) m_yBar = bar; break;
            case REP_ROLE_Z_BAR: if (bar) m_zBar = bar; break;
            case REP_ROLE_X_TEXT: if (text) m_xText = text; break;
            case REP_ROLE_Y_TEXT: if (text) m_yText = text; break;
            case REP_ROLE_MAGNIFICATION_TEXT: if (text) m_magnificationText = text; break;
            case REP_ROLE_Z_TEXT: if (text) m_zText = text; break;
            case REP_ROLE_Z_LABEL:
                if (text && labelsFound < labelCount) m_zLabels[labelsFound++] = text;
                break;
            default: break;
        }
    }
    if (!m_frameRect || !m_picture || !m_xBar || !m_xText || !m_magnificationText || labelsFound != labelCount) {
        m_zLabels.resize(labelsFound);
        repThrowError(1001, kFramePartsMissing);
    }
    m_picture->SetHolder(this);
    m_picture->SetPictureRotation(m_rotation);
}
