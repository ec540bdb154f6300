#pragma once
#include "calls.h"
#include "handles.h"

namespace zyldb {
// Runs `work` on the recordset of the handle inside the engine's error
// capture; -10000 for an unknown handle.
template <class Work>
int onRecordset(HDBRECORDSET recordset, Work&& work) {
    CdbRecordset* r = objects().recordsets.find(recordset);
    if (!r) return DB_ERR_HANDLE;
    return engineCall([&] { work(*r); });
}
}  // namespace zyldb
