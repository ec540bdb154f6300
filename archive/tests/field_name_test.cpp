// The rule for field names, however a name was entered: typed, pasted or
// read from elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "structure_dialog.h"

namespace {

ARC_FIELD field(const char* name, uint32_t state = 0) {
    ARC_FIELD f;
    std::memset(&f, 0, sizeof f);
    std::strncpy(f.name, name, sizeof f.name - 1);
    f.group = 2;
    f.state = state;
    return f;
}

TEST(FieldName, TheTwentyFiveRefusedCharactersAndNoOther) {
    const std::string refused = "[].!;|{}\\\"'<>~\xB4`*+^\xA7$&?#@";
    ASSERT_EQ(refused.size(), 25u);
    for (int c = 1; c < 256; ++c) {
        const bool expected = refused.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(arcIsRefusedNameChar(static_cast<unsigned char>(c)), expected) << c;
    }
}

TEST(FieldName, CheckedNamesAnswerTheirMessage) {
    const ArcWorkingFields fields = {field("Stain"), field("Operator", kEditDeleted), field("Dose")};
    const struct {
        const char* name;
        int self;
        int message;
    } cases[] = {
        {"Magnification", -1, 0},
        {"", -1, 4065},
        {"a]b", -1, 4077},          // pasted: the filter never saw it
        {" lead", -1, 4077},        // a leading blank
        {"tab\there", -1, 4077},    // control characters
        {"inner blank", -1, 0},
        {"STAIN", -1, 3922},        // another field's name, ignoring case
        {"stain", 0, 0},            // its own name
        {"Operator", -1, 0},        // the name of a deleted field is free again
        {"Dose", 0, 3922},
        {"x\xE9", -1, 0},           // other characters of code page 1252 pass
    };
    for (const auto& c : cases) EXPECT_EQ(arcCheckFieldName(c.name, &fields, c.self), c.message) << c.name;
    EXPECT_EQ(arcCheckFieldName(std::string(64, 'n').c_str()), 0);
    EXPECT_EQ(arcCheckFieldName(std::string(65, 'n').c_str()), 4077);
    EXPECT_EQ(arcCheckFieldName(nullptr), 4065);
}

}  // namespace
