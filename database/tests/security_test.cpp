// Users, groups and permissions.
#include "fixture.h"

using Security = ZyldbTest;

// Steps build on each other. The counts expected below show that the workspace already holds one
// user and two groups before this test adds its own, so Operator ends up at index 1 of the users
// and Lab at index 2 of the groups.
TEST_F(Security, UsersGroupsAndMembers) {
    ASSERT_EQ(dbCreateUser(workspace, "Operator", "pid-0001", "pw1"), 0) << lastErrorText();
    ASSERT_EQ(dbCreateGroup(workspace, "Lab", "pid-0002"), 0);
    ASSERT_EQ(dbAppendMember(workspace, "Lab", "Operator"), 0);
    // User names are unique without regard to case: "operator" clashes with "Operator" although
    // its second identifier differs.
    EXPECT_EQ(dbCreateUser(workspace, "operator", "pid-0003", nullptr), 3390);
    int value = 0;
    EXPECT_EQ(dbIsMember(&value, workspace, "ADMIN", nullptr), 0);
    EXPECT_EQ(value, 1) << "names compare without regard to case";
    EXPECT_EQ(dbIsMember(&value, workspace, "admin", "Lab"), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(dbGetUserCount(workspace, &value, 0, nullptr), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(dbGetUserCount(workspace, &value, 0, "Lab"), 0);
    EXPECT_EQ(value, 1);
    // The 7 shows that a failing count still writes its output: the caller finds -1 there, not the
    // old value.
    value = 7;
    EXPECT_EQ(dbGetUserCount(workspace, &value, 0, "NoSuchGroup"), 3265);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(dbGetGroupCount(workspace, &value, 0), 0);
    EXPECT_EQ(value, 3);

    // Eight letters and the terminator fill the 9 bytes exactly. The junk text proves that a call
    // refused for too little room empties the buffer instead of leaving old text or a cut name.
    char name[9] = "junk";
    EXPECT_EQ(dbGetUserName(workspace, name, 8, 1, nullptr), DB_ERR_HANDLE);  // "Operator" needs 9
    EXPECT_STREQ(name, "");
    EXPECT_EQ(dbGetUserName(workspace, name, 9, 1, nullptr), 0);
    EXPECT_STREQ(name, "Operator");
    // The index counts within the group named: Operator is 1 among all users but 0 in Lab.
    EXPECT_EQ(dbGetUserName(workspace, name, 9, 0, "Lab"), 0);
    EXPECT_STREQ(name, "Operator");
    EXPECT_EQ(dbGetGroupName(workspace, name, 9, 2), 0);
    EXPECT_STREQ(name, "Lab");
    EXPECT_EQ(dbGetGroupName(workspace, name, 9, 9), 3265);

    // With a group given, only the membership ends. The user itself remains, which is why the
    // deletion with a null group below still succeeds.
    EXPECT_EQ(dbDeleteUser(workspace, "Operator", "Lab"), 0);
    EXPECT_EQ(dbGetUserCount(workspace, &value, 0, "Lab"), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(dbDeleteUser(workspace, "Operator", nullptr), 0);
    EXPECT_EQ(dbDeleteGroup(workspace, "Lab"), 0);
    EXPECT_EQ(dbDeleteGroup(workspace, "Lab"), 3265);
}

// Two sessions are at work: the fixture's workspace creates the user, then `ws` is signed in as
// that user and has only that user's rights.
TEST_F(Security, PasswordsOfUsers) {
    ASSERT_EQ(dbCreateUser(workspace, "op", "pid-0001", "first"), 0);
    HDBWORKSPACE ws = 0;
    EXPECT_EQ(dbCreateWorkspace(&ws, engine, "op", "wrong"), 3029);
    ASSERT_EQ(dbCreateWorkspace(&ws, engine, "op", "first"), 0);
    // A wrong old password gives 3031 here, while a wrong password at sign-in gives 3029.
    EXPECT_EQ(dbUserPassword(ws, "op", "wrong", "second"), 3031);
    EXPECT_EQ(dbUserPassword(ws, "op", "first", "second"), 0);
    EXPECT_EQ(dbUserPassword(ws, "admin", "", "x"), 3033) << "only Admins set other users' passwords";
    EXPECT_EQ(dbCreateUser(ws, "another", "pid-0002", ""), 3033);
    EXPECT_EQ(dbUserPassword(999, "op", "a", "b"), DB_ERR_HANDLE);
    HDBWORKSPACE again = 0;
    // Signing in afresh proves that the new password was stored, not just accepted by the session
    // that changed it.
    EXPECT_EQ(dbCreateWorkspace(&again, engine, "op", "second"), 0);
}

// Three separate grants are made: 0x100 to the user, 0x20 to the user's group and 0x4 to the user
// on one table. The reads then show which of them each call takes in.
TEST_F(Security, PermissionsOnContainersAndDocuments) {
    createTable(database, "t", {});
    ASSERT_EQ(dbCreateUser(workspace, "op", "pid-0001", ""), 0);
    ASSERT_EQ(dbCreateGroup(workspace, "Lab", "pid-0002"), 0);
    ASSERT_EQ(dbAppendMember(workspace, "Lab", "op"), 0);
    ASSERT_EQ(dbSetPermissions(database, 0x100, "op", nullptr, nullptr), 0) << lastErrorText();
    ASSERT_EQ(dbSetPermissions(database, 0x20, "Lab", nullptr, "Tables"), 0);
    ASSERT_EQ(dbSetPermissions(database, 0x4, "op", "t", nullptr), 0);
    int bits = 0;
    // Only the user's own grant comes back, without the group's 0x20. It was set with a null
    // container and is read here through "tables", so both name the same container.
    EXPECT_EQ(dbGetPermissions(database, &bits, "op", nullptr, "tables"), 0);
    EXPECT_EQ(bits, 0x100);
    // This call adds what the user's groups hold: 0x100 | 0x20 = 0x120.
    EXPECT_EQ(dbGetAllPermissions(database, &bits, "op", nullptr, nullptr), 0);
    EXPECT_EQ(bits, 0x120);
    // A table's own permissions stand apart from its container's: the result is 0x4, not 0x104.
    EXPECT_EQ(dbGetPermissions(database, &bits, "op", "T", nullptr), 0);
    EXPECT_EQ(bits, 0x4);
    EXPECT_EQ(dbGetPermissions(database, &bits, "op", "missing", nullptr), 3265);
    EXPECT_EQ(dbGetPermissions(database, &bits, "op", nullptr, "Forms"), 3265);
    EXPECT_EQ(dbGetPermissions(database, &bits, "nobody", nullptr, nullptr), 3030);
    EXPECT_EQ(dbGetPermissions(database, nullptr, "op", nullptr, nullptr), DB_ERR_HANDLE);
}
