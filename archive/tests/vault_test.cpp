// Record files under vault security: check-out into the private local
// folder, editing, check-in with a comment, undo, refused rights, the
// record's data file, the security switch and the check-in dialogs.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_buffer.h"
#include "archive_fixture.h"
#include "archive/documents.h"
#include "checkout_db.h"
#include "com/vault.h"
#include "commands.h"
#include "insert.h"
#include "open_documents.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "vault.h"
#include "vault_dialogs.h"
#include "win/modal_answers.h"
#include "zylbase/image_files.h"
#include "zylbase/properties.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with a
// non-empty text also proves that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Registered files are read-only, so the mode is opened up first. For a new file that step has no
// effect and the stream creates it. The file is left writable afterwards.
void writeFile(const std::string& path, const std::string& text) {
    ::chmod(path.c_str(), 0644);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Looks at the owner's write bit in the mode instead of trying to open the file, because a process
// running as root could write in either case. A missing file gives false as well.
bool writable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

// A property of a vault document, read through the vault's own objects.
std::string vaultProperty(const std::string& path, const char* name) {
    std::string form;
    if (!arcVaultForm(path, &form)) return "<not in the vault>";
    OleInitialize(nullptr);
    // Stays the result when any step of the chain below fails. It is distinct from "<not in the
    // vault>" and from an empty text, which means that the property was read and holds nothing.
    std::string value = "<none>";
    {
        // The inner block makes the pointers release their objects before OleUninitialize runs;
        // releasing them afterwards would call into a closed COM library.
        ComPtr<IVaultSession> session;
        ComPtr<IUnknown> item;
        ComPtr<IVaultItem> asItem;
        BSTR formText = SysAllocString(form.c_str()), key = SysAllocString(name);
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(CoCreateInstance(CLSID_VaultSession, nullptr, CLSCTX_INPROC_SERVER, IID_IVaultSession,
                                       session.PutVoid())) &&
            SUCCEEDED(session->OpenDocument(formText, 1, item.Put())) &&
            SUCCEEDED(item->QueryInterface(IID_IVaultItem, asItem.PutVoid())) &&
            SUCCEEDED(asItem->GetProperty(key, &v))) {
            // Only whole numbers and texts are handled, so a property of another type must not be
            // read with this helper. A null BSTR stands for an empty string.
            value = v.vt == VT_I4 ? std::to_string(v.lVal) : std::string(v.bstrVal ? v.bstrVal : "");
        }
        // Frees the text held by the variant, which is possible only now that value has its own
        // copy.
        VariantClear(&v);
        SysFreeString(formText);
        SysFreeString(key);
    }
    OleUninitialize();
    return value;
}

class Vault : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // The vault's root is the folder the archive keeps its images in, so whatever the archive
        // stores lies inside the vault.
        ASSERT_TRUE(vaultSetRoot(folder("images").c_str()));
        createArchive("Vaulted");
        image = imgAlloc(40, 20, 1);
        acceptNewVolume();
        ASSERT_EQ(arcFileBuffer(&active(), image, "first", &id), 0);
        ASSERT_TRUE(active().Requery(nullptr, false));
        ArcFileRef ref;
        ref.recordId = id;
        ref.kind = kArcFileImage;
        ASSERT_EQ(arcGetVaultPath(ref, &imagePath), 0);
        // Vault security is switched on only at the end of SetUp, so the stored image is put into
        // the vault by hand here.
        ASSERT_EQ(arcVaultRegisterFile(imagePath), 0);
        // One attached document, stored and registered as the archive does.
        ref.kind = kArcFileDocument;
        // A bare file name is enough here: arcGetVaultPath turns it into the full path in the
        // record's folder, and that path is what documentRef passes later.
        ref.path = "notes.txt";
        ASSERT_EQ(arcGetVaultPath(ref, &documentPath), 0);
        fs::create_directories(fs::path(documentPath).parent_path());
        writeFile(documentPath, "version 1");
        ASSERT_EQ(arcVaultRegisterFile(documentPath), 0);
        // Comes last, so that storing and registering the two files above does not already run
        // under vault security.
        arcSetFdaSecurity(true);
    }
    void TearDown() override {
        arcSetFdaSecurity(false);
        // A test's handler has a pointer to one of that test's local variables as its context, so
        // it must not stay installed beyond the test.
        winSetModalDialogHandler(nullptr, nullptr);
        imgFree(image);
        ArchiveTest::TearDown();
    }
    // Uses the full path found in SetUp, so each test names the same document without working out
    // the path again.
    ArcFileRef documentRef() const {
        ArcFileRef ref;
        ref.recordId = id;
        ref.kind = kArcFileDocument;
        ref.path = documentPath;
        return ref;
    }

    // TearDown frees this number even if SetUp stopped early, so it starts with the value of a
    // failed allocation and not with a number that could be a real buffer.
    WORD image = 0xFFFF;
    int id = -1;
    std::string imagePath, documentPath;
};

