// Resources served from a loaded library: strings, the binary menu and
// dialog templates, custom and named resources, and the failures.
#include <win/kernel.h>
#include <win/resource.h>
#include <win/version.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// Loads the resource library anew for each test and releases it afterwards. Spans from bytesOf
// refer to the library's data and are to be used before the test ends.
class ResourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibrary("ResFixture.dll");
        // A fatal failure in SetUp keeps the test body from running with a null module.
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    // Goes the usual way of find, load, lock and size. A missing resource is recorded as a failure
    // and gives an empty span, so a caller that reads fields one by one relies on the resource
    // being there.
    std::span<const BYTE> bytesOf(LPCSTR name, LPCSTR type) {
        HRSRC found = FindResource(module, name, type);
        if (!found) {
            ADD_FAILURE() << "resource missing, error " << GetLastError();
            return {};
        }
        HGLOBAL loaded = LoadResource(module, found);
        EXPECT_NE(loaded, nullptr);
        return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
    }

    std::string loadString(UINT id, int size = 256) {
        // Filled with 'x' so that the terminator must come from LoadString itself. The size has to
        // be at least 1, because strlen below needs that terminator.
        std::vector<char> buffer(size, 'x');
        int n = LoadString(module, id, buffer.data(), size);
        EXPECT_EQ(static_cast<size_t>(n), strlen(buffer.data()));
        return buffer.data();
    }

    HMODULE module = nullptr;
};

// A little-endian writer for the expected template bytes.
struct Expected {
    std::vector<BYTE> bytes;
    // Low byte first: 0x4080 becomes 80 40. Returning the writer lets a whole menu item be written
    // as one chain.
    Expected& word(WORD w) {
        bytes.push_back(static_cast<BYTE>(w));
        bytes.push_back(static_cast<BYTE>(w >> 8));
        return *this;
    }
    // Writes the UTF-16 units and a closing zero word, so an empty text is the zero word alone.
    Expected& text(const char16_t* s) {
        for (; *s; ++s) word(*s);
        return word(0);
    }
};

// Reads the template's fields in order.
struct Reader {
    std::span<const BYTE> b;
    // Offset from the start of the resource. Tests add to it directly to skip fields they don't
    // check.
    size_t at = 0;
    // Needs two more bytes at the current offset; the span doesn't check this.
    WORD word() {
        WORD w = static_cast<WORD>(b[at] | b[at + 1] << 8);
        at += 2;
        return w;
    }
    DWORD dword() {
        // The low word is read in a statement of its own, because the order of two word() calls
        // within one expression isn't fixed.
        DWORD lo = word();
        return lo | static_cast<DWORD>(word()) << 16;
    }
    // Stops at the zero word and consumes it, so the next read starts behind the text.
    std::u16string text() {
        std::u16string s;
        while (WORD c = word()) s += static_cast<char16_t>(c);
        return s;
    }
    // Rounds up to a multiple of 4, counted from the start of the resource: 62 becomes 64, and 64
    // stays.
    void align() { at = (at + 3) & ~size_t{3}; }
};

}  // namespace

// Strings are stored in blocks of 16, block number id / 16 + 1. The ids 1, 17, 33 and 1001 thus
// reach into blocks 1, 2, 3 and 63.
TEST_F(ResourceLoading, LoadStringConvertsToUtf8) {
    EXPECT_EQ(loadString(1), "First");
    EXPECT_EQ(loadString(2), "Second \"quoted\"");
    EXPECT_EQ(loadString(3), "Größe in µm");
    EXPECT_EQ(loadString(17), "Other block\ttab");
    EXPECT_EQ(loadString(1001), "Thousand");
    EXPECT_EQ(loadString(33), "Wide é");
}

TEST_F(ResourceLoading, ScriptsSeeTheProductVersion) { EXPECT_EQ(loadString(48), ORV_TEST_PRODUCT_VERSION); }

