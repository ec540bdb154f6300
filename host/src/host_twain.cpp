/*
 * Keeps one acquisition front end and connects it to two commands and the message loop. startTwain
 * must run first; before it and after endTwain, running a command gives 0 and the message filter
 * claims nothing.
 */
#include "host_twain.h"

#include <memory>

#include "hosa/commands.h"
#include "host_commands.h"
#include "resource.h"
#include "zyltwain.h"

namespace host {
namespace {

constexpr WORD kTwainTag = 0x7A01;

std::unique_ptr<CAppTwain>& frontEnd() {
    static std::unique_ptr<CAppTwain> twain;
    return twain;
}

LRESULT CALLBACK onSelectSource(tagHOSACMD* command) {
    // A state query is answered before the front end is looked at, so the item shows as enabled
    // even when there is none.
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    return frontEnd() && frontEnd()->ApiTwainSelectSource() == TWAIN_API_DONE ? 1 : 0;
}

LRESULT CALLBACK onAcquire(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    return frontEnd() && frontEnd()->ApiTwainAcquire() == TWAIN_API_DONE ? 1 : 0;
}

}  // namespace

void startTwain() {
    if (frontEnd()) return;
    frontEnd() = std::make_unique<CAppTwain>();
    frontEnd()->PreInitTwainDLL();
    frontEnd()->ActivateTwain();
    static const tagHOSAFUNC table[] = {
        {ID_FILE_TWAIN_SELECT, 0, 0, IDS_TWAIN_SELECT, kTwainTag, &onSelectSource},
        {ID_FILE_TWAIN_ACQUIRE, 0, 0, IDS_TWAIN_ACQUIRE, kTwainTag, &onAcquire},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

void endTwain() {
    if (!frontEnd()) return;
    // The exit call needs the live object, so it precedes the reset, which makes a second endTwain
    // return at once.
    frontEnd()->ExitTwainDLL();
    frontEnd().reset();
}

BOOL twainPreTranslateMessage(MSG* msg) {
    return frontEnd() && stwProcessTWMessage(msg, msg->hwnd);
}

}  // namespace host
