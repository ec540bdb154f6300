// The macro language interface: prototypes, calls, the caller's buffers,
// calls into registered macro functions, and programs that are broken or
// never end.
#include <qrn.h>

#include <hosa/hosa.h>
#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Tests the macro language through its public calls: each test writes a program to a temporary
// file, looks up a function in it and runs it with a QRN_REQUEST. The DWORD that comes back
// carries an error code in its high word and the function's result in its low word, so the tests
// shift by 16 for errors and compare the whole value when success is expected. A handle from
// QRN_GetProcAddress is freed by the test that got it.
std::string writeProgram(const std::string& name, const std::string& source)
{
    auto path = orvtest::tempDir() / name;
    orvtest::writeFile(path, source);
    return path.string();
}

// The expected results follow from this text. cvtGetProps builds "Sample 42" from 6 * 7.
// cvtLoadImage adds twice(i) for i from 0 to 9, which is 2 * 45 = 90, so a return of 0 shows that
// the loop, the inner call and the search for ".iif" all worked; 2 means a wrong sum and 1 a path
// without the ending.
const char* kSample = R"(// a sample image file program
result cvtGetProps(text name, int nameSize, text info, int infoSize)
{
    store(name, nameSize, "Sample " + textOf(6 * 7));
    store(info, infoSize, "a long description that does not fit a small buffer");
    return 1;
}
int twice(int v) { return v + v; }
result cvtLoadImage(int buffer, text path)
{
    var i = 0;
    var sum = 0;
    while (i < 10) { sum = sum + twice(i); i = i + 1; }
    if (sum != 90) { return 2; } else if (find(path, ".iif") < 0) { return 1; }
    return 0;
}
)";

// Filled by the callback with a copy, so a test can compare it after the request has returned. A
// failed query may leave the previous prototype here, hence the ASSERT before each comparison.
QRN_PROTOTYPE gotPrototype;
void keepPrototype(const QRN_PROTOTYPE* p, void*) { gotPrototype = *p; }

TEST(Qrn, PrototypesAreReportedAndCompared)
{
    std::string path = writeProgram("sample.iif", kSample);
    QRN_REQUEST query{QRN_QUERY_PROTOTYPE, path.c_str(), "cvtGetProps", nullptr, &keepPrototype, nullptr, 0, nullptr};
    ASSERT_EQ(0u, QRN_CallMacroLanguage(&query) >> 16);
    QRN_PROTOTYPE expected{QRN_TYPE_RESULT, 4, {QRN_TYPE_TEXT, QRN_TYPE_INT, QRN_TYPE_TEXT, QRN_TYPE_INT}};
    EXPECT_TRUE(QRN_SamePrototype(&expected, &gotPrototype));
    // Has the right types for cvtLoadImage in the wrong order, so the comparison must look at
    // positions and not only at the count.
    QRN_PROTOTYPE swapped{QRN_TYPE_RESULT, 2, {QRN_TYPE_TEXT, QRN_TYPE_INT}};
    query.name = "cvtLoadImage";
    ASSERT_EQ(0u, QRN_CallMacroLanguage(&query) >> 16);
    EXPECT_FALSE(QRN_SamePrototype(&swapped, &gotPrototype));
    query.name = "missing";
    EXPECT_EQ(DWORD(QRN_ERR_MISSING), QRN_CallMacroLanguage(&query) >> 16);
    query.module = "/no/such/program.iif";
    EXPECT_EQ(DWORD(QRN_ERR_OPEN), QRN_CallMacroLanguage(&query) >> 16);
}

