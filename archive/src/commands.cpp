/*
 * Carries out the archive commands: creating, opening, requerying and deleting archives, inserting
 * images, following an image's link to its record and deleting selected records. Handlers answer
 * the host's state query before they change anything, and repeat the essential checks when they
 * really run. Archives open through arcOpenArchive, which uses the document template where there
 * is one and otherwise keeps the document in a list owned here. Wishes for the next open, such as
 * exclusive access or a pending password, travel through static state of CArcDoc and must be set
 * beforehand.
 */
#include "commands.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "copy_records.h"
#include "creator.h"
#include "delete_archive_dialog.h"
#include "document.h"
#include "hosa/file_events.h"
#include "hosa/arguments.h"
#include "hosa/hooks.h"
#include "insert_source.h"
#include "main_window.h"
#include "macro_lines.h"
#include "new_database_dialog.h"
#include "record_files.h"
#include "archive/links.h"
#include "kpx/buffers.h"
#include "module_state.h"
#include "texts.h"
#include "util.h"
#include "zylgal/requests.h"
#include "zylutil/paths.h"
#include "zylutil/profile.h"

namespace arc_commands {

// The archives opened without an archive window.
std::vector<std::unique_ptr<CArcDoc>>& documents() {
    // Allocated once and not destroyed at program exit; arcCloseAllArchives closes the archives
    // and empties the list.
    static auto* list = new std::vector<std::unique_ptr<CArcDoc>>;
    return *list;
}


std::string argText(const tagHOSACMD* command, UINT index) {
    // A null argument becomes an empty string, as a std::string must not be built from null.
    const char* text = HOSAGetArgText(command, index);
    return text ? text : "";
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, so two spellings of one path match. With the error code
    // passed in, a missing file yields false instead of an exception.
    return std::filesystem::equivalent(a, b, ec);
}

// The host hears of an archive opened in its window (host event 14031:
// the window, the database file, 0), as of every file opened as a
// document: the recent-database list takes it from there.
void announceOpened(CArcDoc& document) {
    // Kept in a local string because the record holds only a pointer to the text, which must stay
    // valid during the hook call.
    const std::string path = document.Paths().GetDatabaseFile(false);
    CWnd* frame = CArcUtil::GetDocFrame(&document);
    tagMHFILEOPENED record{frame ? frame->GetSafeHwnd() : nullptr, path.c_str(), 0};
    menuCallFirstHook(MH_FILEOPENED, reinterpret_cast<LPARAM>(&record));
}

// In the workbench an archive opens in its window, through the module's
// document template; an archive open already has its window activated.
CArcDoc* openInWindow(CDocTemplate* windows, const std::string& path) {
    // GetNextDoc moves the position on, which is why the loop header has no step.
    for (POSITION at = windows->GetFirstDocPosition(); at;) {
        auto* open = dynamic_cast<CArcDoc*>(windows->GetNextDoc(at));
        if (!open || !sameFile(open->Paths().GetDatabaseFile(false), path)) continue;
        if (auto* frame = dynamic_cast<CArcMainMDI*>(CArcUtil::GetDocFrame(open))) frame->MDIActivate();
        arc::setActiveDocument(open);
        return open;
    }
    CDocument* made = nullptr;
    {
        arc::ResourceScope resources;
        made = windows->OpenDocumentFile(path.c_str(), TRUE);
    }
    auto* document = dynamic_cast<CArcDoc*>(made);
    if (!document) return nullptr;
    arcRememberArchivePath(document->Paths().GetDatabaseFile(false));
    announceOpened(*document);
    arc::setActiveDocument(document);
    document->UpdateAllViews(nullptr, 0);
    return document;
}

// The image manager's current image buffer (0xFFFF: none).
WORD currentImage() { return static_cast<WORD>(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT)); }

}  // namespace arc_commands

