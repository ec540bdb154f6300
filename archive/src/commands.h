#pragma once
// The module's commands on archives.
#include <string>

#include "hosa/records.h"
#include "zyldb.h"

class CArcDoc;

// Command 3462: a new archive, from macro arguments (name, database
// directory, image directory, structure source, from-active flag).
LRESULT CALLBACK arcCmdNewArchive(tagHOSACMD* command);
// Command 3461: opens the archive the macro names (path, exclusive).
LRESULT CALLBACK arcCmdOpenArchive(tagHOSACMD* command);
// Command 3504: requery keeping the current record.
LRESULT CALLBACK arcCmdRequery(tagHOSACMD* command);
// Command 3459: the filter expression of a macro argument, or asked in
// its dialog (without arguments, or with the dialog flag).
LRESULT CALLBACK arcCmdFilter(tagHOSACMD* command);
// Command 3479: runs the command of the last query again (query form 3469,
// search 3468, filter expression 3459) with the flags of this call.
LRESULT CALLBACK arcCmdRepeatQuery(tagHOSACMD* command);

// Command 3456: inserts an image buffer as a new record: the one the macro
// names (its name the second argument), else the image manager's current
// source.
LRESULT CALLBACK arcCmdInsertImage(tagHOSACMD* command);
// Command 3510: goes to the record linked to the image buffer the macro
// names (0 after following a link, 1 when nothing was followed).
LRESULT CALLBACK arcCmdGotoLinkedRecord(tagHOSACMD* command);

// Command 3471: deletes the selected records with their files.
LRESULT CALLBACK arcCmdDeleteSelected(tagHOSACMD* command);
// Command 3505: deletes the whole archive, its records' files and its
// database files, after asking.
LRESULT CALLBACK arcCmdDeleteArchive(tagHOSACMD* command);

// Checks an archive before it opens and asks for its password; true when
// the open may go on. With keepOpen the checked database stays open for the
// caller (see CArcDbCreator::CheckArchiveFile).
bool arcPreOpenCheck(const std::string& path, HDBDATABASE* keepOpen = nullptr);
// Opens an archive as a document (or activates it when open): the open
// document or none.
CArcDoc* arcOpenArchive(const std::string& path);
// Remembers an archive as one this user has opened (the profile's
// archive path list).
void arcRememberArchivePath(const std::string& path);
// The open command's file dialog, starting in preset: 1 when every chosen
// archive opened, 2 when cancelled, 0 otherwise.
int arcRunOpenDialog(const std::string& preset);
// Closes and deletes the archive documents the module opened itself.
void arcCloseAllArchives();
// 3515: checks in the current record's checked-out documents.
LRESULT CALLBACK arcCmdCheckInDocuments(tagHOSACMD* command);
