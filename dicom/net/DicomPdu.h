#pragma once
// Protocol data units and items of the DICOM upper layer. Each object
// computes its size, writes itself into a buffer and reads itself from one
// (all integers big endian). Reads return 0 when the transport failed or the
// peer's data cannot be taken (a value longer than its field, an item longer
// than what encloses it); the association then aborts.

#include "net/DicomBuffer.h"

#include <cstdint>
#include <vector>

// The process-wide identifier counter, shared with the message ids.
uint32_t NextUniqueId();
uint16_t NextUniqueId16();
uint8_t NextUniqueId8();
uint8_t NextOddId8();
uint16_t NextMessageId();

constexpr uint32_t kDicomMaxValueItemLength = 64;

// The items whose content is one UID or name.
class CDicomValueItem {
public:
    explicit CDicomValueItem(uint8_t type);
    CDicomValueItem(uint8_t type, const char* text);
    CDicomValueItem(uint8_t type, uint32_t length, const char* chars);

    void SetValue(const char* text);  // nullptr leaves the item unchanged
    void Assign(uint32_t length, const char* chars);
    const char* Value() const { return m_value; }
    uint32_t ValueLength() const { return m_valueLength; }
    uint8_t Type() const { return m_type; }

    uint32_t Size();
    int Write(CDicomBuffer& buffer);
    int Read(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

private:
    uint8_t m_type;
    uint8_t m_reserved = 0;
    uint16_t m_itemLength = 0;
    uint32_t m_valueLength = 0;
    char m_value[kDicomMaxValueItemLength + 1] = {};
};

class CApplicationContextItem : public CDicomValueItem {
public:
    explicit CApplicationContextItem(const char* text = "") : CDicomValueItem(0x10, text) {}
};

class CAbstractSyntaxItem : public CDicomValueItem {
public:
    explicit CAbstractSyntaxItem(const char* text = "") : CDicomValueItem(0x30, text) {}
};

class CTransferSyntaxItem : public CDicomValueItem {
public:
    explicit CTransferSyntaxItem(const char* text = "") : CDicomValueItem(0x40, text) {}
    uint32_t acceptable = 0;
};

class CImplementationClassItem : public CDicomValueItem {
public:
    explicit CImplementationClassItem(const char* text = "") : CDicomValueItem(0x52, text) {}
};

class CImplementationVersionItem : public CDicomValueItem {
public:
    explicit CImplementationVersionItem(const char* text = "") : CDicomValueItem(0x55, text) {}
};

class CMaxLengthItem {
public:
    void SetMaxLength(uint32_t value) { m_maxLength = value; }
    uint32_t MaxLength() const { return m_maxLength; }
    uint32_t Size();
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

private:
    uint16_t m_itemLength = 4;
    uint32_t m_maxLength = 0;
};

class CRoleSelectionItem {
public:
    uint32_t Size() { return m_uidLength + 8; }
    int ReadBody(CDicomBuffer& buffer);
    const char* Uid() const { return m_uid; }

private:
    uint16_t m_itemLength = 0;
    uint32_t m_uidLength = 0;
    char m_uid[kDicomMaxValueItemLength + 1] = {};
    uint8_t m_scuRole = 0;
    uint8_t m_scpRole = 0;
};

class CUserInformationItem {
public:
    uint32_t Size();
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);
    uint32_t WireSize() const { return m_itemLength + 4u; }  // as last read
    void Clear() { *this = CUserInformationItem(); }

    uint32_t extraBytes = 0;
    CMaxLengthItem maxLength;
    CImplementationClassItem implementationClass;
    CImplementationVersionItem implementationVersion;
    CRoleSelectionItem roleSelection;

private:
    uint16_t m_itemLength = 0;
};

class CPresentationContextItem {
public:
    CPresentationContextItem();
    CPresentationContextItem(const CAbstractSyntaxItem& abstractSyntax, const CTransferSyntaxItem& transferSyntax);
    void SetAbstractSyntax(const CAbstractSyntaxItem& item) { abstractSyntax = item; }
    void AddTransferSyntax(const CTransferSyntaxItem& item) { transferSyntaxes.push_back(item); }
    uint32_t Size();
    uint32_t WireSize() const { return m_itemLength + 4u; }  // as last read
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

    uint8_t contextId;
    uint8_t result = 0;
    CAbstractSyntaxItem abstractSyntax;
    std::vector<CTransferSyntaxItem> transferSyntaxes;

private:
    uint16_t m_itemLength = 0;
};

class CAcceptedContextItem {
public:
    CAcceptedContextItem();
    uint32_t Size();
    uint32_t WireSize() const { return m_itemLength + 4u; }  // as last read
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

    uint8_t contextId;
    uint8_t result = 2;
    CTransferSyntaxItem transferSyntax;

private:
    uint16_t m_itemLength = 0;
};

