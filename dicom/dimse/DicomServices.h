#pragma once
// DIMSE-C service users: each sends a request on an established association
// and reads its responses. Judging statuses is the caller's business.

#include "data/DicomCodec.h"
#include "dimse/DicomCommands.h"

#include <string>

class CDicomAssociation;

class CDicomServiceUser {
public:
    explicit CDicomServiceUser(std::string sopClassUid) : m_sopClass(std::move(sopClassUid)) {}
    const std::string& SopClassUid() const { return m_sopClass; }

protected:
    // Sends the command set and, when it went out, the data set, on the
    // context accepted with the data set's transfer syntax.
    bool SendCommand(CDicomAssociation& association, const CDicomDataSet& command, const CDicomDataSet* dataSet,
                     DicomTransferSyntax syntax = tsImplicitLittle) const;
    // Reads a response without a data set: its status.
    static bool ReceiveStatus(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association);
    // Reads a response and, when one follows, its identifier.
    static bool ReceiveWithIdentifier(uint16_t& status, CDicomDataSet& command, CDicomDataSet& identifier,
                                      CDicomAssociation& association);

    std::string m_sopClass;
};

class CEchoService : public CDicomServiceUser {
public:
    using CDicomServiceUser::CDicomServiceUser;
    bool SendRequest(CDicomAssociation& association);
    bool ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association);
    bool ReceiveResponse(uint16_t& status, CDicomAssociation& association);
};

class CStoreService : public CDicomServiceUser {
public:
    using CDicomServiceUser::CDicomServiceUser;
    // The data set goes out in `syntax`, on a context accepted with it.
    bool SendRequest(CDicomAssociation& association, const std::string& sopInstanceUid, const CDicomDataSet& dataSet,
                     uint16_t priority, DicomTransferSyntax syntax = tsImplicitLittle);
    bool ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomAssociation& association);
    bool ReceiveResponse(uint16_t& status, CDicomAssociation& association);
};

// The query and retrieve services share their response handling.
class CQueryRetrieveService : public CDicomServiceUser {
public:
    using CDicomServiceUser::CDicomServiceUser;
    bool ReceiveResponse(uint16_t& status, CDicomDataSet& command, CDicomDataSet& identifier,
                         CDicomAssociation& association);
    bool ReceiveResponse(uint16_t& status, CDicomDataSet& identifier, CDicomAssociation& association);
};

class CFindService : public CQueryRetrieveService {
public:
    using CQueryRetrieveService::CQueryRetrieveService;
    bool SendRequest(CDicomAssociation& association, const CDicomDataSet& identifier, uint16_t priority);
};

class CGetService : public CQueryRetrieveService {
public:
    using CQueryRetrieveService::CQueryRetrieveService;
    bool SendRequest(CDicomAssociation& association, const CDicomDataSet& identifier, uint16_t priority);
};

class CMoveService : public CQueryRetrieveService {
public:
    using CQueryRetrieveService::CQueryRetrieveService;
    bool SendRequest(CDicomAssociation& association, const std::string& destination, const CDicomDataSet& identifier,
                     uint16_t priority);
};

// What a provider asks the application: the status to answer with; find,
// get and move handlers put one data set per match into the result list.
class CDicomServiceHandler {
public:
    virtual ~CDicomServiceHandler() = default;
    virtual uint16_t OnRequest(uint32_t connectionId, const CDicomDataSet& command, const CDicomDataSet& dataSet,
                               CDicomSequence* results) = 0;
};

// DIMSE-C service providers: each answers one received request.
class CEchoProvider {
public:
    bool HandleRequest(CDicomAssociation& association, const CDicomDataSet& command, const std::string& sopClassUid);
};

class CStoreProvider {
public:
    explicit CStoreProvider(CDicomServiceHandler* handler = nullptr) : m_handler(handler) {}
    bool HandleRequest(CDicomAssociation& association, const CDicomDataSet& command, const std::string& sopClassUid);

private:
    CDicomServiceHandler* m_handler;
};

// Find, get and move: the handler fills the result list.
class CQueryRetrieveProvider {
public:
    explicit CQueryRetrieveProvider(CDicomServiceHandler* handler = nullptr) : m_handler(handler) {}
    CDicomSequence& Results() { return m_results; }

protected:
    // Reads the identifier and asks the handler; false when nothing can be answered.
    bool ReadRequest(CDicomAssociation& association, const CDicomDataSet& command, uint16_t& messageId,
                     uint16_t& status);

    CDicomServiceHandler* m_handler;
    CDicomSequence m_results;
};

class CFindProvider : public CQueryRetrieveProvider {
public:
    using CQueryRetrieveProvider::CQueryRetrieveProvider;
    bool HandleRequest(CDicomAssociation& association, const CDicomDataSet& command, const std::string& sopClassUid);
};

// Get and move answer with one final response and perform no sub-operations.
class CGetProvider : public CQueryRetrieveProvider {
public:
    using CQueryRetrieveProvider::CQueryRetrieveProvider;
    bool HandleRequest(CDicomAssociation& association, const CDicomDataSet& command, const std::string& sopClassUid);
};

class CMoveProvider : public CQueryRetrieveProvider {
public:
    using CQueryRetrieveProvider::CQueryRetrieveProvider;
    bool HandleRequest(CDicomAssociation& association, const CDicomDataSet& command, const std::string& sopClassUid);
};
