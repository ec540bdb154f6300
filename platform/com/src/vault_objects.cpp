// The vault's objects over the folder store.
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "com/vault.h"
#include "vault_store.h"

const IID IID_IVaultApplication = {0x6F7A1C01, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x01}};
const IID IID_IVaultSession = {0x6F7A1C02, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x02}};
const IID IID_IVaultItem = {0x6F7A1C03, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x03}};
const IID IID_IVaultList = {0x6F7A1C04, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x04}};
const IID IID_IVaultDocument = {0x6F7A1C05, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x05}};
const IID IID_IVaultBinaryObject = {0x6F7A1C06, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x06}};
const IID IID_IVaultBinaryLoader = {0x6F7A1C07, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x07}};
const IID IID_IVaultFileSystem = {0x6F7A1C08, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x08}};
const CLSID CLSID_VaultApplication = {0x6F7A1D01, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x11}};
const CLSID CLSID_VaultSession = {0x6F7A1D02, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x12}};
const CLSID CLSID_VaultBinaryLoader = {0x6F7A1D03, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x13}};
const CLSID CLSID_VaultFileSystem = {0x6F7A1D04, 0x3B2E, 0x4D51, {0x9A, 0x10, 0x52, 0x4F, 0x56, 0x41, 0x55, 0x14}};

namespace vault_objects {

// Codes of the form 0x8007xxxx wrap a Win32 error number, here 2; the next one wraps 32.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kSharingViolation = static_cast<HRESULT>(0x80070020u);
constexpr HRESULT kNotCheckedOut = static_cast<HRESULT>(0x80040201u);

// The length comes from the BSTR itself, so zero bytes inside the value survive. A null BSTR
// counts as an empty string.
std::string text(BSTR value) { return value ? std::string(value, SysStringByteLen(value)) : std::string(); }

// Reference counting shared by every object; QueryInterface answers the
// interfaces the object lists.
template <class Derived, class... Interfaces>
class Object : public Interfaces... {
public:
    virtual ~Object() = default;
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // IUnknown goes through the first interface, because Document has two and a direct cast
        // would be ambiguous. It also gives the same pointer each time, which COM uses to compare
        // identity.
        if (iid == IID_IUnknown) *object = static_cast<IUnknown*>(static_cast<First*>(this));
        ((Matches<Interfaces>(iid, object)), ...);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The result of the atomic decrement is kept, since after it another thread may already
        // have destroyed the object.
        const ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    template <class I>
    void Matches(REFIID iid, void** object) {
        // The cast moves the pointer to the part of the object that implements I, so the address
        // for IVaultDocument can differ from the one for IVaultItem.
        if (!*object && iid == Derived::template InterfaceId<I>()) *object = static_cast<I*>(this);
    }
    std::atomic<ULONG> references_{1};
};

// Passes on a new object: QueryInterface raises its count from 1 to 2 and Release brings it back
// to 1 for the caller. If the interface is refused, Release takes the count to 0 and the object is
// destroyed.
template <class T>
HRESULT answer(T* made, REFIID iid, void** object) {
    const HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
}

// The identifiers of the interfaces, for QueryInterface.
struct Ids {
    template <class I>
    static const IID& InterfaceId();
};
template <> const IID& Ids::InterfaceId<IVaultApplication>() { return IID_IVaultApplication; }
template <> const IID& Ids::InterfaceId<IVaultSession>() { return IID_IVaultSession; }
template <> const IID& Ids::InterfaceId<IVaultItem>() { return IID_IVaultItem; }
template <> const IID& Ids::InterfaceId<IVaultList>() { return IID_IVaultList; }
template <> const IID& Ids::InterfaceId<IVaultDocument>() { return IID_IVaultDocument; }
template <> const IID& Ids::InterfaceId<IVaultBinaryObject>() { return IID_IVaultBinaryObject; }
template <> const IID& Ids::InterfaceId<IVaultBinaryLoader>() { return IID_IVaultBinaryLoader; }
template <> const IID& Ids::InterfaceId<IVaultFileSystem>() { return IID_IVaultFileSystem; }

// An item that is no document: a document type of the type list, or a
// folder; it has a name and nothing more.
class PlainItem : public Object<PlainItem, IVaultItem>, public Ids {
public:
    explicit PlainItem(std::string name) : name_(std::move(name)) {}
    HRESULT GetName(BSTR* name) override {
        if (!name) return E_POINTER;
        *name = SysAllocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    // Without stored properties every name is unknown, and changes are denied. The registration
    // methods below succeed without doing anything, as a plain item is not pending.
    HRESULT GetProperty(BSTR, VARIANT*) override { return E_INVALIDARG; }
    HRESULT SetProperty(BSTR, const VARIANT*) override { return E_ACCESSDENIED; }
    HRESULT IsRegistrationPending(VARIANT_BOOL* pending) override {
        if (!pending) return E_POINTER;
        *pending = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT AssignType(IUnknown*) override { return E_ACCESSDENIED; }
    HRESULT CompleteRegistration() override { return S_OK; }
    HRESULT CommitRegistration() override { return S_OK; }

private:
    std::string name_;
};

// The names are read once, when the list is made, so the count and the indexes stay valid for its
// lifetime.
class TypeList : public Object<TypeList, IVaultList>, public Ids {
public:
    HRESULT GetCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<LONG>(names_.size());
        return S_OK;
    }
    HRESULT GetEntry(LONG index, IUnknown** entry) override {
        if (!entry) return E_POINTER;
        *entry = nullptr;
        // Indexes start at 0: with three types 0 to 2 are valid. Each call makes a new item, whose
        // reference belongs to the caller.
        if (index < 0 || index >= static_cast<LONG>(names_.size())) return E_INVALIDARG;
        *entry = static_cast<IVaultItem*>(new PlainItem(names_[static_cast<size_t>(index)]));
        return S_OK;
    }

private:
    std::vector<std::string> names_ = vault_store::documentTypes();
};

// A document's content: its file.
class BinaryObject : public Object<BinaryObject, IVaultBinaryObject>, public Ids {
public:
    explicit BinaryObject(std::string file) : file_(std::move(file)) {}
    // The size is read from disk on each call, so it follows a replaced file.
    HRESULT GetSize(LONG* bytes) override {
        struct stat st {};
        if (!bytes) return E_POINTER;
        if (::stat(file_.c_str(), &st) != 0) return kFileNotFound;
        *bytes = static_cast<LONG>(st.st_size);
        return S_OK;
    }
    // Not part of the interface; BinaryLoader::Attach uses it to learn where to store.
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

// A file or folder of the store; files are documents.
class Document : public Object<Document, IVaultItem, IVaultDocument>, public Ids {
public:
    Document(std::string vaultPath, std::string file) : path_(std::move(vaultPath)), file_(std::move(file)) {}

