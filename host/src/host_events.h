#pragma once
// The host events the host program owns: defined before any module loads
// (so that modules can join them from their entry points), raised by the
// host where it knows their moment, and ended at exit.
#include <string>
#include <vector>

#include "hosa/records.h"

namespace host {

// Host events the host raises besides the registration events of the
// plug-in host interface.
#define MH_CREATETEMPLATES 14014  // document templates and module windows
#define MH_IDLE 14021             // an idle tick (argument: the idle count)
#define MH_DOCTEMPLATES 14060     // document templates (record: a code)

// Code of MH_DOCTEMPLATES: the application ends, templates go.
constexpr DWORD kRemoveTemplates = 20;

// The record of MH_REGISTERMENUS: the module the stage is for in the first
// and in the last word, and a flag that is 1 at start. Words are
// pointer-sized.
struct tagHOSTREGISTERMENUS {
    HINSTANCE hInstance;
    DWORD_PTR nFlag;
    DWORD_PTR reserved[5];
    HINSTANCE hModule;
};

// The record of MH_DOCTEMPLATES.
struct tagHOSTDOCTEMPLATES {
    DWORD nCode;
    DWORD reserved[3];
};

// Defines every host event; false (with the event in `error`) when one is
// defined already.
bool defineHostEvents(std::string& error);
// Ends every host event that is still defined.
void endHostEvents();

// Registration at start: 14005, 14006, then 14057 for each module. False
// with the event in `error` when a module's handler answered 0.
bool raiseRegistration(const std::vector<HINSTANCE>& modules, std::string& error);

// The events of a running application the host raises: the module windows
// once the main frame exists, an idle tick, and the removal of the document
// templates before the core ends.
void raiseCreateTemplates();
void raiseIdle(LONG count);
void raiseShutdown();

}  // namespace host