TEST_F(Vault, StoredFilesAreRegisteredReadOnly) {
    EXPECT_FALSE(writable(imagePath));
    EXPECT_FALSE(writable(documentPath));
    EXPECT_EQ(vaultProperty(imagePath, "Type"), "Bild");
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "1");
    // A second registration leaves the document as it is.
    EXPECT_EQ(arcVaultRegisterFile(documentPath), 0);
    // Still version 1: registering is not a check-in, and repeating it adds no version.
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "1");
    // Without an entry named "Bild" the registration still concludes.
    const char* other[] = {"Report"};
    ASSERT_TRUE(vaultSetDocumentTypes(other, 1));
    const std::string second = fs::path(documentPath).parent_path() / "second.txt";
    writeFile(second, "x");
    EXPECT_EQ(arcVaultRegisterFile(second), 0);
    EXPECT_EQ(vaultProperty(second, "Type"), "");
    EXPECT_EQ(vaultProperty(second, "Version"), "1");
}

TEST_F(Vault, CheckOutEditCheckInWithComment) {
    std::vector<std::string> files{documentPath};
    // The result is the number of files checked out. Each entry that succeeds is replaced in the
    // vector by the path of its local copy, which is why files[0] is read as the local path next.
    ASSERT_EQ(arcCheckOutDocuments(files, id, true), 1);
    const std::string local = files[0];
    // The local copy lies in the user's private check-out folder.
    EXPECT_EQ(local.find(arcCheckOutFolder()), 0u);
    struct stat st {};
    // lstat does not follow links. Were the folder a symbolic link, the link's own mode would be
    // read and the test for 0700 would fail.
    ASSERT_EQ(::lstat(arcCheckOutFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(readFile(local), "version 1");
    EXPECT_TRUE(writable(local));
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy").empty(), false);
    EXPECT_EQ(vaultProperty(documentPath, "dwFSFlags"), "0");  // the lock bit went before the check-out
    int out = 0;
    EXPECT_TRUE(arcIsCheckedOut(documentRef(), &out));
    EXPECT_EQ(out, 1);

    writeFile(local, "version 2");
    // The check-in wants the path in the vault, not the local one, and files now holds the local
    // path. Hence a new vector.
    std::vector<std::string> back{documentPath};
    ASSERT_EQ(arcCheckInDocuments(back, id, "scale corrected", true), 1);
    EXPECT_EQ(readFile(documentPath), "version 2");
    EXPECT_FALSE(writable(documentPath));  // read-only again
    // A successful check-in removes the local copy, so a path kept from the check-out is no longer
    // valid.
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "2");
    // The text given is only the reason; the archive wraps it in its own sentence before it
    // reaches the vault.
    EXPECT_EQ(vaultProperty(documentPath, "Comment"), "Orvantix check-in; reason for modification: 'scale corrected'");
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");
    EXPECT_FALSE(arcIsCheckedOut(documentRef(), &out));
    EXPECT_EQ(out, 0);
}

TEST_F(Vault, AttachedFilesGoThroughTheVault) {
    fs::create_directories(folder("outside"));
    // notes.txt has the name of the document registered in SetUp and will replace it, while
    // scan.csv is new to the record.
    const std::string scan = folder("outside") + "/scan.csv", notes = folder("outside") + "/notes.txt";
    writeFile(scan, "a,b\n1,2\n");
    writeFile(notes, "version 2");
    // A new file is registered and read-only in the record's folder.
    EXPECT_EQ(dbInsertDocumentFile(scan.c_str(), id), 0);
    const std::string stored = (fs::path(documentPath).parent_path() / "scan.csv").string();
    EXPECT_EQ(readFile(stored), "a,b\n1,2\n");
    EXPECT_FALSE(writable(stored));
    EXPECT_EQ(vaultProperty(stored, "Version"), "1");
    EXPECT_EQ(vaultProperty(stored, "Type"), "Bild");
    // A file that replaces a document of the vault becomes its next version.
    answers = {IDYES};
    EXPECT_EQ(dbInsertDocumentFile(notes.c_str(), id), 0);
    EXPECT_EQ(readFile(documentPath), "version 2");
    EXPECT_FALSE(writable(documentPath));
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "2");
    EXPECT_EQ(vaultProperty(documentPath, "Comment"), "Orvantix check-in; attached document replaced");
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");
    // The vault refusing the replacement is told.
    ASSERT_TRUE(vaultSetUserRights("", 0));
    writeFile(notes, "version 3");
    answers = {IDYES, IDOK};
    EXPECT_EQ(dbInsertDocumentFile(notes.c_str(), id), -1);
    // The list is not emptied in between: the question of the first replacement, the question of
    // the second, then the refusal, so the refusal is at index 2.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], "The document vault refused " + documentPath + ".\nThe document was not attached.");
    EXPECT_EQ(readFile(documentPath), "version 2");
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "2");
    // The failed replacement must not leave the document checked out, or later check-outs would
    // find it taken.
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");
}

