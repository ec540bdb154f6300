/*
 * Implements both ends of the DIMSE-C services over an association. On the user side SendRequest
 * sends a command and any data set, and ReceiveResponse reads one answer. On the provider side
 * HandleRequest gets a command that has already been read, reads the data set that belongs to it,
 * asks the handler for a status and sends the response. Messages share one stream of traffic, so
 * both sides must read and write command and data set in the same order.
 */
#include "dimse/DicomServices.h"

#include "net/DicomAssociation.h"

bool CDicomServiceUser::SendCommand(CDicomAssociation& association, const CDicomDataSet& command,
                                    const CDicomDataSet* dataSet, DicomTransferSyntax syntax) const {
    // The first argument marks the message as a command (1) or a data set (0). The command goes
    // first because it announces the data set, which is not sent if the command fails.
    if (!association.SendMessage(1, command, m_sopClass.c_str(), syntax)) return false;
    return !dataSet || association.SendMessage(0, *dataSet, m_sopClass.c_str(), syntax);
}

// True means that a status arrived, not that the operation succeeded; the caller has to judge the
// status itself.
bool CDicomServiceUser::ReceiveStatus(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association) {
    return association.ReadMessage(command) && command.GetUS(status, dicomcmd::kStatus, 0);
}

// Reads one response, so a caller repeats it while the status is pending. A find with two matches
// takes three calls: two pending with an identifier, then the final one without.
bool CDicomServiceUser::ReceiveWithIdentifier(uint16_t& status, CDicomDataSet& command, CDicomDataSet& identifier,
                                              CDicomAssociation& association) {
    uint16_t dataSetType = 0;
    if (!association.ReadMessage(command) || !command.GetUS(dataSetType, dicomcmd::kDataSetType, 0) ||
        !command.GetUS(status, dicomcmd::kStatus, 0))
        return false;
    // With no data set announced, the identifier is left untouched; a caller that reuses it still
    // holds the previous match. Reading on regardless would take the next message for an
    // identifier.
    return dataSetType == dicomcmd::kNoDataSet || association.ReadMessage(identifier);
}

bool CEchoService::SendRequest(CDicomAssociation& association) {
    // The null data set matches the kNoDataSet that CEchoRequest puts in the command.
    return SendCommand(association, CEchoRequest(NextMessageId(), m_sopClass), nullptr);
}

bool CEchoService::ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association) {
    return ReceiveStatus(status, command, association);
}

// For callers that need only the status; the command is read into a local set and dropped.
bool CEchoService::ReceiveResponse(uint16_t& status, CDicomAssociation& association) {
    CDicomDataSet command;
    return ReceiveStatus(status, command, association);
}

bool CStoreService::SendRequest(CDicomAssociation& association, const std::string& sopInstanceUid,
                                const CDicomDataSet& dataSet, uint16_t priority, DicomTransferSyntax syntax) {
    // The caller's syntax is handed on for both messages, unlike the other requests, which leave
    // it at SendCommand's default.
    return SendCommand(association, CStoreRequest(NextMessageId(), m_sopClass, sopInstanceUid, priority), &dataSet,
                       syntax);
}

bool CStoreService::ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association) {
    return ReceiveStatus(status, command, association);
}

bool CStoreService::ReceiveResponse(uint16_t& status, CDicomAssociation& association) {
    CDicomDataSet command;
    return ReceiveStatus(status, command, association);
}

bool CQueryRetrieveService::ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomDataSet& identifier,
                                            CDicomAssociation& association) {
    return ReceiveWithIdentifier(status, command, identifier, association);
}

// Drops the command, and with it any sub-operation counts; use the other overload to read those.
bool CQueryRetrieveService::ReceiveResponse(uint16_t& status, CDicomDataSet& identifier,
                                            CDicomAssociation& association) {
    CDicomDataSet command;
    return ReceiveWithIdentifier(status, command, identifier, association);
}

// The identifier holds the query. CFindRequest announces it with kDataSetFollows, so it must be
// sent even if it is empty.
bool CFindService::SendRequest(CDicomAssociation& association, const CDicomDataSet& identifier, uint16_t priority) {
    return SendCommand(association, CFindRequest(NextMessageId(), m_sopClass, priority), &identifier);
}

bool CGetService::SendRequest(CDicomAssociation& association, const CDicomDataSet& identifier, uint16_t priority) {
    return SendCommand(association, CGetRequest(NextMessageId(), m_sopClass, priority), &identifier);
}

// The destination travels in the command, while the identifier only selects what to move.
bool CMoveService::SendRequest(CDicomAssociation& association, const std::string& destination,
                               const CDicomDataSet& identifier, uint16_t priority) {
    return SendCommand(association, CMoveRequest(NextMessageId(), m_sopClass, destination, priority), &identifier);
}

