/*
 * Reads and writes tagged objects for the kit's serializers and holds the checks that protect
 * loading. A writer puts the class tag before the object's own data; the matching reader creates
 * the object from the tag and lets it read itself. Component reads nested inside one another are
 * counted for each thread by DepthGuard. New objects sit in a unique_ptr until they are complete,
 * so an exception halfway frees them.
 */
#include "stored_form.h"

#include "drawkit/component.h"
#include "drawkit/model.h"
#include "drawkit/exception.h"

#include <memory>

namespace drawkit {
namespace {

thread_local int t_depth = 0;

struct DepthGuard {
    DepthGuard() {
        if (++t_depth > kMaxDepth) {
            // The destructor does not run when a constructor throws, so the count has to be put
            // back here. With kMaxDepth at 64, the 65th nested component is refused.
            --t_depth;
            ODThrowException("The drawing is nested too deeply.");
        }
    }
    ~DepthGuard() { --t_depth; }
};

// A new object of the class the tag names, which must derive from `base`.
template <class T>
std::unique_ptr<T> createTagged(CArchive& ar, const CRuntimeClass* base, const char* what) {
    const CRuntimeClass* cls = ar.ReadClass(base);
    CObject* object = cls ? cls->CreateObject() : nullptr;
    if (!object) ODThrowException(what);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

}  // namespace

ULONGLONG bytesLeft(CArchive& ar) {
    ar.Flush();  // the file now stands at the archive's position
    CFile* file = ar.GetFile();
    const ULONGLONG length = file->GetLength(), position = file->GetPosition();
    return length > position ? length - position : 0;
}

DWORD readCount(CArchive& ar, ULONGLONG minBytes) {
    const DWORD_PTR count = ar.ReadCount();
    // Avoids a division by zero below and still limits the count to one item for each byte left.
    if (minBytes == 0) minBytes = 1;
    // Dividing the bytes left, not multiplying the count, rules out overflow. With 100 bytes left
    // and 6 for each item, 16 is accepted and 17 refused. The first test keeps the cast to DWORD
    // from cutting off high bits.
    if (count > 0xFFFFFFFFu || ULONGLONG(count) > bytesLeft(ar) / minBytes)
        ODThrowException("A count in the drawing exceeds its data.");
    return DWORD(count);
}

void writeComponent(CArchive& ar, const CODComponent* component) {
    ar.WriteClass(component->GetRuntimeClass());
    // Serialize is not const because it also loads; the cast lets a const component be stored
    // through it.
    const_cast<CODComponent*>(component)->Serialize(ar);
}

CODComponent* readComponent(CArchive& ar) {
    // Must live until Serialize returns, since components read during that call count as nested in
    // this one.
    DepthGuard depth;
    auto component = createTagged<CODComponent>(ar, RUNTIME_CLASS(CODComponent), "No component class.");
    // A model is the root of a drawing, never a part of one.
    if (component->IsKindOf(RUNTIME_CLASS(CODModel))) ODThrowException("A model inside a drawing.");
    component->Serialize(ar);
    return component.release();
}

void writeProperty(CArchive& ar, const CODProperty* property) {
    ar.WriteClass(property->GetRuntimeClass());
    const_cast<CODProperty*>(property)->Serialize(ar);
}

CODProperty* readProperty(CArchive& ar) {
    auto property = createTagged<CODProperty>(ar, RUNTIME_CLASS(CODProperty), "No property class.");
    property->Serialize(ar);
    return property.release();
}

}  // namespace drawkit
