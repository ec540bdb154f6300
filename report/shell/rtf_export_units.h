#pragma once
// The lengths of the RTF export: twips are 1/20 point, EMU 1/12,700 point.
// Page lengths come in millimetres; component geometry in the page's
// logical units, measured through the current viewport's unit converter
// (the kit's own converter while no report is shown).

// Millimetres in twips, not rounded.
double rtfMillimetresToTwips(double millimetres);
// Logical units in twips and in EMU, rounded to whole numbers.
int rtfLogicalToTwips(int logical);
int rtfLogicalToEmu(int logical);
// Logical units in inches.
double rtfLogicalToInches(int logical);