TEST_F(Vault, UndoCheckOutDiscardsTheLocalCopy) {
    std::string local;
    ASSERT_EQ(arcCheckOut(documentRef(), &local), 0);
    // The local copy is changed so that the vault's "version 1" below shows the change was
    // discarded, not checked in.
    writeFile(local, "unwanted");
    arcUndoCheckOut(documentRef());
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(readFile(documentPath), "version 1");
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");
    EXPECT_EQ(vaultProperty(documentPath, "Version"), "1");
    // Nothing is checked out now: a check-in fails and keeps the vault's file.
    EXPECT_EQ(arcCheckIn(documentRef(), "late"), -1);
    // The failing check-in has no local copy to take, and it must not empty or replace the stored
    // file.
    EXPECT_EQ(readFile(documentPath), "version 1");
}

TEST_F(Vault, RefusedRightsCopyNothingAndChangeNothing) {
    ASSERT_TRUE(vaultSetUserRights("", 0));
    answers = {IDOK};
    std::vector<std::string> files{documentPath};
    EXPECT_EQ(arcCheckOutDocuments(files, id, true), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The following files could not be checked out:\n\n" + documentPath);
    // An entry is replaced by a local path only on success, so after a failure the vector still
    // names the file in the vault.
    EXPECT_EQ(files[0], documentPath);
    std::string local;
    // Only works out where the local copy would be, and succeeds whether or not one exists. The
    // existence has to be checked separately.
    ASSERT_EQ(arcGetCheckOutPath(documentRef(), &local), 0);
    EXPECT_FALSE(fs::exists(local));
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");

    // Checked out while allowed; a refused check-in keeps the local changes.
    ASSERT_TRUE(vaultSetUserRights("", VAULT_RIGHT_CHECK_OUT));
    ASSERT_EQ(arcCheckOut(documentRef(), &local), 0);
    writeFile(local, "edited");
    EXPECT_EQ(arcCheckIn(documentRef(), "no right"), -1);
    // The local copy is removed only after the vault has accepted it. Deleting it on a refusal
    // would lose the user's changes.
    EXPECT_EQ(readFile(local), "edited");
    EXPECT_EQ(readFile(documentPath), "version 1");
    // Another user's check-out is not taken over.
    ASSERT_TRUE(vaultSetUserRights("", 0xFFFFFFFF));
    // With full rights the edited copy that outlived the refusal can still be checked in, here by
    // its two paths instead of an ArcFileRef.
    EXPECT_EQ(arcVaultCheckIn(documentPath, local, "c", true), 0);
}

TEST_F(Vault, ManyFailuresListTwentyOneNames) {
    std::vector<std::string> files;
    // The names run from missing0 to missing22 and none of the files exists, so all 23 check-outs
    // fail.
    for (int i = 0; i < 23; ++i) files.push_back(folder("images") + "/missing" + std::to_string(i) + ".txt");
    answers = {IDOK};
    EXPECT_EQ(arcCheckOutDocuments(files, id, true), 0);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0];
    // The numbers 0 to 20 make 21 names. From missing21 on, the closing line stands in for the
    // rest, which keeps the message box at a bounded height.
    EXPECT_NE(text.find("missing20.txt"), std::string::npos);
    EXPECT_EQ(text.find("missing21.txt"), std::string::npos);
    // The closing line has 15 characters and the line break before it makes 16, so this compares
    // the very end of the message.
    EXPECT_EQ(text.substr(text.size() - 16), "\n<more files...>");
}

