#pragma once
// Encoding and decoding of data sets in the three uncompressed transfer
// syntaxes, onto a message buffer (network) or a byte stream (files).

#include "data/DicomDataSet.h"

#include <iosfwd>
#include <string_view>

class CDicomBuffer;

enum DicomTransferSyntax {
    tsImplicitLittle = 0,
    tsExplicitLittle = 1,
    tsExplicitBig = 2,
    tsUnknown = 3,
};

DicomTransferSyntax DicomTransferSyntaxFromUid(std::string_view uid);
const char* DicomTransferSyntaxUid(DicomTransferSyntax syntax);  // nullptr for tsUnknown
bool DicomIsExplicitVr(DicomTransferSyntax syntax);
bool DicomIsBigEndian(DicomTransferSyntax syntax);

enum DicomDecodeState {
    dsOk = 0,
    dsBadDelimiterLength = 1,
    dsUnexpectedItem = 2,
    dsBadSequenceTag = 3,
    dsUnexpectedSequenceEnd = 4,
    dsLengthTooLarge = 5,
    dsOutOfData = 6,
    dsNestingTooDeep = 7,  // sequences nested deeper than kDicomMaxNesting
};

constexpr uint32_t kDicomMaxValueLength = 40000000;
constexpr unsigned kDicomMaxNesting = 32;

// Where encoded bytes go and where decoded bytes come from.
class DicomByteSink {
public:
    virtual ~DicomByteSink() = default;
    virtual void WriteU16(uint16_t value) = 0;
    virtual void WriteU32(uint32_t value) = 0;
    virtual void WriteBytes(const uint8_t* data, size_t size) = 0;
    // Bytes that stay where they are until the encoding ends (element
    // values of the data set): a sink may send them from there.
    virtual void WriteLasting(const uint8_t* data, size_t size) { WriteBytes(data, size); }
};

// A sink that turns integers into bytes in one byte order.
class DicomOrderedSink : public DicomByteSink {
public:
    explicit DicomOrderedSink(bool bigEndian = false) : m_big(bigEndian) {}
    void WriteU16(uint16_t value) override;
    void WriteU32(uint32_t value) override;

protected:
    bool m_big;
};

class DicomByteSource {
public:
    virtual ~DicomByteSource() = default;
    virtual bool ReadU16(uint16_t& value) = 0;
    virtual bool ReadU32(uint32_t& value) = 0;
    virtual bool ReadBytes(uint8_t* data, size_t size) = 0;
    virtual bool Holds(uint64_t size) = 0;  // at least size more bytes are there
    virtual bool AtEnd() = 0;
};

// The encoding rules, shared by both media.
class DicomEncoderCore {
public:
    DicomEncoderCore(DicomByteSink& sink, DicomTransferSyntax syntax) : m_sink(sink), m_syntax(syntax) {}
    uint32_t EncodeDataSet(const CDicomDataSet& dataSet);
    uint32_t EncodeElement(DicomTag tag, const CDicomElement& element);

private:
    uint32_t EncodeHeader(DicomTag tag, DicomVrCode vr, uint32_t length);
    uint32_t EncodeValue(DicomVrCode vr, const CDicomElement& element);
    uint32_t EncodeSequence(const CDicomSequence& items);

    DicomByteSink& m_sink;
    DicomTransferSyntax m_syntax;
};

// The decoding rules, shared by both media.
class DicomDecoderCore {
public:
    DicomDecoderCore(DicomByteSource& source, DicomTransferSyntax syntax) : m_source(source), m_syntax(syntax) {}
    uint32_t DecodeDataSet(CDicomDataSet& dataSet, uint32_t count);
    // Gives the tag, a new element (none for delimiters and errors) and the
    // bytes consumed.
    uint32_t DecodeElement(DicomTag& tag, CDicomPtr<CDicomElement>& element);
    DicomDecodeState State() const { return m_state; }

private:
    uint32_t DecodeSequence(CDicomSequence& items, uint32_t count);
    DicomVrCode ImplicitVr(DicomTag tag) const;

    DicomByteSource& m_source;
    DicomTransferSyntax m_syntax;
    DicomDecodeState m_state = dsOk;
    unsigned m_depth = 0;
};

class CDicomNetEncoder {
public:
    CDicomNetEncoder(CDicomBuffer& buffer, DicomTransferSyntax syntax) : m_buffer(buffer), m_syntax(syntax) {}
    uint32_t EncodeDataSet(const CDicomDataSet& dataSet);

private:
    CDicomBuffer& m_buffer;
    DicomTransferSyntax m_syntax;
};

// Reads only bytes that are already in the message buffer.
class CDicomNetDecoder {
public:
    CDicomNetDecoder(CDicomBuffer& buffer, DicomTransferSyntax syntax) : m_buffer(buffer), m_syntax(syntax) {}
    uint32_t DecodeDataSet(CDicomDataSet& dataSet, uint32_t count);
    DicomDecodeState State() const { return m_state; }

private:
    CDicomBuffer& m_buffer;
    DicomTransferSyntax m_syntax;
    DicomDecodeState m_state = dsOk;
};

class CDicomFileEncoder {
public:
    CDicomFileEncoder(std::ostream& stream, DicomTransferSyntax syntax) : m_stream(stream), m_syntax(syntax) {}
    uint32_t EncodeDataSet(const CDicomDataSet& dataSet);

private:
    std::ostream& m_stream;
    DicomTransferSyntax m_syntax;
};

// Errors set the stream's fail state; running out of data sets end-of-file
// and fail, which a reader takes as the normal end of the data.
class CDicomFileDecoder {
public:
    CDicomFileDecoder(std::istream& stream, DicomTransferSyntax syntax) : m_stream(stream), m_syntax(syntax) {}
    uint32_t DecodeDataSet(CDicomDataSet& dataSet, uint32_t count);
    uint32_t DecodeElement(DicomTag& tag, CDicomPtr<CDicomElement>& element);

private:
    void ReportState(DicomDecodeState state);

    std::istream& m_stream;
    DicomTransferSyntax m_syntax;
};
