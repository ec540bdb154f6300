/*
 * Runs either end of a DICOM association over one socket: requesting, answering, exchanging
 * messages and closing. Connect proposes the pairs collected by AddAbstractSyntax, while
 * AnswerRequest checks an incoming request against the configured lists; both fill
 * m_acceptedContexts, by which messages later find their context and transfer syntax. SendMessage
 * encodes through m_pdvWriter, and ReadMessage gathers PDUs in m_data until DecodeMessage can take
 * a complete message. Contexts must therefore be negotiated before messages flow. m_status tells a
 * caller why a read or a negotiation ended, which the plain 0 they return does not.
 */
#include "net/DicomAssociation.h"

#include "dimse/DicomLog.h"

#include <algorithm>
#include <cstring>

CDicomAssociation::CDicomAssociation() : CDicomAssociation(std::make_unique<CDicomSocket>()) {}

CDicomAssociation::CDicomAssociation(std::unique_ptr<CDicomSocket> socket) : m_socket(std::move(socket)) {
    // PDU headers are big-endian whatever the transfer syntax of the data inside them.
    SetInputOrder(kDicomBigEndian);
    SetOutputOrder(kDicomBigEndian);
}

CDicomAssociation::~CDicomAssociation() {
    if (IsConnected()) Release();
}

int CDicomAssociation::ReadBinary(uint8_t* destination, uint32_t n) { return m_socket->Receive(destination, n); }

int CDicomAssociation::SendBinary(const uint8_t* source, uint32_t n) { return m_socket->Send(source, n); }

int CDicomAssociation::SendGather(const iovec* pieces, int count) { return m_socket->SendVector(pieces, count); }

// A pair already listed is not added twice. The same abstract syntax with another transfer syntax
// gets its own entry, and so its own presentation context in Connect, which lets the peer accept
// each one separately.
int CDicomAssociation::AddAbstractSyntax(const char* uid, const char* transferSyntax) {
    if (transferSyntax == nullptr) transferSyntax = kImplicitLittleUid;
    for (const auto& item : m_abstractSyntaxes) {
        if (std::strcmp(item.abstractSyntax.Value(), uid) == 0 &&
            std::strcmp(item.transferSyntax.Value(), transferSyntax) == 0)
            return 1;
    }
    m_abstractSyntaxes.push_back({CAbstractSyntaxItem(uid), CTransferSyntaxItem(transferSyntax)});
    return 1;
}

void CDicomAssociation::SetApplicationContext(const char* uid) {
    m_request.SetApplicationContext(CApplicationContextItem(uid));
}

// Callers set m_status before they come here, so the reason for the end can still be read after
// the socket is closed.
void CDicomAssociation::CloseConnection() {
    m_socket->Close();
    m_data.Forget();
    // Bytes of a closed connection must not be read as the next one's.
    Reset();
    SetInputOrder(kDicomBigEndian);
    SetOutputOrder(kDicomBigEndian);
}

void CDicomAssociation::AbortAndClose() {
    // The abort has to be written while the socket is still open.
    CAbortPdu().Write(*this);
    CloseConnection();
}

