/*
 * Encodes and decodes DICOM upper-layer PDUs and their nested items on a CDicomBuffer. Writing
 * takes two passes: Size works out and stores the lengths from the inner items outwards, then
 * Write sends the stored values. Reading goes through ReadBody, which starts after the type byte
 * because the caller has used that byte to choose the item; containers count their sub-items down
 * from their own length. Length fields are big endian by the standard, so the buffer's byte orders
 * must be set to match beforehand. CDataTransferPdu gathers incoming PDVs into one message, across
 * PDUs if need be.
 */
#include "net/DicomPdu.h"

#include <algorithm>
#include <cstring>

// ---- identifiers ----

namespace {
uint32_t g_idCounter = 1;
}

uint32_t NextUniqueId() { return g_idCounter++; }
uint16_t NextUniqueId16() { return uint16_t(g_idCounter++ % 65535); }
uint8_t NextUniqueId8() { return uint8_t(g_idCounter++ % 255); }

// Context ids must be odd. The counter is first moved to an odd value, and as 256 is even the
// remainder stays odd: 255 is followed by 257 % 256 = 1. There are only 128 such ids, so they
// repeat after that.
uint8_t NextOddId8() {
    if (g_idCounter % 2 == 0) ++g_idCounter;
    return uint8_t(g_idCounter++ % 256);
}

uint16_t NextMessageId() {
    if (g_idCounter % 2 == 0) ++g_idCounter;
    return uint16_t(g_idCounter++ % 65535);
}

// ---- value items ----

CDicomValueItem::CDicomValueItem(uint8_t type) : m_type(type) {}

CDicomValueItem::CDicomValueItem(uint8_t type, const char* text) : m_type(type) { SetValue(text); }

CDicomValueItem::CDicomValueItem(uint8_t type, uint32_t length, const char* chars) : m_type(type) {
    Assign(length, chars);
}

void CDicomValueItem::SetValue(const char* text) {
    if (text) Assign(uint32_t(std::strlen(text)), text);
}

// Cuts a longer value to the maximum without reporting it. The whole array is cleared first so
// that no tail of a longer former value stays behind a shorter one.
void CDicomValueItem::Assign(uint32_t length, const char* chars) {
    m_valueLength = std::min(length, kDicomMaxValueItemLength);
    std::memset(m_value, 0, sizeof m_value);
    if (m_valueLength > 0) std::memcpy(m_value, chars, m_valueLength);
}

// Stores the length that Write sends, so it must run again after the value changes. The 4 added
// bytes are type, reserved byte and two-byte length: the 17 characters of 1.2.840.10008.1.2 give a
// size of 21.
uint32_t CDicomValueItem::Size() {
    m_itemLength = uint16_t(m_valueLength);
    return m_valueLength + 4;
}

int CDicomValueItem::Write(CDicomBuffer& buffer) {
    buffer.WriteU8(m_type);
    buffer.WriteU8(0);
    buffer.WriteU16(m_itemLength);
    if (m_valueLength > 0) buffer.Write(m_value, m_valueLength);
    return 1;
}

int CDicomValueItem::Read(CDicomBuffer& buffer) {
    return buffer.ReadU8(m_type) && ReadBody(buffer);
}

int CDicomValueItem::ReadBody(CDicomBuffer& buffer) {
    uint16_t length = 0;
    if (!buffer.ReadU8(m_reserved) || !buffer.ReadU16(length)) return 0;
    m_itemLength = length;
    std::memset(m_value, 0, sizeof m_value);
    m_valueLength = 0;
    if (length > kDicomMaxValueItemLength) {
        buffer.Skip(length);
        return 0;  // a UID or name longer than the standard allows
    }
    if (length > 0 && !buffer.Read(m_value, length)) return 0;
    m_valueLength = length;
    return 1;
}

// ---- maximum length, role selection, user information ----

uint32_t CMaxLengthItem::Size() {
    m_itemLength = 4;
    return 8;
}

int CMaxLengthItem::Write(CDicomBuffer& buffer) {
    buffer.WriteU8(0x51);
    buffer.WriteU8(0);
    buffer.WriteU16(4);
    buffer.WriteU32(m_maxLength);
    return 1;
}

