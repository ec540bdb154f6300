// The calls into the document vault, one session each.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "com/com_error.h"
#include "com/vault.h"
#include "vault.h"

namespace arc_vault_client {

// The class contexts passed to each CoCreateInstance call below, so the vault's objects may come
// from an in-process server or handler or from a separate local server process.
constexpr DWORD kContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
constexpr char kCheckOutComment[] = "Orvantix check-out";
constexpr char kCheckInComment[] = "Orvantix check-in";
constexpr char kUndoComment[] = "Orvantix undo check-out";

// A text handed to the vault; out of memory raises the COM error.
class Text {
public:
    // The length is passed with the characters, so a zero byte inside value does not cut the text
    // short, and an empty string still gives an allocated BSTR. A null result therefore means that
    // memory ran out.
    explicit Text(const std::string& value) : value_(SysAllocStringLen(value.data(), static_cast<UINT>(value.size()))) {
        if (!value_) comIssueError(E_OUTOFMEMORY, nullptr, IID_IUnknown);
    }
    // The object owns its BSTR and frees it in the destructor, so a copy would free the same
    // string twice.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { SysFreeString(value_); }
    // Lends the string without giving it away. A temporary such as Text(form) lives until the end
    // of the full expression, which covers the vault call it is passed to.
    operator BSTR() const { return value_; }

private:
    BSTR value_;
};

// Takes the length from the BSTR itself and gives an empty string for null. The value is copied
// and not freed, so freeing it stays with the caller, as in arcVaultGetDrive.
std::string toString(BSTR value) { return value ? std::string(value, SysStringByteLen(value)) : std::string(); }

template <class T>
T* required(const ComPtr<T>& pointer) {
    // Covers a call that reports success but hands back no object: it becomes an E_POINTER error,
    // which onItem turns into -1, instead of a null dereference.
    if (!pointer) comIssueError(E_POINTER, nullptr, IID_IUnknown);
    return pointer.Get();
}

// One session with the vault; only one may be open at a time.
class Session {
public:
    // Reports failure only through Usable(). Each early return leaves usable_ false, so the holder
    // must test it before using the session.
    Session() {
        // Runs before the test of open_, because the destructor calls OleUninitialize for a
        // refused second session too and the two calls must stay paired.
        OleInitialize(nullptr);
        if (open_) return;  // a second session counts as unusable
        open_ = owner_ = true;
        if (FAILED(CoCreateInstance(CLSID_VaultApplication, nullptr, kContexts, IID_IVaultApplication,
                                    application_.PutVoid())) ||
            FAILED(CoCreateInstance(CLSID_VaultSession, nullptr, kContexts, IID_IVaultSession, session_.PutVoid())))
            return;
        // Connecting takes two steps: the application is tied to the session, then the session
        // itself connects. A call that succeeds but leaves state at 0 still counts as not
        // connected.
        LONG state = 0;
        if (FAILED(application_->Connect(session_.Get())) || FAILED(session_->Connect(&state))) return;
        usable_ = state != 0;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        // The interfaces must be released before OleUninitialize. Left to the members' own
        // destructors, they would be released after this body, when COM may already be shut down.
        session_.Reset();
        application_.Reset();
        // Only the session that set the flag clears it. A refused second session has owner_ false,
        // so its end does not mark the first one as closed.
        if (owner_) open_ = false;
        OleUninitialize();
    }
    bool Usable() const { return usable_; }

