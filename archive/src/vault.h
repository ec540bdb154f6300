#pragma once
// Record files under vault security: the files of records live read-only
// in the document vault and change only through check-out into a private
// local folder and check-in with a comment.
#include <cstdint>
#include <string>
#include <vector>

class CArcDoc;

// One record file to check out or in.
struct ArcFileRef {
    int32_t recordId = -1;  // must be positive
    std::string path;       // kind 3: the attached document's path
    int32_t result = 0;     // set by the list operations: 1 handled, 0 not
    int32_t kind = 0;       // 1 the record's data file, 2 its image file, 3 an attached document
};
enum : int32_t { kArcFileData = 1, kArcFileImage = 2, kArcFileDocument = 3 };

// ---- the vault security switch ------------------------------------------------
// Decides the switch once, at module start (messages: tell why it stays
// off when it was asked for).
void arcInitFdaSecurity(bool messages);
int arcIsFdaSecurity();
// Sets the switch directly (tests).
void arcSetFdaSecurity(bool on);

// ---- paths ----------------------------------------------------------------------
// The file's path in the vault (the active archive's record); 0 or -1.
int arcGetVaultPath(const ArcFileRef& ref, std::string* path);
// The file's path in the local check-out folder; 0 or -1.
int arcGetCheckOutPath(const ArcFileRef& ref, std::string* path);
// The private local check-out folder, created when missing; "" when it
// cannot be had safely.
std::string arcCheckOutFolder();
// The vault form of a path: its part below the vault's drive; false when
// the path does not lie on it.
bool arcVaultForm(const std::string& path, std::string* form);

// ---- file operations (0 success, negative failure) --------------------------
int arcCheckOut(const ArcFileRef& ref, std::string* localPath);
int arcCheckIn(const ArcFileRef& ref, const std::string& reason);
void arcUndoCheckOut(const ArcFileRef& ref);
bool arcIsCheckedOut(const ArcFileRef& ref, int* out);
bool arcCheckOutList(std::vector<ArcFileRef>& list);
bool arcCheckInList(std::vector<ArcFileRef>& list, const std::string& reason);
int arcVaultRegisterFile(const std::string& path);
// A file stored into a record's folder in the vault goes through the vault
// in two steps. arcCheckOutFile names where its content is to be written:
// the path itself for a file the vault does not hold yet, else the local
// copy of the vault's document, checked out for it. arcCheckInFile then
// registers the new file (deleting it when the vault refuses), or checks
// the local copy in as the document's next version (undoing the check-out
// when refused). Either way the file is read-only in the vault's folder
// afterwards. 0, or negative when the vault refused.
int arcCheckOutFile(const std::string& path, std::string* local);
int arcCheckInFile(const std::string& path, const std::string& local);

// ---- the vault calls ------------------------------------------------------------
int arcVaultGetDrive(std::string* drive);
int arcVaultCheckOut(const std::string& vaultPath, const std::string& localPath, const std::string& comment);
int arcVaultCheckIn(const std::string& vaultPath, const std::string& localPath, const std::string& comment,
                    bool deleteLocal);
int arcVaultUndoCheckOut(const std::string& vaultPath, const std::string& localPath, bool deleteLocal);
int arcVaultSetDocumentType(const std::string& path, const std::string& typeName);
// Whether the vault has yet to register the file at path: 0 with pending
// set, -1 when the vault cannot tell.
int arcVaultIsRegistrationPending(const std::string& path, bool* pending);

// ---- the archive document's vault commands ------------------------------------
int arcCheckOutDocuments(std::vector<std::string>& files, int recordId, bool report);
int arcCheckInDocuments(std::vector<std::string>& files, int recordId, const std::string& comment, bool report);
int arcCheckInRecordData(int recordId, const std::string& comment);
// Command 3515: lists the current record's checked-out documents and
// checks in those chosen.
void arcCheckInCheckedOutDocuments(CArcDoc* doc);