int CDicomAssociation::Connect(const char* host, const char* port) {
    m_data.Forget();
    // With nothing to propose the call ends here, before an existing connection is closed.
    if (m_abstractSyntaxes.empty()) return 0;
    if (IsConnected()) CloseConnection();
    Reset();
    SetInputOrder(kDicomBigEndian);
    SetOutputOrder(kDicomBigEndian);

    // The request object is reused, so contexts of an earlier Connect must go before the list is
    // built again.
    m_request.ClearPresentationContexts();
    for (const auto& proposed : m_abstractSyntaxes) {
        m_request.AddPresentationContext(CPresentationContextItem(proposed.abstractSyntax, proposed.transferSyntax));
    }
    CUserInformationItem user;
    user.maxLength.SetMaxLength(kMaxLength);
    user.implementationClass.SetValue(kDicomImplementationClassUid);
    user.implementationVersion.SetValue(kDicomImplementationVersionName);
    m_request.SetUserInformation(user);

    if (!m_socket->Connect(host, port)) return 0;
    m_request.Write(*this);

    uint8_t type = 0;
    // The first byte of a reply is its PDU type; the ReadBody methods read what follows it.
    if (!ReadU8(type)) {
        m_status = kIdle;
        CloseConnection();
        return 0;
    }
    if (type == 0x02) {
        m_status = kAssociateAcReceived;
        if (m_accept.ReadBody(*this) && ProcessAccept()) return 1;
        // The peer regards the association as open after its accept, so a malformed accept or one
        // without a usable context is answered with an abort.
        AbortAndClose();
        return 0;
    }
    if (type == 0x03) {
        m_status = kAssociateRjReceived;
        // The result is not checked, since the connection is closed either way.
        m_reject.ReadBody(*this);
    } else {
        m_status = kIdle;
    }
    CloseConnection();
    return 0;
}

bool CDicomAssociation::ProcessAccept() {
    m_acceptedContexts.clear();
    // SendMessage later cuts its PDUs to this length.
    m_peerMaxLength = m_accept.userInformation.maxLength.MaxLength();
    for (const auto& accepted : m_accept.acceptedContexts) {
        if (accepted.result != 0) continue;
        // Only contexts that we proposed, with the transfer syntax we offered.
        bool proposed = false;
        // If context 3 was proposed with implicit little endian and comes back with another
        // syntax, it is dropped, and so is an id that was not proposed.
        for (const auto& context : m_request.presentationContexts) {
            if (context.contextId != accepted.contextId) continue;
            for (const auto& syntax : context.transferSyntaxes) {
                if (std::strcmp(syntax.Value(), accepted.transferSyntax.Value()) == 0) proposed = true;
            }
        }
        if (proposed) m_acceptedContexts.push_back(accepted);
    }
    // An accept that leaves no usable context counts as a failed Connect.
    return !m_acceptedContexts.empty();
}

int CDicomAssociation::Release() {
    m_data.Forget();
    if (IsConnected()) {
        CReleaseRequestPdu().Write(*this);
        // A release reply has 10 bytes: a 6-byte header and 4 reserved. Its content is not
        // examined, because the connection closes in any case.
        uint8_t reply[10];
        Read(reply, sizeof reply);
        m_status = kReleaseDone;
    }
    CloseConnection();
    return 1;
}

// Searches the proposed contexts, whether accepted or not, and returns the first match. 0 means
// none, as DICOM context ids are odd numbers from 1 up.
uint8_t CDicomAssociation::ContextIdOf(const char* abstractSyntax) const {
    for (const auto& context : m_request.presentationContexts) {
        if (std::strcmp(context.abstractSyntax.Value(), abstractSyntax) == 0) return context.contextId;
    }
    return 0;
}

uint8_t CDicomAssociation::AcceptedContextId(const char* abstractSyntax, const char* transferSyntax) const {
    if (!transferSyntax) return 0;
    // A peer may propose one abstract syntax on several contexts; any of them
    // that was accepted with the transfer syntax will do.
    for (const auto& context : m_request.presentationContexts) {
        // Accepted entries carry no abstract syntax, so the proposed list gives the id and the
        // accepted list its transfer syntax. If contexts 1 and 3 both propose the same class and
        // just 3 was accepted with the wanted syntax, the result is 3.
        if (std::strcmp(context.abstractSyntax.Value(), abstractSyntax) != 0) continue;
        for (const auto& accepted : m_acceptedContexts) {
            if (accepted.contextId == context.contextId &&
                std::strcmp(accepted.transferSyntax.Value(), transferSyntax) == 0)
                return accepted.contextId;
        }
    }
    return 0;
}

