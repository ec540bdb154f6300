// Freeform shapes: lines, rectangles, ellipses and vertex paths.
#include "rtf_shapes.h"

#include "rtf_text.h"

// Writes a line, rectangle, ellipse or vertex path as one RTF shape record. Write opens the
// record, settles the type, adds geometry for the two path types through writePath, then the
// common properties and the closing braces. Vertices are used up: writePath and Clone both empty
// m_vertices, so a path is written or cloned once.
CRtfFreeformShape::CRtfFreeformShape()
{
    m_outline = FALSE;
    m_fillOpacity = TRUE;
}

void CRtfFreeformShape::Write(CFile& file, CRtfWriter&, CRtfGroupShape* parent)
{
    WriteHeader(file, FALSE, parent);
    if (m_type != kClosedPath && m_vertices.size() == 2)
        m_type = kLine;
    WriteIntProperty("shapeType", m_type == kClosedPath ? 0 : m_type, file);
    WriteIntProperty("shapePath", 4, file);
    if (m_type == kOpenPath || m_type == kClosedPath)
        writePath(file);
    WriteCommonProperties(file);
    WriteRecordEnd(file);
}

void CRtfFreeformShape::writePath(CFile& file)
{
    // Vertices share the origin of GetAbsRect: with left 100 and a margin of 1800, x 2000 becomes
    // 2000 - 1900 = 100.
    const CRtfRect rect = GetAbsRect();
    const bool closed = m_type == kClosedPath;
    if (closed && !m_vertices.empty())
        m_vertices.push_back(m_vertices.front());
    const int count = int(m_vertices.size());
    CString vertices, segments;
    vertices.Format("8;%d", count);
    // The count includes the leading 16384: three open vertices give 2 * 3 + 1 = 7; three closed
    // ones become four and give 2 * 4 + 2 = 10.
    segments.Format("2;%d;16384", 2 * count + (closed ? 2 : 1));
    std::vector<std::pair<int, int>> taken;
    taken.swap(m_vertices);
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        vertices.AppendFormat(";(%d,%d)", taken[size_t(i)].first - rect.left, taken[size_t(i)].second - rect.top);
        segments.AppendFormat(";44032;%s%d", last && closed ? "24577;" : "", last ? 32768 : 1);
    }
    WriteIntProperty("geoLeft", 0, file);
    WriteIntProperty("geoTop", 0, file);
    WriteIntProperty("geoRight", rect.width, file);
    WriteIntProperty("geoBottom", rect.height, file);
    WriteStringProperty("pVerticies", vertices, file);
    WriteStringProperty("pSegmentInfo", segments, file);
}

std::unique_ptr<CRtfShape> CRtfFreeformShape::Clone()
{
    auto copy = std::make_unique<CRtfFreeformShape>();
    copy->CopyAttributes(*this);
    copy->m_type = m_type;
    copy->m_vertices.swap(m_vertices);
    m_vertices.clear();
    return copy;
}
