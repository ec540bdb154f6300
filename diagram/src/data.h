#pragma once
// The data matrix of a diagram window.
#include "record.h"

namespace dgm {

// Frees the matrix, its mapped rows, the point arrays and the tick lists.
void freeMatrix(Record& record);
// Gives the record a matrix of sets x points (x values 0, 1, 2 ...); false
// after the out-of-memory message, the record without data.
bool allocateMatrix(Record& record, int sets, int points);
// The settings' defaults for a diagram that was given data, and the
// record's state words reset.
void resetSettings(Record& record);
// Maps one set onto the x (axes bit 2) and/or y (bit 1) axis function.
bool convertAxis(Record& record, WORD function, int axes, int set);

}  // namespace dgm