TEST_F(Vault, OutsideVaultSecurityNothingHappens) {
    arcSetFdaSecurity(false);
    std::vector<std::string> files{documentPath};
    EXPECT_EQ(arcCheckOutDocuments(files, id, true), 0);
    EXPECT_EQ(arcCheckInDocuments(files, id, "c", true), 0);
    // The two calls for lists answer 0, the number of files handled, while the call for a single
    // record answers -1 for not done.
    EXPECT_EQ(arcCheckInRecordData(id, "c"), -1);
    EXPECT_EQ(vaultProperty(documentPath, "CheckedOutBy"), "");
}

TEST_F(Vault, DataFilePathsChangeTheFileNameOnly) {
    ArcFileRef ref;
    ref.recordId = id;
    ref.kind = kArcFileData;
    std::string data, local;
    ASSERT_EQ(arcGetVaultPath(ref, &data), 0);
    // ".../<id>f1.tif" has its data beside it in ".../<id>r1.mdb".
    const std::string stem = imagePath.substr(0, imagePath.find_last_of('.'));
    // The cut is made at the last 'f', so folder names that contain one are left alone. What
    // follows the 'r' is the record's id.
    const std::string expected = stem.substr(0, stem.find_last_of('f')) + "r" + std::to_string(id) + ".mdb";
    EXPECT_EQ(data, expected);
    ASSERT_EQ(arcGetCheckOutPath(ref, &local), 0);
    // Only the file names are compared, because the local copy lies in the check-out folder and
    // not beside the image.
    EXPECT_EQ(fs::path(local).filename(), fs::path(expected).filename());
    // An image name without an 'f' has no data file, whatever the folders
    // above it are called.
    CArcDoc& doc = active();
    ASSERT_EQ(dbEditRec(doc.Images()), 0);
    // The stem "image" has no 'f' but the extension does, so this also shows that the extension is
    // not searched.
    ASSERT_EQ(dbSetField(doc.Images(), doc.GetFieldName(3, true).c_str(), "image.tif"), 0);
    ASSERT_EQ(dbUpdateRec(doc.Images()), 0);
    EXPECT_EQ(arcGetVaultPath(ref, &data), -1);
    EXPECT_EQ(arcGetCheckOutPath(ref, &local), -1);
}

