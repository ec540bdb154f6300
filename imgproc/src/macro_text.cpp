// The macro text that repeats a threshold dialog's load and save for the
// host's macro recorder.
#include "macro_text.h"

#include "resource.h"
#include "threshold_internal.h"

#include <zylbase/properties.h>
#include <zylutil/macro_recording.h>
#include <zylutil/resources.h>

#include <cstdio>

namespace macro_text_local {

constexpr size_t kTextLimit = 999;

// The macro texts are the library's own strings, not its language
// library's: they are loaded with the library's resources made current.
class OwnResources {
public:
    OwnResources() : m_previous(utlSetResourceHandle(imgproc::moduleInstance())) {}
    ~OwnResources() { utlSetResourceHandle(m_previous); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

private:
    HINSTANCE m_previous;
};

std::string text(UINT id)
{
    char buffer[256] = "";
    recLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

std::string formatted(UINT id, const char* prefix)
{
    char buffer[256] = "";
    std::snprintf(buffer, sizeof buffer, text(id).c_str(), prefix);
    return buffer;
}

// A name as a string of the macro language: in double quotes, with '"' and
// '\' escaped so that no name can end the string early; cut (never inside
// an escape) to what is left of the text but 3 characters.
std::string quoted(const char* name, size_t used)
{
    if (name == nullptr)
        return text(IDS_MACRO_NULL);
    size_t room = kTextLimit > used + 3 ? kTextLimit - used - 3 : 0;
    std::string out = "\"";
    for (const char* c = name; *c != 0; ++c) {
        size_t width = (*c == '"' || *c == '\\') ? 2 : 1;
        if (out.size() - 1 + width > room)
            break;
        if (width == 2)
            out += '\\';
        out += *c;
    }
    return out + '"';
}

}  // namespace macro_text_local

namespace imgproc {

std::string thresholdMacroText(const char* first, const char* second, bool colour)
{
    namespace local = macro_text_local;
    const local::OwnResources resources;
    const char* prefix = colour ? "cthr" : "thr";
    const std::string end = local::text(IDS_MACRO_LINE_END);
    const std::string close = local::text(IDS_MACRO_CLOSE);
    std::string out = "{" + end;
    std::string load = local::formatted(IDS_MACRO_LOAD, prefix);
    std::string save = local::formatted(IDS_MACRO_SAVE, prefix);
    std::string destroy = local::formatted(IDS_MACRO_DESTROY, prefix);
    if (end.empty() || load.empty() || save.empty() || destroy.empty())
        return {};
    out += load;
    out += local::quoted(first, out.size()) + close + end;
    out += save;
    out += local::quoted(second, out.size()) + close + end;
    out += destroy + end + "}" + end;
    return out.size() <= local::kTextLimit ? out : std::string();
}

void thrRecordMacro(const char* first, const char* second, bool colour)
{
    if ((appGetProp(64940) & 0xFFFF) != 0 || !recIsEnabled())
        return;
    std::string text = thresholdMacroText(first, second, colour);
    if (!text.empty())
        recText(text.c_str());
}

}  // namespace imgproc