int CMaxLengthItem::ReadBody(CDicomBuffer& buffer) {
    uint8_t reserved;
    return buffer.ReadU8(reserved) && buffer.ReadU16(m_itemLength) && m_itemLength == 4 &&
           buffer.ReadU32(m_maxLength);
}

int CRoleSelectionItem::ReadBody(CDicomBuffer& buffer) {
    uint8_t reserved;
    uint16_t uidLength = 0;
    if (!buffer.ReadU8(reserved) || !buffer.ReadU16(m_itemLength) || !buffer.ReadU16(uidLength)) return 0;
    // The item holds a two-byte UID length, the UID and two role bytes, so a UID of 17 characters
    // needs an item length of 21. The maximum bounds the read into m_uid.
    if (uidLength > kDicomMaxValueItemLength || uint32_t(uidLength) + 4 != m_itemLength) return 0;
    std::memset(m_uid, 0, sizeof m_uid);
    m_uidLength = uidLength;
    return (uidLength == 0 || buffer.Read(m_uid, uidLength)) && buffer.ReadU8(m_scuRole) &&
           buffer.ReadU8(m_scpRole);
}

uint32_t CUserInformationItem::Size() {
    // These calls also store each sub-item's own length for its Write. The sub-items counted in
    // extraBytes are not written, so they stay out of m_itemLength.
    m_itemLength = uint16_t(maxLength.Size() + implementationClass.Size() + implementationVersion.Size());
    return m_itemLength + 4 + extraBytes;
}

int CUserInformationItem::Write(CDicomBuffer& buffer) {
    buffer.WriteU8(0x50);
    buffer.WriteU8(0);
    buffer.WriteU16(m_itemLength);
    maxLength.Write(buffer);
    implementationClass.Write(buffer);
    implementationVersion.Write(buffer);
    return 1;
}

int CUserInformationItem::ReadBody(CDicomBuffer& buffer) {
    uint8_t reserved;
    if (!buffer.ReadU8(reserved) || !buffer.ReadU16(m_itemLength)) return 0;
    uint32_t remaining = m_itemLength;
    while (remaining > 0) {
        uint8_t type = 0;
        if (remaining < 4 || !buffer.ReadU8(type)) return 0;
        uint32_t size = 0;
        switch (type) {
            case 0x51:
                if (!maxLength.ReadBody(buffer)) return 0;
                size = 8;
                break;
            case 0x52:
                if (!implementationClass.ReadBody(buffer)) return 0;
                size = implementationClass.ValueLength() + 4;
                break;
            case 0x55:
                if (!implementationVersion.ReadBody(buffer)) return 0;
                size = implementationVersion.ValueLength() + 4;
                break;
            case 0x54:
                if (!roleSelection.ReadBody(buffer)) return 0;
                size = roleSelection.Size();
                extraBytes += size;
                break;
            default:
                // Sub-items we do not use are passed over.
                extraBytes += remaining;
                // The type byte is already read, so one byte less is skipped: with 30 left, 29.
                // That takes in the whole rest of the item, not just this sub-item.
                return buffer.Skip(remaining - 1);
        }
        // The count is unsigned: a sub-item of 25 bytes with 20 left would wrap it to a huge
        // number, and the loop would read on into whatever follows the item.
        if (size > remaining) return 0;  // a sub-item longer than its item
        remaining -= size;
    }
    return 1;
}

// ---- presentation contexts ----

namespace {

// The head shared by the presentation-context items of a request and of an
// answer: type, reserved, length, context id, reserved, result, reserved.
void WriteContextHeader(CDicomBuffer& buffer, uint8_t type, uint16_t length, uint8_t contextId, uint8_t result) {
    buffer.WriteU8(type);
    buffer.WriteU8(0);
    buffer.WriteU16(length);
    buffer.WriteU8(contextId);
    buffer.WriteU8(0);
    buffer.WriteU8(result);
    buffer.WriteU8(0);
}

// Reads that head after its type byte.
bool ReadContextHeader(CDicomBuffer& buffer, uint16_t& length, uint8_t& contextId, uint8_t& result) {
    uint8_t reserved;
    return buffer.ReadU8(reserved) && buffer.ReadU16(length) && buffer.ReadU8(contextId) &&
           buffer.ReadU8(reserved) && buffer.ReadU8(result) && buffer.ReadU8(reserved);
}

}  // namespace