    // Opens the item of a path (its vault form); document is left empty
    // when the item is no document.
    void Open(const std::string& path, ComPtr<IVaultItem>* item, ComPtr<IVaultDocument>* document) {
        std::string form;
        // A path that is not on the vault's drive, or a drive that cannot be read, ends here as
        // E_INVALIDARG before the vault is asked for anything.
        if (!arcVaultForm(path, &form)) comIssueError(E_INVALIDARG, session_.Get(), IID_IVaultSession);
        ComPtr<IUnknown> opened;
        comCheck(session_->OpenDocument(Text(form), 1, opened.Put()), session_.Get(), IID_IVaultSession);
        comCheck(required(opened)->QueryInterface(IID_IVaultItem, item->PutVoid()), opened.Get(), IID_IVaultItem);
        if (document) {
            const HRESULT result = opened->QueryInterface(IID_IVaultDocument, document->PutVoid());
            // E_NOINTERFACE is the one failure let through, since it only says that the item is no
            // document. Other failures raise, so an empty document pointer does not hide them.
            if (result != E_NOINTERFACE) comCheck(result, opened.Get(), IID_IVaultDocument);
        }
    }
    IVaultSession* Get() const { return session_.Get(); }

private:
    // One flag shared by all Session objects, set by the first and tested by the constructor of
    // the next.
    static inline bool open_ = false;
    bool owner_ = false, usable_ = false;
    ComPtr<IVaultApplication> application_;
    ComPtr<IVaultSession> session_;
};

// False means that the vault answered and refused. A call that fails outright raises instead, so
// the two cases stay apart until onItem maps the error to -1.
bool askRight(IVaultDocument* document, LONG right, const char* comment) {
    VARIANT_BOOL granted = VARIANT_FALSE;
    comCheck(document->AskRight(right, Text(comment), &granted), document, IID_IVaultDocument);
    return granted != VARIANT_FALSE;
}

void runAction(IVaultDocument* document, LONG flag, const char* action, const std::string& comment) {
    comCheck(document->RunAction(flag, Text(action), Text(comment)), document, IID_IVaultDocument);
}

// Copies source over target; the target is made afresh and never through a
// link that stands in its place.
bool copyFile(const std::string& source, const std::string& target) {
    // The source is opened before the target is unlinked, so a source that cannot be read leaves
    // an existing target as it was.
    const int in = ::open(source.c_str(), O_RDONLY);
    if (in < 0) return false;
    ::unlink(target.c_str());
    // With O_EXCL the open fails if something appears at the name again after the unlink, and
    // O_NOFOLLOW refuses a link. Mode 0600 keeps the new file to its owner.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    bool ok = out >= 0;
    char buffer[65536];
    ssize_t got = 0;
    while (ok && (got = ::read(in, buffer, sizeof buffer)) > 0) ok = ::write(out, buffer, static_cast<size_t>(got)) == got;
    // The loop above also ends on a short write, which clears ok, and on a read error, which
    // leaves got at -1. Only got == 0, the end of the source, makes the copy complete.
    ok = ok && got == 0;
    // close stands on the left so that it runs even when ok is already false. Its result counts
    // because a write error may first show up there.
    if (out >= 0) ok = ::close(out) == 0 && ok;
    ::close(in);
    // A partial copy is removed, so that a local file does not later pass for a complete
    // check-out.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

// Replaces the document's content with the local file. The order matters: the loader is attached
// to the document's binary object, then reads the file, and Store puts the content into that
// object. A failing step raises and the later ones are not run.
void upload(IVaultDocument* document, const std::string& localPath) {
    ComPtr<IUnknown> sub;
    comCheck(document->GetSubObject(Text("BinaryObject"), 2, sub.Put()), document, IID_IVaultDocument);
    ComPtr<IVaultBinaryObject> binary;
    comCheck(required(sub)->QueryInterface(IID_IVaultBinaryObject, binary.PutVoid()), sub.Get(),
             IID_IVaultBinaryObject);
    ComPtr<IVaultBinaryLoader> loader;
    comCheck(CoCreateInstance(CLSID_VaultBinaryLoader, nullptr, kContexts, IID_IVaultBinaryLoader, loader.PutVoid()),
             nullptr, IID_IVaultBinaryLoader);
    comCheck(required(loader)->Attach(binary.Get()), loader.Get(), IID_IVaultBinaryLoader);
    comCheck(loader->LoadFromFile(Text(localPath)), loader.Get(), IID_IVaultBinaryLoader);
    comCheck(loader->Store(0), loader.Get(), IID_IVaultBinaryLoader);
}

// Runs work (session, item, document or none) on the item of path in a
// session of its own: work's result, or -1 when the session is unusable or
// a vault call fails.
template <class Work>
int onItem(const std::string& path, bool wantDocument, Work&& work) {
    // Declared outside the try block, so the item and document pointers inside it are released
    // before the session's destructor shuts COM down, also when an error is thrown.
    Session session;
    if (!session.Usable()) return -1;
    try {
        ComPtr<IVaultItem> item;
        ComPtr<IVaultDocument> document;
        // With wantDocument false, or for an item that is no document, work receives a null
        // document and must allow for it.
        session.Open(path, &item, wantDocument ? &document : nullptr);
        return work(session, item.Get(), document.Get());
    } catch (const ComError&) {
        return -1;
    }
}

}  // namespace arc_vault_client

// Uses its own OleInitialize pair and not a Session. Session::Open gets here through arcVaultForm
// while its session is open, and a second Session would be refused.
int arcVaultGetDrive(std::string* drive) {
    using arc_vault_client::kContexts;
    OleInitialize(nullptr);
    int result = -1;
    try {
        // Scoped to the try block so that the interface is released before OleUninitialize below.
        ComPtr<IVaultFileSystem> fs;
        comCheck(CoCreateInstance(CLSID_VaultFileSystem, nullptr, kContexts, IID_IVaultFileSystem, fs.PutVoid()),
                 nullptr, IID_IVaultFileSystem);
        BSTR value = nullptr;
        comCheck(fs->GetValue(VAULT_REQUEST_DRIVE, &value), fs.Get(), IID_IVaultFileSystem);
        if (drive) *drive = arc_vault_client::toString(value);
        SysFreeString(value);
        result = 0;
    } catch (const ComError&) {
    }
    OleUninitialize();
    return result;
}

int arcVaultCheckOut(const std::string& vaultPath, const std::string& localPath, const std::string& comment) {
    using namespace arc_vault_client;
    const int result = onItem(vaultPath, true, [&](Session&, IVaultItem* item, IVaultDocument* document) {
        // An item that is no document has nothing to check out. The result 0 lets the copy below
        // go ahead, whereas check-in and undo treat the same case as a failure.
        if (!document) return 0;
        // A check-out the vault refuses gives no copy: the user must not take
        // for his own a file he may not change.
        if (!askRight(document, VAULT_RIGHT_CHECK_OUT, kCheckOutComment)) return -1;
        VARIANT flags;
        VariantInit(&flags);
        comCheck(item->GetProperty(Text("dwFSFlags"), &flags), item, IID_IVaultItem);
        // The property may arrive in another variant type, and lVal is only meaningful for VT_I4,
        // so it is converted in place first.
        if (flags.vt != VT_I4) {
            const HRESULT converted = VariantChangeType(&flags, &flags, 0, VT_I4);
            if (FAILED(converted)) {
                // comIssueError leaves by an exception and a VARIANT has no destructor, so it is
                // cleared by hand before.
                VariantClear(&flags);
                comIssueError(converted, item, IID_IVaultItem);
            }
        }
        // Only the lock bit is taken out and the other flags are written back unchanged. This
        // comes before the CheckOut action, and an unlocked document is not written to.
        if (flags.lVal & VAULT_FS_LOCKED) {
            flags.lVal &= ~VAULT_FS_LOCKED;
            comCheck(item->SetProperty(Text("dwFSFlags"), &flags), item, IID_IVaultItem);
        }
        // The action gets at most 80 characters of comment; the 18 of "Orvantix check-out" pass
        // whole.
        runAction(document, 0, "CheckOut", comment.substr(0, 80));
        return 0;
    });
    if (result) return result;
    // Runs after the vault's session has closed, and only when the vault agreed, reading the
    // content from the vault path itself.
    return copyFile(vaultPath, localPath) ? 0 : -1;
}

int arcVaultCheckIn(const std::string& vaultPath, const std::string& localPath, const std::string& comment,
                    bool deleteLocal) {
    using namespace arc_vault_client;
    const int result = onItem(vaultPath, true, [&](Session&, IVaultItem*, IVaultDocument* document) {
        if (!document || !askRight(document, VAULT_RIGHT_CHECK_IN, kCheckInComment)) return -1;
        // The new content has to be stored before the CheckIn action runs. If the upload raises,
        // the action is skipped and the document stays checked out.
        upload(document, localPath);
        runAction(document, -1, "CheckIn", comment);
        return 0;
    });
    // After a failure the local copy keeps the user's changes.
    if (result == 0 && deleteLocal) ::unlink(localPath.c_str());
    return result;
}

int arcVaultUndoCheckOut(const std::string& vaultPath, const std::string& localPath, bool deleteLocal) {
    using namespace arc_vault_client;
    const int result = onItem(vaultPath, true, [&](Session&, IVaultItem*, IVaultDocument* document) {
        if (!document || !askRight(document, VAULT_RIGHT_UNDO_CHECK_OUT, kUndoComment)) return -1;
        comCheck(document->SetText(Text("")), document, IID_IVaultDocument);
        runAction(document, 0, "UndoCheckOut", kUndoComment);
        return 0;
    });
    if (deleteLocal) ::unlink(localPath.c_str());  // undoing discards the local copy whatever came of it
    return result;
}

int arcVaultIsRegistrationPending(const std::string& path, bool* pending) {
    using namespace arc_vault_client;
    // On failure pending is left untouched, so the caller should give it a starting value.
    return onItem(path, false, [&](Session&, IVaultItem* item, IVaultDocument*) {
        VARIANT_BOOL value = VARIANT_FALSE;
        comCheck(item->IsRegistrationPending(&value), item, IID_IVaultItem);
        *pending = value != VARIANT_FALSE;
        return 0;
    });
}

int arcVaultSetDocumentType(const std::string& path, const std::string& typeName) {
    using namespace arc_vault_client;
    return onItem(path, false, [&](Session& session, IVaultItem* item, IVaultDocument*) {
        VARIANT_BOOL pending = VARIANT_FALSE;
        comCheck(item->IsRegistrationPending(&pending), item, IID_IVaultItem);
        // A file that is already registered keeps its type, and the call succeeds without changing
        // anything.
        if (pending == VARIANT_FALSE) return 0;
        ComPtr<IUnknown> listObject;
        comCheck(session.Get()->GetList(VAULT_LIST_DOCUMENT_TYPES, listObject.Put()), session.Get(),
                 IID_IVaultSession);
        ComPtr<IVaultList> list;
        comCheck(required(listObject)->QueryInterface(IID_IVaultList, list.PutVoid()), listObject.Get(), IID_IVaultList);
        LONG count = 0;
        comCheck(list->GetCount(&count), list.Get(), IID_IVaultList);
        const Text wanted(typeName);
        for (LONG i = 0; i < count; ++i) {
            ComPtr<IUnknown> entryObject;
            comCheck(list->GetEntry(i, entryObject.Put()), list.Get(), IID_IVaultList);
            ComPtr<IVaultItem> entry;
            comCheck(required(entryObject)->QueryInterface(IID_IVaultItem, entry.PutVoid()), entryObject.Get(),
                     IID_IVaultItem);
            BSTR name = nullptr;
            comCheck(entry->GetName(&name), entry.Get(), IID_IVaultItem);
            // The lengths are compared first, so the byte comparison stays within both strings and
            // a null name, whose length is 0, is not read. The match is exact and case-sensitive:
            // "Bild" does not match "bild" or "Bilder".
            const bool same = SysStringByteLen(name) == SysStringByteLen(wanted) &&
                              std::char_traits<char>::compare(name, wanted, SysStringByteLen(name)) == 0;
            SysFreeString(name);
            if (same) {
                comCheck(item->AssignType(entry.Get()), item, IID_IVaultItem);
                break;
            }
        }
        // Reached with or without a matching type. Completion comes before commit, and both must
        // succeed for the result 0.
        comCheck(item->CompleteRegistration(), item, IID_IVaultItem);
        comCheck(item->CommitRegistration(), item, IID_IVaultItem);
        return 0;
    });
}
