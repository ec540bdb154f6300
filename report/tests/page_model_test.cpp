// The page model: page files and "globals.bin" as Python's struct sees
// them, streams of older schemas made by Python, margin following, the
// repair of damaged pages, names of new components and the accessors.
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <afx/file.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using namespace reptest;

namespace {

// Adds the struct import that the callers' scripts rely on and hands back what the script printed,
// with its closing newline, so expected texts end in "\n".
std::string pagePython(const std::string& script) { return runPython("import struct\n" + script); }

// Inserts a rectangle that is never deleted here; the pointer returned is for looking at it.
// Anchor 0 stores no anchor mode at all, which differs from mode 1: ShiftingAnchoredComponents
// relies on a component without the property.
CODRectComponent* addRect(CZylReportModel& model, CRect bounds, int anchor) {
    auto* rect = new CODRectComponent;
    rect->SetRect(bounds);
    if (anchor) repSetAnchorMode(rect, anchor);
    model.InsertComponent(rect);
    return rect;
}

// Creates or empties the file, then stores the page. The archive buffers, so Close flushes it
// while the file declared before it is still open.
void writePage(CZylReportModel& model, const std::string& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    model.WritePageArchive(ar);
    ar.Close();
}

// TRUE means that damaged components were reported, not that reading succeeded: a clean page gives
// FALSE. A file that is refused raises a report error instead, so tests for that wrap the call in
// raisedBy.
BOOL readPage(CZylReportModel& model, const std::string& path, LONG page = 1) {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    return model.ReadPageArchive(ar, CZylPageRecord(page), REP_READ_PAGE);
}

// Binary mode keeps every byte as stored, which the comparisons and the cutting of files need. A
// file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps warnings (and so message boxes) off for the test.
struct QuietPage : ::testing::Test {
    void SetUp() override { utlEnableWarnings(FALSE); }
    void TearDown() override {
        utlEnableWarnings(TRUE);
        // Tests here change the margins, and a page read under other margins than it was stored
        // with has its anchored components moved. Default options keep one test's margins out of
        // the next.
        repGetModule().m_options = CZylReportOptions();
    }
};

using PageModel = QuietPage;

}  // namespace

// The last twelve bytes are three little-endian words: the mark 0x47110815, which is 1192298517 in
// decimal, then schema 4 and size 12. The size counts these three words themselves, so the block
// carries no further data. Loading the page and storing it again must lose nothing, names
// included.
TEST_F(PageModel, PageFilesEndWithTheModelsBlockAndStoreAgainByteIdentical) {
    CZylReportModel model;
    model.MakeUniqueName(addRect(model, CRect(10, 10, 200, 100), 2), FALSE);
    auto* text = new CODTextComponent;
    text->SetText("Title");
    model.InsertComponent(text);
    model.MakeUniqueName(text, FALSE);
    writePage(model, scratchPath("page.bin"));
    EXPECT_EQ(pagePython("b = open(r'" + scratchPath("page.bin") + "', 'rb').read()\nprint(struct.unpack('<3I', b[-12:]))"),
              "(1192298517, 4, 12)\n");

    CZylReportModel loaded;
    EXPECT_FALSE(readPage(loaded, scratchPath("page.bin")));
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    EXPECT_EQ(loaded.GetComponent(0)->GetName(), "Rectangle 1");
    EXPECT_EQ(loaded.GetComponent(1)->GetName(), "Text 1");
    writePage(loaded, scratchPath("again.bin"));
    EXPECT_EQ(bytesOf(scratchPath("page.bin")), bytesOf(scratchPath("again.bin")));
}

