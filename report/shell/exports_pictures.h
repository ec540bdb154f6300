#pragma once
// The picture exports of the report module: other modules, macros and
// scripts put the picture of a diagram or of a spectrum graph into a named
// component of the open report; the component may lie on another page,
// which the report shows only while it is filled. TRUE and FALSE are 1
// and 0.
#include <windows.h>

extern "C" {

// TRUE when the diagram component of that name (at any level) took the
// picture of the diagram with that whole title or file path. A diagram
// file that is not open is opened for the moment and closed again.
BOOL WINAPI repInsertDiagram(LPCSTR componentName, LPCSTR diagram);
// TRUE when the graph component of that name, lying on its page itself,
// took the picture of graph `graph` (from 1) of the spectrum module; FALSE
// for 0, a number beyond the module's graphs or without the module.
BOOL WINAPI repInsertGraph(LPCSTR componentName, WORD graph);

}  // extern "C"