// Returns whether opening may go on. The results -5, -4 and -3 of the first check end it with a
// message, -2 leads to the password steps, and other values let it pass. The password that ends
// the prompt is left as the pending one for the open that follows; cancelling the prompt clears
// it.
bool arcPreOpenCheck(const std::string& path, HDBDATABASE* keepOpen) {
    CArcDoc::SetCheckDone(true);
    CArcDbCreator creator;
    int result = creator.CheckArchiveFile(path, nullptr, keepOpen);
    const std::string file = std::filesystem::path(path).filename().string();
    if (result == -5) return arcMessageBox(3937, nullptr, MB_ICONSTOP, IDOK), false;
    if (result == -4) return arcMessageBox(3936, nullptr, MB_ICONSTOP, IDOK), false;
    if (result == -3) return arcMessageWithText(3917, path, MB_ICONSTOP, IDOK), false;
    if (result != -2) return true;
    // A password handed over with the open is tried first.
    if (CArcDoc::PendingPassword()[0]) {
        result = creator.CheckArchiveFile(path, CArcDoc::PendingPassword(), keepOpen);
        if (result != -2) return true;
        arcUtil().ReportDbError();
    } else {
        arcMessageWithText(3918, file, MB_ICONINFORMATION, IDOK);
    }
    char typed[20] = {};
    // Also reached after a pending password was refused, with the result still at -2. The prompt
    // comes back until the check gives another result or the user cancels.
    while (result == -2) {
        if (arcUtil().AskPassword(typed, sizeof typed) != IDOK) {
            CArcDoc::SetPendingPassword(nullptr);
            return false;
        }
        result = creator.CheckArchiveFile(path, typed, keepOpen);
        if (result == -2) arcUtil().ReportDbError();
    }
    CArcDoc::SetPendingPassword(typed);
    std::memset(typed, 0, sizeof typed);
    return true;
}

CArcDoc* arcOpenArchive(const std::string& path) {
    // An archive already in the list is only made active, so its file is not opened a second time.
    for (const auto& open : arc_commands::documents())
        if (arc_commands::sameFile(open->Paths().GetDatabaseFile(false), path)) {
            arc::setActiveDocument(open.get());
            return open.get();
        }
    // With a document template the archive lives in a window and does not enter the list; the rest
    // of the function is for running without one.
    if (CDocTemplate* windows = arcDocTemplate()) return arc_commands::openInWindow(windows, path);
    // Until push_back this pointer owns the document, so a failed Open frees it. Moving it into
    // the list leaves the object where it is, and the address given to setActiveDocument stays
    // right.
    auto document = std::make_unique<CArcDoc>();
    if (!document->Open(path)) return nullptr;
    document->SetPathName(path.c_str(), FALSE);
    arcRememberArchivePath(document->Paths().GetDatabaseFile(false));
    arc::setActiveDocument(document.get());
    arc_commands::documents().push_back(std::move(document));
    return arc_commands::documents().back().get();
}

void arcCloseAllArchives() {
    for (auto& document : arc_commands::documents()) {
        // Each document is closed and forgotten while it still exists; clear destroys them all
        // afterwards.
        document->Close();
        arc::forgetDocument(document.get());
    }
    arc_commands::documents().clear();
}

namespace arc_commands {

// Makes the image directory of a new archive its first volume, naming it
// with the user.
void makeFirstVolume(const CArcDbCreator& creator) {
    HDBWORKSPACE workspace = 0;
    HDBDATABASE database = 0;
    const std::string path = CArcUtil::JoinPath(creator.databaseDirectory, creator.GetDatabaseFileName().c_str());
    // A nonzero result from createWorkspace skips the open, so after a failure there may be no
    // workspace to close.
    if (arc::createWorkspace(&workspace) || dbOpenDatabase(&database, workspace, path.c_str(), 1, 0, ";PWD=")) {
        arcUtil().ReportDbError();
        if (workspace) dbCloseWorkspace(workspace);
        return;
    }
    CArcVolumes volumes;
    std::string markerName, markerLabel;
    // A directory that already carries a marker is left alone. Otherwise a default name is
    // offered, and the row is added only after the user agreed and the marker was written, since
    // the row stores the label that WriteMarker fills in.
    if (volumes.OpenTable(database) && volumes.Load() &&
        !CArcVolumes::ReadMarker(creator.imageDirectory, &markerName, &markerLabel)) {
        std::string name = volumes.MakeDefaultVolumeName(creator.name, 1);
        if (volumes.AskVolumeName(creator.imageDirectory, &name) == IDOK &&
            volumes.WriteMarker(creator.imageDirectory, name, creator.archiveId, &markerLabel))
            volumes.AddVolumeRow(name, markerLabel, nullptr);
    }
    // Closed from the inside out: table, database, workspace.
    volumes.CloseTable();
    dbCloseDatabase(database);
    dbCloseWorkspace(workspace);
}

}  // namespace arc_commands

