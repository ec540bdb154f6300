// The image and spectrum files of a workspace ([ImageFiles],
// [SpectraFiles]) and the layout of the imaging engine's monitors
// ([Monitor1], [Monitor2], MonFocus).
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <kpx/monitors.h>
#include <kpx/views.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>

#include "bar_states_internal.h"
#include "optional_calls.h"
#include "workspace_internal.h"
#include "workspace_records.h"
#include "zylmain/documents.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace workspace_files {

constexpr const char* kImageSection = "ImageFiles";
constexpr const char* kSpectraSection = "SpectraFiles";
constexpr WORD kImageItems = 1;
constexpr WORD kGraphItems = 2;
// The longest monitor line or image list that loadMonitors reads, without the closing zero.
constexpr int kMaxListText = 256;

// The files of one kind: the section, the document type of its windows and
// the image manager's item type of its sub-documents.
struct FileKind {
    // One kind of file is described here so that images and spectra share the same save and load
    // code.
    const char* section;
    WORD documentType;
    WORD itemType;
};

struct SubDocument {
    HWND window;
    DWORD subDoc;
};

// With DOCENUM_SUBDOCS the same window comes once for each of its sub-documents, so the pair is
// kept.
BOOL CALLBACK collectSubDocument(HWND window, DWORD subDoc, LPARAM lParam) {
    reinterpret_cast<std::vector<SubDocument>*>(lParam)->push_back({window, subDoc});
    return TRUE;
}

std::string numberedKey(const char* word, DWORD number) {
    return word + std::to_string(number);
}

void writeNumber(const char* file, const char* section, const char* key, DWORD value) {
    appWriteProfileString(section, key, std::to_string(value).c_str(), file, nullptr);
}

void saveSubDocuments(const tagMHWORKSPACE& record, const FileKind& kind, HWND first) {
    const char* file = record.pszPath;
    // Cleared even when no window of the kind is open, so that no files from an earlier save
    // remain.
    appWriteProfileString(kind.section, nullptr, nullptr, file, nullptr);
    if (!first) return;
    std::vector<SubDocument> subDocs;
    docEnum(collectSubDocument, reinterpret_cast<LPARAM>(&subDocs), kind.documentType, DOCENUM_SUBDOCS);
    // The key carries the sub-document's own number, not a running count: if 1 and 4 have files,
    // the keys are \"File1\" and \"File4\", and loading puts them back in the same places.
    for (const SubDocument& sub : subDocs) {
        tagWORKSPACEDOC veto{};
        veto.dwOne = 1;
        veto.hWnd = sub.window;
        veto.dwSubDoc = sub.subDoc;
        veto.dwType = kind.documentType;
        std::snprintf(veto.szPath, sizeof veto.szPath, "%s", workSpaceDocumentPath(sub.window, sub.subDoc).c_str());
        // A refused sub-document is left out, and so is one without a path, even when the callback
        // emptied it.
        if (record.pfnCallback && !record.pfnCallback(&veto, record.dwParameter)) continue;
        veto.szPath[sizeof veto.szPath - 1] = '\0';
        if (!veto.szPath[0]) continue;
        appWriteProfilePaths(kind.section, numberedKey("File", sub.subDoc).c_str(), veto.szPath, file, nullptr);
        // The range is tested before the number is narrowed to WORD; a larger one would otherwise
        // ask about a different image.
        if (kind.itemType == kImageItems && sub.subDoc <= 0xFFFF && imgHasInvalidPath(WORD(sub.subDoc)))
            writeNumber(file, kind.section, numberedKey("Props", sub.subDoc).c_str(), 1);
    }
    writeNumber(file, kind.section, "ActiveSubDoc", docGetActiveSubDoc(first));
}