// Each new item draws an id from the shared counter, even one made only to be read into, where
// ReadBody replaces it.
CPresentationContextItem::CPresentationContextItem() : contextId(NextOddId8()) {}

CPresentationContextItem::CPresentationContextItem(const CAbstractSyntaxItem& abstract,
                                                   const CTransferSyntaxItem& transfer)
    : contextId(NextOddId8()), abstractSyntax(abstract), transferSyntaxes{transfer} {}

uint32_t CPresentationContextItem::Size() {
    // The 4 bytes are context id, reserved, result and reserved. With an abstract syntax and one
    // transfer syntax of 17 characters each, the item length is 4 + 21 + 21 = 46 and the size 50.
    uint32_t length = 4 + abstractSyntax.Size();
    for (auto& item : transferSyntaxes) length += item.Size();
    m_itemLength = uint16_t(length);
    return length + 4;
}

int CPresentationContextItem::Write(CDicomBuffer& buffer) {
    WriteContextHeader(buffer, 0x20, m_itemLength, contextId, result);
    abstractSyntax.Write(buffer);
    for (auto& item : transferSyntaxes) item.Write(buffer);
    return 1;
}

int CPresentationContextItem::ReadBody(CDicomBuffer& buffer) {
    uint8_t type;
    if (!ReadContextHeader(buffer, m_itemLength, contextId, result)) return 0;
    transferSyntaxes.clear();
    // Sub-items are taken by position: the first as the abstract syntax, later ones as transfer
    // syntaxes. The minimum of 8 is the 4 header bytes plus an empty sub-item.
    if (m_itemLength < 8 || !buffer.ReadU8(type) || !abstractSyntax.ReadBody(buffer)) return 0;
    uint32_t consumed = 4 + abstractSyntax.ValueLength() + 4;
    while (consumed < m_itemLength) {
        CTransferSyntaxItem item;
        if (m_itemLength - consumed < 4 || !buffer.ReadU8(type) || !item.ReadBody(buffer)) return 0;
        consumed += item.ValueLength() + 4;
        transferSyntaxes.push_back(item);
    }
    // The sub-items must fill the item exactly: with two UIDs of 17 characters, consumed goes from
    // 25 to 46 and must meet a length of 46. A UID running past the item ends the loop too and
    // fails here.
    return consumed == m_itemLength;
}

CAcceptedContextItem::CAcceptedContextItem() : contextId(NextUniqueId8()) {}

uint32_t CAcceptedContextItem::Size() {
    m_itemLength = uint16_t(4 + transferSyntax.Size());
    return m_itemLength + 4;
}

int CAcceptedContextItem::Write(CDicomBuffer& buffer) {
    WriteContextHeader(buffer, 0x21, m_itemLength, contextId, result);
    transferSyntax.Write(buffer);
    return 1;
}

int CAcceptedContextItem::ReadBody(CDicomBuffer& buffer) {
    uint8_t type;
    if (!ReadContextHeader(buffer, m_itemLength, contextId, result) || m_itemLength < 4) return 0;
    transferSyntax = CTransferSyntaxItem();
    uint32_t consumed = 4;
    // A refused context may come without its transfer syntax sub-item.
    if (m_itemLength > 4) {
        if (m_itemLength < 8 || !buffer.ReadU8(type) || !transferSyntax.ReadBody(buffer)) return 0;
        consumed += transferSyntax.ValueLength() + 4;
    }
    if (consumed > m_itemLength) return 0;
    // Unlike a proposed context, an answer may have bytes left over; they are skipped so that the
    // next item is read from its start.
    return consumed == m_itemLength || buffer.Skip(m_itemLength - consumed);
}

// ---- A-ASSOCIATE-RQ and -AC ----

CAssociatePdu::CAssociatePdu(uint8_t type) : m_type(type) {
    SetCalledAeTitle("");
    SetCallingAeTitle("");
}

namespace {
// Pads to 16 characters with spaces, cuts longer text and takes null as blank: "STORE" gets 11
// spaces behind it. The zero at index 16 ends the string in memory and is not sent.
void SetTitle(char (&field)[17], const char* text) {
    std::memset(field, ' ', 16);
    field[16] = 0;
    if (text) std::memcpy(field, text, std::min<size_t>(std::strlen(text), 16));
}
}  // namespace

