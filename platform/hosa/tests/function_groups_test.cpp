#include <gtest/gtest.h>

#include "hosa/function_groups.h"
#include "hosa/hosa.h"

TEST(FunctionGroups, PrototypesSkipCommentLines) {
    const auto list = hosa::parsePrototypes(
        "// the library's functions\r\nint dbCloseEngine(UINT hEngine);\r\n// double x(int);\r\nchar *name(int a, int b);\r\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].returnType, "int");
    EXPECT_EQ(list[0].name, "dbCloseEngine");
    EXPECT_EQ(list[0].parameters, "UINT hEngine");
    EXPECT_EQ(list[1].returnType, "char *");
    EXPECT_EQ(list[1].name, "name");
}

TEST(FunctionGroups, MissingResourceRegistersNothing) {
    EXPECT_FALSE(HOSARegisterFunctionsGroup("nothing.dll", 4000, GetModuleHandle(nullptr), 0, 0));
    EXPECT_FALSE(HOSAUnregisterFunctionsGroup("nothing.dll"));
}
