// The save dialog of an image buffer: where and in which format to save
// it, then the save, which says why when it fails.
#include "base_module.h"
#include "image_formats.h"
#include "resource.h"
#include "zylbase/documents.h"
#include "zylbase/file_filters.h"
#include "zylbase/file_types.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

#include <afx/commdlg.h>
#include <afx/winapp.h>
#include <kpx/buffers.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <string>

namespace {

using zylbase_image_formats::ImageFormat;

// The dialog keeps its folder and the type chosen last.
constexpr WORD kImageFolderSlot = 1;
constexpr const char* kSection = "FileDialogs";
constexpr const char* kTypeKey = "ImageSaveType";
constexpr int kCompression = 4;  // TIFF: the compression set; other formats: quality

std::string textOf(WORD buffer, bool fileName) {
    char text[MAX_PATH] = "";
    if (fileName)
        imgGetFileName(buffer, text, sizeof text);
    else
        imgGetPropStr(buffer, IMGPROP_TITLE, text, sizeof text);
    return text;
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the dialog offers: the buffer's file, else its title as a
// file name.
std::string proposedName(WORD buffer) {
    const std::string file = textOf(buffer, true);
    if (!file.empty()) return file;
    std::string title = textOf(buffer, false);
    std::replace(title.begin(), title.end(), '/', '_');
    return title;
}

// The type offered: that of the proposed name's extension, else the one
// chosen last.
int proposedType(const std::string& name) {
    const int ofName = zylbase_image_formats::indexOfWritten(zylbase_image_formats::formatOfFileName(name.c_str()));
    if (ofName) return ofName;
    const int last = appGetProfileInt(kSection, kTypeKey, 1, 1);
    return zylbase_image_formats::writtenFormat(last) ? last : 1;
}

// The chosen path with the extension of the chosen type unless it names a
// format that is written already.
std::string withExtension(std::string path, int type) {
    const ImageFormat* named = zylbase_image_formats::formatOfFileName(path.c_str());
    const ImageFormat* chosen = zylbase_image_formats::writtenFormat(type);
    if ((!named || !named->written) && chosen) path += chosen->extensions[0];
    return path;
}

// The buffer now stands for the file.
void becomeFile(WORD buffer, const std::string& path) {
    imgSetFileName(buffer, path.c_str());
    imgSetPropStr(buffer, IMGPROP_TITLE, nameOf(path).c_str());
    imgSetPropWord(buffer, IMGPROP_MODIFIED, 0);
    menuAddToRecentFileList(path.c_str(), 0);
}

}  // namespace

extern "C" WORD imgSaveDialog(WORD buffer) {
    if (bmpGetType(buffer) == 0) return 0;
    const std::string filter = sysGetDialogFilter(SYSFF_IMAGE_SAVE_FILES), proposed = proposedName(buffer);
    const int type = proposedType(proposed);
    const ImageFormat* format = zylbase_image_formats::writtenFormat(type);
    CWinApp* app = AfxGetApp();
    CFileDialog dialog(FALSE, format->extensions[0] + 1, proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter.c_str(), app ? app->m_pMainWnd : nullptr);
    dialog.m_nFilterIndex = type;
    char title[64] = "";
    ::LoadString(zylbase::baseInstance(), IDS_SAVE_IMAGE_TITLE, title, sizeof title);
    dialog.m_strTitle = title;
    char folder[MAX_PATH] = "";
    if (proposed.find('/') == std::string::npos && sysGetDlgDir(kImageFolderSlot, 0, folder, sizeof folder))
        dialog.m_strInitialDir = folder;
    if (dialog.DoModal() != IDOK) return 2;
    const std::string path = withExtension(dialog.GetPathName().GetString(), dialog.m_nFilterIndex);
    appWriteProfileInt(kSection, kTypeKey, dialog.m_nFilterIndex, 1);
    sysSetDlgDir(kImageFolderSlot, 0, static_cast<LPCSTR>(dialog.GetFolderPath()));
    if (!imgSave(buffer, path.c_str(), kCompression)) {
        utlWarning(zylbase::baseInstance(), nullptr, IDS_IMAGE_NOT_SAVED, MB_OK | MB_ICONSTOP, path.c_str(), imgGetFileProblem());
        return 2;
    }
    becomeFile(buffer, path);
    return 1;
}
