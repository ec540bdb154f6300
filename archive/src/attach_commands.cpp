// Commands 3466 and 3467: attaching open documents and files to the
// current record of the active archive.
#include <filesystem>

#include "attach_documents_dialogs.h"
#include "attached_documents.h"
#include "document.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "open_documents.h"
#include "texts.h"
#include "util.h"

namespace arc_attach_commands {

constexpr UINT kAttachFilesTitle = 3804, kAttachButton = 3806;

// The active archive when records may be attached to: writable, with a
// current record.
CArcDoc* attachableArchive() {
    // Both commands use this test for their state query and again when they run, so they are
    // enabled under the same conditions on the archive that running requires.
    CArcDoc* doc = CArcUtil::GetValidActiveDoc();
    return doc && doc->Images() && !doc->IsReadOnly() && doc->RecordCount() > 0 ? doc : nullptr;
}

}  // namespace arc_attach_commands

// Without arguments the command asks for files in a dialog. With one, it attaches the named file
// directly, or offers it in the dialog if bit 0 of the argument flags is set.
LRESULT CALLBACK arcCmdAttachFiles(tagHOSACMD* command) {
    using namespace arc_attach_commands;
    CArcDoc* doc = attachableArchive();
    if (HOSAAsksForState(command)) return doc ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc) return 0;
    const bool macro = command && HOSAGetArgCount(command) > 0;
    const char* argument = macro ? HOSAGetArgText(command, 0) : nullptr;
    std::string given = argument ? argument : "";
    // The order of the test matters: command may be null, but then macro is false and the flags
    // are not read.
    const bool withDialog = !macro || (command->nArgFlags & 1);
    CArcDocFiles files(doc);
    // The folder is settled before the user is asked for files, so no choice is made in vain.
    if (!files.FindDocumentsFolder()) return 0;
    std::vector<std::string> chosen;
    if (withDialog) {
        if (!arcChooseFiles(given, &chosen, kAttachFilesTitle, kAttachButton, false)) return 0;
    } else {
        // A file named relative to where the workbench runs.
        std::error_code error;
        // On an error this overload of absolute returns an empty path, so the test below covers
        // both a missing argument and a failed conversion.
        const std::filesystem::path file = given.empty() ? std::filesystem::path()
                                                         : std::filesystem::absolute(given, error);
        // Normalizing works on the text alone: "C:\a\..\b.tif" becomes "C:\b.tif" without a look
        // at the disk.
        if (!file.empty()) chosen.push_back(file.lexically_normal().string());
    }
    int attached = 0;
    for (const std::string& path : chosen) attached += files.AttachFile(path);
    files.Finish();
    return attached > 0 ? 1 : 0;
}

LRESULT CALLBACK arcCmdAttachOpenDocuments(tagHOSACMD* command) {
    using namespace arc_attach_commands;
    // The state query lists the documents with report off, so that it shows no message about
    // refused images; the run below lists them with report on.
    CArcDoc* doc = attachableArchive();
    if (HOSAAsksForState(command))
        return doc && !arcOpenDocumentsToAttach(false).empty() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc) return 0;
    CArcDocFiles files(doc);
    arc::ResourceScope resources;
    CArcDlgAttachChooser chooser(arcOpenDocumentsToAttach(true), CArcUtil::GetDocFrame(doc));
    if (chooser.DoModal() == IDOK) {
        if (!files.FindDocumentsFolder()) return 0;
        files.chosen = chooser.Chosen();
        // The names dialog shows total in its "1 / 3" position and counts remaining down as
        // documents are dealt with.
        files.total = files.remaining = static_cast<int>(files.chosen.size());
        files.askNames = chooser.AskNames();
        if (files.askNames) {
            CArcDlgAttachNames naming(files, doc, CArcUtil::GetDocFrame(doc));
            naming.DoModal();
        } else {
            for (const ArcChosenDocument& document : files.chosen)
                files.StoreDocument(document, arcProposedDocumentName(doc, document), true);
        }
    } else if (!files.FindDocumentsFolder()) {
        return 1;
    }
    files.Finish();
    return 1;
}
