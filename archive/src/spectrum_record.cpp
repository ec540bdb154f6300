#include "spectrum_record.h"

namespace arc_spectrum_record {
int g_insertionSpectrum = 0;
}  // namespace arc_spectrum_record

int dbInsertSpectrumRecord(int) { return -1; }

int dbGetInsertionSpectrum(void) { return arc_spectrum_record::g_insertionSpectrum; }

std::string arcInsertionSpectrumTitle() { return {}; }
