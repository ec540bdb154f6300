#pragma once
// Host events: numbered events with a default handler and a chain of joined
// handlers that run newest first, each passing the event on to the next.
#include <windows.h>

// A handler of a host event: one value or record pointer in, the answer out.
typedef LRESULT(CALLBACK* HOSAHOOKPROC)(LPARAM argument);
// A joined handler; 0 is none.
typedef struct HOSAHOOK__* HHOSAHOOK;

extern "C" {

// Defines an event with its default handler (may be null). FALSE when the
// event is already defined.
BOOL menuInitHook(UINT id, HOSAHOOKPROC defaultHandler);
// Ends an event: its handlers are left and their handles become invalid.
// FALSE when the event is not defined.
BOOL menuExitHook(UINT id);
// Raises an event: the newest joined handler runs first; without joined
// handlers the default handler answers; 0 when neither exists.
LRESULT menuCallFirstHook(UINT id, LPARAM argument);
// Joins a defined event. The handle, or 0 for an undefined event or no handler.
HHOSAHOOK menuSetHook(UINT id, HOSAHOOKPROC handler);
// Passes the event on from the handler of that handle to the next older
// one, after the oldest to the default handler; 0 at the end of the chain.
LRESULT menuCallNextHook(HHOSAHOOK handle, LPARAM argument);
// Leaves the event. FALSE for an unknown handle.
BOOL menuRemoveHook(HHOSAHOOK handle);

}