// The model's block may be absent or longer than known, but not shorter than its own header.
// Cutting 12 bytes removes the block whole. The longer one claims schema 5 and size 20, which is
// 12 bytes of header and 8 of unknown data to be skipped; the shorter one claims 11, less than the
// header, and is refused with 1001.
TEST_F(PageModel, ModelBlocksOfOtherSizes) {
    CZylReportModel model;
    addRect(model, CRect(0, 0, 10, 10), 1);
    writePage(model, scratchPath("base.bin"));
    struct Case {
        const char* name;
        const char* python;
        int error;
    } cases[] = {
        {"without", "b[:-12]", 0},
        {"longer", "b[:-12] + struct.pack('<3I', 0x47110815, 5, 20) + b'\\x01' * 8", 0},
        {"shorter", "b[:-12] + struct.pack('<3I', 0x47110815, 4, 11)", 1001},
    };
    for (const Case& c : cases) {
        const std::string path = scratchPath(std::string("block-") + c.name + ".bin");
        pagePython("b = open(r'" + scratchPath("base.bin") + "', 'rb').read()\nopen(r'" + path + "', 'wb').write(" + c.python +
               ")");
        CZylReportModel loaded;
        // An error of 0 stands for nothing raised, so good and refused files share this check.
        EXPECT_EQ(raisedBy([&] { readPage(loaded, path); }).error, c.error) << c.name;
        // A refused page leaves the model empty rather than partly filled.
        EXPECT_EQ(loaded.GetComponentCount(), c.error ? 0 : 1) << c.name;
    }
}

TEST_F(PageModel, TruncatedAndGarbagePageFilesAreRefusedWithAReportError) {
    CZylReportModel model;
    model.MakeUniqueName(addRect(model, CRect(0, 0, 50, 50), 2), FALSE);
    auto* text = new CODTextComponent;
    text->SetText("Legend");
    model.InsertComponent(text);
    writePage(model, scratchPath("whole.bin"));
    const std::string whole = bytesOf(scratchPath("whole.bin"));
    std::vector<std::string> damaged;
    // Cuts at every seventh length from 0 on and stops short of size - 12. A cut at exactly that
    // length would be the page without the model's block, which loads without an error. For a file
    // of 100 bytes the lengths run 0, 7 and so on to 84.
    for (size_t n = 0; n + 12 < whole.size(); n += 7) damaged.push_back(whole.substr(0, n));
    damaged.push_back(std::string(300, '\xFF'));
    // The explicit length of 11, four bytes and seven letters, keeps the three zero bytes, where a
    // plain C string would end.
    damaged.push_back(std::string("\x05\x00\x00\x00garbage", 11) + std::string(64, '\x7F'));
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string path = scratchPath("damaged.bin");
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before readPage opens it. Each round overwrites the same file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged[i];
        CZylReportModel loaded;
        const Raised r = raisedBy([&] { readPage(loaded, path); });
        EXPECT_EQ(r.error, 1001) << i;
        EXPECT_EQ(loaded.GetComponentCount(), 0) << i;
    }
}

// Bounds are in tenths of a millimetre, margins in millimetres. Left goes from 20 to 25.5, which
// is 55 to the right, and top from 15 to 12, which is 30 up, so 100,100 becomes 155,70 with the
// size kept. Only anchor mode 2 follows the margins; mode 1 stays.
TEST_F(PageModel, AChangedLeftAndTopMarginShiftsAnchoredComponents) {
    CZylReportOptions& options = repGetModule().m_options;
    options.LeftMargin = 20;
    options.TopMargin = 15;
    CZylReportModel model;
    addRect(model, CRect(100, 100, 200, 200), 2);
    addRect(model, CRect(300, 300, 400, 400), 1);
    writePage(model, scratchPath("margins.bin"));
    // Changed between storing and reading: the shift is the difference between the margins stored
    // in the page and the options in force when it is read.
    options.LeftMargin = 25.5;
    options.TopMargin = 12;
    CZylReportModel loaded;
    readPage(loaded, scratchPath("margins.bin"));
    EXPECT_EQ(loaded.GetComponent(0)->GetBounds(), CRect(155, 70, 255, 170));
    EXPECT_EQ(loaded.GetComponent(1)->GetBounds(), CRect(300, 300, 400, 400));
    int left = 0;
    EXPECT_TRUE(loaded.GetValue(REP_PROP_PAGE_MARGIN_LEFT, left));
    EXPECT_EQ(left, 200);  // the margins it was stored with, until it is stored again
}