// Leaves uid unchanged when the context was not accepted.
int CDicomAssociation::TransferSyntaxOf(uint8_t contextId, std::string& uid) const {
    for (const auto& accepted : m_acceptedContexts) {
        if (accepted.contextId == contextId) {
            uid = accepted.transferSyntax.Value();
            return 1;
        }
    }
    return 0;
}

uint8_t CDicomAssociation::ContextIdOfTransferSyntax(const char* transferSyntax) const {
    for (const auto& accepted : m_acceptedContexts) {
        if (std::strcmp(accepted.transferSyntax.Value(), transferSyntax) == 0) return accepted.contextId;
    }
    return 0;
}

// The message is encoded straight into P-DATA-TF PDUs of the size the peer
// takes.
int CDicomAssociation::SendMessage(uint8_t controlFlags, const CDicomDataSet& dataSet, const char* abstractSyntax,
                                   DicomTransferSyntax syntax) {
    // The context is chosen by the data set's syntax even for a command, so that both parts of a
    // message travel on the same context.
    uint8_t id = AcceptedContextId(abstractSyntax, DicomTransferSyntaxUid(syntax));
    if (id == 0) return 0;
    // Bit 0 of the control flags marks a command. With explicit little endian requested, the
    // command still goes out as implicit little endian and the data set as explicit.
    const DicomTransferSyntax encoding = (controlFlags & 1) != 0 ? tsImplicitLittle : syntax;
    // The encoder writes into m_pdvWriter, so Begin must come before it and Finish after it, ahead
    // of the check for a lost connection.
    m_pdvWriter.Begin(*this, id, controlFlags, m_peerMaxLength, encoding == tsExplicitBig);
    DicomEncoderCore(m_pdvWriter, encoding).EncodeDataSet(dataSet);
    m_pdvWriter.Finish();
    // A send that failed has closed the connection.
    bool sent = IsConnected();
    if (sent && g_dicomEventSink) g_dicomEventSink->OnTransmittedCommandData(ConnectionId(), dataSet);
    if (!sent && g_dicomErrorSink) g_dicomErrorSink->OnWriteFailed(ConnectionId());
    return sent ? 1 : 0;
}

int CDicomAssociation::DecodeMessage(CDicomDataSet& dataSet) {
    CPdvBuffer& message = m_data.Message();
    std::string uid;
    // Stays unknown for a context that was not accepted; the message is then discarded undecoded
    // and reported as a failed read.
    DicomTransferSyntax syntax = tsUnknown;
    // Commands travel in implicit VR little endian on every context.
    if (TransferSyntaxOf(m_data.currentContextId, uid))
        syntax = (m_data.currentControlFlags & 1) != 0 ? tsImplicitLittle : DicomTransferSyntaxFromUid(uid);
    bool good = false;
    if (syntax != tsUnknown) {
        message.SetInputOrder(syntax == tsExplicitBig ? kDicomBigEndian : kDicomLittleEndian);
        CDicomNetDecoder decoder(message, syntax);
        decoder.DecodeDataSet(dataSet, 0xFFFFFFFF);
        good = decoder.State() == dsOk;
    }
    // Whatever the decoder left belongs to this message only.
    message.Skip(message.AvailableInput());
    if (good && g_dicomEventSink) g_dicomEventSink->OnReceivedCommandData(ConnectionId(), dataSet);
    if (!good && g_dicomErrorSink) g_dicomErrorSink->OnReadFailed(ConnectionId());
    // A decoding failure returns 0 with the connection still open, whereas the other zero returns
    // of ReadMessage close it or find it closed.
    return good ? 1 : 0;
}

