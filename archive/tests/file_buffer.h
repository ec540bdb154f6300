#pragma once
// Files an image buffer as a new record without dialog, the buffer's title
// standing for the record name for the call (when one is given).
#include <string>

#include "insert.h"
#include "zylbase/image_properties.h"

inline int arcFileBuffer(CArcDoc* doc, WORD buffer, const std::string& name, int* id) {
    char kept[260] = {};
    imgGetPropStr(buffer, 1, kept, sizeof kept);
    if (!name.empty()) imgSetPropStr(buffer, 1, name.c_str());
    ArcCurrentInsertBufferScope current(buffer);
    const int result = arcInsertRecord(doc, 0, nullptr, id, false, false);
    imgSetPropStr(buffer, 1, kept);
    return result;
}
