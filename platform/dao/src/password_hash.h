#pragma once
// Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, in the form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". A password found to
// match a stored hash is remembered for the process (as a keyed digest,
// never in clear), so that it is derived once.
#include <string>

namespace dao {
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& password, const std::string& stored);
}  // namespace dao