// The size includes the terminator, and a character that doesn't fit whole is dropped. Size 6
// leaves 5 bytes: "Grö" takes 4 and ß needs 2, so the result is the same as for size 5.
TEST_F(ResourceLoading, LoadStringCutsAtCharacterBoundaries) {
    struct Case {
        int size;
        const char* expected;
    };
    // "Größe": G r ö(2 bytes) ß(2 bytes) e
    for (Case c : {Case{8, "Größe"}, Case{7, "Größ"}, Case{6, "Grö"}, Case{5, "Grö"}, Case{4, "Gr"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(loadString(3, c.size), c.expected);
    }
    char untouched = 'x';
    // With no room even for the terminator nothing is written, so the byte keeps its 'x'.
    EXPECT_EQ(LoadString(module, 1, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(LoadString(module, 1, nullptr, 10), 0);
}

// Id 4 belongs to block 1, which exists, and id 5000 to block 313, which doesn't. The error is
// checked for the latter.
TEST_F(ResourceLoading, MissingStringsAreEmpty) {
    EXPECT_EQ(loadString(4), "");      // in an existing block
    EXPECT_EQ(loadString(5000), "");   // no such block
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceLoading, LanguagesAreChosenAsAsked) {
    HRSRC german = FindResourceEx(module, RT_STRING, MAKEINTRESOURCE(1), MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    ASSERT_NE(german, nullptr);
    // A string block holds 16 entries, each a length word followed by that many UTF-16 units
    // without a terminator.
    Reader r{{static_cast<const BYTE*>(LockResource(LoadResource(module, german))), SizeofResource(module, german)}};
    r.word();  // string 0 is empty
    ASSERT_EQ(r.word(), 5);
    // The first letter is enough to tell this text from "First", the one the neutral lookup gives
    // for the same id.
    EXPECT_EQ(r.b[r.at], 'E');
    // The primary language alone finds the German block too.
    EXPECT_EQ(FindResourceEx(module, RT_STRING, MAKEINTRESOURCE(1), LANG_GERMAN), german);
    // A language that is named but absent is an error; no other language is taken in its place.
    EXPECT_EQ(FindResourceEx(module, RT_STRING, MAKEINTRESOURCE(1), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
    // Without a language the neutral, then the US English one is taken.
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1), RT_STRING),
              FindResourceEx(module, RT_STRING, MAKEINTRESOURCE(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)));
}

TEST_F(ResourceLoading, MenuIsTheStandardTemplate) {
    Expected e;
    // Two zero words form the header. After that 0x10 marks a popup, which has no id word, and
    // 0x80 the last item of its level. "Deep" therefore ends "Sub", "Sub" (0x90) ends "&File", and
    // "&Help" is back on the top level and ends the menu.
    e.word(0).word(0);
    e.word(0x10).text(u"&File");
    e.word(0).word(40001).text(u"&Open...\tCtrl+O");
    e.word(0).word(0).text(u"");
    e.word(0x09).word(40002).text(u"Gray");
    e.word(0x90).text(u"Sub");
    e.word(0xA0).word(40003).text(u"Deep");
    e.word(0x4080).word(40010).text(u"&Help");
    auto bytes = bytesOf(MAKEINTRESOURCE(200), RT_MENU);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), e.bytes);
}

TEST_F(ResourceLoading, NamedResourcesAreFoundInAnyCase) {
    auto menu = bytesOf("zylopmask_usa", RT_MENU);
    Expected e;
    e.word(0).word(0).word(0x90).text(u"Dummy1").word(0x80).word(10000).text(u"Dummy2");
    EXPECT_EQ(std::vector<BYTE>(menu.begin(), menu.end()), e.bytes);
    // A name of the form "#200" means the number 200, so both calls must find the same resource.
    EXPECT_EQ(FindResource(module, "#200", RT_MENU), FindResource(module, MAKEINTRESOURCE(200), RT_MENU));

    auto bitmapFile = orvtest::readFile(orvtest::sourceDir() / "platform/win/tests/data/tiny.bmp");
    // A custom type keeps the file byte for byte, whereas RT_BITMAP below loses the first 14
    // bytes.
    auto metafile = bytesOf(MAKEINTRESOURCE(133), "Metafile");
    EXPECT_EQ(std::string(metafile.begin(), metafile.end()), bitmapFile);
    auto bitmap = bytesOf(MAKEINTRESOURCE(120), RT_BITMAP);
    EXPECT_EQ(std::string(bitmap.begin(), bitmap.end()), bitmapFile.substr(14));  // without the file header

    auto text = bytesOf(MAKEINTRESOURCE(4000), MAKEINTRESOURCE(4712));
    // The length 14 takes in the closing null after 13 characters.
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("proto(int a);\0", 14));
    auto data = bytesOf(MAKEINTRESOURCE(300), RT_RCDATA);
    // The literal is split after \x12 because the letters a, b and c would otherwise be read as
    // more hex digits. The length is given since the data has zero bytes inside.
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("\1\0\2\0\0\0\x34\x12" "abcw\0i\0d\0e\0\0", 20));
}

TEST_F(ResourceLoading, IconGroupListsItsImages) {
    Reader group{bytesOf(MAKEINTRESOURCE(10000), RT_GROUP_ICON)};
    // The group starts with a reserved 0, the kind (1 for icons, 2 for cursors) and the number of
    // images.
    EXPECT_EQ(group.word(), 0);
    EXPECT_EQ(group.word(), 1);
    WORD count = group.word();
    ASSERT_EQ(count, 2);
    for (WORD i = 0; i < count; ++i) {
        // An entry has 14 bytes: these 8, then 4 for the size and 2 for the id of the RT_ICON
        // resource. Size and id must agree with the image that is really there.
        group.at += 8;  // width, height, colours, reserved, planes, bits
        DWORD size = group.dword();
        WORD id = group.word();
        HRSRC image = FindResource(module, MAKEINTRESOURCE(id), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(module, image), size);
    }
    Reader cursor{bytesOf(MAKEINTRESOURCE(10001), RT_GROUP_CURSOR)};
    EXPECT_EQ(cursor.word(), 0);
    EXPECT_EQ(cursor.word(), 2);
    EXPECT_EQ(cursor.word(), 1);
}

