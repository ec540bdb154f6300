#pragma once
// The pattern pictures of pattern fills: small two-colour PNG images among
// the module's resources, recoloured by rewriting their palette.
#include <windows.h>

#include <cstddef>
#include <vector>

// The PNG resource of fill pattern 1 to 6; 0 for any other pattern.
UINT rtfPatternResource(int pattern);
// CRC-32 as PNG computes it over a chunk's type and data.
DWORD rtfPngCrc(const BYTE* data, size_t size);
// Rewrites the first two entries of the picture's PLTE chunk with the two
// colours and computes the chunk's CRC again. False when the chunks end
// (or run past the picture) before a PLTE chunk of two entries or more.
bool rtfRecolourPalette(std::vector<BYTE>& png, COLORREF first, COLORREF second);
