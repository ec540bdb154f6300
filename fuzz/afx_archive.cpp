// The framework's archive loading what a file holds: the value kinds,
// strings, counts, class tags and object graphs, in an order the file itself
// chooses (each step starts with a byte saying what comes next). After a
// failed step reading goes on, as a caller that catches the archive's
// exceptions may do.
//
// Checked beyond the sanitizers: the archive never hands out an object or a
// class that is not serializable, and every object it created is either
// handed out or deleted (what is left over shows as a leak).
#include <afx/afx.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace afx_archive_fuzz {

// A node of an object graph. Its links are typed, may be shared or cyclic,
// and are never owned: the live nodes are counted here and the left-over
// ones deleted after each input, so only the archive's own bookkeeping
// decides what leaks.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { live().insert(this); }
    ~CFuzzNode() override { live().erase(this); }

    static std::set<CFuzzNode*>& live() {
        static auto* nodes = new std::set<CFuzzNode*>;
        return *nodes;
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        m_schema = ar.GetObjectSchema();
        ar >> m_name >> m_value;
        m_link = static_cast<CFuzzNode*>(ar.ReadObject(RUNTIME_CLASS(CFuzzNode)));
        // A second link that fails to load is left out and reading goes on.
        try {
            m_other = static_cast<CFuzzNode*>(ar.ReadObject(RUNTIME_CLASS(CFuzzNode)));
        } catch (CArchiveException* e) {
            e->Delete();
            m_other = nullptr;
        }
    }

    UINT m_schema = 0;
    CString m_name;
    LONG m_value = 0;
    CFuzzNode* m_link = nullptr;
    CFuzzNode* m_other = nullptr;
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

// Deletes what one input loaded: the collections and other objects
// reachable from the roots once each, then the nodes still alive.
class LoadedObjects {
public:
    void add(CObject* object) {
        if (!object) return;
        if (!object->IsSerializable()) std::abort();  // the archive made an object it must refuse
        roots_.push_back(object);
    }
    void addElements(CObList& list) {
        for (POSITION p = list.GetHeadPosition(); p;) add(list.GetNext(p));
        list.RemoveAll();
    }

    ~LoadedObjects() {
        for (CObject* root : roots_) visit(root);
        for (CObject* object : owned_) {
            if (auto* list = DYNAMIC_DOWNCAST(CObList, object)) list->RemoveAll();
            if (auto* array = DYNAMIC_DOWNCAST(CObArray, object)) array->RemoveAll();
            delete object;
        }
        const std::set<CFuzzNode*> nodes = CFuzzNode::live();
        for (CFuzzNode* node : nodes) delete node;
    }

private:
    void visit(CObject* object) {
        if (!object || !seen_.insert(object).second || object->IsKindOf(RUNTIME_CLASS(CFuzzNode))) return;
        owned_.push_back(object);
        if (auto* list = DYNAMIC_DOWNCAST(CObList, object)) {
            for (POSITION p = list->GetHeadPosition(); p;) visit(list->GetNext(p));
        } else if (auto* array = DYNAMIC_DOWNCAST(CObArray, object)) {
            for (INT_PTR i = 0; i < array->GetSize(); ++i) visit(array->GetAt(i));
        }
    }

    std::vector<CObject*> roots_;
    std::set<CObject*> seen_;
    std::vector<CObject*> owned_;
};

void checkClass(const CRuntimeClass* cls) {
    if (cls && cls->m_wSchema == 0xFFFF) std::abort();  // a class that is not serializable
}

template <class Collection>
void loadInPlace(CArchive& ar) {
    Collection collection;
    collection.Serialize(ar);
}

void step(CArchive& ar, BYTE what, LoadedObjects& loaded) {
    switch (what % 12) {
        case 0: {
            BYTE b;
            char c;
            WORD w;
            SHORT s;
            LONG l;
            DWORD d;
            LONGLONG ll;
            ULONGLONG ull;
            bool flag;
            ar >> b >> c >> w >> s >> l >> d >> ll >> ull >> flag;
            break;
        }
        case 1: {
            float f;
            double g;
            ar >> f >> g;
            break;
        }
        case 2: {
            CString text;
            ar >> text;
            break;
        }
        case 3:
            ar.ReadCount();
            break;
        case 4: {
            UINT schema = 0;
            checkClass(ar.ReadClass(nullptr, &schema));
            break;
        }
        case 5:
            loaded.add(ar.ReadObject(nullptr));
            break;
        case 6:
            loaded.add(ar.ReadObject(RUNTIME_CLASS(CObList)));
            break;
        case 7:
            loaded.add(ar.ReadObject(RUNTIME_CLASS(CObArray)));
            break;
        case 8: {
            // A list that its owner loads in place keeps what it read so far
            // when the load fails; the owner then deletes it.
            CObList list;
            try {
                list.Serialize(ar);
            } catch (CException*) {
                loaded.addElements(list);
                throw;
            }
            loaded.addElements(list);
            break;
        }
        case 9:
            loadInPlace<CStringArray>(ar);
            loadInPlace<CStringList>(ar);
            break;
        case 10:
            loadInPlace<CByteArray>(ar);
            loadInPlace<CWordArray>(ar);
            loadInPlace<CDWordArray>(ar);
            loadInPlace<CUIntArray>(ar);
            break;
        case 11: {
            CString line;
            ar.ReadString(line);
            break;
        }
    }
}

}  // namespace afx_archive_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace afx_archive_fuzz;
    LoadedObjects loaded;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    for (int failures = 0; failures < 16;) {
        BYTE what;
        if (ar.Read(&what, 1) != 1) break;
        try {
            step(ar, what, loaded);
        } catch (CException* e) {
            e->Delete();
            ++failures;
        }
    }
    return 0;
}
