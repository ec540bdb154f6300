#pragma once
// Image buffers and image files dropped on an archive window, filed as new
// records of its archive one after another, with the values the archive
// gives new records. Files go through the insert source: several of them
// ask how they are filed.
#include <windows.h>

#include <string>

class CArcDoc;

class ArcDropInsertion {
public:
    // With fileMode the files are collected in the insert source and filed
    // by Finish; otherwise each item is filed when it is added.
    ArcDropInsertion(CArcDoc* archive, bool fileMode);
    ~ArcDropInsertion();
    ArcDropInsertion(const ArcDropInsertion&) = delete;
    ArcDropInsertion& operator=(const ArcDropInsertion&) = delete;

    // False once a record could not be made: the drop ends there.
    bool Going() const { return going_; }
    // An image buffer that holds an image.
    void AddBuffer(WORD buffer);
    // An image file: filed at once without fileMode, else collected; the
    // second one asks the insertion mode (a cancel ends the drop).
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
    int files_ = 0;
};
