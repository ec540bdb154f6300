#pragma once
// Names of the fixed version record's values and of the code pages.
#include "win/types.h"

const char* FileOsLowText(WORD os);
const char* FileOsHighText(WORD os);
const char* FileTypeText(DWORD type);
// The subtype's name for drivers and fonts, nullptr when the type has no
// named subtypes or the subtype is out of range.
const char* FileSubtypeText(DWORD type, DWORD subtype);
const char* CodePageText(WORD codePage);
