#include "host_words.h"

#include "printer.h"
#include "version_check.h"

namespace host {
namespace {

// The explicit type makes the compiler check each callback's signature.
template <class Proc>
void put(tagMAININIT& words, MainInitWord word, Proc fn) {
    words.words[word] = reinterpret_cast<UINT_PTR>(fn);
}

}  // namespace

DWORD runFrameworkCommand(DWORD commandId) {
    CWinApp* app = AfxGetApp();
    // The application's own map, past its routing to the core: the core
    // asks for these commands because its own map hands them back here.
    return app && app->CCmdTarget::OnCmdMsg(UINT(commandId), CN_COMMAND, nullptr, nullptr) ? 1 : 0;
}

void fillHostWords(tagMAININIT& words) {
    words = tagMAININIT{};
    put<MAINFRAMEWORKCOMMANDPROC>(words, MAININIT_FRAMEWORKCOMMAND, &runFrameworkCommand);
    put<MAINDEVNAMESPROC>(words, MAININIT_DEVNAMES, &selectDevNames);
    put<MAINPRINTERQUERYPROC>(words, MAININIT_PRINTERQUERY, &printerQuery);
    put<MAINPRINTERSELECTIONPROC>(words, MAININIT_PRINTERSELECTION, &updatePrinterSelection);
    put<MAINCHECKDLLVERSIONPROC>(words, MAININIT_CHECKDLLVERSION, &checkDllVersion);
    put<MAINDISABLEDLLVERSIONCHECKPROC>(words, MAININIT_DISABLEDLLVERSIONCHECK, &disableDllVersionCheck);
    put<MAINCHECKVERSIONNUMBERPROC>(words, MAININIT_CHECKVERSIONNUMBER, &checkVersionNumber);
}

}  // namespace host
