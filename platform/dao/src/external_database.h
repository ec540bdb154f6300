#pragma once
// The database that a statement's IN clause names, attached for the
// statement's run under the schema kExternalSchema.
#include <string>

#include "database_core.h"

namespace dao {

class ExternalDatabase {
public:
    // `connect` is a path or a connect text with DATABASE= and PWD=; a
    // password-protected file needs its password (or the open database's).
    ExternalDatabase(DatabaseCore& core, const std::string& connect);
    ~ExternalDatabase();
    ExternalDatabase(const ExternalDatabase&) = delete;
    ExternalDatabase& operator=(const ExternalDatabase&) = delete;

private:
    DatabaseCore& core_;
    bool attached_ = false;
};

}  // namespace dao