LRESULT CALLBACK arcCmdNewArchive(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) return HOSASTATE_ENABLED;
    // Taken before the new archive opens, because arcOpenArchive makes that one active while the
    // records are still to be copied from this one.
    CArcDoc* active = CArcUtil::GetActiveDoc();
    const UINT count = HOSAGetArgCount(command);
    const bool showDialog = count == 0 || (command->nArgFlags & 1);
    // Passwords never travel in macros (recorded macros would carry them
    // in clear): a sixth argument is refused.
    if (count > 5) return 0;
    arcUserSettings().Load();
    CArcDbCreator creator;
    bool fromActiveArchive = false;
    if (count > 0) {
        creator.name = arc_commands::argText(command, 0);
        creator.databaseDirectory = arc_commands::argText(command, 1);
        creator.imageDirectory = arc_commands::argText(command, 2);
        creator.structureSource = arc_commands::argText(command, 3);
        // Stays -1 when the argument is missing. Both -1 and 0 mean that the active archive is not
        // the source, which fits the 1 or -1 recorded at the end.
        LONG_PTR fromActive = -1;
        HOSAGetArgInt(command, 4, &fromActive);
        fromActiveArchive = fromActive != -1 && fromActive != 0;
        // Without the dialog nothing can supply a name later, so it must come with the command.
        if ((!showDialog && creator.name.empty()) || (fromActiveArchive && !active)) return 0;
        if (creator.databaseDirectory.empty()) creator.databaseDirectory = arcUserSettings().databaseDirectory;
        if (creator.imageDirectory.empty()) creator.imageDirectory = arcUserSettings().databaseDirectory;
    } else {
        creator.databaseDirectory = arcUserSettings().databaseDirectory;
        creator.imageDirectory = arcUserSettings().imageDirectory;
    }
    if (showDialog) {
        arc::ResourceScope resources;
        CArcDlgNewDatabase dialog;
        dialog.name = creator.name;
        dialog.databaseDirectory = creator.databaseDirectory;
        dialog.imageDirectory = creator.imageDirectory;
        dialog.structureSource = creator.structureSource;
        dialog.fromActiveArchive = fromActiveArchive;
        dialog.activeArchive = active;
        if (dialog.DoModal() != IDOK) return 0;
        creator.name = dialog.name;
        creator.databaseDirectory = dialog.databaseDirectory;
        creator.imageDirectory = dialog.imageDirectory;
        creator.structureSource = dialog.structureSource;
        creator.structurePassword = dialog.password;
        // The creator has its own copy by now, so the dialog's text can go.
        arc::wipeText(dialog.password);
        fromActiveArchive = dialog.fromActiveArchive != 0;
    }
    if (creator.databaseDirectory.empty()) return 0;
    const std::string section = arcUtil().GetString(4000);
    // A nonzero profile entry turns the question off. Otherwise only Yes goes on, and No is the
    // default button.
    if (!appGetProfileInt(section.c_str(), "SkipRemovableWarningOnNew", 0, 2) &&
        CArcUtil::IsRemovablePath(creator.databaseDirectory) &&
        arcMessageBox(3996, nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDNO) != IDYES)
        return 0;
    const std::string path = CArcUtil::JoinPath(creator.databaseDirectory, creator.GetDatabaseFileName().c_str());
    struct stat st {};
    // A successful stat means that the name is taken; the command stops rather than replace the
    // file.
    if (::stat(path.c_str(), &st) == 0) {
        arcMessageWithText(3909, path, MB_ICONSTOP, IDOK);
        return 0;
    }
    if (!CArcUtil::MakeDirectory(creator.databaseDirectory) || !creator.Create(fromActiveArchive)) return 0;
    // Runs before arcOpenArchive, so the separate connection that writes the volume row is closed
    // again by the time the archive opens.
    if (!fromActiveArchive && showDialog) arc_commands::makeFirstVolume(creator);
    // Both settings are static on CArcDoc and have to be in place before the document is opened.
    CArcDoc::SetJustCreated(true);
    CArcDoc::SetExclusiveRequest(true);
    CArcDoc* document = arcOpenArchive(path);
    if (document) CArcUtil::SavePathList(creator.imageDirectory, document);
    arcAddProfileVolumePath(creator.imageDirectory);
    if (document) document->Settings().SetImageDirectory(creator.imageDirectory);
    if (document && fromActiveArchive) {
        // The new archive holds copies of the selected records that keep
        // their files where they are; it is read-only once they are in,
        // and so is its file, which opens read-only again later.
        const int copied = arcCopyRecords(active, document, kCopySelectionToNewArchive);
        document->SetReadOnly(true);
        CArcUtil::SetReadOnlyAttribute(path);
        document->Requery(nullptr, false);
        if (copied < 0) return 0;
    }
    arcRecordCommand(3462, {creator.name, creator.databaseDirectory, creator.imageDirectory, creator.structureSource,
                            fromActiveArchive ? 1L : -1L});
    return document ? 1 : 0;
}

