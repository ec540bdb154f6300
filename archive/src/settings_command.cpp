// Command 3476: the archive settings, by dialog or by a macro's arguments.
#include "document.h"
#include "hosa/arguments.h"
#include "macro_lines.h"
#include "record_files.h"
#include "settings_dialog.h"
#include "texts.h"
#include "util.h"

namespace arc_settings_command {

// The archive's volume directory: its path list, else its settings.
std::string volumeDirectory(CArcDoc* doc) {
    CArcVolDirContext context;
    context.dbSettings = &doc->Settings();
    context.archiveId = doc->ArchiveId().c_str();
    int result = -1;
    const std::string directory = arcGetVolumeDirectoryText(0x04, &context, &result);
    // The stored directory stands in when the lookup reports failure.
    return result == 0 ? directory : doc->Settings().GetImageDirectory();
}

// The four numbers and the directory of a macro call into the dialog's
// values; false when a number is out of range (nothing is changed then).
bool takeArguments(const tagHOSACMD* command, CArcDlgDbSettings* values) {
    // All four numbers are read and checked before the first one is assigned, which is what keeps
    // the dialog's values whole on failure.
    LONG_PTR numbers[4] = {};
    for (UINT i = 0; i < 4; ++i) {
        if (!HOSAGetArgInt(command, i, &numbers[i])) return false;
        // -1 becomes 0xFFFF here. As thumbnail size or quality it then fails the range check, but
        // as file type or subtype it passes, and the setter writes the cached value again.
        numbers[i] &= 0xFFFF;
    }
    // Thumbnail size classes are 1 to 3, a quality is a percentage.
    if (numbers[0] < 1 || numbers[0] > 3 || numbers[3] > 100) return false;
    values->thumbnailSize = static_cast<int>(numbers[0]);
    values->fileType = static_cast<WORD>(numbers[1]);
    values->fileSubType = static_cast<WORD>(numbers[2]);
    values->quality = static_cast<WORD>(numbers[3]);
    const char* directory = HOSAGetArgText(command, 4);
    if (directory && *directory) values->imageDirectory = directory;
    return true;
}

// The values only the dialog edits.
bool storeDialogValues(CArcDbSettings& settings, const CArcDlgDbSettings& dialog) {
    // Stops at the first column that fails. Columns written before it keep their new values.
    return settings.SetColumn3687(static_cast<WORD>(dialog.nameByFormat)) &&
           settings.SetNameFormat(dialog.nameFormat) && settings.SetColumn3691(static_cast<WORD>(dialog.switch3691)) &&
           settings.SetColumn3693(static_cast<WORD>(dialog.switch3693)) && settings.SetColumn3689(dialog.limitMode) &&
           settings.SetColumn3690(dialog.recordLimit);
}

}  // namespace arc_settings_command

LRESULT CALLBACK arcCmdArchiveSettings(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    // A state query is answered before anything is read or changed.
    if (HOSAAsksForState(command)) return doc ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc) return 0;
    CArcDbSettings& settings = doc->Settings();
    arc::ResourceScope resources;
    CArcDlgDbSettings dialog;
    dialog.doc = doc;
    // Filled in for both routes: the dialog shows these values, and a macro without a directory
    // keeps the one set here.
    dialog.thumbnailSize = settings.GetThumbnailSize();
    dialog.fileType = settings.GetColumn3681();
    dialog.fileSubType = settings.GetColumn3682();
    dialog.quality = settings.GetColumn3683();
    dialog.imageDirectory = arc_settings_command::volumeDirectory(doc);
    // Arguments are used only while the lowest bit of nArgFlags is clear. Otherwise the dialog
    // opens even if arguments are present.
    const bool fromMacro = command && HOSAGetArgCount(command) > 0 && !(command->nArgFlags & 1);
    if (fromMacro) {
        if (!arc_settings_command::takeArguments(command, &dialog)) return 0;
    } else if (const INT_PTR end = dialog.DoModal(); end != IDOK) {
        // Cancel returns 0. Any other end, such as the -1 of a dialog that could not be created,
        // is passed to the caller.
        return end == IDCANCEL ? 0 : end;
    }
    bool stored = settings.SetThumbnailSize(dialog.thumbnailSize) && settings.SetColumn3681(dialog.fileType) &&
                  settings.SetColumn3682(dialog.fileSubType) && settings.SetColumn3683(dialog.quality);
    // A macro carries none of these values. The dialog object then still holds its class defaults,
    // and storing them would overwrite the archive's naming and limit settings.
    if (stored && !fromMacro) stored = arc_settings_command::storeDialogValues(settings, dialog);
    if (stored && !dialog.imageDirectory.empty()) {
        // The path list and the profile are updated even for an unchanged directory. The column is
        // written only when it differs, which can happen without an edit, since the directory
        // shown may have come from the path list.
        CArcUtil::SavePathList(dialog.imageDirectory, doc);
        arcAddProfileVolumePath(dialog.imageDirectory);
        if (dialog.imageDirectory != settings.GetImageDirectory())
            stored = settings.SetImageDirectory(dialog.imageDirectory);
    }
    if (!stored) return 0;
    // Reached only when every write succeeded, so a failed change is not recorded.
    arcRecordCommand(3476,
                     {static_cast<long>(dialog.thumbnailSize), static_cast<long>(dialog.fileType),
                      static_cast<long>(dialog.fileSubType), static_cast<long>(dialog.quality), dialog.imageDirectory});
    return 1;
}
