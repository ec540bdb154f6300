/*
 * Turns association events, errors and data sets into readable text. A log method composes one
 * line, and the two message events add a dump of the data set beneath theirs. The dumper takes
 * elements in the set's own order, descends into sequences through the mutual recursion of
 * DumpDataSet, DumpItems and DumpElement, and has WriteValue render a leaf by its VR. Layout and
 * limits come from g_dicomDumpFormat. No lock is taken around the stream, so threads that share a
 * log must take turns.
 */
#include "dimse/DicomLog.h"

#include "data/DicomDictionary.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

CDicomEventSink* g_dicomEventSink = nullptr;
CDicomErrorSink* g_dicomErrorSink = nullptr;

// Stores the bare pointer without taking ownership; a sink must stay alive until it is replaced or
// reset to null.
void DicomSetEventSink(CDicomEventSink* sink) { g_dicomEventSink = sink; }
void DicomSetErrorSink(CDicomErrorSink* sink) { g_dicomErrorSink = sink; }

// The kind is a zero-based index in this table's order, not the PDU type byte of the protocol:
// P-DATA-TF is 6 here but type 4 on the wire.
const char* DicomPduKindName(int pduKind) {
    static const char* const kNames[] = {"A-ASSOCIATE-RQ", "A-ASSOCIATE-AC", "A-ASSOCIATE-RJ", "A-RELEASE-RQ",
                                         "A-RELEASE-RP",   "A-ABORT-RQ",     "P-DATA-TF"};
    return pduKind >= 0 && pduKind <= 6 ? kNames[pduKind] : "";
}

namespace {

// Connection ids are written as signed numbers.
int Id(uint32_t id) { return int32_t(id); }

void Line(std::ostream* stream, const std::string& text) {
    *stream << text << "\n";
    // Flushing per line makes an event visible at once instead of leaving it in the stream's
    // buffer.
    stream->flush();
}

// An id of 0xFFFFFFFF gives "#-1: ", because Id reinterprets the value as signed.
std::string Prefix(uint32_t id) {
    std::string text = "#";
    text += std::to_string(Id(id));
    text += ": ";
    return text;
}

void LineWithDump(std::ostream* stream, uint32_t id, const char* what, const CDicomDataSet& dataSet) {
    *stream << Prefix(id) << what << "\n";
    // A new dumper for each message starts at depth 0, so no indentation carries over from an
    // earlier dump.
    CDicomDumper(*stream, g_dicomDumpFormat).DumpDataSet(dataSet);
    stream->flush();
}

}  // namespace

void CDicomEventLog::OnStartListen(const char* port) { Line(m_stream, std::string("Start listen port - ") + port); }
void CDicomEventLog::OnAcceptConnection(uint32_t socket) {
    std::string text = "Accept connection socket - #";
    text += std::to_string(Id(socket));
    Line(m_stream, text);
}
void CDicomEventLog::OnAcceptAssociation(uint32_t id) { Line(m_stream, Prefix(id) + "Accept association"); }
// For id 3 and codes 1, 1 and 7 the line reads "#3: Reject association - Result:1, Source:1,
// Reason:7".
void CDicomEventLog::OnRejectAssociation(uint32_t id, int result, int source, int reason) {
    Line(m_stream, Prefix(id) + "Reject association - Result:" + std::to_string(result) +
                       ", Source:" + std::to_string(source) + ", Reason:" + std::to_string(reason));
}
void CDicomEventLog::OnReleaseAssociation(uint32_t id) { Line(m_stream, Prefix(id) + "Release association"); }
void CDicomEventLog::OnStartThread(uint32_t id) { Line(m_stream, Prefix(id) + "Start thread"); }
void CDicomEventLog::OnExitThread(uint32_t id) { Line(m_stream, Prefix(id) + "Exit thread"); }
void CDicomEventLog::OnReceivedCommandData(uint32_t id, const CDicomDataSet& dataSet) {
    LineWithDump(m_stream, id, "Received command/data", dataSet);
}
void CDicomEventLog::OnTransmittedCommandData(uint32_t id, const CDicomDataSet& dataSet) {
    LineWithDump(m_stream, id, "Transmitted command/data", dataSet);
}
void CDicomEventLog::OnReceivePdu(uint32_t id, int pduKind) {
    Line(m_stream, Prefix(id) + "Receive " + DicomPduKindName(pduKind));
}

