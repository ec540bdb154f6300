/*
 * Runs an object tracer, bound by name at run time, on a buffer chosen at the moment of the call.
 * Loading sets g_trace and registering puts onTraceObject in the command table. The state query
 * and the run share the test in traceable, so the command acts under the same conditions that
 * enable it.
 */
#include "trace_object_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/views.h"
#include "named_exports.h"
#include "pixutil/object_tracer.h"
#include "resource.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"

namespace host {
// Named: the host's sources are compiled together.
namespace trace_object_local {

constexpr WORD kImageTag = 0x7A03;

decltype(&bmpxObjectTracer) g_trace = nullptr;

// Dest, unless it is protected; else the first free buffer.
WORD bufferToTraceIn() {
    // May still return KPX_NO_BUFFER, which traceable checks for.
    const WORD destination = opGetDest();
    if (destination != KPX_NO_BUFFER && !imgGetProtection(destination)) return destination;
    return imgGetFirstFree();
}

bool traceable() { return g_trace && viewGetFocus() != 0 && bufferToTraceIn() != KPX_NO_BUFFER; }

LRESULT CALLBACK onTraceObject(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(traceable());
    // Tested again because the query is a separate call: the focus or the free buffers can have
    // changed since.
    if (!traceable()) return 0;
    // The dialogs start from the files of the last run.
    static char first[MAX_PATH] = "";
    // Static like the first path, so both outlast the call and are handed to the tracer again on
    // the next run.
    static char last[MAX_PATH] = "";
    return LRESULT(g_trace(bufferToTraceIn(), first, last));
}

}  // namespace trace_object_local

bool loadTraceObjectCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxObjectTracer", trace_object_local::g_trace, missing);
    return missing.empty();
}

void registerTraceObjectCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_TRACE_OBJECT, 0, 0, IDS_IMAGE_TRACE_OBJECT, trace_object_local::kImageTag,
         &trace_object_local::onTraceObject},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