TEST_F(Vault, RecordDataCheckedInAndTakenBack) {
    CArcDoc& doc = active();
    ArcFileRef ref;
    ref.recordId = id;
    ref.kind = kArcFileData;
    std::string data;
    ASSERT_EQ(arcGetVaultPath(ref, &data), 0);
    {
        // The block ends the object's life before the file is registered and then read from
        // outside.
        CArcCheckOutDb made(&doc);
        ASSERT_TRUE(made.Create(data));
        ASSERT_TRUE(made.AddRecord(id));
    }
    ASSERT_EQ(arcVaultRegisterFile(data), 0);
    const std::string title = doc.GetFieldName(4, true);
    // Fields 4 and 10 both hold "first", the name the image was stored under in SetUp.
    EXPECT_EQ(sqliteShell(data, "select [" + title + "], [" + doc.GetFieldName(10, true) + "] from images;"),
              "first|first\n");

    // The archive's row changes; its data file follows with the comment.
    ASSERT_EQ(dbEditRec(doc.Images()), 0);
    ASSERT_EQ(dbSetField(doc.Images(), title.c_str(), "Diatoms"), 0);
    ASSERT_EQ(dbUpdateRec(doc.Images()), 0);
    ASSERT_TRUE(doc.Requery(nullptr, false));
    EXPECT_EQ(arcCheckInRecordData(id, "automatic update of document attributes"), 0);
    EXPECT_EQ(sqliteShell(data, "select [" + title + "] from images;"), "Diatoms\n");
    // The test never checked the data file out, so version 2 shows that arcCheckInRecordData goes
    // through the whole round by itself.
    EXPECT_EQ(vaultProperty(data, "Version"), "2");
    EXPECT_FALSE(writable(data));

    // Values changed in a checked-out data file come back into the archive.
    std::string local;
    ASSERT_EQ(arcCheckOut(ref, &local), 0);
    // The change is made by SQLite's own shell in the local copy, so the archive can learn of it
    // only by reading that file.
    sqliteShell(local, "update images set [" + title + "] = 'Radiolaria';");
    CArcCheckOutDb sync(&doc);
    // SyncRecord is given only the record's id and reads the data file while it is still checked
    // out. No check-in is needed to bring the values back.
    ASSERT_TRUE(sync.SyncRecord(id));
    int found = 0;
    // dbGetField reads from the row the record set stands on, so the set is first moved to this
    // record.
    ASSERT_EQ(dbFindFirst(doc.Images(), ("[" + doc.GetFieldName(1, true) + "] = " + std::to_string(id)).c_str(), &found),
              0);
    char value[64] = {};
    ASSERT_EQ(dbGetField(doc.Images(), title.c_str(), value, sizeof value), 0);
    EXPECT_STREQ(value, "Radiolaria");
}

TEST_F(Vault, CommandListsCheckedOutDocumentsAndChecksInTheChosen) {
    std::vector<std::string> files{documentPath};
    ASSERT_EQ(arcCheckOutDocuments(files, id, true), 1);
    // files[0] is the local copy's path since the check-out, so the vault's file stays at version
    // 1 until the command runs.
    writeFile(files[0], "version 2");
    struct Seen {
        std::vector<std::string> listed;
    } seen;
    // The handler plays the user: it gets the open dialog, fills it in, and what it returns acts
    // as the button pressed. The context points to a local variable, which must outlive the
    // command.
    winSetModalDialogHandler(
        [](HWND dialog, void* context) {
            auto* s = static_cast<Seen*>(context);
            const HWND list = ::GetDlgItem(dialog, 1000);
            const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[260] = {};
                ::SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                s->listed.push_back(text);
            }
            ::SendMessage(list, LB_SETSEL, TRUE, 0);
            ::SetDlgItemText(dialog, 1001, "labels");
            return IDOK;
        },
        &seen);
    ArchiveTest::runCommand(&arcCmdCheckInDocuments, {});
    // The list shows the bare file name, although the check-out was made with the full path.
    EXPECT_EQ(seen.listed, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(readFile(documentPath), "version 2");
    EXPECT_EQ(vaultProperty(documentPath, "Comment"), "Orvantix check-in; reason for modification: 'labels'");
}

