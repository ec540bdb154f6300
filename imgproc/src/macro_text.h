#pragma once
// Recording a threshold dialog's load and save as macro text.
#include <string>

namespace imgproc {

// The five lines (each ended by a carriage return and a line feed) that
// load the first set, save it as the second and destroy the object; empty
// when a line cannot be made.
std::string thresholdMacroText(const char* first, const char* second, bool colour);
// Records that text while the recorder is on (and the application does not
// forbid it).
void thrRecordMacro(const char* first, const char* second, bool colour);

}  // namespace imgproc
