// Curve-set files: one curve record per curve of the control, in index
// order, without header or count, loaded and saved through the utility
// library's parameter-file dialog.
#include <wem_paths.h>
#include <zylutil/file_io.h>
#include <zylutil/windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "curve_file.h"
#include "curve_handler.h"

namespace pixutil {
namespace {

constexpr DWORD kCurveFileIdentifier = 0x07112001;
constexpr WORD kCurveFileVersion = 100;
constexpr char kSubfolder[] = "Oper";

// Whether the file name, without folder and extension, is "default" in any case.
bool isDefaultName(const char* path)
{
    char name[MAX_PATH] = "";
    if (!WEM_SplitPath(path, nullptr, name, nullptr)) return false;
    static const char kDefault[] = "default";
    if (std::strlen(name) != sizeof kDefault - 1) return false;
    for (size_t i = 0; name[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kDefault[i]) return false;
    return true;
}

}  // namespace

int CBmpxCurveHandler::UseFileIO(LPCSTR path, UINT flags, LPCSTR title)
{
    tagDLGFILEIO record{};
    record.dwIdentifier = kCurveFileIdentifier;
    record.wVersion = kCurveFileVersion;
    record.wFlags = WORD(flags | (title != nullptr ? DLGFIO_TITLE : 0));
    record.pszTitle = title;
    record.pData = this;
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", path != nullptr ? path : m_lastFile);
    if (WEM_AnalizePath(record.szFileName) == WEM_PATH_FULL) {
        std::snprintf(record.szFolder, sizeof record.szFolder, "%s", record.szFileName);
        WEM_ClipFileName(record.szFolder, record.szFileName);
    } else {
        record.pszSubfolder = kSubfolder;
    }
    // The extension's last three characters, '$' first for the default set.
    const size_t length = std::strlen(m_defaultExtension);
    char extension[4] = "";
    std::snprintf(extension, sizeof extension, "%.3s", m_defaultExtension + (length > 3 ? length - 3 : 0));
    if ((flags & DLGFIO_DEFAULTNAME) && isDefaultName(record.szFileName)) extension[0] = '$';
    record.pszDefExt = extension;
    const int result = LOWORD(dlgDoFileIO(utlGetActiveFrameChild(), &record, &FileIO));
    // The record names the file used once the dialog is done with it.
    if (result == DLGFIO_LOADED || result == DLGFIO_SAVED)
        std::snprintf(m_lastFile, sizeof m_lastFile, "%s", record.szFileName);
    return result;
}

int CALLBACK CBmpxCurveHandler::FileIO(DWORD operation, tagDLGFILEIO* record)
{
    auto* handler = static_cast<CBmpxCurveHandler*>(record->pData);
    int total = 0;
    bool failed = false;
    if (operation & DLGFIO_READ) {
        if (record->dwIdentifier != kCurveFileIdentifier) return -2;
        CurveFileIn in(record->hFile);
        for (int i = 0; i < handler->Count(); ++i) {
            const int read = handler->Curve(i)->Read(in);
            failed = failed || read < 0;
            total += read > 0 ? read : 0;
        }
    } else if (operation & DLGFIO_WRITE) {
        for (int i = 0; i < handler->Count(); ++i) {
            CBmpxCurve* curve = handler->Curve(i);
            curve->ComputeTable();
            CurveFileOut out;
            curve->Write(out);
            const int written = out.WriteTo(record->hFile);
            failed = failed || written < 0;
            total += written > 0 ? written : 0;
        }
    } else {
        return 0;
    }
    return failed ? 0 : total;
}

}  // namespace pixutil
