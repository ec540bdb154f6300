// Whether the system has a double-byte character set, from the locale's
// variables as POSIX orders them; and the stock default GUI font's
// description, which callers take in place of fonts without East Asian
// glyphs.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/dbcs.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets the locale variables for the scope of a case and puts them back.
class LocaleVariables {
public:
    LocaleVariables() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    }
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::optional<std::string> saved_[3];
};

}  // namespace

TEST(UserDbcs, TheLocaleCharacterSetDecides) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        int dbcs;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0},
        {nullptr, nullptr, "C", 0},
        {nullptr, nullptr, "en_US.UTF-8", 0},
        {nullptr, nullptr, "de_DE.ISO-8859-1@euro", 0},
        {nullptr, nullptr, "ja_JP.UTF-8", 0},  // Unicode: no double-byte code set
        {nullptr, nullptr, "ja_JP.eucJP", 1},
        {nullptr, nullptr, "ja_JP.SJIS", 1},
        {nullptr, nullptr, "ja_JP", 1},  // EUC-JP without a code set named
        {nullptr, nullptr, "zh_CN.GB18030", 1},
        {nullptr, nullptr, "zh_CN.gbk", 1},
        {nullptr, nullptr, "zh_TW.Big5", 1},
        {nullptr, nullptr, "zh_HK.big5hkscs", 1},
        {nullptr, nullptr, "ko_KR.EUC-KR", 1},
        {nullptr, nullptr, "ko_KR", 1},
        {nullptr, nullptr, "jv_ID", 0},  // not Japanese
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", 1},  // LC_CTYPE before LANG
        {"C.UTF-8", "ja_JP.eucJP", "zh_CN.GBK", 0},  // LC_ALL before both
        {"", "ko_KR.EUC-KR", "C", 1},                 // an empty variable counts as unset
    };
    LocaleVariables restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        LocaleVariables::set("LC_ALL", c.lcAll);
        LocaleVariables::set("LC_CTYPE", c.lcCtype);
        LocaleVariables::set("LANG", c.lang);
        EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), c.dbcs);
    }
}

TEST(UserDbcs, TheDefaultGuiFontDescribesItself) {
    LOGFONT lf{};
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
    EXPECT_LT(lf.lfHeight, 0) << "a character height";
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    // A font made from the description is one of the same face.
    lf.lfHeight = -40;
    HFONT made = CreateFontIndirect(&lf);
    LOGFONT back{};
    ASSERT_EQ(GetObject(made, sizeof back, &back), int(sizeof back));
    EXPECT_STREQ(back.lfFaceName, "MS Shell Dlg");
    EXPECT_EQ(back.lfHeight, -40);
    DeleteObject(made);
}