void CDicomErrorLog::OnListenFailed(const char* port) { Line(m_stream, std::string("Listen port ") + port + "failed!"); }
void CDicomErrorLog::OnAcceptFailed(const char* port) {
    Line(m_stream, std::string("Accept connection on port ") + port + "failed!");
}
void CDicomErrorLog::OnStartThreadFailed(uint32_t id) { Line(m_stream, Prefix(id) + "Start thread failed!"); }
void CDicomErrorLog::OnDispatchFailed(uint32_t id) { Line(m_stream, Prefix(id) + "Dispatch command failed!"); }
void CDicomErrorLog::OnReadFailed(uint32_t id) { Line(m_stream, Prefix(id) + "Reading Command/Data failed!"); }
void CDicomErrorLog::OnWriteFailed(uint32_t id) { Line(m_stream, Prefix(id) + "Writing Command/Data failed!"); }
void CDicomErrorLog::OnUnexpectedPdu(uint32_t id, int pduKind) {
    Line(m_stream, Prefix(id) + "Receive unexpected " + DicomPduKindName(pduKind));
}
void CDicomErrorLog::OnProtocolError(uint32_t id) { Line(m_stream, Prefix(id) + "Protocol Error!"); }
void CDicomErrorLog::OnTimeOut(uint32_t id) { Line(m_stream, Prefix(id) + "Run into Time Out!"); }
void CDicomErrorLog::OnConnectionClosed(uint32_t id) { Line(m_stream, Prefix(id) + "TCP connection has been closed!"); }

// Initialised by position, so the values must stay in the order of the struct's fields. With them
// a US element of tag (0000,0100), length 2 and value 1 prints as "(0000,0100),US,2," then its
// name, a tab and "0001 ".
const DicomDumpFormat g_dicomDumpFormat = {
    '#', 64, 32, 16, "..", "%.2x ", "%.4x ", "%.4x ", "%.8x ", "%+d ", "%+d ", "%g ", "%g ",
    "(%.4x,%.4x)", ",%d", ",%c%c", ",%s", "?????????????", "<", "\t", "\n", "(null)", DicomVr('O', 'B'),
};

// Formats into a fixed buffer, so one piece holds at most 99 characters and longer text is cut.
// The arguments are unchecked varargs: their types must fit the conversions in the format string.
void CDicomDumper::Print(const char* format, ...) {
    char piece[100];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    m_stream << piece;
}

void CDicomDumper::DumpDataSet(const CDicomDataSet& dataSet) {
    for (const auto& [tag, element] : dataSet) DumpElement(tag, *element);
}

void CDicomDumper::DumpItems(const CDicomSequence& items) {
    for (const auto& item : items) {
        // Null items are skipped. Nothing marks where one item ends and the next begins; their
        // elements simply follow each other.
        if (item) DumpDataSet(*item);
    }
}

void CDicomDumper::DumpElement(DicomTag tag, const CDicomElement& element) {
    // Without an indent string the dump is flat: the sequence gets no line of its own and only the
    // elements inside it appear.
    if (!m_format.indent && element.HasItems()) {
        DumpItems(*element.Items());
        return;
    }
    // One indent string per level, so an element two sequences deep starts with "<<".
    for (unsigned i = 0; m_format.indent && i < m_depth; ++i) m_stream << m_format.indent;
    Print(m_format.tagFormat, DicomGroup(tag), DicomElementNumber(tag));
    // Defaults set ahead of the lookup, whose result is not checked; they stand wherever it leaves
    // them untouched.
    DicomVrCode vr = dicomvr::UN;
    const char* name = m_format.unknownName;
    g_dicomDictionary.Lookup(tag, vr, &name);
    // The VR stored with the element wins over the dictionary's, which serves only when the
    // element has UN.
    if (element.Vr() != dicomvr::UN) vr = element.Vr();
    // The first character is in the low byte: US is 0x5355, giving 0x55 'U' and then 0x53 'S'.
    if (m_format.vrFormat) Print(m_format.vrFormat, char(vr & 0xFF), char(vr >> 8));
    if (m_format.lengthFormat) Print(m_format.lengthFormat, int(element.Length()));
    if (m_format.nameFormat) Print(m_format.nameFormat, name);
    m_stream << m_format.separator;
    if (element.HasItems()) {
        // Raised only while the items are printed and lowered again, so that elements after the
        // sequence return to its level.
        ++m_depth;
        m_stream << m_format.sequenceText << m_format.lineEnd;
        DumpItems(*element.Items());
        --m_depth;
        return;
    }
    // A value still of VR UN is rendered as unknownVr, OB in the standard format, and so appears
    // as hex bytes although the VR column says UN.
    WriteValue(tag, vr == dicomvr::UN ? m_format.unknownVr : vr, element);
    m_stream << m_format.lineEnd;
}

