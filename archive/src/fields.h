#pragma once
// One entry of an archive's in-memory field table.
#include <cstdint>
#include <string>

#include "zyldb.h"

struct ARC_FIELD {
    int32_t type;           // the engine's field type
    int32_t size;           // text length (0 when not read)
    int32_t autoIncrement;  // 0
    char name[65];          // column name in images
    int32_t id;             // field id
    int32_t group;          // 1 system field, 2 user field
    uint32_t viewBits;      // bit v: shown in view v (0..5)
    uint32_t attributes;    // bit 0 hidden, 0x20 mandatory, 0x800 set by the upgrade
    uint32_t state;         // run-time flags of the editing code
    char defaultValue[256];
    char queryText[256];    // the text last typed for the field in the query form
};

// Attribute bits of ARC_FIELD.
constexpr uint32_t kFieldHidden = 0x1;
constexpr uint32_t kFieldNotInEntry = 0x4;
constexpr uint32_t kFieldMandatory = 0x20;
constexpr uint32_t kFieldHasPicklist = 0x80;
constexpr uint32_t kFieldUpgraded = 0x800;
constexpr int kViewCount = 6;

// The schema version this module writes.
constexpr const char* kArcVersion = "1.01.105";

// A zeroed field description for the schema functions.
DB_FIELDDESC arcDescribeField(const std::string& name, int type, int size = 0, int autoIncrement = 0);
