#pragma once
// The library's parameter sets: descriptors of the utility library's
// parameter files, and the wrappers through which thresholds, automatic
// thresholds and filters load, save, list and exchange their records.
#include <zylutil/param_files.h>

namespace imgproc {

// Builds a descriptor for one kind of file: (descriptor, slot, flag, name).
using DescriptorBuilder = void (*)(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);

// Zeroes the descriptor and sets section "Process", prefix "IP$", default
// set "default" and the flag.
void pfInitDesc(PARAMFILE_DESC* desc, DWORD flag);
// The descriptor name as descriptors hold it: null for null or empty.
const char* pfDescName(const char* descName);

// Record files: the slot is the address of a record pointer (a heap block
// from malloc that the reader fills).
LPSTR pfListFiles(DescriptorBuilder build, const char* descName);
BOOL pfSaveRecord(void* record, const char* setName, DescriptorBuilder build, const char* descName);
void* pfLoadRecord(const char* setName, DescriptorBuilder build, const char* descName, DWORD flag);
void pfFreeRecord(void** record);

}  // namespace imgproc
