#include "host_events.h"

#include "hosa/file_events.h"
#include "hosa/hooks.h"

namespace host {
namespace {

// Registration and announcement events succeed unless a module says no, so
// their default answer is 1; requests that nobody answered get 0.
LRESULT CALLBACK answerDone(LPARAM) { return 1; }
LRESULT CALLBACK answerNone(LPARAM) { return 0; }

struct HostEvent {
    UINT id;
    HOSAHOOKPROC defaultHandler;
};

// Every host event the modules join; the comments say what it is for.
constexpr HostEvent kHostEvents[] = {
    {MH_REGISTERFUNCS, answerDone},
    {MH_REGISTERUI, answerDone},
    {MH_CREATETEMPLATES, answerDone},
    {MH_STORELABELS, answerDone},
    {MH_IDLE, answerNone},
    {MH_OPTIONPAGES, answerDone},  // a property sheet is built: it shows unless a module says no
    {MH_IMAGEFILE, answerDone},  // an image file was loaded or saved: taken unless a module says no
    {14027, answerNone},         // option commands
    {14028, answerNone},         // the display changed
    {MH_FILEOPENED, answerNone},  // a file was opened
    {14033, answerNone},         // an image buffer changed
    {14040, answerNone},         // full-screen display
    {14041, answerNone},         // a line the macro recorder made
    {14045, answerNone},         // image acquisition
    {14050, answerNone},         // labels and button images to renew
    {14056, answerNone},         // send documents
    {MH_REGISTERMENUS, answerDone},
    {14058, answerNone},         // preview in the file-open dialog
    {MH_DOCTEMPLATES, answerDone},
};

}  // namespace

bool defineHostEvents(std::string& error) {
    for (const HostEvent& event : kHostEvents) {
        if (!menuInitHook(event.id, event.defaultHandler)) {
            error = "host event " + std::to_string(event.id) + " is defined already";
            return false;
        }
    }
    return true;
}

void endHostEvents() {
    for (const HostEvent& event : kHostEvents) menuExitHook(event.id);
}

bool raiseRegistration(const std::vector<HINSTANCE>& modules, std::string& error) {
    for (UINT id : {UINT(MH_REGISTERFUNCS), UINT(MH_REGISTERUI)}) {
        if (!menuCallFirstHook(id, 0)) {
            error = "a module refused host event " + std::to_string(id);
            return false;
        }
    }
    for (HINSTANCE module : modules) {
        tagHOSTREGISTERMENUS record{module, 1, {}, module};
        if (!menuCallFirstHook(MH_REGISTERMENUS, reinterpret_cast<LPARAM>(&record))) {
            error = "a module refused host event " + std::to_string(MH_REGISTERMENUS);
            return false;
        }
    }
    return true;
}

void raiseCreateTemplates() { menuCallFirstHook(MH_CREATETEMPLATES, 0); }

void raiseIdle(LONG count) { menuCallFirstHook(MH_IDLE, count); }

void raiseShutdown() {
    tagHOSTDOCTEMPLATES record{kRemoveTemplates, {}};
    menuCallFirstHook(MH_DOCTEMPLATES, reinterpret_cast<LPARAM>(&record));
}

}  // namespace host
