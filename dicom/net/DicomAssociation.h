#pragma once
// A DICOM upper-layer association as requestor: negotiation, messages in
// P-DATA-TF PDUs, release and abort. The association is itself the byte
// buffer of its connection.

#include "data/DicomCodec.h"
#include "net/DicomPdu.h"
#include "net/DicomPdvWriter.h"
#include "net/DicomSocket.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDicomAssociation : public CDicomBuffer {
public:
    static constexpr const char* kImplicitLittleUid = "1.2.840.10008.1.2";
    static constexpr uint32_t kMaxLength = 16384;

    enum StatusCode {
        kAssociateRqReceived = 0,
        kAssociateAcReceived = 1,
        kAssociateRjReceived = 2,
        kReleaseRqReceived = 3,
        kReleaseDone = 4,
        kAbortReceived = 5,
        kDataReceived = 6,
        kIdle = 7,
        kTimedOut = 8,
        kPeerClosed = 9,
    };

    CDicomAssociation();
    // An association over the caller's transport: a socket whose Connect
    // reaches a peer by other means than TCP (tests and fuzz targets).
    explicit CDicomAssociation(std::unique_ptr<CDicomSocket> socket);
    ~CDicomAssociation() override;

    // Preparing a request.
    void ClearAbstractSyntaxes() { m_abstractSyntaxes.clear(); }
    // Proposes the abstract syntax with the transfer syntax (implicit VR
    // little endian when none is given), each pair on a context of its own.
    int AddAbstractSyntax(const char* uid, const char* transferSyntax = nullptr);
    void SetApplicationContext(const char* uid);
    void SetCallingAeTitle(const char* title) { m_request.SetCallingAeTitle(title); }
    void SetCalledAeTitle(const char* title) { m_request.SetCalledAeTitle(title); }
    // The longest wait for data from the peer, in seconds (default 300).
    void SetTimeout(uint32_t seconds) { m_socket->SetTimeout(seconds); }

    int Connect(const char* host, const char* port);
    int Release();
    bool IsConnected() const { return m_socket->IsConnected(); }

    // Sends on the context accepted for the abstract syntax with `syntax`;
    // a command (control flag 1) is encoded in implicit VR little endian
    // whatever the context's transfer syntax, a data set in `syntax`.
    int SendMessage(uint8_t controlFlags, const CDicomDataSet& dataSet, const char* abstractSyntax,
                    DicomTransferSyntax syntax);
    int ReadMessage(CDicomDataSet& dataSet);

    // Proposes abstract syntax `added` with the transfer syntaxes of the
    // already proposed `existing`; 0 when `existing` is not proposed.
    int ProposeLike(const char* existing, const char* added);

    // Acceptor role. A request is accepted only from a calling AE title and
    // to a called AE title of the configured lists: without both lists every
    // request is refused. Absent context or syntax lists allow every value.
    void SetAllowedCallingAeTitles(std::vector<std::string> titles) { m_allowedCalling = std::move(titles); }
    void SetAllowedCalledAeTitles(std::vector<std::string> titles) { m_allowedCalled = std::move(titles); }
    void SetSupportedApplicationContexts(std::vector<std::string> names) { m_contexts = std::move(names); }
    void SetSupportedAbstractSyntaxes(std::vector<std::string> uids) { m_syntaxes = std::move(uids); }
    // Listens on the port, accepts one connection and answers its request.
    int ListenAndAccept(const char* port);
    // Listens on the port and runs AcceptAssociation; -1 when listening fails.
    int ServeOnPort(const char* port);
    // Accepts connections until one association is accepted; gives back the
    // listening socket (no longer owned), 0 when accepting fails.
    int AcceptAssociation(int listeningSocket);
    // Takes over a connection accepted elsewhere and answers its request.
    int AttachConnection(int socket);

    // Negotiation queries.
    uint8_t ContextIdOf(const char* abstractSyntax) const;
    uint8_t AcceptedContextId(const char* abstractSyntax, const char* transferSyntax) const;
    int TransferSyntaxOf(uint8_t contextId, std::string& uid) const;
    uint8_t ContextIdOfTransferSyntax(const char* transferSyntax) const;

    int Status() const { return m_status; }
    uint32_t ConnectionId() const { return uint32_t(m_socket->DataSocket()); }

    // Transport hooks.
    int ReadBinary(uint8_t* destination, uint32_t n) override;
    int SendBinary(const uint8_t* source, uint32_t n) override;
    int SendGather(const iovec* pieces, int count) override;

private:
    bool ProcessAccept();
    int AnswerRequest();
    void Refuse(uint8_t reason);
    int DecodeMessage(CDicomDataSet& dataSet);
    void AbortAndClose();
    void CloseConnection();

    CAssociateRequestPdu m_request;
    CAssociateAcceptPdu m_accept;
    CAssociateRejectPdu m_reject;
    CDataTransferPdu m_data;
    CDicomPdvWriter m_pdvWriter;
    uint32_t m_peerMaxLength = 0;  // the largest PDU the peer takes; 0: no limit
    struct ProposedContext {
        CAbstractSyntaxItem abstractSyntax;
        CTransferSyntaxItem transferSyntax;
    };
    std::vector<ProposedContext> m_abstractSyntaxes;
    std::vector<CAcceptedContextItem> m_acceptedContexts;
    int m_status = kIdle;
    std::optional<std::vector<std::string>> m_allowedCalling, m_allowedCalled, m_contexts, m_syntaxes;
    std::unique_ptr<CDicomSocket> m_socket;
};
