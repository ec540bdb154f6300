#pragma once
// The document vault: an outside store that keeps documents read-only and
// lets them be changed only through check-out and check-in, with a right
// per action and a comment for every change. Here the vault is a local
// folder store: its root folder plays the vault's drive, every file below
// it is a document addressed by its path relative to the root (beginning
// with '/'), and the vault's own records (state, versions, comments, types,
// rights) lie in the folder ".vault" of the root.
//
// Configuration: the root is the key "Root" of section "Vault" in
// "vault.ini" of the configuration folder; rights per user are hexadecimal
// masks in "<root>/.vault/rights.ini", section "Rights", key = user name
// (a user without an entry has every right).
#include "com/com.h"

// Rights a document is asked for.
enum : LONG {
    VAULT_RIGHT_CHECK_OUT = 0x400000,
    VAULT_RIGHT_CHECK_IN = 0x800000,
    VAULT_RIGHT_UNDO_CHECK_OUT = 0x2000000,
};
// The drive request of the file-system object; the list of document types.
constexpr LONG VAULT_REQUEST_DRIVE = 0x10040003;
constexpr LONG VAULT_LIST_DOCUMENT_TYPES = 10;
// The bit of the property "dwFSFlags" that locks a document's file.
constexpr LONG VAULT_FS_LOCKED = 0x1;

// The application object: joins a session.
struct IVaultApplication : IUnknown {
    virtual HRESULT Connect(IUnknown* session) = 0;
};

// A session: its state (non-zero when usable), documents by vault path,
// the vault's lists.
struct IVaultSession : IUnknown {
    virtual HRESULT Connect(LONG* state) = 0;
    virtual HRESULT OpenDocument(BSTR vaultPath, LONG mode, IUnknown** item) = 0;
    virtual HRESULT GetList(LONG number, IUnknown** list) = 0;
};

// Anything the vault keeps (documents, folders, type entries): its name,
// named properties ("dwFSFlags", "Version", "CheckedOutBy", "Comment",
// "Type", "Text"), and the registration of a newly stored file.
struct IVaultItem : IUnknown {
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT GetProperty(BSTR name, VARIANT* value) = 0;
    virtual HRESULT SetProperty(BSTR name, const VARIANT* value) = 0;
    virtual HRESULT IsRegistrationPending(VARIANT_BOOL* pending) = 0;
    virtual HRESULT AssignType(IUnknown* typeEntry) = 0;
    // The two operations that conclude a registration, in this order.
    virtual HRESULT CompleteRegistration() = 0;
    virtual HRESULT CommitRegistration() = 0;
};

// A list of the vault (the document types): entries by position from 0.
struct IVaultList : IUnknown {
    virtual HRESULT GetCount(LONG* count) = 0;
    virtual HRESULT GetEntry(LONG index, IUnknown** entry) = 0;
};

// A document: rights, actions ("CheckOut", "CheckIn", "UndoCheckOut"),
// named sub-objects ("BinaryObject", kind 2) and its text.
struct IVaultDocument : IUnknown {
    virtual HRESULT AskRight(LONG rights, BSTR comment, VARIANT_BOOL* granted) = 0;
    virtual HRESULT RunAction(LONG flag, BSTR action, BSTR comment) = 0;
    virtual HRESULT GetSubObject(BSTR name, LONG kind, IUnknown** object) = 0;
    virtual HRESULT SetText(BSTR text) = 0;
};

// A document's content.
struct IVaultBinaryObject : IUnknown {
    virtual HRESULT GetSize(LONG* bytes) = 0;
};

// Loads a binary object from a file and stores it into its document.
struct IVaultBinaryLoader : IUnknown {
    virtual HRESULT Attach(IUnknown* binaryObject) = 0;
    virtual HRESULT LoadFromFile(BSTR path) = 0;
    virtual HRESULT Store(LONG flags) = 0;
};

// The vault's file system: its drive (the root folder here).
struct IVaultFileSystem : IUnknown {
    virtual HRESULT GetValue(LONG request, BSTR* value) = 0;
};

extern const IID IID_IVaultApplication, IID_IVaultSession, IID_IVaultItem, IID_IVaultList, IID_IVaultDocument,
    IID_IVaultBinaryObject, IID_IVaultBinaryLoader, IID_IVaultFileSystem;
extern const CLSID CLSID_VaultApplication, CLSID_VaultSession, CLSID_VaultBinaryLoader, CLSID_VaultFileSystem;

// The vault's administration, for installers and tests.
extern "C" {
// Sets the root folder (created when missing) in "vault.ini"; "" unsets it.
BOOL vaultSetRoot(LPCSTR folder);
// Sets the rights mask of a user ("" for this process' user).
BOOL vaultSetUserRights(LPCSTR user, DWORD rights);
// Replaces the list of document types (a new store lists "Document" and
// "Bild").
BOOL vaultSetDocumentTypes(const char* const* names, int count);
}
