#pragma once
// Exporting the selected records of an archive into a folder (command
// 3508), and preparing their files for the host's send event (14056).
#include <windows.h>

#include <string>

#include "hosa/records.h"
#include "hosa/send.h"

class CArcDoc;

// A file name made from a record name: empty names become "Record <id>",
// the characters < > / \ : * ? | become '_', a double quote a single one,
// control characters '_'; "." and ".." become "_" so that the name never
// leaves its folder.
std::string arcSanitisedRecordName(const std::string& recordName, int recordId);

// The first of "<folder>/<name><ext>", "<folder>/<name> 1<ext>", ... that
// does not exist yet.
std::string arcUnusedTargetPath(const std::string& folder, const std::string& name, const std::string& extension);

// How an export run ended.
enum class ArcExportEnd {
    Complete,     // every selected record was written
    Nothing,      // no archive or nothing selected
    Aborted,      // the user chose Abort after a failed copy
    Escaped,      // Esc ended the walk early
    DatabaseError // a record could not be read: the walk ended there
};

// Writes the selected records' image files (and, with includeDocuments,
// their documents folders) into target. imageType ".*" or no image type
// keeps each file's type. settings bit 0 re-saves every image. False when
// nothing is selected or the run did not export every record; *end (may be
// null) tells why.
bool arcExportRecords(CArcDoc* doc, const std::string& target, bool includeDocuments, const std::string& imageType,
                      unsigned settings, ArcExportEnd* end = nullptr);

// Command 3508.
LRESULT CALLBACK arcCmdExport(tagHOSACMD* command);

// The handler of the host's send event 14056 (joined at module start,
// left at module exit); the argument is the host's send request record
// (tagHOSASENDREQ, hosa/send.h).
LRESULT CALLBACK arcOnSendHook(LPARAM request);
// Copies the selected records' image files (and with the request's
// documents switch their documents) into the private send folder, under
// sanitised names and converted as the request asks, and hands the host a
// buffer of their paths sized for them. The number of files, or -1 when
// the folder cannot be had or the walk failed before any file.
int arcPrepareSendFiles(CArcDoc* doc, tagHOSASENDREQ* request);
// Joins / leaves the send event; leaving also removes this process's
// private send folder.
void arcJoinSendHook();
void arcLeaveSendHook();
// This process's private folder of files prepared for sending (mode 0700,
// in this user's private folder), created when missing; empty when it
// cannot be made safely.
std::string arcSendFolder();
