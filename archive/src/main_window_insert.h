#pragma once
// Image buffers and image files dropped on an archive window, filed as new
// records of its archive one after another, with the values the archive
// gives new records.
#include <windows.h>

#include <string>
#include <vector>

class CArcDoc;

class ArcDropInsertion {
public:
    // With fileMode the files are collected and filed by Finish; otherwise
    // each item is filed when it is added.
    ArcDropInsertion(CArcDoc* archive, bool fileMode);
    ~ArcDropInsertion();
    ArcDropInsertion(const ArcDropInsertion&) = delete;
    ArcDropInsertion& operator=(const ArcDropInsertion&) = delete;

    // False once a record could not be made: the drop ends there.
    bool Going() const { return going_; }
    // An image buffer that holds an image.
    void AddBuffer(WORD buffer);
    // An image file, loaded into a work buffer of its own.
    void AddFile(const std::string& path);
    // Files the collected files; true when any record was made.
    bool Finish();
    int Inserted() const { return inserted_; }

private:
    bool InsertBuffer(WORD buffer, int sourceKind);
    bool InsertFile(const std::string& path);

    CArcDoc* archive_;
    bool fileMode_;
    bool going_ = true;
    WORD work_ = 0xFFFF;
    int inserted_ = 0;
    std::vector<std::string> files_;
};
