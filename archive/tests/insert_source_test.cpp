// The insert source: its lists taken from the front, where a run stands,
// what a reset keeps, the entries of its document list, and the insertion
// modes an archive's fields allow.
#include <cstring>

#include "archive_fixture.h"
#include "fields.h"
#include "insert_mode_dialog.h"
#include "insert_source.h"
#include "kpx/buffers.h"

namespace {

using InsertSource = ArchiveTest;

// Exercises the insert source as a plain object first: filled lists are drained, and its mode,
// kind and item count decide whether the insert dialog is due. Tests that allocate image buffers
// or need an open archive run on the archive fixture instead. The last one swaps the archive's
// field table in memory and asks which insertion modes remain, so it has to put the original table
// back.
TEST(InsertSourceEntries, NumbersStandRightAlignedInThreePlacesAfterOneSpace) {
    struct Case {
        WORD buffer;
        const char* title;
        const char* entry;
    };
    // Buffer 12 gives one space, then " 12", then ". " and the title. 1000 is wider than three
    // places and is written in full, and an empty title still leaves the blank after the point.
    for (const Case& c : {Case{1, "Cells", "   1. Cells"}, Case{12, "Grains 2", "  12. Grains 2"},
                          Case{254, "", " 254. "}, Case{1000, "x", " 1000. x"}})
        EXPECT_EQ(arcInsertSourceEntry(c.buffer, c.title), c.entry) << c.buffer;
}

TEST(InsertSourceLists, ItemsComeFromTheFrontUntilNoneIsLeft) {
    CArcDlgInsertSource source;
    EXPECT_FALSE(source.HasPending());
    source.AddImageBuffer(3);
    source.AddImageBuffer(5);
    source.AddFile("/a.tif");
    source.AddRecordNumber(7);
    EXPECT_TRUE(source.HasPending());
    EXPECT_EQ(source.NextImageBuffer(), 3);
    EXPECT_EQ(source.NextImageBuffer(), 5);
    // An empty list answers 0, or an empty text for files, so neither value can stand for a real
    // item.
    EXPECT_EQ(source.NextImageBuffer(), 0);
    EXPECT_EQ(source.NextFile(), "/a.tif");
    EXPECT_EQ(source.NextFile(), "");
    // Buffers and files are used up, but the record number still counts as pending.
    EXPECT_TRUE(source.HasPending());
    EXPECT_EQ(source.NextRecordNumber(), 7);
    EXPECT_EQ(source.NextRecordNumber(), 0);
    EXPECT_FALSE(source.HasPending());
}

TEST(InsertSourceLists, TheDialogIsWantedByModeAndByTheRunsStart) {
    struct Case {
        WORD mode, kind;
        int taken;  // items taken of two
        bool atStart, wantsDialog;
    };
    using S = CArcDlgInsertSource;
    // kDialogEach asks at any position, kDialogFirst only while nothing has been taken, and
    // kNoDialog not even at the start. With kNone a run has no start, so kDialogFirst asks for
    // nothing either.
    for (const Case& c :
         {Case{S::kDialogEach, S::kBuffers, 1, false, true}, Case{S::kDialogFirst, S::kBuffers, 0, true, true},
          Case{S::kDialogFirst, S::kBuffers, 1, false, false}, Case{S::kDialogFirst, S::kFiles, 0, true, true},
          Case{S::kDialogFirst, S::kFiles, 1, false, false}, Case{S::kNoDialog, S::kFiles, 0, true, false},
          Case{S::kDialogFirst, S::kNone, 0, false, false}}) {
        S source;
        source.SetMode(c.mode);
        source.SetKind(c.kind);
        // Both lists are filled and later drained in step, so each case holds for whichever list
        // its kind selects.
        for (int i = 0; i < 2; ++i) {
            source.AddImageBuffer(static_cast<WORD>(i + 1));
            source.AddFile("/f" + std::to_string(i));
        }
        // The start shows in the count: two items announced and two left is the start, two
        // announced and one left is not.
        source.SetItemCount(2);
        for (int i = 0; i < c.taken; ++i) {
            source.NextImageBuffer();
            source.NextFile();
        }
        EXPECT_EQ(source.IsAtStart(), c.atStart) << c.mode << " " << c.kind << " " << c.taken;
        EXPECT_EQ(source.WantsDialog(), c.wantsDialog) << c.mode << " " << c.kind << " " << c.taken;
    }
}

TEST_F(InsertSource, AResetEmptiesAllButTheSelectionSwitchAndFreesTheScratchBuffer) {
    CArcDlgInsertSource source;
    source.SetKind(CArcDlgInsertSource::kRecords);
    source.SetMode(CArcDlgInsertSource::kNoDialog);
    source.AddFile("/a.tif");
    source.SetItemCount(1);
    source.SetCopyFieldValues(true);
    source.SetContinueNumbering(true);
    source.SetRecordsOnly(true);
    source.SetCopyDocuments(true);
    source.SetResave(true);
    source.SetDocumentsRoot("/docs");
    source.SetSelectionSwitch(true);
    // SetQuiet returns the previous setting: false on the first call, true on the second.
    EXPECT_FALSE(source.SetQuiet(true));
    EXPECT_TRUE(source.SetQuiet(true));
    ASSERT_TRUE(source.EnsureScratchBuffer());
    // Kept in a local, because after the reset the source reports kNoBuffer and the freed buffer
    // could no longer be looked up.
    const WORD scratch = source.ScratchBuffer();
    EXPECT_TRUE(source.EnsureScratchBuffer());
    EXPECT_EQ(source.ScratchBuffer(), scratch) << "one scratch buffer until the reset";
    EXPECT_NE(bmpGetType(scratch), 0);

    source.Reset();
    EXPECT_FALSE(source.HasPending());
    EXPECT_EQ(source.Kind(), CArcDlgInsertSource::kBuffers);
    EXPECT_EQ(source.Mode(), CArcDlgInsertSource::kDialogEach);
    EXPECT_EQ(source.ItemCount(), 0);
    // One joined check, so a failure does not say which switch survived.
    EXPECT_FALSE(source.CopyFieldValues() || source.ContinueNumbering() || source.RecordsOnly() ||
                 source.CopyDocuments() || source.Resave() || source.Quiet());
    EXPECT_EQ(source.DocumentsRoot(), "");
    EXPECT_TRUE(source.SelectionSwitch());
    EXPECT_EQ(source.ScratchBuffer(), CArcDlgInsertSource::kNoBuffer);
    EXPECT_EQ(bmpGetType(scratch), 0) << "the scratch buffer was freed";
}

TEST_F(InsertSource, TheModesOfferedFollowTheArchivesUserFields) {
    createArchive("Modes");
    CArcDoc& doc = active();
    // A copy, not a reference, as the loop overwrites the table itself.
    const std::vector<ARC_FIELD> original = doc.FieldTable();
    std::vector<ARC_FIELD> systemOnly;
    for (const ARC_FIELD& field : original)
        if (field.group != 2) systemOnly.push_back(field);
    ARC_FIELD user{};
    std::strcpy(user.name, "Stain");
    user.id = 100;
    user.group = 2;
    user.type = 10;
    struct Case {
        const char* name;
        uint32_t attributes;
        const char* defaultValue;
        bool withUserField;
        bool dialogFirst, noDialog;
    };
    // Without a user field there is nothing to ask, so dialogFirst is off. A mandatory field
    // without a default rules out noDialog, since no value could come from anywhere; with "HE" as
    // default it is allowed again.
    for (const Case& c :
         {Case{"no user field", 0, "", false, false, true}, Case{"a plain user field", 0, "", true, true, true},
          Case{"a mandatory field with a default", kFieldMandatory, "HE", true, true, true},
          Case{"a mandatory field without a default", kFieldMandatory, "", true, true, false}}) {
        // Each case starts from the system fields, so the user field of the case before does not
        // pile up.
        doc.FieldTable() = systemOnly;
        if (c.withUserField) {
            ARC_FIELD field = user;
            field.attributes = c.attributes;
            std::strcpy(field.defaultValue, c.defaultValue);
            doc.FieldTable().push_back(field);
        }
        const CArcInsertModeChoice choice = arcInsertModeChoice(&doc);
        EXPECT_EQ(choice.dialogFirst, c.dialogFirst) << c.name;
        EXPECT_EQ(choice.noDialog, c.noDialog) << c.name;
    }
    // The loop holds only EXPECT checks, so a failed case still gets here and the table is
    // restored.
    doc.FieldTable() = original;
}

}  // namespace
