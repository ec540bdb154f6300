/*
 * Lets code report association events and errors through two abstract sinks, registered in global
 * pointers that may be null. The two log classes are ready-made sinks that write text to a stream
 * given at construction. CDicomDumper does not depend on the sinks and can print any data set
 * under a DicomDumpFormat; the event log uses it for message contents. Streams and formats are
 * borrowed, so they must outlive the objects that use them.
 */
#pragma once
// Observers of an association (event and error sinks), their text logs, and
// the text dump of a data set that the message events append.

#include "data/DicomDataSet.h"

#include <cstdint>
#include <ostream>

// An implementation must override every event, as none has a default. Data sets arrive by
// reference, so copy one to keep it beyond the call.
class CDicomEventSink {
public:
    virtual ~CDicomEventSink() = default;
    virtual void OnStartListen(const char* port) = 0;
    virtual void OnAcceptConnection(uint32_t socket) = 0;
    virtual void OnAcceptAssociation(uint32_t id) = 0;
    virtual void OnRejectAssociation(uint32_t id, int result, int source, int reason) = 0;
    virtual void OnReleaseAssociation(uint32_t id) = 0;
    virtual void OnStartThread(uint32_t id) = 0;
    virtual void OnExitThread(uint32_t id) = 0;
    virtual void OnReceivedCommandData(uint32_t id, const CDicomDataSet& dataSet) = 0;
    virtual void OnTransmittedCommandData(uint32_t id, const CDicomDataSet& dataSet) = 0;
    virtual void OnReceivePdu(uint32_t id, int pduKind) = 0;
};

// Kept apart from the event sink so that failures can be sent elsewhere, or reported without the
// normal traffic.
class CDicomErrorSink {
public:
    virtual ~CDicomErrorSink() = default;
    virtual void OnListenFailed(const char* port) = 0;
    virtual void OnAcceptFailed(const char* port) = 0;
    virtual void OnStartThreadFailed(uint32_t id) = 0;
    virtual void OnDispatchFailed(uint32_t id) = 0;
    virtual void OnReadFailed(uint32_t id) = 0;
    virtual void OnWriteFailed(uint32_t id) = 0;
    virtual void OnUnexpectedPdu(uint32_t id, int pduKind) = 0;
    virtual void OnProtocolError(uint32_t id) = 0;
    virtual void OnTimeOut(uint32_t id) = 0;
    virtual void OnConnectionClosed(uint32_t id) = 0;
};

// Writes each event as one line to a stream (not owned).
class CDicomEventLog : public CDicomEventSink {
public:
    // The stream must not be null: the methods write through the pointer without checking it.
    explicit CDicomEventLog(std::ostream* stream) : m_stream(stream) {}
    void OnStartListen(const char* port) override;
    void OnAcceptConnection(uint32_t socket) override;
    void OnAcceptAssociation(uint32_t id) override;
    void OnRejectAssociation(uint32_t id, int result, int source, int reason) override;
    void OnReleaseAssociation(uint32_t id) override;
    void OnStartThread(uint32_t id) override;
    void OnExitThread(uint32_t id) override;
    void OnReceivedCommandData(uint32_t id, const CDicomDataSet& dataSet) override;
    void OnTransmittedCommandData(uint32_t id, const CDicomDataSet& dataSet) override;
    void OnReceivePdu(uint32_t id, int pduKind) override;

private:
    std::ostream* m_stream;
};

class CDicomErrorLog : public CDicomErrorSink {
public:
    explicit CDicomErrorLog(std::ostream* stream) : m_stream(stream) {}
    void OnListenFailed(const char* port) override;
    void OnAcceptFailed(const char* port) override;
    void OnStartThreadFailed(uint32_t id) override;
    void OnDispatchFailed(uint32_t id) override;
    void OnReadFailed(uint32_t id) override;
    void OnWriteFailed(uint32_t id) override;
    void OnUnexpectedPdu(uint32_t id, int pduKind) override;
    void OnProtocolError(uint32_t id) override;
    void OnTimeOut(uint32_t id) override;
    void OnConnectionClosed(uint32_t id) override;

private:
    std::ostream* m_stream;
};

// Both start empty; the library never sets them.
extern CDicomEventSink* g_dicomEventSink;
extern CDicomErrorSink* g_dicomErrorSink;
// Pass null to unregister. Neither setter deletes the sink that was there before.
void DicomSetEventSink(CDicomEventSink* sink);
void DicomSetErrorSink(CDicomErrorSink* sink);

// Name of a received PDU kind 0 to 6; empty for others.
const char* DicomPduKindName(int pduKind);

// The strings ending in Format are printf formats, and each must suit the argument type that
// CDicomDumper passes for it. A new or moved field needs the same change in g_dicomDumpFormat.
struct DicomDumpFormat {
    char replacement;
    // Counted in bytes of the stored value, not in characters of a decoded text.
    uint32_t maxTextLength;
    // Applies to OB alone; the other binary VRs are limited by maxValues, which counts whole
    // values, so 16 of FD cover 128 bytes.
    uint32_t maxBytes;
    uint32_t maxValues;
    const char* continuation;
    const char* obFormat;
    const char* owFormat;
    const char* usFormat;
    const char* ulFormat;
    const char* ssFormat;
    const char* slFormat;
    const char* flFormat;
    const char* fdFormat;
    // Receives the group and then the element number. It heads each line and also prints AT
    // values.
    const char* tagFormat;
    // A null here, in vrFormat or in nameFormat leaves that column out. The printed order is VR,
    // length, name, unlike the order of the fields.
    const char* lengthFormat;
    const char* vrFormat;
    const char* nameFormat;
    const char* unknownName;
    // Repeated once per nesting level. Null does more than drop the indentation: it also removes
    // the sequences' own lines.
    const char* indent;
    const char* separator;
    const char* lineEnd;
    const char* sequenceText;
    // The VR by which a value is rendered when neither the element nor the dictionary gives a
    // known one.
    uint32_t unknownVr;
};

// Without this extern declaration the const definition would be local to its source file.
extern const DicomDumpFormat g_dicomDumpFormat;

class CDicomDumper {
public:
    CDicomDumper(std::ostream& stream, const DicomDumpFormat& format) : m_stream(stream), m_format(format) {}
    void DumpDataSet(const CDicomDataSet& dataSet);
    void DumpItems(const CDicomSequence& items);
    void DumpElement(DicomTag tag, const CDicomElement& element);

private:
    void WriteValue(DicomTag tag, DicomVrCode vr, const CDicomElement& element);
    void Print(const char* format, ...);

    std::ostream& m_stream;
    // Held by reference, so do not pass a temporary format.
    const DicomDumpFormat& m_format;
    // Number of sequences currently open around the element being printed.
    unsigned m_depth = 0;
};
