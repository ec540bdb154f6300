#pragma once
// The parameter-file dialog on a plain record (a heap block of a record
// file kind).
#include "param_sets.h"

#include <cstddef>

namespace imgproc {

// Runs the dialog on a copy of the record: a save writes the copy; a load
// (result 4) copies the loaded record over the caller's. 0 without memory.
int pfRecordDialog(void* record, size_t recordSize, DescriptorBuilder build, const char* descName);

}  // namespace imgproc