void CAssociatePdu::SetCalledAeTitle(const char* text) { SetTitle(m_called, text); }
void CAssociatePdu::SetCallingAeTitle(const char* text) { SetTitle(m_calling, text); }

uint32_t CAssociatePdu::Size() {
    // The 68 fixed bytes are version 2, reserved 2, two titles of 16 and reserved 32. The 6 added
    // below are type, reserved byte and the length field itself.
    m_pduLength = 68 + applicationContext.Size() + ContextsSize() + userInformation.Size();
    return m_pduLength + 6;
}

int CAssociatePdu::Write(CDicomBuffer& buffer) {
    // Sets m_pduLength and, through the nested Size calls, the item lengths written below, which
    // could otherwise be stale.
    Size();
    static const uint8_t kZeros[32] = {};
    buffer.WriteU8(m_type);
    buffer.WriteU8(0);
    buffer.WriteU32(m_pduLength);
    buffer.WriteU16(m_protocolVersion);
    buffer.WriteU16(0);
    buffer.Write(m_called, 16);
    buffer.Write(m_calling, 16);
    buffer.Write(kZeros, 32);
    applicationContext.Write(buffer);
    WriteContexts(buffer);
    userInformation.Write(buffer);
    return buffer.FlushAll();
}

int CAssociatePdu::Read(CDicomBuffer& buffer) {
    uint8_t type;
    return buffer.ReadU8(type) && ReadBody(buffer);
}

int CAssociatePdu::ReadBody(CDicomBuffer& buffer) {
    ClearContexts();
    applicationContext = CApplicationContextItem();
    userInformation.Clear();
    m_complete = true;
    uint8_t reserved;
    uint16_t reserved16;
    uint8_t reserved32[32];
    if (!buffer.ReadU8(reserved) || !buffer.ReadU32(m_pduLength) || !buffer.ReadU16(m_protocolVersion) ||
        !buffer.ReadU16(reserved16) || !buffer.Read(m_called, 16) || !buffer.Read(m_calling, 16) ||
        !buffer.Read(reserved32, 32))
        return 0;
    m_called[16] = m_calling[16] = 0;
    // Without this check a length of 60 would wrap the subtraction below to nearly 4 GiB.
    if (m_pduLength < 68) return 0;
    uint32_t remaining = m_pduLength - 68;
    while (remaining > 0) {
        uint8_t type = 0;
        if (remaining < 4 || !buffer.ReadU8(type)) return 0;
        uint32_t size = 0;
        if (type == 0x10) {
            if (!applicationContext.ReadBody(buffer)) return 0;
            size = applicationContext.ValueLength() + 4;
        } else if (type == ContextItemType()) {
            size = uint32_t(ReadContext(buffer));
            if (size == 0) return 0;
        } else if (type == 0x50) {
            if (!userInformation.ReadBody(buffer)) return 0;
            size = userInformation.WireSize();
        } else {
            m_complete = false;  // the rest of the PDU is passed over
            return buffer.Skip(remaining - 1);
        }
        if (size > remaining) return 0;  // an item longer than its PDU
        remaining -= size;
    }
    return 1;
}

uint32_t CAssociateRequestPdu::ContextsSize() {
    uint32_t size = 0;
    for (auto& item : presentationContexts) size += item.Size();
    return size;
}

void CAssociateRequestPdu::WriteContexts(CDicomBuffer& buffer) {
    for (auto& item : presentationContexts) item.Write(buffer);
}

// Context ids are odd bytes: no request or accept can hold more than 128.
constexpr size_t kMaxContexts = 128;

int CAssociateRequestPdu::ReadContext(CDicomBuffer& buffer) {
    // A 129th context fails the whole PDU, which also bounds how far a peer can make the list
    // grow.
    if (presentationContexts.size() >= kMaxContexts) return 0;
    CPresentationContextItem item;
    if (!item.ReadBody(buffer)) return 0;
    presentationContexts.push_back(item);
    return int(item.WireSize());
}

uint32_t CAssociateAcceptPdu::ContextsSize() {
    uint32_t size = 0;
    for (auto& item : acceptedContexts) size += item.Size();
    return size;
}

void CAssociateAcceptPdu::WriteContexts(CDicomBuffer& buffer) {
    for (auto& item : acceptedContexts) item.Write(buffer);
}

