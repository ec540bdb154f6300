// The saved initial rectangles against an independent ini reader and
// writer: Python's configparser reads what the core writes, changes it as
// another program would, and the core loads the result.
#include <string>

#include <orvtest/orvtest.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "fixture_documents.h"

using namespace docfix;

namespace {

// Prints each line of the section as "key|type|left|top|right|bottom|width|height".
const char* const kDumpSection = R"(
import configparser, sys
p = configparser.RawConfigParser()
p.optionxform = str
p.read(sys.argv[1], encoding='utf-8')
for key, value in p.items('DefDocRects'):
    print(key + '|' + '|'.join(str(int(v)) for v in value.split(',')))
)";

// Moves every rectangle 5 pixels right, adds a record for type 13 and a
// second (ignored) line for the first type, and writes the file back in
// configparser's own style ("key = value").
const char* const kEditSection = R"(
import configparser, sys
p = configparser.ConfigParser(interpolation=None)
p.optionxform = str
p.read(sys.argv[1], encoding='utf-8')
s = p['DefDocRects']
first_type = None
for key in list(s):
    v = [int(x) for x in s[key].split(',')]
    first_type = first_type if first_type is not None else v[0]
    v[1] += 5
    v[3] += 5
    s[key] = ','.join(map(str, v))
s['DocRect90'] = '13,1,2,301,202,640,480'
s['DocRect91'] = '%d,0,0,1,1,1,1' % first_type
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    p.write(f)
)";

class DefDocRectsInterop : public DocumentsFixture {};

TEST_F(DefDocRectsInterop, WrittenReadByConfigParserChangedAndLoadedAgain) {
    std::string file = (orvtest::tempDir() / "workspace.ini").string();
    ASSERT_TRUE(::WritePrivateProfileString("Workspace", "Name", "Cells", file.c_str()));
    HWND text = open(textTemplate, "notes.tdoc");
    HWND viewport = openViewport({"cells", "nuclei", "membrane"});
    HWND spectrum = open(spectrumTemplate, "peaks.tdoc");
    moveTo(text, {10, 20, 310, 220});
    moveTo(viewport, {0, 0, 400, 300});
    moveTo(spectrum, {-50, 30, 70, 120});
    for (HWND w : {spectrum, viewport, text}) docSetActive(w, 0);
    ASSERT_TRUE(zylmain::docWriteDefDocRects(file.c_str()));

    const SIZE client = clientSize();
    std::string size = std::to_string(client.cx) + "|" + std::to_string(client.cy);
    auto dump = orvtest::runTool(orvtest::kPython, {"-c", kDumpSection, file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "DocRect1|1|10|20|310|220|" + size + "\n" +
                            "DocRect2|0|0|0|400|300|" + size + "\n" +
                            "DocRect3|4|-50|30|70|120|" + size + "\n");

    auto edit = orvtest::runTool(orvtest::kPython, {"-c", kEditSection, file});
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    zylmain::clearInitialRects();
    ASSERT_TRUE(zylmain::docReadDefDocRects(file.c_str()));
    std::string inWhich = std::to_string(client.cx) + "," + std::to_string(client.cy);
    EXPECT_EQ(storedText(DOCTYPE_TEXT), "15,20,315,220/" + inWhich);
    EXPECT_EQ(storedText(DOCTYPE_VIEWPORT), "5,0,405,300/" + inWhich);
    EXPECT_EQ(storedText(DOCTYPE_SPECTRUM), "-45,30,75,120/" + inWhich);
    EXPECT_EQ(storedText(DOCTYPE_REPORT), "1,2,301,202/640,480");

    char name[16];
    ::GetPrivateProfileString("Workspace", "Name", "", name, sizeof name, file.c_str());
    EXPECT_STREQ(name, "Cells") << "the rest of the file is left alone";
}

}  // namespace