    // The name is what follows the last slash or backslash: "plans/a.txt" gives "a.txt". Without a
    // separator find_last_of gives npos, npos + 1 wraps to 0 and the whole path is the name.
    HRESULT GetName(BSTR* name) override {
        if (!name) return E_POINTER;
        *name = SysAllocString(path_.substr(path_.find_last_of("/\\") + 1).c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetProperty(BSTR name, VARIANT* value) override {
        if (!value) return E_POINTER;
        // Set to empty first, so an unknown name leaves a valid VARIANT that the caller can clear.
        VariantInit(value);
        const std::string key = text(name);
        if (key == "dwFSFlags" || key == "Version") {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(vault_store::getNumber(path_, key.c_str(), key == "dwFSFlags" ? 1 : 0));
            return S_OK;
        }
        if (key == "CheckedOutBy" || key == "Comment" || key == "Type" || key == "Text") {
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(vault_store::get(path_, key.c_str()).c_str());
            return value->bstrVal ? S_OK : E_OUTOFMEMORY;
        }
        return E_INVALIDARG;
    }
    HRESULT SetProperty(BSTR name, const VARIANT* value) override {
        if (!value) return E_POINTER;
        // The flags are the one property open to direct writing; type, text, version and holder
        // change through AssignType, SetText, CompleteRegistration and RunAction.
        if (text(name) != "dwFSFlags") return E_ACCESSDENIED;
        VARIANT number;
        VariantInit(&number);
        // The conversion also accepts a number given as text, such as "3", and turns away what is
        // no number.
        const HRESULT converted = VariantChangeType(&number, value, 0, VT_I4);
        if (FAILED(converted)) return converted;
        return vault_store::set(path_, "dwFSFlags", std::to_string(number.lVal)) ? S_OK : E_FAIL;
    }
    // A document is pending until CompleteRegistration has stored the mark.
    HRESULT IsRegistrationPending(VARIANT_BOOL* pending) override {
        if (!pending) return E_POINTER;
        *pending = vault_store::get(path_, "Registered") == "1" ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    // Takes an entry of the type list and stores its name, not the object, so the entry can be
    // released afterwards. Null and an object that is no item give the same error.
    HRESULT AssignType(IUnknown* entry) override {
        ComPtr<IVaultItem> item;
        if (!entry || FAILED(entry->QueryInterface(IID_IVaultItem, item.PutVoid()))) return E_POINTER;
        BSTR name = nullptr;
        const HRESULT got = item->GetName(&name);
        if (FAILED(got)) return got;
        const bool stored = vault_store::set(path_, "Type", text(name));
        // Freed before the result is looked at, so a failed write does not leak the name.
        SysFreeString(name);
        return stored ? S_OK : E_FAIL;
    }
    // Sets the version to 1, so the first check-in makes version 2.
    HRESULT CompleteRegistration() override {
        return vault_store::set(path_, "Registered", "1") && vault_store::set(path_, "Version", "1") ? S_OK : E_FAIL;
    }
    // Adds the audit entry and changes no property. It reads the type from the store, so
    // AssignType has to come first for the entry to name it.
    HRESULT CommitRegistration() override {
        vault_store::audit(path_, "registered as '" + vault_store::get(path_, "Type") + "'");
        return S_OK;
    }

    // All the requested bits must be present: a request for 6 from a user with 2 is refused, with
    // 7 it is granted, and a request for 0 passes. A refusal is an answer and no error, so the
    // call still returns S_OK; refusals are what gets audited.
    HRESULT AskRight(LONG rights, BSTR comment, VARIANT_BOOL* granted) override {
        if (!granted) return E_POINTER;
        const DWORD wanted = static_cast<DWORD>(rights);
        const bool ok = (vault_store::userRights() & wanted) == wanted;
        *granted = ok ? VARIANT_TRUE : VARIANT_FALSE;
        if (!ok) vault_store::audit(path_, "right refused: " + text(comment));
        return S_OK;
    }
    // Moves the document between free and checked out, with CheckedOutBy as the whole state: empty
    // means free. The number in front is not used. Action names must match exactly, and the audit
    // line at the end is reached after success alone.
    HRESULT RunAction(LONG, BSTR action, BSTR comment) override {
        const std::string what = text(action), user = vault_store::userName();
        const std::string holder = vault_store::get(path_, "CheckedOutBy");
        if (what == "CheckOut") {
            // Another user's hold blocks the check-out, while the holder may repeat it without
            // harm.
            if (!holder.empty() && holder != user) return kSharingViolation;
            if (!vault_store::set(path_, "CheckedOutBy", user)) return E_FAIL;
        } else if (what == "CheckIn") {
            if (holder != user) return kNotCheckedOut;
            // From version 2 this stores 3, and the comment under both "Comment3" and "Comment",
            // so the history keeps each one and GetProperty finds the latest. The holder is
            // cleared last: if an earlier write fails, the document stays checked out and the user
            // can try again.
            const long version = vault_store::getNumber(path_, "Version", 0) + 1;
            if (!vault_store::set(path_, "Version", std::to_string(version)) ||
                !vault_store::set(path_, ("Comment" + std::to_string(version)).c_str(), text(comment)) ||
                !vault_store::set(path_, "Comment", text(comment)) || !vault_store::set(path_, "CheckedOutBy", ""))
                return E_FAIL;
        } else if (what == "UndoCheckOut") {
            // Gives up the hold and leaves version and comments as they were.
            if (holder != user) return kNotCheckedOut;
            if (!vault_store::set(path_, "CheckedOutBy", "")) return E_FAIL;
        } else {
            return E_INVALIDARG;
        }
        vault_store::audit(path_, what + ": " + text(comment));
        return S_OK;
    }
    HRESULT GetSubObject(BSTR name, LONG kind, IUnknown** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // One kind of sub-object exists, and both the name and the number have to fit.
        if (text(name) != "BinaryObject" || kind != 2) return E_INVALIDARG;
        *object = static_cast<IVaultBinaryObject*>(new BinaryObject(file_));
        return S_OK;
    }
    HRESULT SetText(BSTR value) override {
        return vault_store::set(path_, "Text", text(value)) ? S_OK : E_FAIL;
    }

private:
    std::string path_, file_;
};

class Session : public Object<Session, IVaultSession>, public Ids {
public:
    // The answer is in the state, 1 with a store root and 0 without; the call itself succeeds in
    // both cases.
    HRESULT Connect(LONG* state) override {
        if (!state) return E_POINTER;
        *state = vault_store::root().empty() ? 0 : 1;
        return S_OK;
    }
    HRESULT OpenDocument(BSTR vaultPath, LONG, IUnknown** item) override {
        if (!item) return E_POINTER;
        *item = nullptr;
        const std::string path = text(vaultPath), file = vault_store::filePath(path);
        struct stat st {};
        // An empty file name, like a failed stat, counts as not found, so a Document is made just
        // for something that exists at this moment.
        if (file.empty() || ::stat(file.c_str(), &st) != 0) return kFileNotFound;
        // A folder becomes a plain item named by the full path given, and it does not answer
        // IVaultDocument.
        if (S_ISDIR(st.st_mode)) *item = static_cast<IVaultItem*>(new PlainItem(path));  // a folder
        else *item = static_cast<IVaultItem*>(new Document(path, file));
        return S_OK;
    }
    HRESULT GetList(LONG number, IUnknown** list) override {
        if (!list) return E_POINTER;
        *list = nullptr;
        if (number != VAULT_LIST_DOCUMENT_TYPES) return E_INVALIDARG;
        *list = static_cast<IVaultList*>(new TypeList);
        return S_OK;
    }
};

class Application : public Object<Application, IVaultApplication>, public Ids {
public:
    // Checks that the object is a session and keeps nothing: the ComPtr drops its reference on
    // return.
    HRESULT Connect(IUnknown* session) override {
        ComPtr<IVaultSession> s;
        return session ? session->QueryInterface(IID_IVaultSession, s.PutVoid()) : E_POINTER;
    }
};

// Replaces a document's content in steps: Attach picks the target, LoadFromFile reads the new
// bytes into memory, Store writes them. Attach and LoadFromFile may come in either order, but both
// must come before Store.
class BinaryLoader : public Object<BinaryLoader, IVaultBinaryLoader>, public Ids {
public:
    HRESULT Attach(IUnknown* binaryObject) override {
        ComPtr<IVaultBinaryObject> object;
        if (!binaryObject || FAILED(binaryObject->QueryInterface(IID_IVaultBinaryObject, object.PutVoid())))
            return E_POINTER;
        // The cast needs an object made by Document::GetSubObject. The file name is copied, so
        // that object may go before Store runs.
        target_ = static_cast<BinaryObject*>(object.Get())->File();
        return S_OK;
    }
    HRESULT LoadFromFile(BSTR path) override {
        std::ifstream in(text(path), std::ios::binary);
        // A file that cannot be opened leaves the content loaded earlier in place.
        if (!in) return kFileNotFound;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        content_ = bytes.str();
        // The flag tells an empty file, which may be stored, from nothing loaded at all.
        loaded_ = true;
        return S_OK;
    }
    HRESULT Store(LONG) override {
        if (target_.empty() || !loaded_) return E_POINTER;
        return vault_store::replaceContent(target_, content_) ? S_OK : E_ACCESSDENIED;
    }

private:
    std::string target_, content_;
    bool loaded_ = false;
};

class FileSystem : public Object<FileSystem, IVaultFileSystem>, public Ids {
public:
    // Gives the store's root folder as a new string, which the caller has to free. Without a root
    // the call fails.
    HRESULT GetValue(LONG request, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        if (request != VAULT_REQUEST_DRIVE) return E_INVALIDARG;
        const std::string root = vault_store::root();
        if (root.empty()) return E_FAIL;
        *value = SysAllocString(root.c_str());
        return *value ? S_OK : E_OUTOFMEMORY;
    }
};

// The factory that the registration below stores for a class; T needs a default constructor.
template <class T>
HRESULT create(REFIID iid, void** object) {
    return answer(new T, iid, object);
}

// The vault's classes join the class registration when the library loads.
const bool g_registered = [] {
    const DWORD contexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
    // These classes can be made by their CLSID. Documents, lists and binary objects have no entry,
    // as they come from a session or a document.
    comRegisterClass(CLSID_VaultApplication, contexts, &create<Application>);
    comRegisterClass(CLSID_VaultSession, contexts, &create<Session>);
    comRegisterClass(CLSID_VaultBinaryLoader, contexts, &create<BinaryLoader>);
    comRegisterClass(CLSID_VaultFileSystem, contexts, &create<FileSystem>);
    return true;
}();

}  // namespace vault_objects