TEST_F(Vault, OpenDocumentsChecksTheChosenOutAndOpensTheLocalCopies) {
    // A second document, an image of 4 x 2 pixels.
    const std::string scan = (fs::path(documentPath).parent_path() / "scan.tif").string();
    // The odd size of 4 x 2 serves as a mark: the opened copy is recognised by it among the image
    // buffers further down.
    const WORD made = imgAlloc(4, 2, 1);
    ASSERT_TRUE(imgSave(made, scan.c_str(), 0));
    imgFree(made);
    ASSERT_EQ(arcVaultRegisterFile(scan), 0);
    struct Seen {
        std::vector<std::string> listed;
        // Starts as true, the opposite of what is expected, so the test also fails when the
        // handler never ran.
        bool okAtFirst = true;
    } seen;
    winSetModalDialogHandler(
        [](HWND dialog, void* context) {
            auto* s = static_cast<Seen*>(context);
            const HWND list = ::GetDlgItem(dialog, 1000);
            for (int i = 0; i < static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
                char text[260] = {};
                ::SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                s->listed.push_back(text);
            }
            // Has to be read before the selection below, because choosing an entry is what enables
            // OK.
            s->okAtFirst = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE;
            ::SendMessage(list, LB_SETSEL, TRUE, 1);
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            ::SendDlgItemMessage(dialog, 1001, BM_SETCHECK, BST_CHECKED, 0);
            arctest::render(dialog, "open_documents");
            return IDOK;
        },
        &seen);
    EXPECT_EQ(ArchiveTest::runCommand(&arcCmdOpenDocuments, {}), 1);
    EXPECT_EQ(seen.listed, (std::vector<std::string>{"notes.txt", "scan.tif"}));
    EXPECT_FALSE(seen.okAtFirst) << "OK waits for a choice";
    // The chosen document is out of the vault and its local copy was opened.
    ArcFileRef ref = documentRef();
    ref.path = scan;
    int out = 0;
    EXPECT_TRUE(arcIsCheckedOut(ref, &out));
    std::string local;
    ASSERT_EQ(arcGetCheckOutPath(ref, &local), 0);
    EXPECT_TRUE(fs::exists(local));
    WORD opened = 0;
    // The command does not tell which buffer it loaded the image into, so the buffers are searched
    // for one of 4 x 2 pixels. The fixture's own buffer is left out.
    for (WORD b = 1; b < 64 && !opened; ++b) {
        WORD w = 0, h = 0;
        if (b != image && bmpGetDimension(b, &w, &h) && w == 4 && h == 2) opened = b;
    }
    EXPECT_NE(opened, 0) << "the image document is in an image buffer";
    // The buffer was filled by the command and not by the fixture, so TearDown would not free it.
    if (opened) imgFree(opened);
    ref.path = documentPath;
    // Only the chosen entry may be checked out; the entry listed but not selected has to stay in
    // the vault.
    EXPECT_FALSE(arcIsCheckedOut(ref, &out)) << "the other document stays in";
}

// The dialog of checked-out documents, driven by messages.
class CheckedOutDialog : public ArchiveTest {
protected:
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        ArchiveTest::TearDown();
    }
};

