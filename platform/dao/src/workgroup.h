#pragma once
// The workgroup (system) database: accounts (users and groups) with their
// salted password hashes, and group membership. It is a SQLite file too.
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dao {

class Statement;

// A name without a folder is a file of the configuration folder.
std::string workgroupFilePath(const std::string& name);

class Workgroup {
public:
    // Opens the file, creating it with the default account "admin" (empty
    // password) in the groups "Admins" and "Users" when it is missing;
    // 3028 when it cannot be used.
    explicit Workgroup(const std::string& path);
    ~Workgroup();
    Workgroup(const Workgroup&) = delete;
    Workgroup& operator=(const Workgroup&) = delete;

    sqlite3* db() const { return db_; }
    // The stored name of an account of that kind (users, groups, or both),
    // empty when there is none.
    std::string account(const std::string& name, bool users, bool groups) const;
    // The stored name of the user account of that name when the password is
    // its own, else empty: a logon in one look-up.
    std::string logOn(const std::string& name, const std::string& password) const;
    std::vector<std::string> groupsOf(const std::string& user) const;
    bool isMember(const std::string& user, const std::string& group) const;

private:
    sqlite3* db_ = nullptr;
    // The look-ups of every workspace made, prepared once and reset after
    // each use (a statement left on a row would hold an old view of the
    // file); one caller at a time uses them.
    mutable std::mutex queriesInUse_;
    mutable std::unique_ptr<Statement> accountQuery_, logOnQuery_;
};

}  // namespace dao