int CDicomAssociation::ReadMessage(CDicomDataSet& dataSet) {
    if (!IsConnected()) return 0;
    // One PDU may carry the end of a command and the start of its data set. What is left of it has
    // to be read first, or its bytes would be taken for the type of a new PDU.
    if (m_data.HasUnreadPdvs()) {
        m_status = kDataReceived;
        if (!m_data.ReadBody(*this)) {
            AbortAndClose();
            return 0;
        }
        if (m_data.MessageComplete()) return DecodeMessage(dataSet);
    }
    for (;;) {
        uint8_t type = 0;
        if (!ReadU8(type)) {
            // The error is taken before AbortAndClose, whose own write and close use the same
            // socket.
            int error = m_socket->ErrorCode();
            m_status = error == CDicomSocket::kErrorTimeout      ? kTimedOut
                       : error == CDicomSocket::kErrorPeerClosed ? kPeerClosed
                                                                 : kIdle;
            AbortAndClose();
            return 0;
        }
        switch (type) {
            case 0x04:
                m_status = kDataReceived;
                if (!m_data.ReadBody(*this)) {
                    m_status = kIdle;
                    AbortAndClose();
                    return 0;
                }
                if (m_data.MessageComplete()) return DecodeMessage(dataSet);
                // A message may span several PDUs, so reading goes on until its last fragment is
                // in.
                continue;
            // Association requests and replies have no place on an established association, so
            // they end it with an abort.
            case 0x01:
            case 0x02:
                m_status = type == 0x01 ? kAssociateRqReceived : kAssociateAcReceived;
                AbortAndClose();
                return 0;
            case 0x03:
                m_status = kAssociateRjReceived;
                AbortAndClose();
                return 0;
            case 0x05: {
                m_status = kReleaseRqReceived;
                CReleaseRequestPdu request;
                // The reply goes out once the request has been read completely. ReadMessage still
                // returns 0, and kReleaseRqReceived tells this orderly end from a failure.
                if (request.ReadBody(*this)) CReleaseReplyPdu().Write(*this);
                CloseConnection();
                return 0;
            }
            case 0x06:
                m_status = kReleaseDone;
                CloseConnection();
                return 0;
            // The peer has already given up the association, so no abort is sent back.
            case 0x07:
                m_status = kAbortReceived;
                CloseConnection();
                return 0;
            default:
                m_status = kIdle;
                AbortAndClose();
                return 0;
        }
    }
}

// Adds a context for another abstract syntax with the transfer syntaxes of an existing one, and
// sends nothing. Connect rebuilds the list from m_abstractSyntaxes, so an entry added here does
// not outlast the next Connect.
int CDicomAssociation::ProposeLike(const char* existing, const char* added) {
    if (ContextIdOf(added) != 0) return 1;
    for (const auto& context : m_request.presentationContexts) {
        if (std::strcmp(context.abstractSyntax.Value(), existing) != 0) continue;
        CPresentationContextItem copy(CAbstractSyntaxItem(added), context.transferSyntaxes.front());
        // The constructor takes one transfer syntax; this replaces it with the whole list.
        copy.transferSyntaxes = context.transferSyntaxes;
        m_request.AddPresentationContext(copy);
        return 1;
    }
    return 0;
}

