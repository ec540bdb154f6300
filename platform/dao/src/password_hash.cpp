#include "password_hash.h"

// The digest's own context is a plain record that can be copied, which the
// derivation below needs; OpenSSL 3 keeps these calls as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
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

// HMAC-SHA256 under one key: the key's inner and outer digest states are
// computed once and copied for every message, so a message allocates and
// looks up nothing (OpenSSL's own HMAC calls fetch the algorithm each time,
// and PKCS5_PBKDF2_HMAC allocates twice an iteration, which dominates the
// time of a hash under a sanitizer's allocator).
class KeyedSha256 {
public:
    KeyedSha256(const unsigned char* key, size_t size) {
        unsigned char block[SHA256_CBLOCK] = {};
        if (size > sizeof block)
            SHA256(key, size, block);
        else
            std::memcpy(block, key, size);
        unsigned char pad[SHA256_CBLOCK];
        for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x36;
        SHA256_Init(&inner_);
        SHA256_Update(&inner_, pad, sizeof pad);
        for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block[i] ^ 0x5c;
        SHA256_Init(&outer_);
        SHA256_Update(&outer_, pad, sizeof pad);
        OPENSSL_cleanse(block, sizeof block);
        OPENSSL_cleanse(pad, sizeof pad);
    }
    ~KeyedSha256() {
        OPENSSL_cleanse(&inner_, sizeof inner_);
        OPENSSL_cleanse(&outer_, sizeof outer_);
    }
    KeyedSha256(const KeyedSha256&) = delete;
    KeyedSha256& operator=(const KeyedSha256&) = delete;

    // The code of the message a followed by b.
    void mac(const unsigned char* a, size_t aSize, const unsigned char* b, size_t bSize, unsigned char* out) const {
        SHA256_CTX c = inner_;
        SHA256_Update(&c, a, aSize);
        if (bSize) SHA256_Update(&c, b, bSize);
        SHA256_Final(out, &c);
        c = outer_;
        SHA256_Update(&c, out, SHA256_DIGEST_LENGTH);
        SHA256_Final(out, &c);
        OPENSSL_cleanse(&c, sizeof c);
    }

private:
    SHA256_CTX inner_, outer_;
};

// PBKDF2-HMAC-SHA256 for one block of output (32 bytes).
std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
    const KeyedSha256 hmac(reinterpret_cast<const unsigned char*>(password.data()), password.size());
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    unsigned char u[SHA256_DIGEST_LENGTH];
    hmac.mac(salt.data(), salt.size(), blockIndex, sizeof blockIndex, u);
    std::vector<unsigned char> result(u, u + sizeof u);
    for (int i = 1; i < iterations; ++i) {
        hmac.mac(u, sizeof u, nullptr, 0, u);
        for (size_t j = 0; j < sizeof u; ++j) result[j] ^= u[j];
    }
    OPENSSL_cleanse(u, sizeof u);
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
            std::array<unsigned char, 32> key{};
            if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no random key");
            keyed_.emplace(key.data(), key.size());
            OPENSSL_cleanse(key.data(), key.size());
        });
        std::string message = stored;
        message.push_back('\0');
        Digest digest{};
        keyed_->mac(reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                    reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest.data());
        return digest;
    }

    std::once_flag keyMade_;
    std::optional<KeyedSha256> keyed_;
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
