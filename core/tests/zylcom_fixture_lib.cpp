// Stands in for the optional COM support library that start-up loads when
// the profile asks for it. It joins the two start-up events and records,
// in the environment (which outlives the library), every call it gets:
// "init;event 14007 <show>;event 14008 0;register;exit;". The environment
// also sets its answers: ZYLCOM_FIXTURE_INIT and ZYLCOM_FIXTURE_REGISTER
// (1 when unset), and ZYLCOM_FIXTURE_SHOW: 0 answers event 14007 with 0
// instead of passing it on.
#include <cstdlib>
#include <string>

#include <hosa/hooks.h>

namespace {

constexpr UINT kShowMainWindow = 14007;
constexpr UINT kAppStarted = 14008;

HHOSAHOOK showHook = nullptr;
HHOSAHOOK startedHook = nullptr;

void note(const std::string& text) {
    const char* log = std::getenv("ZYLCOM_FIXTURE_LOG");
    setenv("ZYLCOM_FIXTURE_LOG", ((log ? log : "") + text + ";").c_str(), 1);
}

int answer(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 1;
}

LRESULT CALLBACK onShowMainWindow(LPARAM show) {
    note("event 14007 " + std::to_string(show));
    if (!answer("ZYLCOM_FIXTURE_SHOW")) return 0;
    return menuCallNextHook(showHook, show);
}

LRESULT CALLBACK onAppStarted(LPARAM argument) {
    note("event 14008 " + std::to_string(argument));
    return menuCallNextHook(startedHook, argument);
}

}  // namespace

extern "C" int comZylInit() {
    note("init");
    showHook = menuSetHook(kShowMainWindow, &onShowMainWindow);
    startedHook = menuSetHook(kAppStarted, &onAppStarted);
    return answer("ZYLCOM_FIXTURE_INIT");
}

extern "C" int comZylRegisterClassObjects() {
    note("register");
    return answer("ZYLCOM_FIXTURE_REGISTER");
}

extern "C" int comZylExit() {
    note("exit");
    return 1;
}
