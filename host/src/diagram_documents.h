#pragma once
// Diagram documents in the host: the diagram library is loaded at start
// and given the callback that makes its windows document windows of the
// core; ".dgm" files open and save through it; printing, copying and the
// diagram's properties and its arrangement reach the active diagram.
#include <string>

class CWinApp;

namespace host {

// Loads "zyldiagr" from the program's folder, starts it and registers its
// document type with the application. False (with the reason) when the
// library or one of its entry points is missing.
bool startDiagrams(CWinApp& app, std::string& error);
// Ends the library (before the core ends).
void endDiagrams();

// The commands on the active diagram; false when the active document is
// not a diagram (the command is not for it).
bool isDiagramActive();
void printDiagram();
void copyDiagram();
void editDiagramProperties();
// Arranges axes, titles and legend anew (every part the library arranges).
void arrangeDiagram();

}  // namespace host
