#pragma once
#include <functional>

#include "handles.h"

namespace zyldb {
// Runs `work` on the recordset of the handle inside the engine's error
// capture; -10000 for an unknown handle.
int onRecordset(HDBRECORDSET recordset, const std::function<void(CdbRecordset&)>& work);
}  // namespace zyldb