TEST(Qrn, CallsStoreIntoTheCallersBuffersWithinTheirSize)
{
    std::string path = writeProgram("sample.iif", kSample);
    HQRNPROC proc = QRN_GetProcAddress(path.c_str(), "cvtGetProps");
    ASSERT_NE(nullptr, proc);
    // info has 12 bytes but is announced below as 8, and the 'x' filling shows whether anything is
    // written beyond them. The text is cut to 7 characters plus its terminator.
    char name[256] = {}, info[12];
    std::memset(info, 'x', sizeof info);
    QRN_VALUE args[4] = {{QRN_TYPE_TEXT, 0, name, sizeof name}, {QRN_TYPE_INT, 256, nullptr, 0},
                         {QRN_TYPE_TEXT, 0, info, 8}, {QRN_TYPE_INT, 100, nullptr, 0}};
    QRN_REQUEST call{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, 4, args};
    // Compares the whole value: result 1 and error code 0 at once.
    EXPECT_EQ(1u, QRN_CallMacroLanguage(&call));
    EXPECT_STREQ("Sample 42", name);
    EXPECT_STREQ("a long ", info);  // the buffer's 8 bytes, though the program said 100
    EXPECT_EQ('x', info[8]);
    QRN_FreeProcAddress(proc);

    proc = QRN_GetProcAddress(path.c_str(), "cvtLoadImage");
    char file[] = "picture.iif";
    QRN_VALUE load[2] = {{QRN_TYPE_INT, 3, nullptr, 0}, {QRN_TYPE_TEXT, 0, file, 0}};
    call = {QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, 2, load};
    EXPECT_EQ(0u, QRN_CallMacroLanguage(&call));
    // The same handle with one argument for two parameters must be refused.
    call.argumentCount = 1;
    EXPECT_EQ(DWORD(QRN_ERR_ARGUMENTS), QRN_CallMacroLanguage(&call) >> 16);
    QRN_FreeProcAddress(proc);
}

TEST(Qrn, BrokenAndEndlessProgramsEndWithTheirCode)
{
    struct Case {
        const char* what;
        const char* source;
        DWORD lookupFails;  // 1: the program does not parse
        DWORD error;
    };
    // The first two sources fail in the parser, so the lookup gives no handle. The others are well
    // formed and fail only when called, since the parser checks neither function names nor values.
    // The growing text doubles each round: from 2 characters it passes two million after 20
    // rounds.
    const Case cases[] = {
        {"syntax", "result f() { return 1 }", 1, 0},
        {"unknown type", "float f() { return 1; }", 1, 0},
        {"endless loop", "result f() { while (1) { } return 0; }", 0, QRN_ERR_LIMIT},
        {"endless recursion", "result f() { return f(); }", 0, QRN_ERR_LIMIT},
        {"unknown function", "result f() { return system(\"rm\"); }", 0, QRN_ERR_RUNTIME},
        {"division by zero", "result f() { return 1 / 0; }", 0, QRN_ERR_RUNTIME},
        {"text grows without end", "result f() { var t = \"ab\"; while (1) { t = t + t; } return 0; }", 0, QRN_ERR_LIMIT},
        {"store into a number", "result f() { var n = 1; store(n, 4, \"x\"); return 0; }", 0, QRN_ERR_RUNTIME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = writeProgram("broken.iif", c.source);
        HQRNPROC proc = QRN_GetProcAddress(path.c_str(), "f");
        if (c.lookupFails) {
            EXPECT_EQ(nullptr, proc);
            // Without a handle there is nothing to call or free.
            continue;
        }
        ASSERT_NE(nullptr, proc);
        QRN_REQUEST call{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(c.error, QRN_CallMacroLanguage(&call) >> 16);
        QRN_FreeProcAddress(proc);
    }
}

TEST(Qrn, ProgramsCallRegisteredMacroFunctions)
{
    // Makes the library's functions visible to macro programs; the group is removed again at the
    // end of the test.
    ASSERT_TRUE(HOSARegisterFunctionsGroup("kpx.dll", 4000, GetModuleHandle(nullptr), 0, 0));
    // f passes numbers through three registered functions and frees its buffer before returning.
    // It is called with width 7, and the type of the allocated image comes back as its result.
    std::string path = writeProgram("engine.iif", R"(
result f(int width)
{
    var buffer = imgAlloc(width, 5, 3);
    if (buffer == 65535) { return 1; }
    var kind = bmpGetType(buffer);
    imgFree(buffer);
    return kind;
}
result g() { return bmpGetDimension(1, 0, 0); }
)");
    HQRNPROC proc = QRN_GetProcAddress(path.c_str(), "f");
    QRN_VALUE width{QRN_TYPE_INT, 7, nullptr, 0};
    QRN_REQUEST call{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, 1, &width};
    EXPECT_EQ(DWORD(KPX_TYPE_RGB), QRN_CallMacroLanguage(&call));
    QRN_FreeProcAddress(proc);
    // Functions with pointer parameters are out of the language's reach.
    proc = QRN_GetProcAddress(path.c_str(), "g");
    // g parses and its handle is found; the refusal comes only when bmpGetDimension is called,
    // because a parameter type is checked at that point.
    call = {QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(DWORD(QRN_ERR_RUNTIME), QRN_CallMacroLanguage(&call) >> 16);
    QRN_FreeProcAddress(proc);
    HOSAUnregisterFunctionsGroup("kpx.dll");
}

}  // namespace
