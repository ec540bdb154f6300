#pragma once
// The work on one record's files when records are deleted or moved, and
// the questions asked on the way with the answers that apply to all.
#include <cstdint>
#include <string>

class CArcDoc;

class CArcFileOpQuestions {
public:
    // Flag bits: skip all (S) and do all (D) per kind, and the answer for
    // the record at hand.
    enum : uint32_t {
        kVolumeSkip = 0x4, kVolumeDo = 0x8, kMissingSkip = 0x10, kMissingDo = 0x20, kReadOnlySkip = 0x40,
        kReadOnlyDo = 0x80, kThumbLockSkip = 0x100, kThumbLockDo = 0x200, kRowLockSkip = 0x400, kRowLockDo = 0x800,
        kDeleteOldKeep = 0x40000, kDeleteOldDo = 0x80000, kSkipThis = 0x100000, kLastRecord = 0x200000
    };
    void AddFlags(uint32_t bits) { flags_ |= bits; }
    void RemoveFlags(uint32_t bits) { flags_ &= ~bits; }
    bool Has(uint32_t bits) const { return (flags_ & bits) != 0; }
    // Asks about a record (kinds as the operations number them); false when
    // the user cancelled the whole operation. Afterwards the flags tell.
    bool Ask(int kind, const std::string& file, const std::string& record, long recordId);

private:
    uint32_t flags_ = 0;
};

class CArcRecordFileOp {
public:
    CArcRecordFileOp(long recordId, CArcDoc* doc, CArcFileOpQuestions* questions, int64_t imageSize,
                     int64_t documentsSize, bool sizesKnown, long volumeId);

    long RecordId() const { return recordId_; }
    long VolumeId() const { return volumeId_; }
    bool SizesKnown() const { return sizesKnown_; }
    int64_t Size() const { return imageSize_ + documentsSize_; }

    bool FindRecord();
    // 1 done, 2 skipped, -1 cancelled, -2 error.
    int Delete();
    // Copies the files to the record directory below target (a volume):
    // 0 copied, 2 nothing to do, -1 cancelled, -2 error.
    int PrepareMove(const std::string& target, long targetVolume, const std::string& targetVolumeName);
    // Points the record to its new place (only when its image was copied).
    bool UpdateLocation();
    // Removes the original files after the record was pointed elsewhere.
    int DeleteOriginals();

private:
    std::string ReadText(int field, size_t size);
    bool DeleteImageFile(const std::string& path);
    bool DeleteFolderFiles(const std::string& folder);

    long recordId_;
    CArcDoc* doc_;
    CArcFileOpQuestions* questions_;
    int64_t imageSize_, documentsSize_;
    bool sizesKnown_;
    long volumeId_;
    bool skip_ = false, nothingToMove_ = false, prepared_ = false;
    std::string oldImage_, oldFolder_, newImage_, newVolumeName_;
    long newVolumeId_ = -1;
};
