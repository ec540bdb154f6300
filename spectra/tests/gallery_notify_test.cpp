// The module's image manager callback: the empty-item request, the item
// texts, pictures and protection, and the user's actions on graph items
// (delete, activate, operand roles, drag copy, selection).
#include "spectra_fixture.h"

#include <afx/gdi.h>

#include <string>
#include <vector>

#include "gallery_tab.h"
#include "helpers.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"

namespace {

class GalleryNotify : public SpectraFixture {
protected:
    static LRESULT action(UINT code, WORD origin, WORD first, WORD second = 0) {
        const DWORD packed = origin | (static_cast<DWORD>(first & 0xFF) << 16) | (static_cast<DWORD>(second) << 24);
        return vurGalleryNotify(nullptr, WM_TBNOTIFY, code, static_cast<LPARAM>(packed));
    }
    static DWORD_PTR emptyRequest(WORD type, WORD item, DWORD opcode = 25) {
        tagTBREQUEST r{};
        r.dwMagic = TBREQUEST_MAGIC;
        r.dwOpcode = opcode;
        r.wType = type;
        r.wItem = item;
        r.dwResult = static_cast<DWORD_PTR>(-1);
        vurGalleryNotify(nullptr, WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
        return r.dwResult;
    }
    static std::string tip(UINT code, WORD item) {
        char text[100] = "unchanged";
        tagTBTIPTEXT r{nullptr, TBREQUEST_MAGIC, code, item, text, sizeof text};
        vurGalleryNotify(nullptr, WM_TBNOTIFY, code, reinterpret_cast<LPARAM>(&r));
        return text;
    }
};

TEST_F(GalleryNotify, EmptyItemRequestAnswersOnlyForGraphs) {
    start();
    fill(2, {1, 2, 3});
    const DWORD_PTR untouched = static_cast<DWORD_PTR>(-1);
    struct Case {
        WORD type, item;
        DWORD opcode;
        DWORD_PTR result;
    } cases[] = {
        {TBTYPE_GRAPH, 1, 25, 1},          // empty slot
        {TBTYPE_GRAPH, 2, 25, 0},          // a spectrum
        {TBTYPE_IMAGE, 1, 25, untouched},  // images are not the module's
        {TBTYPE_GRAPH, 1, 22, untouched},  // other opcodes are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(emptyRequest(c.type, c.item, c.opcode), c.result)
            << "type " << c.type << " item " << c.item << " opcode " << c.opcode;
}

TEST_F(GalleryNotify, TextsPictureAndProtection) {
    start();
    fill(3, std::vector<double>(4096, 1.0), 0, 1, "Edge");
    EXPECT_EQ(tip(TBN_PICTURETIP, 1), "") << "an empty slot has no information line";
    EXPECT_EQ(tip(TBN_PICTURETIP, 3), "4096 " + vurString(1005));
    EXPECT_EQ(tip(TBN_LABELTIP, 3), "Edge");

    page->item(3).protection = 1;
    for (WORD item : {WORD(3), WORD(4)}) {
        tagTBREQUEST r{};
        r.wItem = item;
        r.dwResult = 7;
        vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_PROTECTED, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.dwResult, item == 3 ? 1u : 0u) << "item " << item;
    }

    tagTBMINIPIC picture{nullptr, TBREQUEST_MAGIC, TBN_MINIPIC, nullptr, 3, 64, 48, nullptr};
    vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_MINIPIC, reinterpret_cast<LPARAM>(&picture));
    ASSERT_NE(picture.pPicture, nullptr);
    delete static_cast<CBitmap*>(picture.pPicture);
}

TEST_F(GalleryNotify, DeleteSparesProtectedSelections) {
    start();
    for (WORD n = 1; n <= 5; ++n) fill(n, {1, 2, 3});
    for (WORD n : {1, 2, 3}) vurSetSelection(n, TRUE);
    page->item(2).protection = 1;
    action(1000, 5, 1);
    for (WORD n : {1, 2, 3}) EXPECT_EQ(slot(n).inUse, 1u) << "one protected of three deletes none: " << n;

    page->item(2).protection = 0;
    action(1000, 1, 1);
    EXPECT_EQ(slot(1).inUse, 1u) << "origin 1 is not a delete";
    action(1000, 5, 1);
    for (WORD n : {1, 2, 3}) EXPECT_EQ(slot(n).inUse, 0u) << "the whole selection goes: " << n;
    for (WORD n : {1, 2, 3}) vurSetSelection(n, FALSE);
    action(1000, 5, 4);
    EXPECT_EQ(slot(4).inUse, 0u) << "an unselected item alone";
    EXPECT_EQ(slot(5).inUse, 1u);
}

TEST_F(GalleryNotify, ActivationAndOperandRoles) {
    start();
    fill(3, {1, 2, 3});
    page->item(4).protection = 1;
    action(TBN_ITEM, 1, 3);
    EXPECT_EQ(page->role(TBROLE_CURRENT), 3);
    EXPECT_EQ(page->role(TBROLE_SRC), 3);
    EXPECT_EQ(page->role(TBROLE_DEST), 5) << "the next writable slot after it";

    recordMessages();
    action(TBN_OPERAND, 5, TBROLE_SRC, 4);
    EXPECT_EQ(page->role(TBROLE_SRC), 4) << "a protected graph may be a source";
    EXPECT_TRUE(messages.empty());
    action(TBN_OPERAND, 5, TBROLE_DEST, 4);
    EXPECT_EQ(page->role(TBROLE_DEST), 5) << "a protected graph is no destination";
    EXPECT_EQ(messages.size(), 1u) << "the user is warned";
    action(TBN_OPERAND, 5, TBROLE_DEST, 7);
    EXPECT_EQ(page->role(TBROLE_DEST), 7);
}

TEST_F(GalleryNotify, DragCopyFillsTargetsInTurn) {
    start();
    fill(1, {1, 2, 3}, 0, 1, "One");
    fill(2, {4, 5}, 0, 1, "Two");
    for (WORD n : {1, 2}) vurSetSelection(n, TRUE);
    action(TBN_ITEM, 5, 1, 6);
    EXPECT_STREQ(slot(6).header.title, "One");
    EXPECT_STREQ(slot(7).header.title, "Two");
    EXPECT_EQ(slot(8).inUse, 0u);
}

TEST_F(GalleryNotify, ClearingTheMultiSelectionKeepsTheActiveSpectrum) {
    start();
    for (WORD n : {1, 2, 3}) fill(n, {1, 2});
    activate(2);
    for (WORD n : {1, 2, 3}) vurSetSelection(n, TRUE);
    vurGalleryNotify(nullptr, WM_TBNOTIFY, TBN_CLEARMULTISEL, 0);
    EXPECT_FALSE(vurGetSelection(1));
    EXPECT_TRUE(vurGetSelection(2));
    EXPECT_FALSE(vurGetSelection(3));
}

}  // namespace