TEST_F(PageModel, ShiftingAnchoredComponents) {
    CZylReportModel model;
    CODComponent* anchored = addRect(model, CRect(0, 0, 10, 10), 2);
    CODComponent* plain = addRect(model, CRect(0, 0, 10, 10), 0);
    // A shift of zero leaves the components untouched, so the one without an anchor mode is not
    // given one either. The next call, with a real shift, does give it one.
    model.ShiftAnchoredComponents(0.0, 0.0);
    EXPECT_FALSE(plain->GetProperties().HasProperty(REP_PROP_ANCHOR_MODE));
    model.ShiftAnchoredComponents(1.25, 0);
    // 1.25 mm is 12.5 tenths and moves the bounds by 12 whole units; both edges move alike, so the
    // width stays 10.
    EXPECT_EQ(anchored->GetBounds(), CRect(12, 0, 22, 10));
    int mode = 0;
    EXPECT_TRUE(plain->GetValue(REP_PROP_ANCHOR_MODE, mode));  // the default anchor mode, 1
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(plain->GetBounds(), CRect(0, 0, 10, 10));
}

// Where the damage sits decides what happens: a damaged component directly on the page is removed,
// one inside a group is kept, and both are reported. Of the three components inserted, two remain.
TEST_F(PageModel, APageWithANonFiniteTransformationIsRepairedAndReported) {
    CZylReportModel model;
    CODComponent* bad = addRect(model, CRect(0, 0, 10, 10), 0);
    bad->SetName("Rectangle 7");
    addRect(model, CRect(20, 20, 30, 30), 0)->SetName("Rectangle 8");
    auto* inner = new CODRectComponent;
    inner->SetName("Inner 1");
    auto* group = new CODComponent;
    group->AppendChild(inner);
    group->AppendChild(new CODRectComponent);
    model.InsertComponent(group);
    CODTransform broken;
    broken.m_tx = std::numeric_limits<float>::infinity();
    bad->SetTransform(broken);
    // The infinite offset is still set, so the inner part carries both an infinity and a NaN.
    broken.m_a = std::nanf("");
    inner->SetTransform(broken);
    writePage(model, scratchPath("broken.bin"));

    CZylReportModel loaded;
    EXPECT_TRUE(readPage(loaded, scratchPath("broken.bin")));
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    EXPECT_EQ(loaded.GetComponent(0)->GetName(), "Rectangle 8");
    EXPECT_EQ(loaded.GetComponent(1)->GetChildCount(), 2);  // a damaged part stays in its group
    EXPECT_EQ(loaded.GetDamagedComponents(), (std::vector<CString>{"Rectangle 7 (removed)", "Inner 1 (kept)"}));
    CZylReportModel again;
    // The removed rectangle is not stored again, so the second reading reports the inner part
    // alone.
    writePage(loaded, scratchPath("repaired.bin"));
    EXPECT_TRUE(readPage(again, scratchPath("repaired.bin")));  // the damage inside the group stays known
    EXPECT_EQ(again.GetDamagedComponents(), (std::vector<CString>{"Inner 1 (kept)"}));
}

