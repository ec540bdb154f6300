// Command texts answered from a module's string table.
#include "hosa/string_table_texts.h"

#include <windows.h>

extern "C" LRESULT HOSAAnswerFromStringTable(const tagHOSASTRREQ* request, HINSTANCE resources, UINT groupNameId) {
    if (!request) return 0;
    if (request->nRequest == HOSA_REQ_TEXT) {
        const UINT kind = static_cast<UINT>(request->params[1]);
        const UINT offset = kind == 0 ? 0 : kind == 2 ? 1 : 2;
        auto* buffer = reinterpret_cast<char*>(request->params[2]);
        const int size = static_cast<int>(request->params[3]);
        if (!buffer || size <= 0) return 0;
        return LoadString(resources, static_cast<UINT>(request->params[0]) + offset, buffer, size) > 0;
    }
    if (request->nRequest == HOSA_REQ_GROUPNAME) {
        auto* buffer = reinterpret_cast<char*>(request->params[0]);
        const int size = static_cast<int>(request->params[1]);
        if (!buffer || size <= 0) return 0;
        return LoadString(resources, groupNameId, buffer, size) > 0;
    }
    return 0;
}
