#pragma once
// Documents attached to archive records: files kept in a documents folder
// of the record on the record's volume. The record's number-of-documents
// field (id 11) and documents-size field (id 16) mirror that folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosa/records.h"

class CArcDoc;

// One open document chosen for attaching.
struct ArcChosenDocument {
    HWND window = nullptr;
    int subDocument = 0;    // image buffer or spectrum slot; 0 for others
    uint16_t index = 0;     // display index among documents of the same title; 0 none
    bool indexKnown = true; // false for a spectrum while the spectrum module does not answer
    int type = 0;           // document type code (0 image, 1 text, 2 sheet, 3 diagram, 4 spectrum, 13 report)
    std::string title;
};

// The attaching state of one command (lives on the stack).
class CArcDocFiles {
public:
    explicit CArcDocFiles(CArcDoc* doc);

    // The documents root of the current record (its volume's directory);
    // false when it cannot be found (a database error is reported).
    bool GetDocumentRoot();
    // The documents folder of the current record; false without a root.
    bool FindDocumentsFolder();
    // Attaches one file to the current record: 1 when copied, 0 otherwise.
    // An existing target is replaced only after message 3973 answered Yes.
    int AttachFile(const std::string& path);
    // Counts the files of the documents folder into fields 11 and 16 of
    // the current record (nothing for a read-only archive, without field
    // 11 or without a folder): true unless a database error occurred.
    bool UpdateRecordAttributes();
    // Stores an open document in the documents folder under name: 1 when
    // stored; 0 when refused (no room, replacement declined) or failed.
    // With freeName an existing name is numbered instead of replaced.
    int StoreDocument(const ArcChosenDocument& document, const std::string& name, bool freeName);
    // The end of every attaching: the attributes updated, the record's data
    // checked in under the vault's security, the archive's views updated.
    void Finish();

    const std::string& Root() const { return root_; }
    const std::string& Folder() const { return folder_; }

    std::vector<ArcChosenDocument> chosen;
    int remaining = 0;
    int total = 0;
    bool askNames = true;

private:
    // Whether the record's files with a new file of bytes fit its volume
    // (the volume manager asks and tells when not). When it chooses another
    // volume, the record's files move there first and the documents folder
    // follows them.
    bool MakeRoomFor(uintmax_t bytes);
    // The size of an open document stored as fileName: saved once into the
    // working folder, measured and deleted there. false when it could not
    // be saved.
    bool MeasureDocument(const ArcChosenDocument& document, const std::string& fileName, uintmax_t* bytes);
    // Puts a file at target with write (given the path to write to): in
    // place, or under vault security through the vault's check-out and
    // check-in (message when the vault refuses). true when stored.
    bool PlaceFile(const std::string& target, const std::function<bool(const std::string&)>& write);
    // Whether target may be written: it does not exist, or the user agreed
    // to replace it (message 3973).
    bool MayWrite(const std::string& target);

    CArcDoc* doc_;
    std::string root_;
    std::string folder_;
};

// The documents folder of the current record: true with the path.
bool arcCurrentDocumentsFolder(CArcDoc* doc, std::string* folder);
// Counts the documents folder of the current record into fields 11 and 16.
bool arcUpdateDocumentAttributes(CArcDoc* doc);
// The number and total size of the files (not sub-folders) in folder;
// false when it cannot be read.
bool arcCountFolderFiles(const std::string& folder, int* count, int64_t* bytes);
// The proposed file name of a document title: made a valid file name, every
// "." turned into "_", the default extension added, a non-zero display index
// inserted as " [n]" before the extension.
std::string arcProposedDocumentName(const std::string& fileTitle, const std::string& extension,
                                    const std::string& defaultExtension, uint16_t index);
// The proposed name of an open document in the documents folder of doc.
std::string arcProposedDocumentName(CArcDoc* doc, const ArcChosenDocument& document);
// The option object that holds the format tables are saved in.
constexpr int kArcSheetSaveFormat = 107;
// The extension a document of the type gets when its name has none: an
// image the one of imageFileType, the archive's insertion file type ("" when
// that is no type images are inserted in), a table the one of the table
// save format (option object 107: 1 ".xls", 2 ".wk3", 3 or 4 ".txt",
// otherwise ".zfs"); "" for a type that is never attached.
std::string arcDefaultDocumentExtension(int type, WORD imageFileType);
// The same for a document of doc's record; an image of a type the archive
// cannot name gets ".tif" after message 3966.
std::string arcDefaultDocumentExtension(CArcDoc* doc, int type);
// A name "%s%u%s" (title, counter from 1, extension) free in folder.
std::string arcFreeDocumentName(const std::string& folder, const std::string& name);

// Attaches the first open spectrum window's document (the spectrum in
// slot) to the current record, as a spectrum record made for it keeps its
// spectrum: 1 when stored.
int arcAttachSpectrumDocument(CArcDoc* doc, int slot);

// Command 3466: attach open documents.
LRESULT CALLBACK arcCmdAttachOpenDocuments(tagHOSACMD* command);
// Command 3467: attach files (macro form: the path of one file).
LRESULT CALLBACK arcCmdAttachFiles(tagHOSACMD* command);
