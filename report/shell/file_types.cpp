// The report file types that the module registers with the base library:
// report documents and templates, their containers, and the group of all
// report files; opening a file of these types and the folders their
// dialogs remember.
#include "report_shell.h"

#include "rep_doc_template.h"
#include "report_module.h"

#include <afx/doctemplate.h>
#include <afx/module_state.h>
#include <zylbase/file_types.h>
#include <zylmain/documents.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>

namespace {

// The base library's registration record, zero-filled before use. Its two
// text fields name the type's resource string ("name\ndescription\n.ext"):
// the base library takes the extension from the third line and the
// description from the second.
typedef tagSYSFILETYPE tagREPFILETYPE;

constexpr WORD kReportKind = 13;
constexpr DWORD kReportFlags = 0x01002000, kFileFlags = 0x0A000000, kGroupFlags = 0x20000040;

DWORD CALLBACK repFileTypePaths(const tagSYSFILETYPE* type, LPSTR paths, DWORD store) {
    if (!type || type->wKind != kReportKind) return 1;
    if (store)
        appWriteProfilePaths("SYSTEM", "ReportPath", paths, nullptr, nullptr);
    else
        appGetProfilePaths("SYSTEM", "ReportPath", "", paths, MAX_PATH, nullptr, nullptr);
    return 0;
}

tagSYSFILECALLBACKS g_callbacks{&repOpenFileOfType, nullptr, &repFileTypePaths, {}};

}  // namespace

BOOL repRegisterFileTypes() {
    repRegisterFileType(kReportDocumentType, 201);
    repRegisterFileType(kReportTemplateType, 200);
    repRegisterFileType(kDocumentContainerType, 203);
    repRegisterFileType(kTemplateContainerType, 204);
    repRegisterFileType(kAllReportFilesType, 202);
    return TRUE;
}

BOOL repRegisterFileType(WORD type, UINT stringId) {
    CAfxResourceScope resources(repGetResourceHandle());
    tagREPFILETYPE record{};
    record.wType = type;
    record.wKind = kReportKind;
    record.dwFlags = kReportFlags;
    record.hInstance = repGetResourceHandle();
    if (type == kAllReportFilesType) {
        record.dwFlags |= kGroupFlags;
        record.dwDescriptionID = stringId;
        return sysRegisterFileType(&record, 4);
    }
    record.dwFlags |= kFileFlags;
    record.dwExtensionID = stringId;
    record.dwDescriptionID = stringId;
    record.pCallbacks = &g_callbacks;
    return sysRegisterFileType(&record, -1);
}

BOOL repUnregisterFileTypes() {
    for (WORD type : {kReportDocumentType, kReportTemplateType, kDocumentContainerType, kTemplateContainerType,
                      kAllReportFilesType})
        if (repGetFileTypeInfo(type, 0)) sysUnregisterFileType(type);
    return TRUE;
}

const void* repGetFileTypeInfo(WORD type, DWORD flags) {
    using InfoProc = const tagSYSFILETYPEINFO* (*)(WORD, DWORD);
    static InfoProc lookup = nullptr;
    if (!lookup) {
        if (HMODULE base = GetModuleHandle("zylbase.dll"))
            lookup = reinterpret_cast<InfoProc>(GetProcAddress(base, "sysGetFileTypeInfo"));
    }
    return lookup ? lookup(type, flags) : nullptr;
}

DWORD CALLBACK repOpenFileOfType(LPCSTR path, WORD, DWORD) {
    constexpr WORD kAnyType = 5;
    if (HWND open = docIsOpen(path, nullptr, kAnyType)) {
        docSetActive(open, 0);
        return TRUE;
    }
    CDocTemplate* docTemplate = repGetModule().m_docTemplate;
    if (!docTemplate || !sysExistsFile(path, 1)) return FALSE;
    CAfxResourceScope resources(repGetResourceHandle());
    return docTemplate->OpenDocumentFile(path, TRUE) != nullptr;
}