// Each class counts on its own, so the ellipse starts at 1 although two rectangles came before it.
TEST_F(PageModel, NewComponentsAreNamedByClassWithTheirCounters) {
    CZylReportModel model;
    CODComponent* first = addRect(model, CRect(0, 0, 5, 5), 0);
    CODComponent* second = addRect(model, CRect(0, 0, 5, 5), 0);
    auto* ellipse = new CODEllipseComponent;
    model.InsertComponent(ellipse);
    model.MakeUniqueName(first, FALSE);
    model.MakeUniqueName(second, FALSE);
    model.MakeUniqueName(ellipse, FALSE);
    EXPECT_EQ(first->GetName(), "Rectangle 1");
    EXPECT_EQ(second->GetName(), "Rectangle 2");
    EXPECT_EQ(ellipse->GetName(), "Ellipse 1");
    CODComponentSet both;
    both.Add(first);
    both.Add(second);
    CODComponent* group = model.GroupComponents(both);
    ASSERT_NE(group, nullptr);
    int isStatic = -1;
    EXPECT_TRUE(group->GetValue(REP_PROP_STATIC_GROUP, isStatic));
    EXPECT_EQ(isStatic, 0);
    model.MakeUniqueName(group, FALSE);
    EXPECT_EQ(group->GetName(), "Group 1");
    EXPECT_EQ(first->GetName(), "Rectangle 3");  // its parts are named first
    // The counter holds the next number to be given. Naming the group named its two parts afresh
    // with 3 and 4, and the numbers 1 and 2 are not used again.
    EXPECT_EQ(model.GetNameCounter(REP_COUNT_RECTANGLE), 5);
}

