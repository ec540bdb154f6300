/*
 * Declares one type per message, request or response, with the tags and values they are built
 * from. The types add no fields to CDicomDataSet, so once constructed an object is an ordinary
 * data set and can be passed wherever one is sent or logged. The get and move responses share a
 * base that adds setters for the sub-operation counts. The services read a received command back
 * as a plain CDicomDataSet through the tags in dicomcmd.
 */
#pragma once
// Command sets of the DIMSE-C messages; each constructor fills in the
// command elements (group 0000).

#include "data/DicomDataSet.h"

#include <string>

namespace dicomcmd {
// The group is 0000 throughout, so each constant is just the element number: kStatus is
// (0000,0900).
constexpr DicomTag kAffectedSopClass = 0x00000002, kCommandField = 0x00000100, kMessageId = 0x00000110,
                   kRespondedToId = 0x00000120, kMoveDestination = 0x00000600, kPriority = 0x00000700,
                   kDataSetType = 0x00000800, kStatus = 0x00000900, kAffectedSopInstance = 0x00001000,
                   kRemaining = 0x00001020, kCompleted = 0x00001021, kFailed = 0x00001022,
                   kWarning = 0x00001023, kMoveOriginatorAe = 0x00001030, kMoveOriginatorId = 0x00001031;
// Values for kDataSetType. The services compare with kNoDataSet alone, so any other value, 0x0102
// included, means that a data set follows.
constexpr uint16_t kNoDataSet = 0x0101, kDataSetFollows = 0x0102;
constexpr uint16_t kStatusSuccess = 0x0000, kStatusPending = 0xFF00;
}  // namespace dicomcmd

// A response status that says more responses follow (pending, also with
// optional keys not supported).
inline bool DicomIsPending(uint16_t status) { return status == 0xFF00 || status == 0xFF01; }
// A final status that says the operation was done (success, or a warning).
inline bool DicomIsSuccessOrWarning(uint16_t status) { return status == 0 || (status & 0xF000) == 0xB000; }

// Gives the id for a new request. The services call it once per request, and the peer returns the
// id in kRespondedToId.
uint16_t NextMessageId();

class CEchoRequest : public CDicomDataSet {
public:
    CEchoRequest(uint16_t messageId, const std::string& sopClass);
};

class CEchoResponse : public CDicomDataSet {
public:
    CEchoResponse(uint16_t respondedTo, const std::string& sopClass);
};

class CStoreRequest : public CDicomDataSet {
public:
    CStoreRequest(uint16_t messageId, const std::string& sopClass, const std::string& sopInstance, uint16_t priority);
    // The store of a move sub-operation.
    CStoreRequest(uint16_t messageId, const std::string& sopClass, const std::string& sopInstance,
                  const std::string& moveOriginatorAe, uint16_t moveOriginatorId, uint16_t priority);
};

class CStoreResponse : public CDicomDataSet {
public:
    CStoreResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status);
};

class CFindRequest : public CDicomDataSet {
public:
    CFindRequest(uint16_t messageId, const std::string& sopClass, uint16_t priority);
};

class CFindResponse : public CDicomDataSet {
public:
    CFindResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status, uint16_t dataSetType);
};

class CGetRequest : public CDicomDataSet {
public:
    CGetRequest(uint16_t messageId, const std::string& sopClass, uint16_t priority);
};

class CMoveRequest : public CDicomDataSet {
public:
    // The destination is an application entity title, stored with VR AE, not a network address.
    CMoveRequest(uint16_t messageId, const std::string& sopClass, const std::string& destination, uint16_t priority);
};

// The responses that carry sub-operation counts.
class CSubOperationResponse : public CDicomDataSet {
public:
    // The constructor inserts no counts, so a response carries just those that were set.
    // SendFinalRetrieveResponse sets the other three and leaves this one out.
    void SetRemainingSubOperations(uint16_t count) { InsertUS(dicomcmd::kRemaining, count); }
    void SetCompletedSubOperations(uint16_t count) { InsertUS(dicomcmd::kCompleted, count); }
    void SetFailedSubOperations(uint16_t count) { InsertUS(dicomcmd::kFailed, count); }
    void SetWarningSubOperations(uint16_t count) { InsertUS(dicomcmd::kWarning, count); }

protected:
    // Protected so that the command field comes from a derived type, which fixes it to the get or
    // the move value.
    CSubOperationResponse(uint16_t commandField, uint16_t respondedTo, const std::string& sopClass, uint16_t status,
                          uint16_t dataSetType);
};

class CGetResponse : public CSubOperationResponse {
public:
    // 0x8010 is the get request's 0x0010 with the response bit 0x8000 added.
    CGetResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status, uint16_t dataSetType)
        : CSubOperationResponse(0x8010, respondedTo, sopClass, status, dataSetType) {}
};

class CMoveResponse : public CSubOperationResponse {
public:
    CMoveResponse(uint16_t respondedTo, const std::string& sopClass, uint16_t status, uint16_t dataSetType)
        : CSubOperationResponse(0x8021, respondedTo, sopClass, status, dataSetType) {}
};

class CCancelRequest : public CDicomDataSet {
public:
    // Takes the id of the request to cancel, not a fresh one from NextMessageId.
    explicit CCancelRequest(uint16_t respondedTo);
};
