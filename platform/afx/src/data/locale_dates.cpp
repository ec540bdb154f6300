// The numeric date form of the user's locale.
#include "locale_dates.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace afx_dates {

namespace {

std::string localeName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// The form of a strftime date format such as "%d.%m.%Y": the order of its
// fields and the first separator between them.
LocaleDateForm fromFormat(const char* format) {
    LocaleDateForm form;
    int n = 0;
    for (const char* p = format; *p != '\0' && n < 3; ++p) {
        if (*p != '%') {
            if (n > 0 && form.separator == 0 && std::strchr("/.-", *p) != nullptr)
                form.separator = *p;
            continue;
        }
        const char code = *++p;
        const char field = code == 'd' || code == 'e' ? 'D' : code == 'm' ? 'M' : code == 'y' || code == 'Y' ? 'Y' : 0;
        if (field == 0)
            return {};
        form.order[n++] = field;
        if (code == '\0')
            break;
    }
    if (n != 3 || form.separator == 0)
        return {};
    return form;
}

// Territories of the locale name's "ll_TT" part whose date form is known
// without the system's locale data.
LocaleDateForm fromTerritory(const std::string& name) {
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos || name.size() < underscore + 3)
        return {};
    const std::string territory = name.substr(underscore + 1, 2);
    static const struct {
        const char* territories;
        const char* format;
    } kTable[] = {
        {"US PH BZ", "%m/%d/%Y"},
        {"DE AT CH RU PL CZ SK FI NO DK TR UA", "%d.%m.%Y"},
        {"GB IE AU NZ IN FR ES IT BE BR PT GR MX AR", "%d/%m/%Y"},
        {"NL", "%d-%m-%Y"},
        {"SE LT CA", "%Y-%m-%d"},
        {"JP CN TW KR", "%Y/%m/%d"},
    };
    for (const auto& row : kTable) {
        const std::string list = std::string(" ") + row.territories + " ";
        if (list.find(" " + territory + " ") != std::string::npos)
            return fromFormat(row.format);
    }
    return {};
}

} // namespace

LocaleDateForm userDateForm() {
    const std::string name = localeName();
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return {};
    if (locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), locale_t(0))) {
        const LocaleDateForm form = fromFormat(nl_langinfo_l(D_FMT, locale));
        freelocale(locale);
        if (form.order[0] != '\0')
            return form;
    }
    return fromTerritory(name);
}

} // namespace afx_dates