LRESULT CALLBACK arcCmdOpenArchive(tagHOSACMD* command) {
    if (HOSAAsksForState(command)) return HOSASTATE_ENABLED;
    CArcDoc::SetExclusiveRequest(false);
    const std::string path = arc_commands::argText(command, 0);
    char absolute[MAX_PATH] = "";
    // A path of MAX_PATH characters or more is not converted, so the buffer stays empty and the
    // open dialog appears instead.
    if (path.size() < MAX_PATH) sysCvtToAbsPath(path.c_str(), absolute, sizeof absolute);
    if (!absolute[0] || (command->nArgFlags & 1)) {
        // The dialog gets the folder of the given path: /data/a for /data/a/x.db.
        const std::string directory = absolute[0] ? std::filesystem::path(absolute).parent_path().string() : "";
        return arcRunOpenDialog(directory);
    }
    LONG_PTR exclusive = -1;
    // The request was cleared above, so a missing argument, -1 and 0 all leave it off and any
    // other number turns it on.
    if (HOSAGetArgInt(command, 1, &exclusive) && exclusive != -1) CArcDoc::SetExclusiveRequest(exclusive != 0);
    return arcOpenArchive(absolute) ? 1 : 0;
}

LRESULT CALLBACK arcCmdRequery(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command)) return document ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    return document && document->RequeryKeepCurrent() == 0 ? 1 : 0;
}

LRESULT CALLBACK arcCmdInsertImage(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetActiveDoc();
    const WORD current = arc_commands::currentImage();
    if (HOSAAsksForState(command))
        return document && !document->IsReadOnly() && current != 0xFFFF && bmpGetType(current) ? HOSASTATE_ENABLED
                                                                                                : HOSASTATE_DISABLED;
    // The image manager's current image, or the buffer a macro names (-1:
    // the current one too), and the record's name.
    LONG_PTR buffer = current;
    if (HOSAGetArgCount(command) > 0 && !HOSAGetArgInt(command, 0, &buffer)) return 0;
    if (buffer == -1) buffer = current;
    // Usable buffers are 1 to 0xFFFE. Without a current image the value is 0xFFFF, so the same
    // test refuses it.
    if (!document || buffer < 1 || buffer >= 0xFFFF) return 0;
    // A macro that gives the values inserts without asking.
    const bool direct = HOSAGetArgCount(command) > 0 && !(command->nArgFlags & 1);
    // The active image alone: no items of an earlier choice go with it.
    arcInsertSource().Reset();
    const int inserted =
        document->InsertImage(static_cast<WORD>(buffer), arc_commands::argText(command, 1), direct, nullptr);
    if (inserted == 0) arcRecordCommand(3456, {static_cast<long>(buffer)});
    // A result of 0 from InsertImage becomes 1 for the host, 2 is passed on, and the others become
    // 0.
    return inserted == 0 ? 1 : inserted == 2 ? 2 : 0;
}