namespace {

bool SendResponse(CDicomAssociation& association, const CDicomDataSet& response, const std::string& sopClass) {
    // The 1 marks a command, as in SendCommand. Provider responses and find matches both use
    // implicit little endian.
    return association.SendMessage(1, response, sopClass.c_str(), tsImplicitLittle) != 0;
}

// The message id and data set type of a request that carries a data set,
// and that data set.
bool ReadRequestData(CDicomAssociation& association, const CDicomDataSet& command, uint16_t& messageId,
                     CDicomDataSet& dataSet) {
    uint16_t dataSetType = 0;
    // Checked before reading, so that nothing is taken from the association unless the command
    // announces it. A request without an id could not be answered, as the response must quote it.
    if (!command.GetUS(messageId, dicomcmd::kMessageId, 0) || !command.GetUS(dataSetType, dicomcmd::kDataSetType, 0) ||
        dataSetType == dicomcmd::kNoDataSet)
        return false;
    return association.ReadMessage(dataSet) != 0;
}

}  // namespace

// Nothing more is read, since an echo has no data set. False means that the message id was missing
// or the response could not be sent.
bool CEchoProvider::HandleRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                  const std::string& sopClassUid) {
    uint16_t messageId = 0;
    if (!command.GetUS(messageId, dicomcmd::kMessageId, 0)) return false;
    return SendResponse(association, CEchoResponse(messageId, sopClassUid), sopClassUid);
}

bool CStoreProvider::HandleRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                   const std::string& sopClassUid) {
    uint16_t messageId = 0;
    CDicomDataSet dataSet;
    if (!ReadRequestData(association, command, messageId, dataSet)) return false;
    uint16_t status = dicomcmd::kStatusSuccess;
    // Without a handler the store is answered with success. The null stands for the result list,
    // which a store does not have.
    if (m_handler) status = m_handler->OnRequest(association.ConnectionId(), command, dataSet, nullptr);
    return SendResponse(association, CStoreResponse(messageId, sopClassUid, status), sopClassUid);
}

// The shared first half of find, get and move: reads the identifier and lets the handler set the
// status and fill m_results. On false the callers return without sending a response.
bool CQueryRetrieveProvider::ReadRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                         uint16_t& messageId, uint16_t& status) {
    CDicomDataSet identifier;
    if (!ReadRequestData(association, command, messageId, identifier)) return false;
    status = dicomcmd::kStatusSuccess;
    if (m_handler) status = m_handler->OnRequest(association.ConnectionId(), command, identifier, &m_results);
    return true;
}

bool CFindProvider::HandleRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                  const std::string& sopClassUid) {
    uint16_t messageId = 0, status = 0;
    if (!ReadRequest(association, command, messageId, status)) return false;
    // Any other status from the handler skips the matches, and the peer gets just the final
    // response with that status.
    if (status == dicomcmd::kStatusSuccess) {
        // Matches go out last first; the list is empty afterwards.
        while (!m_results.empty()) {
            // Each match takes two messages, a pending response and then its data set, so two
            // matches and the final response make five.
            SendResponse(association,
                         CFindResponse(messageId, sopClassUid, dicomcmd::kStatusPending, dicomcmd::kDataSetFollows),
                         sopClassUid);
            if (m_results.back()) association.SendMessage(0, *m_results.back(), sopClassUid.c_str(), tsImplicitLittle);
            // Removed only after sending, because the message is built from the element at the
            // back.
            m_results.pop_back();
        }
    }
    // Carries the handler's status and no data set, which tells the peer to stop reading.
    return SendResponse(association, CFindResponse(messageId, sopClassUid, status, dicomcmd::kNoDataSet), sopClassUid);
}

namespace {

template <class Response>
bool SendFinalRetrieveResponse(CDicomAssociation& association, uint16_t messageId, const std::string& sopClass,
                               uint16_t status) {
    // Response must offer this constructor and the count setters, as CGetResponse and
    // CMoveResponse do through their common base. The counts are zero whatever the status.
    Response response(messageId, sopClass, status, dicomcmd::kNoDataSet);
    response.SetCompletedSubOperations(0);
    response.SetFailedSubOperations(0);
    response.SetWarningSubOperations(0);
    return SendResponse(association, response, sopClass);
}

}  // namespace

bool CGetProvider::HandleRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                 const std::string& sopClassUid) {
    uint16_t messageId = 0, status = 0;
    if (!ReadRequest(association, command, messageId, status)) return false;
    // The template argument alone sets the command field, 0x8010 here and 0x8021 for a move.
    return SendFinalRetrieveResponse<CGetResponse>(association, messageId, sopClassUid, status);
}

bool CMoveProvider::HandleRequest(CDicomAssociation& association, const CDicomDataSet& command,
                                  const std::string& sopClassUid) {
    uint16_t messageId = 0, status = 0;
    if (!ReadRequest(association, command, messageId, status)) return false;
    return SendFinalRetrieveResponse<CMoveResponse>(association, messageId, sopClassUid, status);
}
