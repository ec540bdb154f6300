#pragma once
// The filter sequence of one run: the source read into a kit bitmap (the
// unprocessed copy, the state before the current step), the working bitmap
// with every step applied, and the steps. Steps 0 to the current index are
// the sequence; the current step is either tried (executed) or open (empty,
// not tried yet).
#include <afx/object.h>
#include <imgkit/imgkit.h>
#include <pixutil/channels.h>

#include <vector>

class CDocument;

namespace pixutil {

// Makes `steps` hold `size` steps (new ones empty); false after the
// out-of-memory message.
bool allocateSteps(std::vector<BMPX_FILTER_RECORD>& steps, size_t size);

class CBmpxFilterSequence : public CObject {
public:
    // The most steps a sequence file may hold.
    static constexpr DWORD kMaxFileSteps = 65536;
    // The steps the array is made or enlarged by.
    static constexpr size_t kStepsAtOnce = 128;

    CBmpxFilterSequence() = default;
    CBmpxFilterSequence(const CBmpxFilterSequence&) = delete;
    CBmpxFilterSequence& operator=(const CBmpxFilterSequence&) = delete;
    ~CBmpxFilterSequence() override;

    // The mask the kit region is made from (0xFFFF none) and its inversion;
    // taken by the next Prepare.
    void SetMask(unsigned mask, BOOL inverted);
    // Reads the source's area into the unprocessed copy and the working
    // bitmap and sets the working bitmap's region from the mask; false
    // (after the out-of-memory message when memory ran out) on failure.
    bool Prepare(unsigned source, unsigned destination);
    // Prepare with the same source and destination: the source read anew.
    bool PrepareAgain() { return Prepare(m_source, m_destination); }
    // Frees both bitmaps.
    void Release();

    // A new array of n empty steps, or the array enlarged by n, keeping the
    // steps; false after the out-of-memory message.
    bool Allocate(size_t n);
    bool Grow(size_t n);
    void FreeSteps();

    // Runs the record on the working bitmap (restored from the unprocessed
    // copy first with `restore`) and stores it as the current step, now
    // executed; false when there is no array or the filter fails.
    bool ExecuteStep(const BMPX_FILTER_RECORD& record, bool restore);
    // Runs steps `from` to `to` (-1: 0 and the current index) one after the
    // other, each becoming the current step; with `keepCopy` the unprocessed
    // copy ends as the state before the last. The current index, or -1 when
    // a step failed.
    int ExecuteRange(int from, int to, bool keepCopy);
    // Gives up the current step unless it was executed and opens an empty
    // one after it; false when memory ran out.
    bool AppendStep();
    // Makes the step before the current one current again (the source read
    // anew and the steps before it run again); on the first step the same
    // as Reinitialize. False when the source or a step failed.
    bool Back();
    // A new array with one empty step as the sequence.
    bool StartEmpty();
    // Starts again from the source with one empty step.
    bool Reinitialize();
    // The current step, when it holds a filter.
    bool GetCurrentStep(BMPX_FILTER_RECORD* record) const;
    bool CanGoBack() const { return m_current > 0 || m_executed; }
    // Writes the working bitmap into the destination; true when written.
    bool WriteBack();

    // The sequence file: the steps it holds replace the array (the last
    // becomes current, executed); written are the tried steps up to the
    // current one. The bytes handled; -2 for a file of another version or
    // a count beyond kMaxFileSteps, -1 for a short file, a count beyond its
    // size, or a failed write.
    int ReadSequence(int file);
    int WriteSequence(int file) const;
    // Loads (flag DLGFIO_LOAD) or saves (DLGFIO_SAVE) the sequence file
    // through the parameter-file dialog with the utility library's mode
    // `flags`; true when a file was loaded.
    bool SequenceFileDialog(HWND parent, unsigned flags);

    KITBITMAP& working() { return m_working; }
    int current() const { return m_current; }
    bool executed() const { return m_executed; }
    void SetExecuted() { m_executed = true; }
    const char* fileName() const { return m_fileName; }
    void SetFileName(const char* name);

private:
    // The unprocessed copy becomes a copy of the working bitmap.
    bool keepWorkingState();

    WORD m_source = 0xFFFF;
    WORD m_destination = 0xFFFF;
    WORD m_mask = 0xFFFF;
    BOOL m_maskInverted = FALSE;
    KITBITMAP m_working{};
    KITBITMAP m_original{};
    int m_current = -1;
    bool m_executed = false;
    std::vector<BMPX_FILTER_RECORD> m_steps;  // the array; its size is the capacity
    char m_fileName[MAX_PATH] = "";
};

}  // namespace pixutil