LRESULT CALLBACK arcCmdGotoLinkedRecord(tagHOSACMD* command) {
    // The image manager's current source image, unless a macro names another.
    LONG_PTR buffer = arc_commands::currentImage();
    // A missing argument or -1 keeps the current image.
    if (LONG_PTR named = -1; HOSAGetArgInt(command, 0, &named) && named != -1) buffer = named;
    tagDBLINK link{};
    // The range test comes first, so the cast sees only 1 to 0xFFFE, and 0xFFFF for no image
    // counts as not linked.
    const bool linked = buffer > 0 && buffer < 0xFFFF &&
                        dbGetImageDatabaseLink(static_cast<UINT>(buffer), &link, sizeof link);
    if (HOSAAsksForState(command)) return linked ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!linked) return 1;
    const int result = dbGotoImageLinkedRecord(static_cast<UINT>(buffer));
    if (result == -1404) arcMessageBox(4128, nullptr, MB_ICONINFORMATION, IDOK);
    return result != 0 ? 0 : 1;
}

LRESULT CALLBACK arcCmdDeleteSelected(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command)) {
        // Of the two settings, only a zero 3690 together with a nonzero 3689 disables the command;
        // with both at 1 it stays enabled.
        const bool allowed = document && !document->IsReadOnly() && !document->Selection().Selected().empty() &&
                             (document->Settings().GetColumn3690() != 0 || document->Settings().GetColumn3689() == 0);
        return allowed ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    }
    if (!document || document->IsReadOnly()) return 0;
    return document->Selection().DeleteSelected();
}

LRESULT CALLBACK arcCmdDeleteArchive(tagHOSACMD* command) {
    CArcDoc* document = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command))
        return document && document->IsExclusive() && (!document->IsReadOnly() || document->RecordsCarryArchiveId())
                   ? HOSASTATE_ENABLED
                   : HOSASTATE_DISABLED;
    if (!document || !document->IsExclusive()) return 0;
    if (document->RecordCount() > 0) {
        // The filter that holds for all records comes before the count is read again for the last
        // index, so the selection can span the whole archive: with 5 records that index is 4.
        document->ApplyFilter("TRUE");
        document->SetCurrentPosition(0);
        document->SelectRecords(0, true, true);
        document->SelectRecords(document->RecordCount() - 1, false, false);
    }
    {
        arc::ResourceScope resources;
        CArcDlgDeleteArchive box(document);
        // Cancelling here or at the next question returns 2; the filter and selection set above
        // are not put back.
        if (box.DoModal() != IDOK) return 2;
    }
    if (arcMessageBox(3965, nullptr, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, IDNO) != IDYES) return 2;
    if (document->RecordCount() > 0) {
        const int deleted = document->Selection().DeleteSelected();
        // Unless DeleteSelected returns 1, the command ends here, with the document not yet closed
        // and the database files not removed.
        if (deleted != 1) return deleted;
    }
    // Paths and count are copied now because the document is closed before its files are removed.
    const CArcPaths paths = document->Paths();
    const int thumbnails = document->ThumbnailDatabaseCount();
    document->Close();
    std::vector<std::string> files;
    for (int n = 1; n <= thumbnails; ++n) files.push_back(paths.GetThumbDbFile(n));
    files.push_back(paths.GetRecordDbFile());
    // The archive database goes last, so stopping at an earlier file leaves it in place. Two
    // thumbnail databases give the order thumbnail 1, thumbnail 2, record database, archive
    // database.
    files.push_back(paths.GetDatabaseFile(false));
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        // A file that does not exist is passed over without a message.
        if (std::filesystem::remove(files[i], ec) || !std::filesystem::exists(files[i], ec)) continue;
        const bool last = i + 1 == files.size();
        // Cancel ends the removal but does not bring back files already removed. The last file
        // offers no Cancel, as no other file follows it.
        if (arcMessageWithText(3961, files[i], last ? MB_ICONSTOP : MB_OKCANCEL | MB_ICONSTOP, IDOK) == IDCANCEL)
            return 0;
    }
    auto& list = arc_commands::documents();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == document) {
            // Forgotten before the erase, which destroys the document.
            arc::forgetDocument(document);
            list.erase(it);
            return 1;
        }
    // An archive in its window goes with the window.
    if (document->GetDocTemplate()) document->OnCloseDocument();
    return 1;
}
