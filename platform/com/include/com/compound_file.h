#pragma once
// Structured storage (compound) files of our own: a writer that makes one
// and a reader that checks and reads one, after the published compound
// file binary format. The writer makes version 3 (512-byte sectors, streams
// under 4096 bytes in the mini stream of 64-byte mini sectors); the reader
// also takes version 4 (4096-byte sectors).
//
// Entry names are UTF-8 here and UTF-16 in the file, at most 31 UTF-16
// units; they compare without regard to (ASCII) case, shorter names first,
// as the format orders the entries of a storage.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace compound {

// Whether the name can be an entry's name: valid UTF-8, 1 to 31 UTF-16
// units, none of the characters the format forbids ("/", "\", ":", "!")
// and no character 0.
bool IsValidName(const std::string& name);

// The id of the root storage in both reader and writer.
constexpr int kRoot = 0;

// Writes a new compound file. Streams are written as they are added (their
// bytes go to the output at once); the allocation tables and the directory
// follow in Commit. The output is a unique temporary file beside the target
// that Commit renames over the target once it is complete; a writer
// destroyed or failed before that removes its temporary file and leaves
// the target as it was.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates the temporary file beside path. False when it cannot.
    bool Open(const std::string& path);
    // The storage named so below parent, made when missing; -1 when the
    // name is not allowed, parent is no storage, or a stream has that name.
    int MakeStorage(int parent, const std::string& name);
    // The entry named so below parent (any case), or -1.
    int Find(int parent, const std::string& name) const;
    // Adds a stream of these bytes below parent. False when the name is not
    // allowed or taken, or writing fails.
    bool AddStream(int parent, const std::string& name, const void* data, size_t size);
    // Adds a stream holding the file's bytes, copied in chunks. False when
    // the file cannot be read whole, the name is not allowed or taken, or
    // writing fails. Streams hold at most 2 GB (the format's version 3).
    bool AddFile(int parent, const std::string& name, const std::string& file);
    // Writes the tables and the directory and renames the output over the
    // target. False on any failure (the target then is as it was).
    bool Commit();
    // Whether a write has failed (every later step then fails too).
    bool Failed() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reads a compound file. Open checks the header, the allocation tables, the
// directory and every stream's chain before anything is used: a damaged
// file is refused there, never read past its end or followed in a loop.
class Reader {
public:
    struct Entry {
        std::string name;  // UTF-8
        bool storage = false;
        uint64_t size = 0;  // of a stream
    };

    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False when the file is missing, unreadable or no valid compound file.
    // The functions below take the ids of an opened file's entries.
    bool Open(const std::string& path);
    const Entry& EntryAt(int id) const;
    // The entries of a storage in the file's order (the root is kRoot).
    const std::vector<int>& Children(int storage) const;
    // The entry named so in the storage (any case), or -1.
    int Find(int storage, const std::string& name) const;
    // Hands the stream's bytes to sink in order, in chunks. False when a
    // read fails or sink answers false.
    bool ReadStream(int id, const std::function<bool(const uint8_t* data, size_t size)>& sink) const;
    // The whole stream (for small streams), or false.
    bool ReadStream(int id, std::vector<uint8_t>& bytes) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace compound