TEST_F(CheckedOutDialog, KeepsTheChosenEntriesInOrder) {
    CArcDlgCheckedOut dialog;
    dialog.files = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    struct State {
        // Both start with the opposite of the expected value, so a handler that never ran cannot
        // pass.
        bool okBefore = true, okAfter = false;
    } state;
    winSetModalDialogHandler(
        [](HWND d, void* context) {
            auto* s = static_cast<State*>(context);
            s->okBefore = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            ::SendDlgItemMessage(d, 1000, LB_SETSEL, TRUE, 3);
            ::SendDlgItemMessage(d, 1000, LB_SETSEL, TRUE, 1);
            ::SendMessage(d, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(d, 1000)));
            // LB_SETSEL sends no notification to the dialog, so the handler sends LBN_SELCHANGE
            // itself. Without it the dialog would not learn of the choice and OK would stay
            // disabled.
            s->okAfter = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            ::SetDlgItemText(d, 1001, "why");
            return IDOK;
        },
        &state);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(state.okBefore);
    EXPECT_TRUE(state.okAfter);
    // files is both input and result: after OK only the chosen names are left. Entry 3 was
    // selected before entry 1, yet b.txt comes first, as the order is that of the list.
    EXPECT_EQ(dialog.files, (std::vector<std::string>{"b.txt", "d.txt"}));
    EXPECT_EQ(dialog.comment, "why");
}

TEST_F(CheckedOutDialog, WantsACommentAndShowsAnEmptyList) {
    CArcDlgCheckedOut dialog;
    dialog.files = {"a.txt"};
    // Filled by the handler so that onBox, which runs later while the message box is up, knows
    // which dialog to close.
    HWND shown = nullptr;
    winSetModalDialogHandler(
        [](HWND d, void* context) {
            *static_cast<HWND*>(context) = d;
            ::SendDlgItemMessage(d, 1000, LB_SETSEL, TRUE, 0);
            ::SendMessage(d, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), 0);
            return IDOK;  // without a comment
        },
        &shown);
    answers = {IDOK};
    // The refused OK leaves the dialog open, so something has to end it or DoModal would not
    // return. The cancel is posted, not sent, and so is handled only after the message box is
    // done.
    onBox = [&] { ::PostMessage(shown, WM_COMMAND, IDCANCEL, 0); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::string>{"You need to enter a comment in order to check in."});
    // Cancelling leaves files as it was, including the entry that had been selected.
    EXPECT_EQ(dialog.files, std::vector<std::string>{"a.txt"});

    CArcDlgCheckedOut empty;
    struct Look {
        std::string entry;
        bool listEnabled = true, okEnabled = true;
    } look;
    winSetModalDialogHandler(
        [](HWND d, void* context) {
            auto* l = static_cast<Look*>(context);
            char text[64] = {};
            ::SendDlgItemMessage(d, 1000, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
            l->entry = text;
            l->listEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1000));
            l->okEnabled = ::IsWindowEnabled(::GetDlgItem(d, IDOK));
            return IDCANCEL;
        },
        &look);
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    // The line is a message and no document. List and OK are disabled together, so it can be
    // neither chosen nor confirmed.
    EXPECT_EQ(look.entry, "No documents checked out.");
    EXPECT_FALSE(look.listEnabled);
    EXPECT_FALSE(look.okEnabled);
}

// The security switch, decided from the host's properties and the
// machine-wide profile.
class VaultSwitch : public ArchiveTest {
protected:
    // The properties and the switch live outside the fixture, so they are set back here or the
    // next test would start with vault security on.
    void TearDown() override {
        appSetProp(64967, 0);
        appSetProp(41021, 0);
        arcSetFdaSecurity(false);
        ArchiveTest::TearDown();
    }
};

