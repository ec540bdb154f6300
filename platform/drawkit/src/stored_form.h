#pragma once
// What every reader of the kit's stored form shares. Stored drawings are
// outside input: a count or length is checked against the bytes that are
// left before anything is made for it, objects are made only from kit
// classes named by the archive's class tags, and trees are not nested
// deeper than kMaxDepth.
#include <afx/archive.h>

class CODComponent;
class CODProperty;

namespace drawkit {

constexpr int kMaxDepth = 64;

// The bytes left in the archive's file from its logical position.
ULONGLONG bytesLeft(CArchive& ar);
// Reads a count and refuses it (CODException) when `count` items of at
// least `minBytes` each cannot be in the bytes left.
DWORD readCount(CArchive& ar, ULONGLONG minBytes);

// An object as its class tag and its data; no references between objects.
void writeComponent(CArchive& ar, const CODComponent* component);
// The new component (the caller owns it); CODException for a class that
// is not a component or a tree nested too deep.
CODComponent* readComponent(CArchive& ar);
void writeProperty(CArchive& ar, const CODProperty* property);
CODProperty* readProperty(CArchive& ar);

}  // namespace drawkit
