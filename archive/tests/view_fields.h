#pragma once
// The fields of an archive's views as a test sets them, and the entry
// controls the record-entry pages make for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arctest {

// Shows the fields of ids ("10,4,15") in view, as the user's profile keeps
// them, and reloads the archive's views.
inline void setViewFields(CArcDoc& archive, int view, const std::string& ids) {
    const std::string section = arcUtil().Format(3729, archive.ArchiveId().c_str());
    const std::string key = "View" + std::to_string(view);
    ASSERT_TRUE(appWriteProfileString(section.c_str(), key.c_str(), ids.c_str(), 3));
    ASSERT_TRUE(archive.LoadViewFieldSettings());
}

// The entry control (1400 + its place in the view) of field id.
inline int entryControl(CArcDoc& archive, int view, int id) {
    const std::vector<int>& fields = archive.ViewMap(view);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == archive.FindFieldIndex(id)) return 1400 + static_cast<int>(i);
    ADD_FAILURE() << "field " << id << " is not in view " << view;
    return 0;
}

}  // namespace arctest