namespace {

// AE titles are padded with spaces to a fixed width, so "STORE   " must compare equal to "STORE".
// A title of nothing but spaces becomes empty.
std::string TrimmedTitle(const char* title) {
    std::string text(title);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A list that was not set allows everything, while one that is set but empty allows nothing. For
// the AE titles, AnswerRequest therefore tests separately that a list exists.
bool Allows(const std::optional<std::vector<std::string>>& set, const std::string& value) {
    return !set || std::find(set->begin(), set->end(), value) != set->end();
}

}  // namespace

// The callers pass 3 for the calling title, 7 for the called title and 2 for the application
// context. Closing the connection is left to them.
void CDicomAssociation::Refuse(uint8_t reason) {
    CAssociateRejectPdu(1, 1, reason).Write(*this);
}

int CDicomAssociation::AnswerRequest() {
    m_data.Forget();
    Reset();
    SetInputOrder(kDicomBigEndian);
    SetOutputOrder(kDicomBigEndian);
    m_acceptedContexts.clear();
    m_status = kAssociateRqReceived;
    if (!m_request.Read(*this)) return 0;
    m_peerMaxLength = m_request.userInformation.maxLength.MaxLength();
    // Without configured titles nobody is let in.
    if (!m_allowedCalling || !Allows(m_allowedCalling, TrimmedTitle(m_request.CallingAeTitle()))) {
        Refuse(3);
        return 0;
    }
    if (!m_allowedCalled || !Allows(m_allowedCalled, TrimmedTitle(m_request.CalledAeTitle()))) {
        Refuse(7);
        return 0;
    }
    if (!Allows(m_contexts, m_request.applicationContext.Value())) {
        Refuse(2);
        return 0;
    }
    // AcceptAssociation may answer several peers in turn with this object, so the contexts of a
    // refused one must not reach the next.
    m_accept.acceptedContexts.clear();
    m_accept.SetCalledAeTitle(m_request.CalledAeTitle());
    m_accept.SetCallingAeTitle(m_request.CallingAeTitle());
    m_accept.SetApplicationContext(m_request.applicationContext);
    for (const auto& context : m_request.presentationContexts) {
        CAcceptedContextItem item;
        item.contextId = context.contextId;
        item.transferSyntax = CTransferSyntaxItem(kImplicitLittleUid);
        bool supported = Allows(m_syntaxes, context.abstractSyntax.Value());
        bool implicit = std::any_of(context.transferSyntaxes.begin(), context.transferSyntaxes.end(),
                                    [](const CTransferSyntaxItem& t) { return std::strcmp(t.Value(), kImplicitLittleUid) == 0; });
        // Unsupported abstract syntaxes get 3, supported ones offered without implicit little
        // endian get 2, and the rest are accepted with 0. The peer hears about each context, but
        // m_acceptedContexts keeps those with 0.
        item.result = !supported ? 3 : implicit ? 0 : 2;
        if (item.result == 0) m_acceptedContexts.push_back(item);
        m_accept.AddAcceptedContext(item);
    }
    CUserInformationItem user;
    user.maxLength.SetMaxLength(kMaxLength);
    user.implementationClass.SetValue(kDicomImplementationClassUid);
    user.implementationVersion.SetValue(kDicomImplementationVersionName);
    m_accept.SetUserInformation(user);
    m_accept.Write(*this);
    // The accept has been sent even when no context was usable; the 0 then makes the caller close
    // the connection.
    return m_acceptedContexts.empty() ? 0 : 1;
}

int CDicomAssociation::ListenAndAccept(const char* port) {
    if (!m_socket->Listen(port) || !m_socket->Accept()) {
        CloseConnection();
        return 0;
    }
    if (AnswerRequest()) return 1;
    CloseConnection();
    return 0;
}

// Returns -1 when the port cannot be opened; otherwise the result is that of AcceptAssociation.
int CDicomAssociation::ServeOnPort(const char* port) {
    if (!m_socket->Listen(port)) return -1;
    return AcceptAssociation(m_socket->DetachListeningSocket());
}

int CDicomAssociation::AcceptAssociation(int listeningSocket) {
    m_socket->AttachListeningSocket(listeningSocket);
    for (;;) {
        if (!m_socket->Accept()) return 0;  // a failed accept closes the listening socket
        // Detaching hands the listening socket to the caller, who can accept further associations
        // on it while this object keeps the data connection.
        if (AnswerRequest()) return m_socket->DetachListeningSocket();
        m_socket->CloseData();  // only the refused connection
    }
}

// Answers a request on a connection accepted elsewhere. The socket belongs to this object from
// here on and is closed when the request is refused.
int CDicomAssociation::AttachConnection(int socket) {
    m_socket->AttachDataSocket(socket);
    if (AnswerRequest()) return 1;
    CloseConnection();
    return 0;
}
