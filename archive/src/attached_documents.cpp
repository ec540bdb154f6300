#include "attached_documents.h"

#include "archive/documents.h"

CArcDocFiles::CArcDocFiles(CArcDoc* doc) : doc_(doc) {}

bool CArcDocFiles::GetDocumentRoot() { return false; }
bool CArcDocFiles::FindDocumentsFolder() { return false; }
int CArcDocFiles::AttachFile(const std::string&) { return 0; }
bool CArcDocFiles::UpdateRecordAttributes() { return true; }

bool arcCurrentDocumentsFolder(CArcDoc*, std::string*) { return false; }
bool arcUpdateDocumentAttributes(CArcDoc*) { return true; }
bool arcCountFolderFiles(const std::string&, int*, int64_t*) { return false; }
std::string arcProposedDocumentName(const std::string& fileTitle, const std::string&, const std::string&, uint16_t) {
    return fileTitle;
}
std::string arcFreeDocumentName(const std::string&, const std::string& name) { return name; }
bool arcBindReportModule() { return false; }
ArcRepCopyToContainer arcReportCopyToContainer() { return nullptr; }
LRESULT CALLBACK arcCmdAttachOpenDocuments(tagHOSACMD*) { return 0; }
LRESULT CALLBACK arcCmdAttachFiles(tagHOSACMD*) { return 0; }

int dbInsertDocumentFile(const char*, int) { return -1; }
