/*
 * Builds the command sets that go ahead of any data set in a DIMSE exchange. A constructor passes
 * itself, as the CDicomDataSet it derives from, to InsertRequest or InsertResponse for the shared
 * elements and then adds those peculiar to its message. The cancel request is the exception and
 * inserts its three elements directly. A response's command field is that of its request with the
 * high bit set, so 0x0030 is answered by 0x8030.
 */
#include "dimse/DicomCommands.h"

using namespace dicomcmd;

namespace {

// The elements every request carries.
void InsertRequest(CDicomDataSet& set, uint16_t command, uint16_t messageId, const std::string& sopClass,
                   uint16_t dataSetType) {
    set.InsertString(kAffectedSopClass, dicomvr::UI, sopClass);
    set.InsertUS(kCommandField, command);
    set.InsertUS(kMessageId, messageId);
    // Must agree with what is sent next: the receiver decides from this value whether to read
    // another message.
    set.InsertUS(kDataSetType, dataSetType);
}

// The elements every response carries.
void InsertResponse(CDicomDataSet& set, uint16_t command, uint16_t respondedTo, const std::string& sopClass,
                    uint16_t status, uint16_t dataSetType) {
    set.InsertString(kAffectedSopClass, dicomvr::UI, sopClass);
    set.InsertUS(kCommandField, command);
    // Holds the message id of the request, which lets the requester match the answer to it.
    set.InsertUS(kRespondedToId, respondedTo);
    set.InsertUS(kDataSetType, dataSetType);
    set.InsertUS(kStatus, status);
}

}  // namespace

CEchoRequest::CEchoRequest(uint16_t messageId, const std::string& sopClass) {
    InsertRequest(*this, 0x0030, messageId, sopClass, kNoDataSet);
}

CEchoResponse::CEchoResponse(uint16_t respondedTo, const std::string& sopClass) {
    // There is no status parameter because an echo that can be answered at all is answered with
    // success.
    InsertResponse(*this, 0x8030, respondedTo, sopClass, kStatusSuccess, kNoDataSet);
}

CStoreRequest::CStoreRequest(uint16_t messageId, const std::string& sopClass, const std::string& sopInstance,
                             uint16_t priority) {
    InsertRequest(*this, 0x0001, messageId, sopClass, kDataSetFollows);
    InsertUS(kPriority, priority);
    InsertString(kAffectedSopInstance, dicomvr::UI, sopInstance);
}

CStoreRequest::CStoreRequest(uint16_t messageId, const std::string& sopClass, const std::string& sopInstance,
                             const std::string& moveOriginatorAe, uint16_t moveOriginatorId, uint16_t priority)
    : CStoreRequest(messageId, sopClass, sopInstance, priority) {
    // The delegated constructor has already filled in the plain store request; these two elements
    // name the move that caused it.
    InsertString(kMoveOriginatorAe, dicomvr::AE, moveOriginatorAe);
    InsertUS(kMoveOriginatorId, moveOriginatorId);
}

CStoreResponse::CStoreResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status) {
    InsertResponse(*this, 0x8001, respondedTo, sopClass, status, kNoDataSet);
}

CFindRequest::CFindRequest(uint16_t messageId, const std::string& sopClass, uint16_t priority) {
    InsertRequest(*this, 0x0020, messageId, sopClass, kDataSetFollows);
    InsertUS(kPriority, priority);
}

CFindResponse::CFindResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status,
                             uint16_t dataSetType) {
    // The caller picks the type: kDataSetFollows for a pending response with a match, kNoDataSet
    // for the final one.
    InsertResponse(*this, 0x8020, respondedTo, sopClass, status, dataSetType);
}

CGetRequest::CGetRequest(uint16_t messageId, const std::string& sopClass, uint16_t priority) {
    InsertRequest(*this, 0x0010, messageId, sopClass, kDataSetFollows);
    InsertUS(kPriority, priority);
}

CMoveRequest::CMoveRequest(uint16_t messageId, const std::string& sopClass, const std::string& destination,
                           uint16_t priority) {
    InsertRequest(*this, 0x0021, messageId, sopClass, kDataSetFollows);
    InsertString(kMoveDestination, dicomvr::AE, destination);
    InsertUS(kPriority, priority);
}

CSubOperationResponse::CSubOperationResponse(uint16_t commandField, uint16_t respondedTo,
                                             const std::string& sopClass, uint16_t status, uint16_t dataSetType) {
    InsertResponse(*this, commandField, respondedTo, sopClass, status, dataSetType);
}

CCancelRequest::CCancelRequest(uint16_t respondedTo) {
    // InsertRequest does not fit here, since a cancel carries neither a SOP class nor a message id
    // of its own; it names the request to stop by that request's id.
    InsertUS(kCommandField, 0x0FFF);
    InsertUS(kRespondedToId, respondedTo);
    InsertUS(kDataSetType, kNoDataSet);
}