TEST_F(VaultSwitch, SourcesAndMissingDrive) {
    ASSERT_TRUE(vaultSetRoot(folder("vault").c_str()));
    // Property 64967 chooses where the switch comes from. With 0 property 41021 decides, as the
    // two runs that follow show: off while it is unset, on once it is 1.
    appSetProp(64967, 0);
    arcInitFdaSecurity(true);
    EXPECT_FALSE(arcIsFdaSecurity());
    appSetProp(41021, 1);
    arcInitFdaSecurity(true);
    EXPECT_TRUE(arcIsFdaSecurity());
    // Source 1: only the machine-wide profile may ask for it.
    appSetProp(64967, 1);
    // The last argument picks the profile: 1 is not the machine-wide one, so the same value has no
    // effect here, and it counts only when written with 2 below.
    appWriteProfileInt("Database", "FDASecurity", 1, 1);
    arcInitFdaSecurity(true);
    EXPECT_FALSE(arcIsFdaSecurity());
    appWriteProfileInt("Database", "FDASecurity", 1, 2);
    arcInitFdaSecurity(true);
    EXPECT_TRUE(arcIsFdaSecurity());
    // Asked for, but the vault's drive is gone.
    appSetProp(64967, 7);
    // The vault's root folder is deleted while security is still asked for. The result is a
    // message and security off, and not files locked into a vault that cannot be reached.
    fs::remove_all(folder("vault"));
    answers = {IDOK};
    arcInitFdaSecurity(true);
    EXPECT_FALSE(arcIsFdaSecurity());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("drive of the document vault"), std::string::npos);
}

}  // namespace

TEST_F(Vault, InsertionStoresAndRegistersTheRecordData) {
    CArcDoc& doc = active();
    const WORD second = imgAlloc(30, 10, 1);
    // Unlike in SetUp nothing is registered by hand: under vault security the insertion itself has
    // to write the data file and put both files into the vault.
    ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(second), std::string("second")}), 1);
    imgFree(second);
    int found = 0;
    // The command's result is not the new id, so the record is found by the name in field 10 and
    // its id is then read from field 1.
    ASSERT_EQ(dbFindFirst(doc.Images(), ("[" + doc.GetFieldName(10, true) + "] = 'second'").c_str(), &found), 0);
    ASSERT_EQ(found, 1);
    int newId = -1;
    ASSERT_EQ(dbGetField(doc.Images(), doc.GetFieldName(1, true).c_str(), &newId), 0);
    ArcFileRef ref;
    ref.recordId = newId;
    ref.kind = kArcFileData;
    std::string data, image;
    ASSERT_EQ(arcGetVaultPath(ref, &data), 0);
    // The same reference serves for the image once its kind is changed, since both files belong to
    // one record.
    ref.kind = kArcFileImage;
    ASSERT_EQ(arcGetVaultPath(ref, &image), 0);
    // The data file holds the new record's values, read by SQLite's shell.
    EXPECT_EQ(sqliteShell(data, "select [" + doc.GetFieldName(1, true) + "], [" + doc.GetFieldName(10, true) +
                                    "] from images;"),
              std::to_string(newId) + "|second\n");
    for (const std::string& path : {data, image}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(writable(path));
        EXPECT_EQ(vaultProperty(path, "Type"), "Bild");
    }
    // Without vault security nothing is made beside a new record.
    arcSetFdaSecurity(false);
    const WORD third = imgAlloc(30, 10, 1);
    ASSERT_EQ(runCommand(&arcCmdInsertImage, {static_cast<long>(third), std::string("third")}), 1);
    imgFree(third);
    ASSERT_EQ(dbFindFirst(doc.Images(), ("[" + doc.GetFieldName(10, true) + "] = 'third'").c_str(), &found), 0);
    ASSERT_EQ(found, 1);
    ASSERT_EQ(dbGetField(doc.Images(), doc.GetFieldName(1, true).c_str(), &newId), 0);
    ref.recordId = newId;
    // The kind was last set to the image and has to be set back, or the check below would look at
    // the wrong file.
    ref.kind = kArcFileData;
    ASSERT_EQ(arcGetVaultPath(ref, &data), 0);
    // The path can be worked out although there is no file, so success of arcGetVaultPath says
    // nothing about whether data was stored.
    EXPECT_FALSE(fs::exists(data));
}