TEST_F(ResourceLoading, DialogIsTheStandardTemplate) {
    Reader r{bytesOf(MAKEINTRESOURCE(104), RT_DIALOG)};
    EXPECT_EQ(r.dword(), 0x80C800C0u);  // modal frame, pop-up, caption, system menu, set font
    EXPECT_EQ(r.dword(), 0u);
    // The number of controls, followed by x, y, width and height.
    EXPECT_EQ(r.word(), 16);
    EXPECT_EQ(r.word(), 10);
    EXPECT_EQ(r.word(), 20);
    EXPECT_EQ(r.word(), 200);
    EXPECT_EQ(r.word(), 100);
    EXPECT_EQ(r.word(), 0);  // no menu
    EXPECT_EQ(r.word(), 0);  // standard class
    EXPECT_EQ(r.text(), u"About");
    // Font size and name are in the template because the style has the set font bit.
    EXPECT_EQ(r.word(), 8);
    EXPECT_EQ(r.text(), u"MS Shell Dlg");
    // Each control starts on a multiple of 4. The header with its texts ends at offset 62, so two
    // bytes are skipped.
    r.align();
    EXPECT_EQ(r.dword(), 0x50020000u);  // LTEXT: child, visible, group
    r.at += 12;                          // extended style, position and size
    EXPECT_EQ(r.word(), 0xFFFF);         // IDC_STATIC
    // 0xFFFF announces a standard class given by number instead of a class name.
    EXPECT_EQ(r.word(), 0xFFFF);
    EXPECT_EQ(r.word(), 0x82);           // static
    EXPECT_EQ(r.text(), u"Name:");

    Reader ex{bytesOf(MAKEINTRESOURCE(105), RT_DIALOG)};
    // Version 1 followed by 0xFFFF marks an extended template. A standard one, like the dialog
    // above, has its style there.
    EXPECT_EQ(ex.word(), 1);
    EXPECT_EQ(ex.word(), 0xFFFF);
    EXPECT_EQ(ex.dword(), 77u);  // help id
}

// Numeric names arrive as small integers in the pointer and must not be read as text, so 104 is
// noted as "#104". The answer turns false with the second name, which ends the enumeration.
BOOL collectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    auto* list = reinterpret_cast<std::vector<std::string>*>(names);
    list->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
    return list->size() < 2;
}

TEST_F(ResourceLoading, NamesAreEnumeratedOncePerTypeUntilTheCallbackStops) {
    std::vector<std::string> names;
    ASSERT_TRUE(EnumResourceNames(module, RT_DIALOG, &collectName, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names, (std::vector<std::string>{"#104", "#105"}));
    names.clear();
    ASSERT_TRUE(EnumResourceNames(module, RT_MENU, &collectName, reinterpret_cast<LONG_PTR>(&names)));
    // Named ones first, as Windows keeps them; the second stopped it.
    EXPECT_EQ(names, (std::vector<std::string>{"ZYLOPMASK_USA", "#200"}));
    names.clear();
    // The first string block is there in English and German: one name.
    EXPECT_TRUE(EnumResourceNames(module, RT_STRING, &collectName, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names, (std::vector<std::string>{"#1", "#2"}));
    // The callback is never reached for an absent type, so this false comes from the missing type
    // and not from stopping early.
    EXPECT_FALSE(EnumResourceNames(module, MAKEINTRESOURCE(777), &collectName, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST_F(ResourceLoading, FailuresSetTheLastError) {
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(999), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // Number 1 exists for strings, but the type is missing altogether, and that is reported rather
    // than a missing name.
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1), MAKEINTRESOURCE(777)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    // After '#' a whole decimal number has to follow.
    EXPECT_EQ(FindResource(module, "#12x", RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // The address of a local variable is certain not to be the handle of a module. It serves again
    // below as a resource handle that no lookup returned.
    HMODULE unknown = reinterpret_cast<HMODULE>(&unknown);
    EXPECT_EQ(FindResource(unknown, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));

    HRSRC bogus = reinterpret_cast<HRSRC>(&unknown);
    EXPECT_EQ(LoadResource(module, bogus), nullptr);
    EXPECT_EQ(SizeofResource(module, bogus), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // FreeResource answers FALSE for success.
    EXPECT_FALSE(FreeResource(LoadResource(module, FindResource(module, MAKEINTRESOURCE(200), RT_MENU))));

    // A library built without resources has none.
    HMODULE plain = LoadLibrary("SomeName.dll");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FindResource(plain, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    // With no resources at all the missing type is what gets reported, even for a type as common
    // as strings.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    FreeLibrary(plain);
}
