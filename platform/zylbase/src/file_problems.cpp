// Why the last image file load or save failed, for the message that tells
// the user.
#include "zylbase/image_files.h"

#include <string>

namespace {

std::string& problem()
{
    static std::string text;
    return text;
}

}  // namespace

extern "C" LPCSTR imgGetFileProblem(void)
{
    return problem().c_str();
}

extern "C" void imgSetFileProblem(LPCSTR text)
{
    problem() = text != nullptr ? text : "";
}
