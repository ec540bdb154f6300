#pragma once
// The spectrum file formats: each reader and writer takes the document's
// open file and a zero-based slot index and answers 1, or 0 after a
// failure it has reported.
#include <windows.h>

#include <string>
#include <vector>

class CFile;

// Current native file.
#define SPCNATIVE_MAGIC 0x134C595Au  // "ZYL" and 0x13
#define SPCNATIVE_VERSION 0x23102000u
#define SPCNATIVE_EARLIER 0x17052000u
BOOL vurWriteNativeFile(CFile& file, WORD index);
BOOL vurReadNativeFile(CFile& file, WORD index);

// Older native file.
#define SPCOLD_MAGIC 0x16101998u
BOOL vurWriteOldNativeFile(CFile& file, WORD index);
BOOL vurReadOldNativeFile(CFile& file, WORD index);

// Stamped file (binary; text read too).
#define SPCSTAMP_MAGIC 0x30081993u
BOOL vurWriteStampedFile(CFile& file, WORD index);
BOOL vurReadStampedFile(CFile& file, WORD index);
BOOL vurReadStampedText(CFile& file, WORD index);

// EMSA/MAS.
BOOL vurWriteEmsaFile(CFile& file, WORD index);
BOOL vurReadEmsaFile(CFile& file, WORD index);

// EMSA/MAS lines: the keyword's string id (2500 to 2552, 2551 a user
// keyword line), the value, the date and time as the standard writes them,
// a number always with a decimal part (with its keyword line when given).
UINT vurEmsaKeyword(const std::string& line);
bool vurEmsaValue(const std::string& line, std::string& value);
std::string vurEmsaDate(const char* date);
std::string vurEmsaTime(const char* time);
char* vurEmsaNumber(char* out, const char* format, UINT keyword, double value);

// Dated text (read only): the moment of a count of seconds since 1 January
// 1904 as "dd.mm.yyyy" and "hh:mm:ss".
BOOL vurReadDatedFile(CFile& file, WORD index);
void vurDatedTime(DWORD seconds, char* date, char* time);

// Exports.
BOOL vurExportCsv(CFile& file, WORD index);
BOOL vurExportWmf(CFile& file, WORD index);
BOOL vurExportEmf(CFile& file, WORD index);
BOOL vurExportXls(CFile& file, WORD index);

// The placeable metafile header's checksum: the exclusive or of the ten
// 16-bit halves of five 32-bit words, low half first.
DWORD vurApmChecksum(const DWORD words[5]);

// A known information block widened for the current native file (texts as
// UTF-16) and back; the sizes are those of the kind.
std::vector<BYTE> vurWidenBlock(UINT kind, const BYTE* memory);
bool vurNarrowBlock(UINT kind, const BYTE* file, std::vector<BYTE>& memory);
