/*
 * Builds the type list of the File Open dialog from several sources, shows the dialog and opens
 * what was chosen. kindLines gathers the image formats, spectra, document templates and the host's
 * own kinds as FilterLine records; dialogFilter joins them into one filter string.
 * runFileOpenDialog keeps the chosen type's index in the profile and passes each path to
 * openChosenFile, which picks the way to open it by its extension.
 */
#include "open_command.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "afx/commdlg.h"
#include "afx/docmanager.h"
#include "afx/doctemplate.h"
#include "afx/winapp.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "resource.h"
#include "zylbase/file_filters.h"
#include "zylbase/file_preview.h"
#include "zylbase/file_types.h"
#include "zylmain/workspaces.h"

namespace host {
namespace {

constexpr const char* kProfileSection = "Host";
constexpr const char* kTypeKey = "OpenFileType";
// The image database module's command that opens the archive it is given.
constexpr UINT kOpenImageDatabase = 3461;

// One entry of the type list. The patterns are joined by semicolons without spaces, which
// patternIn and dialogFilter rely on.
struct FilterLine {
    std::string description;  // "TIFF images (*.tif;*.tiff)"
    std::string patterns;     // "*.tif;*.tiff"
};

// The lines of a filter whose pairs end in `separator`, up to `limit`
// lines. The text is the caller's to free.
std::vector<FilterLine> linesOf(const char* text, char separator, size_t limit) {
    std::vector<FilterLine> lines;
    std::vector<std::string> parts;
    for (const char* at = text; at && *at && lines.size() < limit;) {
        const char* end = std::strchr(at, separator);
        // A piece counts only when a separator closes it: "A|*.a|B|*.b" yields just the line of A.
        // The empty piece before a doubled separator at the end never finds a partner and is
        // dropped.
        if (!end) break;
        parts.emplace_back(at, end);
        at = end + 1;
        if (parts.size() == 2) {
            lines.push_back({parts[0], parts[1]});
            parts.clear();
        }
    }
    return lines;
}

// The image formats the engine loads, DICOM among them (without "All files").
std::vector<FilterLine> imageLines() {
    std::vector<FilterLine> lines = linesOf(sysGetDialogFilter(SYSFF_IMAGE_FILES).c_str(), '|', SIZE_MAX);
    // The last line is the "All files" entry; dialogFilter puts the host's own at the very end
    // instead.
    if (!lines.empty()) lines.pop_back();
    return lines;
}

// The spectra's group line, when the spectrum module registered it.
std::vector<FilterLine> spectrumLines() {
    LPSTR text = sysGetGroupFilterString(SYSFT_LOAD | SYSFT_WITHGROUPS | SYSFT_ALWAYS);
    // The limit of 1 keeps the group line and drops the lines after it. The pieces are copied, so
    // the text can be freed right after.
    std::vector<FilterLine> lines = linesOf(text, '|', 1);
    std::free(text);
    return lines;
}

bool patternIn(const std::vector<FilterLine>& lines, const std::string& pattern) {
    return std::any_of(lines.begin(), lines.end(), [&](const FilterLine& line) {
        // With semicolons round both sides only whole patterns match, so "*.tif" is not found in
        // "*.tiff". The comparison is case-sensitive.
        return (";" + line.patterns + ";").find(";" + pattern + ";") != std::string::npos;
    });
}

// The document templates' types that no line names yet.
std::vector<FilterLine> templateLines(CWinApp& app, const std::vector<FilterLine>& named) {
    std::vector<FilterLine> lines;
    for (POSITION pos = app.m_pDocManager ? app.m_pDocManager->GetFirstDocTemplatePosition() : nullptr; pos;) {
        CDocTemplate* docTemplate = app.m_pDocManager->GetNextDocTemplate(pos);
        CString name, extension;
        if (!docTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
            !docTemplate->GetDocString(extension, CDocTemplate::filterExt) || extension.IsEmpty())
            continue;
        // A template's filter extension carries its dot, so ".abc" becomes "*.abc".
        const std::string pattern = "*" + std::string(extension.GetString());
        // Checking the lines collected here as well gives two templates with the same extension
        // one line, under the first one's name.
        if (!patternIn(named, pattern) && !patternIn(lines, pattern)) lines.push_back({name.GetString(), pattern});
    }
    return lines;
}

// A line of the host's strings: "description\npatterns".
FilterLine stringLine(HINSTANCE resources, UINT id) {
    char text[256] = "";
    ::LoadString(resources, id, text, sizeof text);
    const std::string both = text;
    const size_t split = both.find('\n');
    // Without a line break the whole text is the description. The test is needed because npos + 1
    // wraps to 0, which would make the whole text the patterns too.
    return {both.substr(0, split), split == std::string::npos ? std::string() : both.substr(split + 1)};
}

// Every kind the workbench opens, in the dialog's order; "All supported
// files" and "All files" come round them.
std::vector<FilterLine> kindLines(CWinApp& app) {
    std::vector<FilterLine> lines = imageLines();
    const std::vector<FilterLine> spectra = spectrumLines();
    lines.insert(lines.end(), spectra.begin(), spectra.end());
    // The templates come after images and spectra because they leave out the patterns those lines
    // already name.
    const std::vector<FilterLine> documents = templateLines(app, lines);
    lines.insert(lines.end(), documents.begin(), documents.end());
    lines.push_back(stringLine(app.m_hInstance, IDS_OPEN_WORKSPACES));
    lines.push_back(stringLine(app.m_hInstance, IDS_OPEN_IMAGE_DATABASES));
    return lines;
}

std::string dialogFilter(CWinApp& app) {
    const std::vector<FilterLine> kinds = kindLines(app);
    std::string all;
    for (const FilterLine& line : kinds)
        for (size_t at = 0; at <= line.patterns.size();) {
            // The last pattern has no semicolon after it, so its end is clamped to the length. For
            // "*.tif;*.tiff" the ends are 5 and 12; then `at` is 13, beyond the length of 12, and
            // the loop stops.
            const size_t end = std::min(line.patterns.find(';', at), line.patterns.size());
            const std::string pattern = line.patterns.substr(at, end - at);
            // A pattern that several kinds share enters the combined list once.
            if (!pattern.empty() && (";" + all + ";").find(";" + pattern + ";") == std::string::npos)
                all += (all.empty() ? "" : ";") + pattern;
            at = end + 1;
        }
    char text[64] = "";
    ::LoadString(app.m_hInstance, IDS_OPEN_ALL_SUPPORTED, text, sizeof text);
    std::string filter = std::string(text) + "|" + all + "|";
    for (const FilterLine& line : kinds) filter += line.description + "|" + line.patterns + "|";
    const FilterLine everything = stringLine(app.m_hInstance, IDS_OPEN_ALL_FILES);
    // The doubled bar closes the filter string, as CFileDialog expects.
    return filter + everything.description + "|" + everything.patterns + "||";
}

// Each line contributes two bars and the end one more, so 4 lines have 9 bars and (9 - 1) / 2
// gives 4.
int typeCount(const std::string& filter) { return int(std::count(filter.begin(), filter.end(), '|') - 1) / 2; }

bool hasExtension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    // Case is ignored, so "A.WOS" matches ".wos"; a path that is nothing but the extension does
    // not match.
    return path.size() > n && strcasecmp(path.c_str() + path.size() - n, extension) == 0;
}

bool openImageDatabase(CWinApp& app, const std::string& path) {
    // The record points to the list, the list to the argument and the argument to the path's text,
    // so all of them must live until HOSASendCommand returns.
    const tagHOSAARG argument{TRUE, 0, path.c_str()};
    const tagHOSAARGS list{1, &argument};
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = kOpenImageDatabase;
    record.nFlags = HOSACMD_ARGUMENTS;
    record.hOwner = app.m_pMainWnd ? app.m_pMainWnd->m_hWnd : nullptr;
    record.lArgument = reinterpret_cast<LPARAM>(&list);
    return HOSASendCommand(&record) == 1;
}

}  // namespace