int CAssociateAcceptPdu::ReadContext(CDicomBuffer& buffer) {
    if (acceptedContexts.size() >= kMaxContexts) return 0;
    CAcceptedContextItem item;
    if (!item.ReadBody(buffer)) return 0;
    acceptedContexts.push_back(item);
    return int(item.WireSize());
}

// ---- A-ASSOCIATE-RJ, A-RELEASE-RQ/RP, A-ABORT ----

int CAssociateRejectPdu::Write(CDicomBuffer& buffer) {
    buffer.WriteU8(0x03);
    buffer.WriteU8(0);
    buffer.WriteU32(4);
    buffer.WriteU8(0);
    buffer.WriteU8(result);
    buffer.WriteU8(source);
    buffer.WriteU8(reason);
    return buffer.FlushAll();
}

int CAssociateRejectPdu::ReadBody(CDicomBuffer& buffer) {
    uint8_t reserved;
    uint32_t length;
    return buffer.ReadU8(reserved) && buffer.ReadU32(length) && buffer.ReadU8(reserved) &&
           buffer.ReadU8(result) && buffer.ReadU8(source) && buffer.ReadU8(reason);
}

// One layout serves several PDUs that differ only in type and in these four bytes, which go out as
// they are, whatever the byte order.
int CShortPdu::Write(CDicomBuffer& buffer) {
    buffer.WriteU8(m_type);
    buffer.WriteU8(0);
    buffer.WriteU32(4);
    buffer.Write(m_fields, 4);
    return buffer.FlushAll();
}

int CShortPdu::ReadBody(CDicomBuffer& buffer) {
    uint8_t reserved;
    uint32_t length;
    return buffer.ReadU8(reserved) && buffer.ReadU32(length) && buffer.Read(m_fields, 4);
}

// ---- P-DATA-TF ----

CDataTransferPdu::CDataTransferPdu() = default;

// Drops the gathered message and the place within the current PDU. Nothing is skipped on the
// connection, yet the next ReadBody expects a new PDU there, so in mid-PDU this suits only a
// connection that is being given up.
void CDataTransferPdu::Forget() {
    m_remaining = 0;
    m_complete = false;
    CDicomBuffer* parent = m_message.Parent();
    m_message.Reset();
    m_message.SetParent(parent);
}

// Gathers PDVs until one carries the last-fragment flag or the PDU ends; both return 1, and
// m_complete tells them apart. A PDU may hold the start of another message: while m_remaining is
// above 0, the next call goes on with the following PDV, so no type byte may be read before it.
int CDataTransferPdu::ReadBody(CDicomBuffer& buffer) {
    m_message.SetParent(&buffer);
    if (m_remaining == 0) {
        uint8_t reserved;
        uint32_t length = 0;
        if (!buffer.ReadU8(reserved) || !buffer.ReadU32(length)) return 0;
        if (length > kMaxPduLength) return 0;  // larger than we announced
        m_remaining = length;
    }
    m_complete = false;
    while (m_remaining > 0) {
        uint32_t pdvLength = 0;
        uint8_t contextId = 0, control = 0;
        if (m_remaining < 6 || !buffer.ReadU32(pdvLength) || !buffer.ReadU8(contextId) || !buffer.ReadU8(control))
            return 0;
        // The PDV must hold its own header and fit into what is left of its PDU.
        if (pdvLength < 2 || pdvLength > m_remaining - 4) return 0;
        // The PDV length counts the context id and control byte but not its own 4 bytes. In a PDU
        // of length 106, a PDV of length 102 carries 100 data bytes and uses up 102 + 4 = 106.
        uint32_t dataLength = pdvLength - 2;
        // The limit counts the unread bytes gathered so far, so it also holds for a message spread
        // over many PDUs.
        if (uint64_t(m_message.AvailableInput()) + dataLength > kMaxMessageSize) return 0;
        // Moves exactly the data into m_message, leaving the connection at the next header. A PDV
        // without data passes too, so an empty one can end a message.
        if (!m_message.Prefetch(dataLength)) return 0;
        m_remaining -= pdvLength + 4;
        currentContextId = contextId;
        currentControlFlags = control;
        if (control & 0x02) {
            m_complete = true;
            return 1;
        }
    }
    return 1;
}
