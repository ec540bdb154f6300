#pragma once
// What the start-up and shut-down of the application object share with the
// library's entry and with the core's other parts.
#include <afx/extension.h>

struct tagMAININIT;

namespace zylmain {

// The core as a framework extension library (set up by the entry point).
AFX_EXTENSION_MODULE& coreExtensionModule();

// Keeps the host's version-check callbacks (words 4 to 6) for the
// mainCheck... exports, and writes the core's entry points into words 7
// to 18.
void takeHostVersionChecks(const tagMAININIT& words);
void writeCoreEntryPoints(tagMAININIT& words);

// Reads the host states of commands 140 and 103 once at start-up.
void readHostStates();
// The start-up restoration mark: cleared when an application starts, set
// when it has restored its documents and bars.
void setStartupRestorationDone(bool done);

// TRUE when the command line's last switch (after '-' or '/') is
// "Embedding", in any case: the application was started to serve another.
bool isEmbeddingCommandLine(const char* commandLine);

// Defines the core's host events with their default handlers, and ends
// them again at exit.
void defineCoreEvents();
void endCoreEvents();

}  // namespace zylmain
