/*
 * Stores the kit's symbol data, then an empty block of schema 2, in the same order for saving and
 * loading.
 */
#include "symbol_component.h"

#include "serial_block.h"

namespace {

constexpr uint32_t kSymbolSchema = 2;
constexpr LONG kDamagedSymbolBlock = 5260022;

}  // namespace

IMPLEMENT_SERIAL(CZylReportSymbolComponent, CODSymbolComponent, kSymbolSchema | VERSIONABLE_SCHEMA)

void CZylReportSymbolComponent::Serialize(CArchive& ar) {
    CODSymbolComponent::Serialize(ar);
    repSerializeEmptyBlock(ar, kSymbolSchema, kDamagedSymbolBlock);
}