// The shared layout of A-ASSOCIATE-RQ and A-ASSOCIATE-AC.
class CAssociatePdu {
public:
    void SetCalledAeTitle(const char* text);
    void SetCallingAeTitle(const char* text);
    void SetApplicationContext(const CApplicationContextItem& item) { applicationContext = item; }
    void SetUserInformation(const CUserInformationItem& item) { userInformation = item; }
    const char* CalledAeTitle() const { return m_called; }
    const char* CallingAeTitle() const { return m_calling; }

    uint32_t Size();
    int Write(CDicomBuffer& buffer);
    int Read(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);
    // False when the last read met an item it does not know.
    bool Complete() const { return m_complete; }

    CApplicationContextItem applicationContext;
    CUserInformationItem userInformation;

protected:
    explicit CAssociatePdu(uint8_t type);
    virtual ~CAssociatePdu() = default;
    virtual uint32_t ContextsSize() = 0;
    virtual void WriteContexts(CDicomBuffer& buffer) = 0;
    virtual void ClearContexts() = 0;
    virtual uint8_t ContextItemType() const = 0;
    virtual int ReadContext(CDicomBuffer& buffer) = 0;  // after the type byte

private:
    uint8_t m_type;
    uint32_t m_pduLength = 0;
    uint16_t m_protocolVersion = 1;
    char m_called[17];
    char m_calling[17];
    bool m_complete = true;
};

class CAssociateRequestPdu : public CAssociatePdu {
public:
    CAssociateRequestPdu() : CAssociatePdu(0x01) {}
    void AddPresentationContext(const CPresentationContextItem& item) { presentationContexts.push_back(item); }
    void ClearPresentationContexts() { presentationContexts.clear(); }

    std::vector<CPresentationContextItem> presentationContexts;

protected:
    uint32_t ContextsSize() override;
    void WriteContexts(CDicomBuffer& buffer) override;
    void ClearContexts() override { presentationContexts.clear(); }
    uint8_t ContextItemType() const override { return 0x20; }
    int ReadContext(CDicomBuffer& buffer) override;
};

class CAssociateAcceptPdu : public CAssociatePdu {
public:
    CAssociateAcceptPdu() : CAssociatePdu(0x02) {}
    void AddAcceptedContext(const CAcceptedContextItem& item) { acceptedContexts.push_back(item); }

    std::vector<CAcceptedContextItem> acceptedContexts;

protected:
    uint32_t ContextsSize() override;
    void WriteContexts(CDicomBuffer& buffer) override;
    void ClearContexts() override { acceptedContexts.clear(); }
    uint8_t ContextItemType() const override { return 0x21; }
    int ReadContext(CDicomBuffer& buffer) override;
};

class CAssociateRejectPdu {
public:
    CAssociateRejectPdu(uint8_t result = 1, uint8_t source = 3, uint8_t reason = 1)
        : result(result), source(source), reason(reason) {}
    uint32_t Size() { return 10; }
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

    uint8_t result, source, reason;
};

// A-RELEASE-RQ, A-RELEASE-RP and A-ABORT: four bytes after the length.
class CShortPdu {
public:
    uint32_t Size() { return 10; }
    int Write(CDicomBuffer& buffer);
    int ReadBody(CDicomBuffer& buffer);

protected:
    explicit CShortPdu(uint8_t type) : m_type(type) {}
    uint8_t m_type;
    uint8_t m_fields[4] = {};
};

class CReleaseRequestPdu : public CShortPdu {
public:
    CReleaseRequestPdu() : CShortPdu(0x05) {}
};

class CReleaseReplyPdu : public CShortPdu {
public:
    CReleaseReplyPdu() : CShortPdu(0x06) {}
};

class CAbortPdu : public CShortPdu {
public:
    CAbortPdu() : CAbortPdu(3, 1) {}
    CAbortPdu(uint8_t source, uint8_t reason) : CShortPdu(0x07) {
        m_fields[2] = source;
        m_fields[3] = reason;
    }
    uint8_t Source() const { return m_fields[2]; }
    uint8_t Reason() const { return m_fields[3]; }
};

// P-DATA-TF: gathers the fragments of one message while receiving (an
// outgoing message goes out through CDicomPdvWriter).
class CDataTransferPdu {
public:
    static constexpr uint32_t kMaxPduLength = 16384;         // the maximum we announce
    static constexpr uint32_t kMaxMessageSize = 64u << 20;  // one command or data set

    CDataTransferPdu();
    // Reads PDVs until a message is complete or the PDU is used up.
    int ReadBody(CDicomBuffer& buffer);
    // Forgets a partly read PDU and any gathered data.
    void Forget();

    bool HasUnreadPdvs() const { return m_remaining > 0; }
    bool MessageComplete() const { return m_complete; }
    CPdvBuffer& Message() { return m_message; }

    uint8_t currentContextId = 0;
    uint8_t currentControlFlags = 0;

private:
    uint32_t m_remaining = 0;
    CPdvBuffer m_message;
    bool m_complete = false;
};
