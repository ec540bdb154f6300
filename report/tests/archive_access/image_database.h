#pragma once
// An image database for the record reader, laid out as the image database
// module lays out its own, made through the database access layer: records
// 5000 and 5001, their fields, and thumbnail tables of 5,000 records each
// holding JPEG thumbnails that Pillow wrote. The stand-in of the module
// hands it out as the active image database.
#include <gtest/gtest.h>

#include <zyldb.h>

#include <string>

namespace reptest {

struct ImageDatabase {
    HDBENGINE engine = 0;
    HDBWORKSPACE workspace = 0;
    HDBDATABASE database = 0;
    HDBRECORDSET images = 0;
    std::string path;
    // The image file record 5000 names: a TIFF file of three pages.
    std::string imagePath;

    // Makes the database `name`.oar in the test's folder with
    // `thumbnailTables` as the count of thumbnail tables in "sys" (tables 1
    // and 2 exist).
    void Make(int thumbnailTables, const std::string& name = "lab");
    // Lets the stand-in module hand it out as the active image database
    // (`id` null: none is open).
    void Activate(const char* id = "Z00LAB51") const;
    ~ImageDatabase();
};

// Calls an export of the stand-in module that only the tests use.
template <typename Proc>
Proc standIn(const char* name) {
    const HMODULE module = GetModuleHandle("Archive.dlx");
    EXPECT_NE(module, nullptr) << "the stand-in of the image database module is loaded";
    const Proc proc = module ? reinterpret_cast<Proc>(GetProcAddress(module, name)) : nullptr;
    EXPECT_NE(proc, nullptr) << name;
    return proc;
}

// Loads the stand-in module from the test program's folder, as the host
// loads modules; it stays for the life of the program.
void loadImageDatabaseModule();

}  // namespace reptest
