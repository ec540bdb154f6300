#include "paper_sizes.h"

const RepPaperSize repPaperSizes[repPaperSizeCount] = {
    {0, 0, 0, 0},          // none
    {1, 2159, 2794, 1},    // Letter
    {2, 2159, 2794, 1},    // Letter Small
    {3, 2794, 4318, 1},    // Tabloid
    {4, 4318, 2794, 1},    // Ledger
    {5, 2159, 3556, 1},    // Legal
    {6, 1397, 2159, 0},    // Statement
    {7, 1841, 2667, 0},    // Executive
    {8, 2970, 4200, 1},    // A3
    {9, 2100, 2970, 1},    // A4
    {10, 2100, 2970, 1},   // A4 Small
    {11, 1480, 2100, 1},   // A5
    {12, 2500, 3540, 1},   // B4 (JIS)
    {13, 1820, 2570, 1},   // B5 (JIS)
};
