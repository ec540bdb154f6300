// Command 3508: the export settings, the questions before a run, the
// export dialog (143) and the macro form without dialog.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "busy_scope.h"
#include "document.h"
#include "export_dialog.h"
#include "export_records.h"
#include "hosa/arguments.h"
#include "macro_lines.h"
#include "open_documents.h"
#include "texts.h"
#include "util.h"
#include "zylutil/files.h"
#include "zylutil/profile.h"

namespace fs = std::filesystem;

namespace arc_export_command {

// Every profile read and write here passes this same number, so the folder and documents switch
// stored by one run are what storedSettings finds for the next.
constexpr int kProfile = 3;

std::string section() { return arcUtil().GetString(4000); }

// The text passes through a buffer of MAX_PATH bytes, so a longer stored value cannot come back
// whole.
std::string profileText(const char* sectionName, const char* key, const std::string& defaultValue) {
    char value[MAX_PATH] = {};
    appGetProfileString(sectionName, key, defaultValue.c_str(), value, sizeof value, kProfile);
    return value;
}

// The folder falls back in steps: "DbExportPath", then the general "ImagePath", then Images below
// the home folder. With HOME=/home/x and neither key stored the result is /home/x/Images; without
// HOME it is /Images.
ArcExportSettings storedSettings() {
    const std::string own = section();
    const char* home = std::getenv("HOME");
    const std::string images = profileText("System", "ImagePath", (fs::path(home ? home : "/") / "Images").string());
    ArcExportSettings s;
    s.folder = profileText(own.c_str(), "DbExportPath", images);
    s.askLimit = appGetProfileInt(own.c_str(), arcUtil().GetString(4061).c_str(), 20, kProfile);
    s.includeDocuments = appGetProfileInt(own.c_str(), arcUtil().GetString(4062).c_str(), 0, kProfile) != 0;
    s.settings = static_cast<unsigned>(appGetProfileInt(own.c_str(), "ExportSettings", 0, kProfile));
    s.imageType = profileText(own.c_str(), "ExportImageType", ".*");
    return s;
}

// A macro call's values in place of the stored ones: a missing text, an
// empty one or -1 keeps the stored value.
void overrideByMacro(const tagHOSACMD* command, ArcExportSettings* s) {
    // The argument order here must match the list that arcCmdExport hands to arcRecordCommand, or
    // a recorded macro would replay with its values mixed up.
    const UINT count = HOSAGetArgCount(command);
    LONG_PTR number = -1;
    if (const char* text = HOSAGetArgText(command, 0); text && *text) s->folder = text;
    // Zero is a real value, not a missing one: it switches the documents off even when the profile
    // has them on.
    if (HOSAGetArgInt(command, 1, &number) && number != -1) s->includeDocuments = number != 0;
    if (HOSAGetArgInt(command, 2, &number) && number != -1) s->askLimit = static_cast<int>(number);
    if (const char* text = HOSAGetArgText(command, 3); text && *text) s->imageType = text;
    if (count > 4 && HOSAGetArgInt(command, 4, &number) && number != -1) s->settings = static_cast<unsigned>(number);
}

// A path that cannot be read, or is no regular file, counts as 0 bytes, so the total may come out
// low but the count goes on.
uint64_t fileSize(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
}

// The two totals over the selected records: [0] their image files, [1]
// with their attached documents too.
void countTotals(CArcDoc* doc, ArcExportTotals totals[2]) {
    arc::WaitCursor wait;
    const HDBRECORDSET rows = doc->Images();
    const std::string fileColumn = doc->GetFieldName(3, true), sizeColumn = doc->GetFieldName(15, true),
                      idColumn = doc->GetFieldName(1, true);
    // A record that cannot be reached or has no readable id ends the count; the totals then cover
    // the records before it.
    for (const int position : doc->Selection().Selected()) {
        int id = -1;
        if (dbMoveTo(rows, position) || dbGetField(rows, idColumn.c_str(), &id)) break;
        char file[261] = {};
        if (dbIsNullValue(rows, fileColumn.c_str()) != 1) dbGetField(rows, fileColumn.c_str(), file, sizeof file);
        if (file[0]) {
            // The image size comes from the database column, not from the disk. A null or negative
            // size adds 0 bytes, but the file itself is still counted.
            int size = 0;
            if (dbIsNullValue(rows, sizeColumn.c_str()) != 1) dbGetField(rows, sizeColumn.c_str(), &size);
            // Both totals take the image, because [1] includes everything in [0]. A record with an
            // image of 5000 bytes and documents of 1000 and 2000 gives 1 file and 5000 bytes in
            // [0], 3 files and 8000 bytes in [1].
            for (ArcExportTotals* t : {&totals[0], &totals[1]}) {
                ++t->files;
                t->bytes += static_cast<uint64_t>(size > 0 ? size : 0);
            }
        }
        std::string folder;
        std::error_code ec;
        if (!arcRecordDocumentsFolder(doc, id, &folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            // Subfolders are neither counted nor entered; only files directly in the documents
            // folder add to the total.
            if (entry.is_directory(ec)) continue;
            ++totals[1].files;
            totals[1].bytes += fileSize(entry.path().string());
        }
    }
}

bool folderUsable(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        arcMessageBox(4118, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return false;
    }
    return arcUtil().CanWriteDirectory(folder, true);
}

}  // namespace arc_export_command

bool arcExportTargetAccepted(const std::string& folder, uint64_t bytes) {
    using namespace arc_export_command;
    if (!folderUsable(folder)) return false;
    // The folder is stored before the disk space is compared, so one refused for lack of room is
    // still proposed the next time.
    appWriteProfileString(section().c_str(), "DbExportPath", folder.c_str(), kProfile);
    const uint64_t free = sysGetDiskFreeSpace(folder.c_str());
    // A free size of 0 does not refuse the folder; only a known, too small size does.
    if (free == 0 || free >= bytes) return true;
    // The shortage is shown in whole kilobytes, rounded down: 10240000 bytes wanted with 8192000
    // free reports 2000.
    arcMessageBox(0, arcUtil().Format(4119, static_cast<unsigned long long>((bytes - free) / 1024)).c_str(),
                  MB_OK | MB_ICONEXCLAMATION, IDOK);
    return false;
}

// A negative limit counts as 0. With a limit of 20, 20 items pass silently and 21 bring up the
// question, where No is the default button.
bool arcAskExportLimit(int limit, size_t count) {
    return count <= static_cast<size_t>(limit < 0 ? 0 : limit) ||
           arcMessageBox(0, arcUtil().Format(4120, limit).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                         IDNO) == IDYES;
}

LRESULT CALLBACK arcCmdExport(tagHOSACMD* command) {
    using namespace arc_export_command;
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    // A state query is answered before anything else, so asking whether the command is available
    // shows no message and changes nothing.
    if (HOSAAsksForState(command)) return doc ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc || !doc->Images()) return 0;
    if (doc->Selection().Selected().empty()) {
        arcMessageBox(4121, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    ArcExportSettings s = storedSettings();
    const bool byMacro = command && HOSAGetArgCount(command) > 0;
    if (byMacro) overrideByMacro(command, &s);
    const size_t selected = doc->Selection().Selected().size();
    // This first question counts records; the dialog asks again with the number of files when
    // documents are included.
    if (!arcAskExportLimit(s.askLimit, selected)) return 2;
    ArcExportTotals totals[2];
    countTotals(doc, totals);
    // The second total contains the first, so zero here means that neither images nor documents
    // were found.
    if (totals[1].files == 0) {
        arcMessageBox(4121, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 1;
    }
    // Without arguments the dialog is shown; with them it is shown only when bit 0 of nArgFlags is
    // set, and then starts with the macro's values.
    if (!byMacro || (command->nArgFlags & 1)) {
        arc::ResourceScope resources;
        CArcDlgExport dialog(s, totals);
        const INT_PTR answer = dialog.DoModal();
        if (answer != IDOK) return answer;
        // The dialog's OK has already run arcExportTargetAccepted, which is why only the branch
        // without a dialog calls it below. The limit, image type and settings bits come back as
        // they went in.
        s = dialog.Settings();
        appWriteProfileInt(section().c_str(), arcUtil().GetString(4062).c_str(), s.includeDocuments ? 1 : 0, kProfile);
    } else if (!arcExportTargetAccepted(s.folder, totals[s.includeDocuments ? 1 : 0].bytes)) {
        return 0;
    }
    ArcExportEnd end = ArcExportEnd::Complete;
    if (!arcExportRecords(doc, s.folder, s.includeDocuments, s.imageType, s.settings, &end)) {
        // A run cut short is told as such: the folder holds only part of
        // the selection.
        if (end == ArcExportEnd::Escaped || end == ArcExportEnd::DatabaseError)
            arcMessageBox(4124, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return 0;
    }
    // Only a complete run gets here, so cancelled or broken runs are not recorded. The values are
    // those really used, including changes made in the dialog.
    arcRecordCommand(3508, {s.folder, static_cast<long>(s.includeDocuments ? 1 : 0), static_cast<long>(s.askLimit),
                            s.imageType, static_cast<long>(s.settings)});
    return 1;
}