unsigned long loadWorkspaceFile(const std::string& path) {
    const DWORD closed = appCloseActiveWorkSpace(path.c_str(), 0);
    // Both 0 and 1 let the loading go on; with any other result the new workspace is not loaded.
    if (closed != 0 && closed != 1) return closed;
    const DWORD loaded = appLoadWorkSpace(path.c_str(), 0, 0);
    if (loaded == 1) appSetActiveWorkSpace(path.c_str(), TRUE);
    return loaded;
}

bool openChosenFile(CWinApp& app, const std::string& path) {
    // These two extensions are settled before the document templates are asked, so a template for
    // either would not be reached from here.
    if (hasExtension(path, ".wos")) return loadWorkspaceFile(path) == 1;
    if (hasExtension(path, ".oar")) return openImageDatabase(app, path);
    return app.OpenDocumentFile(path.c_str()) != nullptr;
}

void runFileOpenDialog(CWinApp& app) {
    const std::string filter = dialogFilter(app);
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER |
                           OFN_ENABLETEMPLATE | OFN_ENABLEHOOK,
                       filter.c_str(), app.m_pMainWnd);
    // The base library's preview beside the list: images, and documents
    // through their modules.
    dialog.m_ofn.hInstance = dlgGetPreviewInstance();
    // The template is looked up in the module set as hInstance, so the two fields must be changed
    // together.
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    dialog.m_ofn.lpfnHook = &dlgPreviewHookProc;
    // The index counts from 1. The list can be shorter than when the index was stored, so 9 with
    // only 7 types becomes 7. The host's own lines keep the count above zero, which the clamp
    // needs.
    dialog.m_nFilterIndex = std::clamp(int(app.GetProfileInt(kProfileSection, kTypeKey, 1)), 1, typeCount(filter));
    if (dialog.DoModal() != IDOK) return;
    app.WriteProfileInt(kProfileSection, kTypeKey, dialog.m_nFilterIndex);
    // All paths are read from the dialog before the first file opens. A file that does not open
    // does not stop the ones after it.
    std::vector<std::string> paths;
    for (POSITION at = dialog.GetStartPosition(); at;) paths.emplace_back(dialog.GetNextPathName(at).GetString());
    for (const std::string& path : paths) openChosenFile(app, path);
}

}  // namespace host
