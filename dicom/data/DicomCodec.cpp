/*
 * Turns DICOM data sets into bytes and back in three transfer syntaxes, over a network buffer or a
 * C++ stream. The encoder and decoder cores recurse from data set to element to sequence and know
 * the medium only as a sink or source. Header numbers get their byte order there, while values are
 * swapped in the cores by the unit of their VR. The byte counts returned tell the outer levels of
 * decoding where a defined length ends. Decoding keeps one state for the whole recursion: anything
 * but dsOk stops the loops, and the wrappers hand it on as a member or as stream flags.
 */
#include "data/DicomCodec.h"

#include "data/DicomDictionary.h"
#include "net/DicomBuffer.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

namespace {

// The order must follow the enum, because the code is used as the index in both directions:
// implicit little endian, explicit little endian, explicit big endian.
const char* const kUids[] = {"1.2.840.10008.1.2", "1.2.840.10008.1.2.1", "1.2.840.10008.1.2.2"};

// VRs whose explicit encoding has two reserved bytes and a 32-bit length.
bool HasLongLength(DicomVrCode vr) {
    // Encoder and decoder share this list. A VR missing here would have its two reserved bytes
    // read as a length of 0, and its real length as the start of the next element.
    static const DicomVrCode kLong[] = {DicomVr('O', 'B'), DicomVr('O', 'D'), DicomVr('O', 'F'),
                                        DicomVr('O', 'L'), DicomVr('O', 'V'), DicomVr('O', 'W'),
                                        DicomVr('S', 'Q'), DicomVr('S', 'V'), DicomVr('U', 'C'),
                                        DicomVr('U', 'N'), DicomVr('U', 'R'), DicomVr('U', 'T'),
                                        DicomVr('U', 'V')};
    return std::find(std::begin(kLong), std::end(kLong), vr) != std::end(kLong);
}

// Size of the units whose bytes are reversed in big endian; 1 for none.
size_t SwapUnit(DicomVrCode vr) {
    using namespace dicomvr;
    // AT has units of 2 although a tag takes four bytes: group and element number are separate
    // 16-bit numbers. Text, OB and UN fall through to 1 and are left alone.
    if (vr == US || vr == SS || vr == AT || vr == OW) return 2;
    if (vr == UL || vr == SL || vr == FL || vr == DicomVr('O', 'F') || vr == DicomVr('O', 'L')) return 4;
    if (vr == FD || vr == DicomVr('O', 'D') || vr == DicomVr('S', 'V') || vr == DicomVr('U', 'V') ||
        vr == DicomVr('O', 'V'))
        return 8;
    return 1;
}

// Reverses the bytes of every whole unit; a remainder stays as it stands.
void SwapUnits(std::vector<uint8_t>& bytes, size_t unit) {
    if (unit < 2) return;
    // Five bytes with a unit of 2 give two swapped pairs, and the fifth byte stays.
    for (size_t at = 0; at + unit <= bytes.size(); at += unit) {
        std::reverse(bytes.begin() + at, bytes.begin() + at + unit);
    }
}

// Overlays repeat over the even groups 0x6000 to 0x60FE, so the test masks the group: 0x6002
// passes, the odd 0x6001 does not.
bool IsOverlayData(DicomTag tag) {
    uint16_t group = DicomGroup(tag);
    return (group >> 8) == 0x60 && (group & 1) == 0 && DicomElementNumber(tag) == 0x3000;
}

// The same pattern for the even groups 0x5000 to 0x50FE.
bool IsCurveData(DicomTag tag) {
    uint16_t group = DicomGroup(tag);
    return (group >> 8) == 0x50 && (group & 1) == 0 && DicomElementNumber(tag) == 0x3000;
}

// Tag and length take 4 + 4 bytes in implicit syntax. Explicit syntax needs 4 + 2 + 2 for a short
// VR and 4 + 2 + 2 + 4 for a long one.
uint32_t HeaderSize(DicomVrCode vr, DicomTransferSyntax syntax) {
    return DicomIsExplicitVr(syntax) && HasLongLength(vr) ? 12 : 8;
}

// Passes whole numbers on to the buffer, so their byte order is up to the buffer and not decided
// here.
class BufferSink : public DicomByteSink {
public:
    explicit BufferSink(CDicomBuffer& buffer) : m_buffer(buffer) {}
    void WriteU16(uint16_t value) override { m_buffer.WriteU16(value); }
    void WriteU32(uint32_t value) override { m_buffer.WriteU32(value); }
    void WriteBytes(const uint8_t* data, size_t size) override {
        // An empty vector may return a null data pointer, so nothing is passed on for size 0.
        if (size > 0) m_buffer.Write(data, uint32_t(size));
    }

private:
    CDicomBuffer& m_buffer;
};

// Each read first checks the available input, so a short buffer gives false instead of a partial
// value. Reading 0 bytes succeeds without touching the buffer.
class BufferSource : public DicomByteSource {
public:
    explicit BufferSource(CDicomBuffer& buffer) : m_buffer(buffer) {}
    bool ReadU16(uint16_t& value) override { return Holds(2) && m_buffer.ReadU16(value); }
    bool ReadU32(uint32_t& value) override { return Holds(4) && m_buffer.ReadU32(value); }
    bool ReadBytes(uint8_t* data, size_t size) override {
        return size == 0 || (Holds(size) && m_buffer.Read(data, uint32_t(size)));
    }
    bool Holds(uint64_t size) override { return m_buffer.AvailableInput() >= size; }
    bool AtEnd() override { return m_buffer.AvailableInput() == 0; }

private:
    CDicomBuffer& m_buffer;
};

// Supplies just the byte output; the numbers come through DicomOrderedSink, which puts them in
// order and calls WriteBytes.
class StreamSink : public DicomOrderedSink {
public:
    StreamSink(std::ostream& stream, bool bigEndian) : DicomOrderedSink(bigEndian), m_stream(stream) {}
    void WriteBytes(const uint8_t* data, size_t size) override {
        m_stream.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

private:
    std::ostream& m_stream;
};

// Tracks its own position from the start point on instead of asking the stream each time, so
// nothing else may move the stream while the source is in use.
class StreamSource : public DicomByteSource {
public:
    // Seeks to the end and back to learn the size. If the stream cannot tell its position, m_sized
    // stays false and shortage shows up only when a read comes back short.
    StreamSource(std::istream& stream, bool bigEndian) : m_stream(stream), m_big(bigEndian) {
        std::streampos here = stream.tellg();
        if (here == std::streampos(-1)) return;
        stream.seekg(0, std::ios::end);
        std::streampos end = stream.tellg();
        stream.seekg(here);
        if (end != std::streampos(-1) && stream.good()) {
            m_position = uint64_t(std::streamoff(here));
            m_end = uint64_t(std::streamoff(end));
            m_sized = true;
        }
    }
    bool ReadU16(uint16_t& value) override {
        uint8_t b[2];
        if (!ReadBytes(b, 2)) return false;
        value = m_big ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
        return true;
    }
    bool ReadU32(uint32_t& value) override {
        uint8_t b[4];
        if (!ReadBytes(b, 4)) return false;
        if (m_big) std::reverse(b, b + 4);
        // With the least significant byte first, shifting gives the same number on any host. The
        // casts come before the shifts, because a byte shifted by 24 as int could overflow.
        value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool ReadBytes(uint8_t* data, size_t size) override {
        if (size == 0) return true;
        if (!Holds(size)) return false;
        m_stream.read(reinterpret_cast<char*>(data), std::streamsize(size));
        // Needed even after Holds, which grants everything when the size is unknown. The position
        // advances only after a complete read.
        if (size_t(m_stream.gcount()) != size) return false;
        m_position += size;
        return true;
    }
    // True for a stream of unknown size means "not known to be short", not that the bytes are
    // there.
    bool Holds(uint64_t size) override { return !m_sized || m_end - m_position >= size; }
    bool AtEnd() override {
        if (m_sized) return m_position >= m_end;
        // peek takes nothing from the stream, but at the end it sets eofbit.
        return m_stream.peek() == std::istream::traits_type::eof();
    }

private:
    std::istream& m_stream;
    bool m_big;
    bool m_sized = false;
    uint64_t m_position = 0;
    uint64_t m_end = 0;
};

}  // namespace

// The comparison is exact, so a UID that still carries its padding NUL gives tsUnknown.
DicomTransferSyntax DicomTransferSyntaxFromUid(std::string_view uid) {
    for (int code = 0; code < 3; ++code) {
        if (uid == kUids[code]) return DicomTransferSyntax(code);
    }
    return tsUnknown;
}

// Values outside the three syntaxes give nullptr, which callers must check before using it as a
// string.
const char* DicomTransferSyntaxUid(DicomTransferSyntax syntax) {
    return syntax >= tsImplicitLittle && syntax <= tsExplicitBig ? kUids[syntax] : nullptr;
}

bool DicomIsExplicitVr(DicomTransferSyntax syntax) {
    return syntax == tsExplicitLittle || syntax == tsExplicitBig;
}

bool DicomIsBigEndian(DicomTransferSyntax syntax) { return syntax == tsExplicitBig; }

// ---- encoding ----

void DicomOrderedSink::WriteU16(uint16_t value) {
    // Shifting makes the bytes little endian on any host: 0x0102 becomes 02 01, and the swap below
    // gives 01 02 for big endian.
    uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    if (m_big) std::swap(b[0], b[1]);
    WriteBytes(b, 2);
}

void DicomOrderedSink::WriteU32(uint32_t value) {
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    if (m_big) std::reverse(b, b + 4);
    WriteBytes(b, 4);
}

// The group of the first element decides whether a group length is written, which happens for
// groups 0000 and 0002. The sum runs over the whole set, so such a set must hold one group only.
// Example in explicit syntax: one UI element of 20 bytes in group 0002 gives a length of 8 + 20 =
// 28, and with the 12 bytes of the length element 40 is returned.
uint32_t DicomEncoderCore::EncodeDataSet(const CDicomDataSet& dataSet) {
    if (dataSet.empty()) return 0;
    uint32_t written = 0;
    uint16_t firstGroup = DicomGroup(dataSet.begin()->first);
    bool withGroupLength = firstGroup == 0x0000 || firstGroup == 0x0002;
    if (withGroupLength) {
        uint32_t groupLength = 0;
        for (const auto& [tag, element] : dataSet) {
            // A stored group length is left out of the sum, since the number counts the bytes that
            // follow it, and is replaced by the computed one.
            if (DicomElementNumber(tag) == 0) continue;
            DicomVrCode vr = element->Vr();
            groupLength += HeaderSize(vr, m_syntax) + (element->Length() == kDicomUndefinedLength ? 0 : element->Length());
        }
        written += EncodeHeader(DicomMakeTag(firstGroup, 0), dicomvr::UL, 4);
        m_sink.WriteU32(groupLength);
        written += 4;
    }
    for (const auto& [tag, element] : dataSet) {
        if (withGroupLength && DicomElementNumber(tag) == 0) continue;  // written above
        written += EncodeElement(tag, *element);
    }
    return written;
}

uint32_t DicomEncoderCore::EncodeElement(DicomTag tag, const CDicomElement& element) {
    uint32_t length = element.Length();
    DicomVrCode vr = element.Vr();
    // An element held as UN takes the VR the dictionary has for its tag. From here on this local
    // vr, not the element's own, chooses the header form and the swap unit.
    if (vr == dicomvr::UN) g_dicomDictionary.Lookup(tag, vr);
    uint32_t header = EncodeHeader(tag, vr, length);
    if (length == 0) return header;
    return header + EncodeValue(vr, element);
}

// Returns the bytes written, 8 or 12. In explicit syntax a text of 70000 bytes with a short VR
// leaves as UN with a 12-byte header.
uint32_t DicomEncoderCore::EncodeHeader(DicomTag tag, DicomVrCode vr, uint32_t length) {
    m_sink.WriteU16(DicomGroup(tag));
    m_sink.WriteU16(DicomElementNumber(tag));
    uint32_t header = 8;
    if (!DicomIsExplicitVr(m_syntax)) {
        m_sink.WriteU32(length);
    } else {
        // A value too long for a 16-bit length field goes out as UN, which
        // carries a 32-bit length.
        DicomVrCode written = !HasLongLength(vr) && length > 0xFFFF ? dicomvr::UN : vr;
        // The VR holds its first letter in the low byte and goes out as two characters, so the
        // byte order of the syntax must not touch it.
        uint8_t chars[2] = {uint8_t(written), uint8_t(written >> 8)};
        m_sink.WriteBytes(chars, 2);
        if (HasLongLength(written)) {
            m_sink.WriteU16(0);
            m_sink.WriteU32(length);
            header = 12;
        } else {
            // The cast loses nothing, because a length above 0xFFFF has turned the VR into UN
            // above.
            m_sink.WriteU16(uint16_t(length));
        }
    }
    return header;
}

// Items take precedence over a plain value. The count returned is the element's Length(), not the
// size of the vector, so the two must agree for the caller's total to hold.
uint32_t DicomEncoderCore::EncodeValue(DicomVrCode vr, const CDicomElement& element) {
    if (element.HasItems()) return EncodeSequence(*element.Items());
    const std::vector<uint8_t>& value = element.Value();
    size_t unit = DicomIsBigEndian(m_syntax) ? SwapUnit(vr) : 1;
    if (unit < 2) {
        m_sink.WriteLasting(value.data(), value.size());
    } else {
        // The element is const and keeps its order, so a copy is swapped. The copy ends with this
        // block, hence WriteBytes here, while the element's own bytes go to WriteLasting.
        std::vector<uint8_t> swapped = value;
        SwapUnits(swapped, unit);
        m_sink.WriteBytes(swapped.data(), swapped.size());
    }
    return element.Length();
}

// Items are written with undefined length and a delimiter, so no size has to be known in advance.
// Each item costs 16 bytes besides its content, 8 for its header and 8 for its delimiter, and the
// sequence delimiter adds 8: two empty items make 40. A null item is written as an empty one.
uint32_t DicomEncoderCore::EncodeSequence(const CDicomSequence& items) {
    uint32_t written = 0;
    for (const auto& item : items) {
        m_sink.WriteU16(0xFFFE);
        m_sink.WriteU16(0xE000);
        m_sink.WriteU32(kDicomUndefinedLength);
        written += 16 + (item ? EncodeDataSet(*item) : 0);
        m_sink.WriteU16(0xFFFE);
        m_sink.WriteU16(0xE00D);
        m_sink.WriteU32(0);
    }
    m_sink.WriteU16(0xFFFE);
    m_sink.WriteU16(0xE0DD);
    m_sink.WriteU32(0);
    return written + 8;
}

// ---- decoding ----

DicomVrCode DicomDecoderCore::ImplicitVr(DicomTag tag) const {
    // Implicit syntax carries no VR, so it must come from the tag. Pixel data and the palette
    // tables get OW here, before the dictionary is asked.
    switch (tag) {
        case kDicomPixelDataTag:
        case 0x00281201: case 0x00281202: case 0x00281203:
        case 0x00281221: case 0x00281222: case 0x00281223:
            return dicomvr::OW;
        default:
            break;
    }
    // These elements repeat over many groups and are matched by pattern instead of by single
    // cases.
    if (IsOverlayData(tag)) return dicomvr::OW;
    if (IsCurveData(tag)) return dicomvr::OB;
    // Starts as UN for tags the lookup does not find.
    DicomVrCode vr = dicomvr::UN;
    g_dicomDictionary.Lookup(tag, vr);
    return vr;
}

// Returns the bytes consumed and sets element only after a complete decode, so a null element
// means an error or a delimiter. The caller tells these apart by the state and the tag.
uint32_t DicomDecoderCore::DecodeElement(DicomTag& tag, CDicomPtr<CDicomElement>& element) {
    element.reset();
    uint16_t group = 0, number = 0;
    if (!m_source.ReadU16(group) || !m_source.ReadU16(number)) {
        m_state = dsOutOfData;
        return 0;
    }
    tag = DicomMakeTag(group, number);
    // Item tags belong to DecodeSequence. Meeting one where an element should start is an error,
    // reported after the 4 bytes of the tag.
    if (tag == kDicomItemTag) {
        m_state = dsUnexpectedItem;
        return 4;
    }
    if (tag == kDicomSequenceDelimitationTag) {
        m_state = dsUnexpectedSequenceEnd;
        return 4;
    }
    uint32_t length = 0;
    // The normal end of an item with undefined length: the state stays dsOk, element stays null,
    // and the caller stops on the tag.
    if (tag == kDicomItemDelimitationTag) {
        if (!m_source.ReadU32(length)) {
            m_state = dsOutOfData;
        } else if (length != 0) {
            m_state = dsBadDelimiterLength;
        }
        return 8;
    }

    DicomVrCode vr = dicomvr::UN;
    uint32_t header = 4;
    bool explicitVr = DicomIsExplicitVr(m_syntax);
    if (explicitVr) {
        uint8_t chars[2];
        uint16_t shortLength = 0;
        if (!m_source.ReadBytes(chars, 2) || !m_source.ReadU16(shortLength)) {
            m_state = dsOutOfData;
            return header;
        }
        vr = DicomVr(char(chars[0]), char(chars[1]));
        length = shortLength;
        header = 8;
    }
    // For a long VR the 16 bits read above were the reserved bytes, and the real length replaces
    // them here: the header grows from 8 to 12. In implicit syntax it grows from 4 to 8.
    if (!explicitVr || HasLongLength(vr)) {
        if (!m_source.ReadU32(length)) {
            m_state = dsOutOfData;
            return header;
        }
        header += 4;
    }
    // Checked before anything is allocated. The undefined length lies above the limit too and has
    // to be let through by name.
    if (length > kDicomMaxValueLength && length != kDicomUndefinedLength) {
        m_state = dsLengthTooLarge;
        return header;
    }
    // In implicit syntax, elements of group 0000 stay UN; EncodeElement looks such a VR up when it
    // writes them.
    if (!explicitVr && group != 0x0000) vr = ImplicitVr(tag);

    auto made = std::make_shared<CDicomElement>(vr);
    // No value follows, so the element keeps just its VR. This also covers a sequence of length 0.
    if (length == 0) {
        element = made;
        return header;
    }
    // An undefined length is read as a sequence whatever the VR says, since only delimiters can
    // show where it ends. As the byte limit it is so large that the delimiter comes first.
    if (length == kDicomUndefinedLength || vr == dicomvr::SQ) {
        CDicomSequence items;
        uint32_t consumed = DecodeSequence(items, length);
        made->SetSequence(std::move(items));
        // After a failure inside the sequence the element stays null, so the caller never gets a
        // part of it.
        if (m_state == dsOk) element = made;
        return header + consumed;
    }
    // The value must be there before it is allocated.
    if (!m_source.Holds(length)) {
        m_state = dsOutOfData;
        return header;
    }
    std::vector<uint8_t> value(length);
    if (!m_source.ReadBytes(value.data(), length)) {
        m_state = dsOutOfData;
        return header;
    }
    // Values are held in little endian order whatever the syntax; EncodeValue swaps them back by
    // the same units.
    if (DicomIsBigEndian(m_syntax)) SwapUnits(value, SwapUnit(vr));
    made->SetValue(vr, length, std::move(value));
    element = made;
    return header + length;
}

// The count limits the bytes and is tested between elements; 0 gives an empty set. Running out of
// input between two elements is a normal end here. After an error the elements decoded so far
// remain in the set, so callers must look at the state.
uint32_t DicomDecoderCore::DecodeDataSet(CDicomDataSet& dataSet, uint32_t count) {
    dataSet.clear();
    uint32_t consumed = 0;
    while (m_state == dsOk && !m_source.AtEnd() && consumed < count) {
        DicomTag tag = 0;
        CDicomPtr<CDicomElement> element;
        consumed += DecodeElement(tag, element);
        // Leaves before the insert, so neither trailing padding nor a delimiter becomes an
        // element.
        if (tag == kDicomTrailingPaddingTag || tag == kDicomItemDelimitationTag) break;
        // Group lengths are dropped, because they would be out of date as soon as an element
        // changes.
        if (element && m_state == dsOk && DicomElementNumber(tag) != 0) dataSet.InsertElement(tag, element);
    }
    return consumed;
}

// Reads items until the delimiter or until count bytes are used. With a count of 28, an item
// header of 8 and 20 bytes of content end the loop without a delimiter.
uint32_t DicomDecoderCore::DecodeSequence(CDicomSequence& items, uint32_t count) {
    // Sequences, data sets and elements call each other, so nested input uses up the stack; this
    // limit bounds it.
    if (m_depth >= kDicomMaxNesting) {
        m_state = dsNestingTooDeep;
        return 0;
    }
    ++m_depth;
    uint32_t consumed = 0;
    while (m_state == dsOk && consumed < count) {
        uint16_t group = 0, number = 0;
        uint32_t length = 0;
        // Unlike in a data set, the end of the input is an error here, as the delimiter or the
        // rest of the count is still due. This also catches an item that was cut off between two
        // elements.
        if (!m_source.ReadU16(group) || !m_source.ReadU16(number) || !m_source.ReadU32(length)) {
            m_state = dsOutOfData;
            break;
        }
        consumed += 8;
        DicomTag tag = DicomMakeTag(group, number);
        if (tag == kDicomSequenceDelimitationTag) {
            if (length != 0) m_state = dsBadDelimiterLength;
            break;
        }
        if (tag != kDicomItemTag) {
            m_state = dsBadSequenceTag;
            break;
        }
        auto item = std::make_shared<CDicomDataSet>();
        consumed += DecodeDataSet(*item, length);
        if (m_state == dsOk) items.push_back(item);
    }
    // The loop is left by break and not by return, so the depth is restored on errors too.
    --m_depth;
    return consumed;
}

// ---- the two media ----

uint32_t CDicomNetEncoder::EncodeDataSet(const CDicomDataSet& dataSet) {
    BufferSink sink(m_buffer);
    return DicomEncoderCore(sink, m_syntax).EncodeDataSet(dataSet);
}

uint32_t CDicomNetDecoder::DecodeDataSet(CDicomDataSet& dataSet, uint32_t count) {
    BufferSource source(m_buffer);
    DicomDecoderCore core(source, m_syntax);
    uint32_t consumed = core.DecodeDataSet(dataSet, count);
    // The core lives only for this call, so its state is copied out for the caller to query.
    m_state = core.State();
    return consumed;
}

uint32_t CDicomFileEncoder::EncodeDataSet(const CDicomDataSet& dataSet) {
    StreamSink sink(m_stream, DicomIsBigEndian(m_syntax));
    return DicomEncoderCore(sink, m_syntax).EncodeDataSet(dataSet);
}

// Running out of data looks like an ordinary read past the end, with eofbit and failbit; other
// errors set failbit alone. If the stream has exceptions enabled, setstate throws and the byte
// count is not returned.
void CDicomFileDecoder::ReportState(DicomDecodeState state) {
    if (state == dsOutOfData) {
        m_stream.setstate(std::ios::eofbit | std::ios::failbit);
    } else if (state != dsOk) {
        m_stream.setstate(std::ios::failbit);
    }
}

uint32_t CDicomFileDecoder::DecodeDataSet(CDicomDataSet& dataSet, uint32_t count) {
    StreamSource source(m_stream, DicomIsBigEndian(m_syntax));
    DicomDecoderCore core(source, m_syntax);
    uint32_t consumed = core.DecodeDataSet(dataSet, count);
    ReportState(core.State());
    return consumed;
}

// Each call builds a new source from the stream's current position, so elements can be read one
// after another. An item delimiter sets no flag and leaves element null, so callers must test the
// pointer as well as the stream.
uint32_t CDicomFileDecoder::DecodeElement(DicomTag& tag, CDicomPtr<CDicomElement>& element) {
    StreamSource source(m_stream, DicomIsBigEndian(m_syntax));
    DicomDecoderCore core(source, m_syntax);
    uint32_t consumed = core.DecodeElement(tag, element);
    ReportState(core.State());
    return consumed;
}