namespace {

// Values that identify a person are not written into logs.
bool IsPersonIdentifier(DicomTag tag, DicomVrCode vr) {
    // Names are recognised by VR under any tag. Patient ID and birth date go by tag, since their
    // VRs, LO and DA, also serve for ordinary values.
    return vr == dicomvr::PN || tag == 0x00100020 || tag == 0x00100030;
}

}  // namespace

// Chooses a unit size from the VR and prints the value as a list of such units; a VR without a
// unit size is printed as quoted text.
void CDicomDumper::WriteValue(DicomTag tag, DicomVrCode vr, const CDicomElement& element) {
    using namespace dicomvr;
    const std::vector<uint8_t>& value = element.Value();
    const size_t length = value.size();
    // A sequence with items is handled in DumpElement, so this is reached only by one without.
    if (vr == SQ) {
        m_stream << m_format.sequenceText;
        return;
    }
    size_t unit = 0;
    uint32_t limit = m_format.maxValues;
    if (vr == OB) {
        unit = 1;
        limit = m_format.maxBytes;
    } else if (vr == OW || vr == US || vr == SS) {
        unit = 2;
    } else if (vr == UL || vr == SL || vr == FL || vr == AT) {
        unit = 4;
    } else if (vr == FD) {
        unit = 8;
    }
    if (unit == 0) {
        m_stream << '"';
        // An empty value still prints as "", which keeps a missing identifier distinguishable from
        // a masked one.
        if (IsPersonIdentifier(tag, vr) && length > 0) {
            m_stream << "***";
        } else {
            size_t shown = std::min<size_t>(length, m_format.maxTextLength);
            // Stops at the first zero byte too, which drops the padding of a UI value.
            for (size_t i = 0; i < shown && value[i] != 0; ++i) {
                uint8_t c = value[i];
                m_stream << (c >= 0x20 && c <= 0x7E ? char(c) : m_format.replacement);
            }
            // Judged by the stored length, not by what was printed: 65 bytes get the mark even if
            // a zero byte ended the text early.
            if (length > m_format.maxTextLength) m_stream << m_format.continuation;
        }
        m_stream << '"';
        return;
    }
    // Integer division ignores an incomplete last unit: 5 bytes of US give 2 values.
    size_t count = length / unit;
    size_t shown = std::min<size_t>(count, limit);
    for (size_t i = 0; i < shown; ++i) {
        const uint8_t* at = value.data() + i * unit;
        if (vr == OB) {
            Print(m_format.obFormat, at[0]);
        } else if (vr == OW || vr == US) {
            uint16_t v;
            // Copied rather than cast, because the byte buffer need not be aligned for the type.
            // The bytes are taken in the host's order.
            std::memcpy(&v, at, 2);
            Print(vr == OW ? m_format.owFormat : m_format.usFormat, v);
        } else if (vr == SS) {
            int16_t v;
            std::memcpy(&v, at, 2);
            Print(m_format.ssFormat, int(v));
        } else if (vr == UL) {
            uint32_t v;
            std::memcpy(&v, at, 4);
            Print(m_format.ulFormat, v);
        } else if (vr == SL) {
            int32_t v;
            std::memcpy(&v, at, 4);
            Print(m_format.slFormat, v);
        } else if (vr == FL) {
            float v;
            std::memcpy(&v, at, 4);
            Print(m_format.flFormat, double(v));
        } else if (vr == FD) {
            double v;
            std::memcpy(&v, at, 8);
            Print(m_format.fdFormat, v);
        } else {  // AT: group word, then element word
            // Read as two words because the group comes first in the bytes; a single 32-bit read
            // on a little-endian host would swap the halves.
            uint16_t group, number;
            std::memcpy(&group, at, 2);
            std::memcpy(&number, at + 2, 2);
            Print(m_format.tagFormat, group, number);
        }
    }
    // With 40 US values, 16 are printed and then "..".
    if (count > limit) m_stream << m_format.continuation;
}