void saveMonitors(const char* file) {
    const int monitors = monGetCount();
    // Both sections are cleared each time, also for a monitor that isn't there now; its old layout
    // would otherwise stay in the file.
    for (int n = 1; n <= 2; ++n) {
        const std::string section = "Monitor" + std::to_string(n);
        appWriteProfileString(section.c_str(), nullptr, nullptr, file, nullptr);
        if (n > monitors) continue;
        int columns = 0, rows = 0;
        monGetGrid(n, &columns, &rows);
        // The call without a buffer only counts the views, and a negative answer is taken as 0.
        // The second call fills a list of that size and may give fewer entries, so count limits
        // what is written.
        const int views = std::max(monGetImageList(n, nullptr, 0), 0);
        char text[64];
        std::snprintf(text, sizeof text, "%u,%u,%u", unsigned(columns), unsigned(rows), unsigned(views));
        appWriteProfileString(section.c_str(), "MonProps", text, file, nullptr);
        std::vector<WORD> list(static_cast<size_t>(views));
        const int count = views ? monGetImageList(n, list.data(), views) : 0;
        std::string joined;
        // The comma goes before each entry but the first: images 3, 1 and 2 give \"3,1,2\", and no
        // images give an empty text.
        for (int i = 0; i < count; ++i) joined += (i ? "," : "") + std::to_string(list[size_t(i)]);
        appWriteProfileString(section.c_str(), "ImageList", joined.c_str(), file, nullptr);
    }
    char focus[64];
    std::snprintf(focus, sizeof focus, "%u,%u", unsigned(monGetFocus()), unsigned(viewGetFocus()));
    appWriteProfileString(kImageSection, "MonFocus", focus, file, nullptr);
}

// "File<b>" keys: the number b (1 to 65535); 0 for any other key.
DWORD fileNumber(const std::string& key, const char* word) {
    // The word may be in any letter case, but the number must be written just as numberedKey
    // writes it: \"file7\" gives 7, while \"File07\" reads as 7, does not match \"7\" and gives 0.
    // So the key built from the number later names the same entry.
    const size_t length = std::strlen(word);
    if (key.size() <= length || strncasecmp(key.c_str(), word, length) != 0) return 0;
    long long number = 0;
    if (parseNumberList(key.c_str() + length, 1, 0xFFFF, &number, 1) != 1) return 0;
    if (std::to_string(number) != key.substr(length)) return 0;
    return DWORD(number);
}

// Files that can't be placed or loaded are collected in missing with their number, and the loop
// goes on with the next.
void loadSubDocuments(const char* file, const FileKind& kind, HWND window, MissingFiles& missing) {
    const SectionLines lines = readSection(file, kind.section);
    const DWORD count = imageManagerItemCount(kind.itemType);
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const DWORD number = fileNumber(line.substr(0, equals), "File");
        if (number == 0) continue;
        char path[MAX_PATH] = "";
        // The line only supplies the number. The path is read again through appGetProfilePaths,
        // the counterpart of the call that wrote it.
        appGetProfilePaths(kind.section, numberedKey("File", number).c_str(), "", path, sizeof path, file, nullptr);
        if (!path[0]) continue;
        // Without a page of that item type the image manager knows no
        // count: the load itself finds out whether the number exists.
        if (!window || (count && number > count)) {
            missing.emplace_back(path, number);
            continue;
        }
        // A file that already stands in its sub-document is not loaded again.
        if (workSpaceDocumentPath(window, number) == path) continue;
        BOOL loaded;
        {
            // The inner block ends the quiet state as soon as the load is over, before its result
            // is dealt with.
            QuietLoads quiet;
            loaded = docLoad(path, number);
        }
        if (!loaded) {
            missing.emplace_back(path, number);
            continue;
        }
        // The mark that saveSubDocuments stored for an image is set again once the image is
        // loaded.
        if (kind.itemType == kImageItems &&
            (sectionInt(lines, numberedKey("Props", number).c_str(), 0) & 1))
            imgSetInvalidPath(WORD(number), TRUE);
    }
    const int active = sectionInt(lines, "ActiveSubDoc", 0);
    // Done after all loads, as these may change the active sub-document. A count of 0 means
    // unknown, so the number is then passed on without an upper limit.
    if (window && active > 0 && (!count || DWORD(active) <= count)) docSetActiveSubDoc(window, DWORD(active));
}

