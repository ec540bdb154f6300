/*
 * Answers OLE set-up calls without doing work; the BOOL ones return TRUE.
 */
#include "afx/ole.h"

BOOL AfxOleInit() { return TRUE; }

void AfxEnableControlContainer() {}

BOOL COleObjectFactory::RegisterAll() { return TRUE; }

void COleObjectFactory::UpdateRegistryAll(BOOL) {}
