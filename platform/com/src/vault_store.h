#pragma once
// The folder store behind the vault's objects: where the root lies, who
// the user is and what he may do, and each document's records.
#include <windows.h>

#include <string>
#include <vector>

namespace vault_store {

// The root folder ("" when none is configured or it does not exist).
std::string root();
// This process' user name.
std::string userName();
// The rights mask of this process' user.
DWORD userRights();

// The file of a vault path (beginning with '/', without ".." parts and not
// inside the store's own folder); "" for a path that is not the vault's.
std::string filePath(const std::string& vaultPath);

// A document's records, in "<root>/.vault/documents.ini", one section a
// document; values default to "".
std::string get(const std::string& vaultPath, const char* key);
bool set(const std::string& vaultPath, const char* key, const std::string& value);
// The number stored under key, or fallback.
long getNumber(const std::string& vaultPath, const char* key, long fallback);

// Appends a line to the store's audit log (time, user, path, what).
void audit(const std::string& vaultPath, const std::string& what);

// The names of the document types.
std::vector<std::string> documentTypes();

// Writes bytes into the document's file, keeping its permission bits.
bool replaceContent(const std::string& file, const std::string& bytes);

}  // namespace vault_store