void loadMonitors(const char* file) {
    const int items = imageManagerItemCount(kImageItems);
    for (int n = 1; n <= monGetCount() && n <= 2; ++n) {
        const std::string section = "Monitor" + std::to_string(n);
        char text[kMaxListText + 1] = "";
        appGetProfileString(section.c_str(), "MonProps", "", text, sizeof text, file, nullptr);
        int columns = 2, rows = 2, views = 0;
        // An empty or unreadable line leaves this monitor as it is.
        if (!parseMonitorProps(text, columns, rows, views)) continue;
        // When the stored grid is a single view, the image of the focused view on this monitor is
        // noted before the grid changes and shown again after it. 0xFFFF stands for no image to
        // bring back.
        const int focused = viewGetFocus();
        WORD shown = 0xFFFF;
        if (columns == 1 && rows == 1 && focused && viewGetMonitor(focused) == n) shown = viewGetImage(focused);
        monSetGrid(n, columns, rows);
        if (shown != 0xFFFF) opSetDisplay(shown);
        if (views > 0) {
            appGetProfileString(section.c_str(), "ImageList", "", text, sizeof text, file, nullptr);
            // The present number of images is handed over too, so the list is read against what is
            // loaded now and not against what was there at the save.
            const std::vector<WORD> list = parseImageList(text, views, items);
            if (!list.empty()) monSetImageList(0, int(list.size()), list.data());
        }
    }
    char text[64] = "";
    appGetProfileString(kImageSection, "MonFocus", "", text, sizeof text, file, nullptr);
    long long focus[2]{};
    // Both numbers are needed; with only one, the focus stays where it is. The monitor is set
    // before the view, and each only if it differs.
    if (parseNumberList(text, 0, 0xFFFF, focus, 2) != 2) return;
    if (focus[0] != monGetFocus()) monSetFocus(int(focus[0]));
    if (focus[1] != viewGetFocus()) viewSetFocus(int(focus[1]));
}

}  // namespace workspace_files

void saveWorkSpaceFiles(const tagMHWORKSPACE& record) {
    const DWORD flags = record.dwFlags;
    if (flags & WSF_IMAGEFILES)
        workspace_files::saveSubDocuments(record, {workspace_files::kImageSection, DOCTYPE_VIEWPORT, workspace_files::kImageItems}, docGetActiveImage());
    // Must follow the images: saveSubDocuments clears the image section, and saveMonitors then
    // adds MonFocus to it. In the other order the focus would be deleted again.
    if (!(flags & WSF_NOMONITORS)) workspace_files::saveMonitors(record.pszPath);
    if (flags & WSF_SPECTRUMFILES)
        workspace_files::saveSubDocuments(record, {workspace_files::kSpectraSection, DOCTYPE_SPECTRUM, workspace_files::kGraphItems}, docGetFirstWindow(DOCTYPE_SPECTRUM));
}

// The flags choose the same parts as in saving. Images are loaded before the monitors, because the
// monitor lists name images by number.
void loadWorkSpaceFiles(const char* file, DWORD flags, MissingFiles& missing) {
    if (flags & WSF_IMAGEFILES)
        workspace_files::loadSubDocuments(file, {workspace_files::kImageSection, DOCTYPE_VIEWPORT, workspace_files::kImageItems}, docGetActiveImage(), missing);
    if (!(flags & WSF_NOMONITORS)) workspace_files::loadMonitors(file);
    if (flags & WSF_SPECTRUMFILES)
        workspace_files::loadSubDocuments(file, {workspace_files::kSpectraSection, DOCTYPE_SPECTRUM, workspace_files::kGraphItems}, docGetFirstWindow(DOCTYPE_SPECTRUM),
                         missing);
}

}  // namespace zylmain
