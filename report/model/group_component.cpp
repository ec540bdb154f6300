#include "group_component.h"

#include "report_errors.h"
#include "serial_block.h"

namespace {

constexpr uint32_t kGroupSchema = 2;
constexpr LONG kNoMember = 5100021;
constexpr LONG kDamagedBlock = 5100022;
constexpr LONG kNoCommand = 5100101;
constexpr LONG kNoCommandHeld = 5100121;

}  // namespace

IMPLEMENT_SERIAL(CZylReportGroupComponent, CODComponent, kGroupSchema | VERSIONABLE_SCHEMA)

CZylReportGroupComponent::~CZylReportGroupComponent() = default;

void CZylReportGroupComponent::Serialize(CArchive& ar) {
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        repWriteBlockHeader(ar, kGroupSchema, kSerialBlockHeaderSize);
        return;
    }
    uint32_t schema = 0, size = 0;
    if (!repReadBlockHeader(ar, schema, size)) return;
    repCheckBlockSize(ar, size, kSerialBlockHeaderSize, kDamagedBlock);
    repSkipBlockRest(ar, size, kSerialBlockHeaderSize);
}

int CZylReportGroupComponent::AcceptsFrameBuffer(int) { return 0; }

int CZylReportGroupComponent::AcceptsDatabaseImage() { return 0; }

int CZylReportGroupComponent::IsEmpty() {
    // Members that hold contents of their own answer for themselves.
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* member = dynamic_cast<CZylReportGroupComponent*>(GetChild(i));
        if (member && !member->IsEmpty()) return 0;
    }
    return 1;
}

void CZylReportGroupComponent::ClearContents() {
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* member = dynamic_cast<CZylReportGroupComponent*>(GetChild(i))) member->ClearContents();
}

int CZylReportGroupComponent::AddMember(CODComponent* component) {
    if (!component) repThrowError(1001, kNoMember);
    return m_members.Add(component);
}

void CZylReportGroupComponent::SetInsertCommand(CODCommand* command) {
    if (!command) repThrowError(1017, kNoCommand);
    m_insertCommand.reset(command);
}

CODCommand* CZylReportGroupComponent::GetInsertCommand() const {
    if (!m_insertCommand) repThrowError(1017, kNoCommandHeld);
    return m_insertCommand.get();
}

CODComponent* CZylReportGroupComponent::FindChildById(const CODComponent* group, DWORD id) {
    if (!group) return nullptr;
    for (int i = 0; i < group->GetChildCount(); ++i)
        if (group->GetChild(i)->GetId() == id) return group->GetChild(i);
    return nullptr;
}
