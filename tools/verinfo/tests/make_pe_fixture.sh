#!/bin/sh
# Builds a resource-only Windows DLL with a VERSIONINFO resource:
#   make_pe_fixture.sh <out.dll> [fileos] [filetype] [filesubtype]
# Every fixed-record field is set; two translations (US English and German,
# both Windows-1252) with different texts; the first carries "©" and "ü"
# and leaves out SpecialBuild so that a missing value can be seen.
set -eu
out=$1
fileos=${2:-0x40004}
filetype=${3:-0x3}
filesubtype=${4:-0x6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/version.rc" <<RC
1 VERSIONINFO
FILEVERSION 3,1,0,116
PRODUCTVERSION 3,2,5,7
FILEFLAGSMASK 0x3F
FILEFLAGS 0x2B
FILEOS $fileos
FILETYPE $filetype
FILESUBTYPE $filesubtype
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "CompanyName", "Mikroskopie Müller GmbH"
      VALUE "FileDescription", "Fixture for the version tool"
      VALUE "InternalName", "fixture"
      VALUE "LegalCopyright", "© 2026 Mikroskopie Müller"
      VALUE "ProductName", "Orvantix Fixture"
      VALUE "OriginalFilename", "fixture.dll"
      VALUE "FileVersion", "3.1.0.116"
      VALUE "ProductVersion", "3.2.5.7"
      VALUE "Comments", "Größe: 5 µm, 20 °C, x²"
      VALUE "LegalTrademarks", "Orvantix® is a trademark"
      VALUE "PrivateBuild", "built by Renée"
    END
    BLOCK "040704E4"
    BEGIN
      VALUE "CompanyName", "Zweite Firma"
      VALUE "FileDescription", "Zweite Sprache"
      VALUE "InternalName", "zweite"
      VALUE "LegalCopyright", "keines"
      VALUE "ProductName", "Zweites Produkt"
      VALUE "SpecialBuild", "nur deutsch"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1252, 0x407, 1252
  END
END
RC

x86_64-w64-mingw32-windres --preprocessor=cpp -c 65001 -i "$work/version.rc" -O coff -o "$work/version.o"
# A DLL of resources only: no code, no entry point.
x86_64-w64-mingw32-ld --dll -e 0 -o "$out" "$work/version.o"
