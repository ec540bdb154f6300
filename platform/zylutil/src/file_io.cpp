// Loading and saving small parameter files through the caller's callback.
#include "zylutil/file_io.h"

#include "zylutil/file_layer.h"

#include <win/profile.h>

#include "param_file_dialog.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zylutil_file_io {

namespace fs = std::filesystem;

// The folder of the record's files.
fs::path folderOf(const tagDLGFILEIO& record) {
    // A folder in the record wins over the configuration subfolder. As runCallback fills szFolder
    // after a success, a later call with the same record starts in that folder.
    if (record.szFolder[0] != '\0') return fs::path(record.szFolder);
    return fs::path(winConfigFolder()) / (record.pszSubfolder ? record.pszSubfolder : "");
}

bool isDefaultName(const fs::path& file) {
    const std::string stem = file.stem().string();
    static const char kDefault[] = "default";
    // sizeof counts the closing null, so 8 - 1 = 7 letters are compared, in either case.
    if (stem.size() != sizeof kDefault - 1) return false;
    for (size_t i = 0; i < stem.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(stem[i])) != kDefault[i]) return false;
    return true;
}

// The file of `name` in the record's folder: the default extension added
// when the name has none; with DLGFIO_DEFAULTNAME, '$' first in the
// extension of a file named "default". A name with a full path keeps it.
std::string fileOf(const tagDLGFILEIO& record, const std::string& name) {
    fs::path path = folderOf(record) / name;
    if (!path.has_extension() && record.pszDefExt && *record.pszDefExt) path += std::string(".") + record.pszDefExt;
    // The size test needs a character after the dot: "default.par" becomes "default.$ar", while
    // "default." stays as it is.
    if ((record.wFlags & DLGFIO_DEFAULTNAME) && isDefaultName(path) && path.extension().string().size() > 1) {
        std::string extension = path.extension().string();
        extension[1] = '$';
        path.replace_extension(extension);
    }
    return path.string();
}

// Runs the callback on the open file; true when it handled the file.
bool runCallback(tagDLGFILEIO& record, DLGFILEIOPROC callback, const std::string& path, bool save) {
    std::error_code error;
    // Saving creates missing folders; an error here is not reported, but the open below then
    // fails. Loading a named file that does not exist ends quietly, before fileDoOpen could show
    // its message.
    if (save)
        fs::create_directories(fs::path(path).parent_path(), error);
    else if ((record.wFlags & DLGFIO_NAMED) && !fs::exists(path, error))
        return false;
    record.hFile = fileDoOpen(path.c_str(), save ? FILE_WRITE : FILE_READ);
    if (record.hFile == -1) return false;
    // The callback finds the open handle in hFile. The file is closed here whatever it answers, so
    // it must not close the handle itself, and hFile goes back to -1.
    const int handled = callback(save ? DLGFIO_WRITE : DLGFIO_READ, &record);
    fileDoClose(record.hFile);
    record.hFile = -1;
    // An answer below 1 means not handled; a file being saved is then deleted, so no half-written
    // one stays behind.
    if (handled < 1) {
        if (save) std::remove(path.c_str());
        return false;
    }
    const fs::path used(path);
    // Only a success changes the record's name and folder, which then hold the full path and its
    // folder.
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", path.c_str());
    std::snprintf(record.szFolder, sizeof record.szFolder, "%s", used.parent_path().string().c_str());
    return true;
}

// The parameter-file dialog on the record's folder: DLGFIO_LOADED,
// DLGFIO_SAVED or 0.
int askUser(HWND parent, tagDLGFILEIO& record, DLGFILEIOPROC callback) {
    param_file_dialog::Listing listing;
    listing.folder = folderOf(record).string();
    listing.extension = record.pszDefExt ? record.pszDefExt : "";
    listing.title = (record.wFlags & DLGFIO_TITLE) && record.pszTitle ? record.pszTitle : "Load/Save";
    fs::path start(record.szFileName);
    // The default extension is hidden in the dialog and added again by fileOf: with "par", "a.par"
    // is offered as "a", but "a.txt" keeps its ending.
    if (!listing.extension.empty() && start.extension() == "." + listing.extension) start.replace_extension();
    listing.name = start.string();
    // Builds the load or save action: it returns done on success and 0 otherwise. It refers to the
    // caller's record, so it must not outlive askUser.
    auto operation = [&record, callback](bool save, int done) {
        return [&record, callback, save, done](const std::string& name) {
            return runCallback(record, callback, fileOf(record, name), save) ? done : 0;
        };
    };
    // An action whose flag is missing stays unset in the listing.
    if (record.wFlags & DLGFIO_LOAD) listing.load = operation(false, DLGFIO_LOADED);
    if (record.wFlags & DLGFIO_SAVE) listing.save = operation(true, DLGFIO_SAVED);
    listing.remove = [&record](const std::string& name) {
        std::error_code error;
        return fs::remove(fileOf(record, name), error);
    };
    const int result = param_file_dialog::run(parent, listing, nullptr);
    return result == DLGFIO_LOADED || result == DLGFIO_SAVED ? result : 0;
}

}  // namespace zylutil_file_io

// Returns -1 for a missing record or callback, 0 when nothing was loaded or saved, otherwise
// DLGFIO_LOADED or DLGFIO_SAVED. Without DLGFIO_ASK the record must name the file and give a
// direction.
extern "C" int dlgDoFileIO(HWND parent, tagDLGFILEIO* record, DLGFILEIOPROC callback) {
    using namespace zylutil_file_io;
    if (record == nullptr || callback == nullptr) return -1;
    record->hFile = -1;
    if (record->wFlags & DLGFIO_ASK) return askUser(parent, *record, callback);
    if (!(record->wFlags & DLGFIO_NAMED) || !(record->wFlags & (DLGFIO_LOAD | DLGFIO_SAVE))) return 0;
    // With both flags set, loading wins.
    const bool save = !(record->wFlags & DLGFIO_LOAD);
    if (!runCallback(*record, callback, fileOf(*record, record->szFileName), save)) return 0;
    return save ? DLGFIO_SAVED : DLGFIO_LOADED;
}
