#include "password_hash.h"

// The digest's own context is a plain record that can be copied, which the
// derivation below needs; OpenSSL 3 keeps these calls as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace dao {
namespace {

constexpr int kIterations = 100000;
// A stored hash that asks for more is refused rather than worked through:
// an edited workgroup file must not stall every logon.
constexpr int kMostIterations = 10000000;
constexpr size_t kSaltBytes = 16;

std::string hex(const unsigned char* p, size_t n) {
    std::string out;
    char pair[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", p[i]);
        out += pair;
    }
    return out;
}

bool unhex(const std::string& s, std::vector<unsigned char>& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        if (std::sscanf(s.c_str() + i, "%2x", &v) != 1) return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

// PBKDF2-HMAC-SHA256 for one block of output (32 bytes). The keyed inner
// and outer digest states are computed once and copied for every
// iteration, so the iterations allocate nothing (OpenSSL's own
// PKCS5_PBKDF2_HMAC allocates twice an iteration, which dominates the time
// of a hash under a sanitizer's allocator).
std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
    unsigned char key[SHA256_CBLOCK] = {};
    if (password.size() > sizeof key)
        SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    else
        std::memcpy(key, password.data(), password.size());
    unsigned char pad[SHA256_CBLOCK];
    SHA256_CTX inner, outer;
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, sizeof pad);
    for (size_t i = 0; i < sizeof pad; ++i) pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, sizeof pad);

    const auto hmac = [&](const unsigned char* a, size_t aSize, const unsigned char* b, size_t bSize,
                          unsigned char* out) {
        SHA256_CTX c = inner;
        SHA256_Update(&c, a, aSize);
        if (bSize) SHA256_Update(&c, b, bSize);
        SHA256_Final(out, &c);
        c = outer;
        SHA256_Update(&c, out, SHA256_DIGEST_LENGTH);
        SHA256_Final(out, &c);
    };
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    unsigned char u[SHA256_DIGEST_LENGTH];
    hmac(salt.data(), salt.size(), blockIndex, sizeof blockIndex, u);
    std::vector<unsigned char> result(u, u + sizeof u);
    for (int i = 1; i < iterations; ++i) {
        hmac(u, sizeof u, nullptr, 0, u);
        for (size_t j = 0; j < sizeof u; ++j) result[j] ^= u[j];
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    return result;
}

}  // namespace

std::string hashPassword(const std::string& password) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random salt");
    const auto key = derive(password, salt, kIterations);
    return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + hex(salt.data(), salt.size()) + "$" +
           hex(key.data(), key.size());
}

namespace {

bool verifyDerived(const std::string& password, const std::string& stored) {
    char saltHex[129] = {}, hashHex[129] = {};
    int iterations = 0;
    if (std::sscanf(stored.c_str(), "pbkdf2-sha256$%d$%128[0-9a-f]$%128[0-9a-f]", &iterations, saltHex, hashHex) != 3 ||
        iterations <= 0 || iterations > kMostIterations)
        return false;
    std::vector<unsigned char> salt, expected;
    if (!unhex(saltHex, salt) || !unhex(hashHex, expected)) return false;
    const auto key = derive(password, salt, iterations);
    return key.size() == expected.size() && CRYPTO_memcmp(key.data(), expected.data(), key.size()) == 0;
}

// Passwords found to match a stored hash, remembered for the process so
// that opening the same database or workspace again does not pay the whole
// derivation. No password is kept: an entry holds the stored hash and a
// digest of the password keyed with a random key of this process, which
// matches only the same password for the same stored hash (a password
// change makes a new salt, so a new stored hash). Passwords that did not
// match are worked through again every time.
class MatchedPasswords {
public:
    bool remembers(const std::string& password, const std::string& stored) {
        const Digest digest = digestOf(password, stored);
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.stored == stored && CRYPTO_memcmp(e.digest.data(), digest.data(), digest.size()) == 0) return true;
        return false;
    }
    void remember(const std::string& password, const std::string& stored) {
        const Digest digest = digestOf(password, stored);
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& e) { return e.stored == stored; });
        if (entries_.size() == kMostEntries) entries_.pop_front();
        entries_.push_back({stored, digest});
    }

private:
    using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;
    struct Entry {
        std::string stored;
        Digest digest;
    };
    static constexpr size_t kMostEntries = 64;

    Digest digestOf(const std::string& password, const std::string& stored) {
        std::call_once(keyMade_, [&] {
            if (RAND_bytes(key_.data(), static_cast<int>(key_.size())) != 1) throw std::runtime_error("no random key");
        });
        std::string message = stored;
        message.push_back('\0');
        message += password;
        Digest digest{};
        unsigned int size = 0;
        HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(message.data()),
             message.size(), digest.data(), &size);
        OPENSSL_cleanse(message.data(), message.size());
        return digest;
    }

    std::once_flag keyMade_;
    std::array<unsigned char, 32> key_{};
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

MatchedPasswords& matchedPasswords() {
    static auto* matched = new MatchedPasswords;  // lives to the process's end
    return *matched;
}

}  // namespace

bool verifyPassword(const std::string& password, const std::string& stored) {
    if (stored.empty()) return false;
    if (matchedPasswords().remembers(password, stored)) return true;
    const bool matches = verifyDerived(password, stored);
    if (matches) matchedPasswords().remember(password, stored);
    return matches;
}

}  // namespace dao