// A component without the fixed property counts as static; only a value of 0 keeps it out of the
// group. The static group goes to the front, so it is component 0 and the loose part stays beside
// it.
TEST_F(PageModel, StaticPartsOfTemplatesAndTheBackground) {
    CZylReportModel model;
    CODComponent* fixedPart = addRect(model, CRect(0, 0, 5, 5), 0);
    CODComponent* loosePart = addRect(model, CRect(0, 0, 5, 5), 0);
    loosePart->SetValue(REP_PROP_FIXED, 0);
    model.GroupStaticComponents();
    ASSERT_EQ(model.GetComponentCount(), 2);
    EXPECT_EQ(model.GetComponent(0)->GetChild(0), fixedPart);
    EXPECT_EQ(repIsStaticComponent(model.GetComponent(0)), 1);
    writePage(model, scratchPath("template.bin"));

    // On a document page the static group becomes the background.
    CZylReportModel page;
    {
        // The readPage helper does not serve here, as it reads by page number with other flags;
        // this page is read by template name. The block closes archive and file before the results
        // are checked.
        CFile file(scratchPath("template.bin").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        page.ReadPageArchive(ar, CZylPageRecord(CString("Standard")), REP_READ_TEMPLATE | REP_READ_BACKGROUND);
    }
    ASSERT_NE(page.GetBackgroundComponent(), nullptr);
    EXPECT_EQ(page.GetBackgroundComponent()->GetChildCount(), 1);
    EXPECT_EQ(page.GetComponentCount(), 1);

    // A template report keeps it as an editable group.
    CZylReportModel templatePage;
    // Must be set before the page is read, since the kind of report decides during reading whether
    // the static group becomes the background.
    templatePage.SetReportType("Template");
    {
        CFile file(scratchPath("template.bin").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        templatePage.ReadPageArchive(ar, CZylPageRecord(CString("Standard")), REP_READ_TEMPLATE | REP_READ_BACKGROUND);
    }
    EXPECT_EQ(templatePage.GetBackgroundComponent(), nullptr);
    EXPECT_EQ(templatePage.GetComponentCount(), 2);

    // The count stays at two because the group held a single part, which takes its place on the
    // page.
    model.DissolveStaticGroup();
    EXPECT_EQ(model.GetComponentCount(), 2);
    EXPECT_EQ(repIsEmptyTemplateName("EMPTY"), 1);
    EXPECT_EQ(repIsEmptyTemplateName("Standard"), 0);
}

// Bad values are refused in two ways: an unknown kind or picture mode raises an error, while an ID
// that is not eight characters long returns 1001 and leaves the earlier ID in place. None of these
// setters marks the document as modified.
TEST_F(PageModel, KindIdPictureModeAndModifiedState) {
    CZylReportDoc document;
    CZylReportModel& model = document.GetModel();
    EXPECT_EQ(raisedBy([&] { model.SetReportType("Book"); }).location, 5120261);
    EXPECT_EQ(model.SetReportType("Template"), 0);
    EXPECT_EQ(model.SetReportID("ABCDEFGH"), 0);
    EXPECT_EQ(model.SetReportID("ABCDEFG"), 1001);
    EXPECT_EQ(model.SetReportID("ABCDEFGHI"), 1001);
    EXPECT_EQ(model.GetReportID(), "ABCDEFGH");
    EXPECT_EQ(raisedBy([&] { model.SetImageResolution(3); }).error, 1019);
    EXPECT_EQ(model.SetImageResolution(kReducedPictures), 0);
    EXPECT_FALSE(document.IsModified());
    model.SetModified(TRUE);
    EXPECT_TRUE(model.IsModified());
    EXPECT_TRUE(document.IsModified());
    model.ResetPage(TRUE);
    EXPECT_FALSE(model.IsModified());
}

// The argument says whether having no document is acceptable: TRUE then gives a null pointer,
// FALSE raises an error. The first checks need a module that serves no document; in that state the
// report counts as read-only.
TEST_F(PageModel, AccessorsFollowTheServedDocument) {
    EXPECT_EQ(repGetCurrentModel(TRUE), nullptr);
    EXPECT_EQ(raisedBy([] { repGetCurrentModel(FALSE); }).location, 5010022);
    EXPECT_EQ(raisedBy([] { repGetCurrentDoc(FALSE); }).location, 5010221);
    EXPECT_EQ(repIsReadOnly(), 1);
    EXPECT_EQ(repGetSelectionBounds(nullptr), CRect(0, 0, 0, 0));
    {
        CZylReportDoc document;
        repGetModule().SetCurrentDoc(&document);
        EXPECT_EQ(repGetCurrentModel(FALSE), &document.GetModel());
        EXPECT_EQ(repGetCurrentDatabase(FALSE), &document.GetModel().GetDatabase());
        EXPECT_EQ(repIsReadOnly(), 0);
        CODRectComponent a, b;
        a.SetRect(CRect(0, 0, 10, 10));
        b.SetRect(CRect(20, 5, 30, 40));
        CODComponentSet selection;
        selection.Add(&a);
        selection.Add(&b);
        // The smallest rectangle around both: left and top come from the first, right 30 and
        // bottom 40 from the second.
        EXPECT_EQ(repGetSelectionBounds(&selection), CRect(0, 0, 30, 40));
        repSetPageBackground(TRUE);
        auto* fill = dynamic_cast<CODFillProperties*>(document.GetModel().GetProperty(OD_PROP_PAGE));
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->m_color, RGB(0xE6, 0xE6, 0xE6));
    }
    EXPECT_EQ(repGetCurrentDoc(TRUE), nullptr);  // a document going away is no longer served
}

// InsertComponent has two overloads, chosen by the static type of the pointer. As a CODComponent
// the group goes in as one component; as a CZylReportGroupComponent, once it is in the page, it is
// replaced by its members.
TEST_F(PageModel, AGroupsMembersAreEnteredIntoThePageAndTakenOutAgain) {
    CZylReportModel model;
    auto* group = new CZylReportGroupComponent;
    auto* frame = new CODRectComponent(CRect(0, 0, 10, 10));
    auto* label = new CODTextComponent;
    group->AppendChild(frame);
    group->AppendChild(label);
    addRect(model, CRect(50, 50, 60, 60), 0);
    model.InsertComponent(static_cast<CODComponent*>(group));
    EXPECT_EQ(model.RemoveComponent(group), 0);  // never entered
    // The rectangle and the group make two components; entering puts frame and label in the
    // group's place, which makes three. Removing reverses this: the group returns to index 1 and
    // has its children back.
    EXPECT_EQ(model.InsertComponent(group), 1);
    EXPECT_EQ(model.InsertComponent(group), 0);  // entered already
    ASSERT_EQ(model.GetComponentCount(), 3);
    EXPECT_EQ(model.GetComponent(1), frame);
    EXPECT_EQ(model.GetComponent(2), label);
    EXPECT_EQ(model.RemoveComponent(group), 0);
    ASSERT_EQ(model.GetComponentCount(), 2);
    EXPECT_EQ(model.GetComponent(1), group);
    EXPECT_EQ(group->GetChild(0), frame);
    EXPECT_EQ(group->GetMembers(), nullptr);
    // The cast picks the overload for groups, since a bare nullptr names no type.
    EXPECT_EQ(raisedBy([&] { model.InsertComponent(static_cast<CZylReportGroupComponent*>(nullptr)); }).location,
              5120101);
    CZylReportGroupComponent loose;
    EXPECT_EQ(raisedBy([&] { model.InsertComponent(&loose); }).location, 5120102);
}

// Removal works only together with repair: with repair off, the damaged component stays and is not
// reported, even though removal is on. The case with both on comes last, so both switches are left
// on.
TEST_F(PageModel, RepairSwitchesOfTheProfile) {
    CZylReportModel model;
    CODComponent* bad = addRect(model, CRect(0, 0, 10, 10), 0);
    bad->SetName("Rectangle 1");
    CODTransform broken;
    broken.m_ty = std::numeric_limits<float>::quiet_NaN();
    bad->SetTransform(broken);
    writePage(model, scratchPath("switches.bin"));
    const struct {
        int repair, remove;
        size_t components;
        std::vector<CString> reported;
    } cases[] = {
        {1, 0, 1, {"Rectangle 1 (kept)"}},
        {0, 1, 1, {}},
        {1, 1, 0, {"Rectangle 1 (removed)"}},
    };
    for (const auto& c : cases) {
        appWriteProfileInt("Report", "RepairBadComponents", c.repair, 0);
        appWriteProfileInt("Report", "RemoveBadComponents", c.remove, 0);
        CZylReportModel loaded;
        // The result follows the reports and not the damage, so the middle case gives FALSE
        // although its component is still broken.
        EXPECT_EQ(readPage(loaded, scratchPath("switches.bin")), !c.reported.empty());
        EXPECT_EQ(size_t(loaded.GetComponentCount()), c.components);
        EXPECT_EQ(loaded.GetDamagedComponents(), c.reported);
    }
}

// Copying and assigning take over the page's ids, number, stored state and template name, but
// neither the spare text nor the page range.
TEST(PageRecord, CopiesTheIdentityOfThePageOnly) {
    CZylPageRecord source(CString("Standard"));
    source.m_pageId = 7;
    source.m_pageNumber = 3;
    source.m_stored = 1;
    source.m_templateId = 9;
    source.m_spareText = "spare";
    source.m_lowestPage = 1;
    source.m_highestPage = 5;
    CZylPageRecord copy(source);
    CZylPageRecord assigned(kTemplatePageNumber);
    // A value unlike the source's 5 and set before the assignment, so that the last check can tell
    // a range kept from one copied.
    assigned.m_highestPage = 12;
    assigned = source;
    for (const CZylPageRecord* r : {&copy, &assigned}) {
        EXPECT_EQ(r->m_pageId, 7);
        EXPECT_EQ(r->m_pageNumber, 3);
        EXPECT_EQ(r->m_stored, 1);
        EXPECT_EQ(r->GetTemplateName(), "Standard");
        EXPECT_EQ(r->m_templateId, 9);
        EXPECT_EQ(r->m_spareText, "");
        EXPECT_EQ(r->m_lowestPage, 0);
    }
    EXPECT_EQ(assigned.m_highestPage, 12);  // the range stays the record's own
}
