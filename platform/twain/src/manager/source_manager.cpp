// The source manager's entry: the application's sessions, the sources each
// has open, and the triplets that go to the manager itself. Everything an
// open source is sent goes on to that source, which keeps its own states.
//
// States of a session: 3 the manager is open for the application, 4 and on
// a source is open. A triplet sent out of order fails with TWCC_SEQERROR,
// which DAT_STATUS / MSG_GET (destination null) tells afterwards.
#include "catalogue.h"

#include <windows.h>

#include <dlfcn.h>

#include <cstring>
#include <map>

namespace twainmanager {

namespace {

struct OpenSource {
    // Has to stay loaded as long as entry may be called, since entry points into its code.
    void* library = nullptr;
    DSENTRYPROC entry = nullptr;
    TW_IDENTITY identity{};
};

struct Session {
    HWND parent = nullptr;
    // Taken once when the session opens and not refreshed, so indices and Ids stay valid until it
    // closes.
    std::vector<InstalledSource> sources;
    size_t nextListed = 0;
    std::map<TW_UINT32, OpenSource> open;  // by source Id
};

struct Manager {
    std::map<TW_UINT32, Session> sessions;  // by application Id
    // Kept apart from the sessions so that a failure can be recorded even where no session exists.
    std::map<TW_UINT32, TW_UINT16> conditions;  // by application Id (0: unknown applications)
    // Starts at 1 because 0 is the key shared by unknown applications.
    TW_UINT32 nextApplicationId = 1;
};

Manager& manager()
{
    static Manager instance;
    return instance;
}

// Stores the reason and hands back TWRC_FAILURE, so that callers can report and leave in one
// return statement.
TW_UINT16 fail(TW_UINT32 application, TW_UINT16 condition)
{
    manager().conditions[application] = condition;
    return TWRC_FAILURE;
}

// The pointer leads into a std::map node: opening other sessions leaves it valid, erasing this one
// does not.
Session* sessionOf(pTW_IDENTITY origin)
{
    auto found = manager().sessions.find(origin->Id);
    return found == manager().sessions.end() ? nullptr : &found->second;
}

// The installed source an identity names: by Id, else by product name; the
// default source when it names none. -1 when there is none.
int findSource(const Session& session, const TW_IDENTITY& wanted)
{
    const auto& sources = session.sources;
    if (wanted.Id != 0) {
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i].identity.Id == wanted.Id)
                return int(i);
    }
    // The caller's array may lack a terminating NUL, so the scan is bounded by its size.
    std::string name(wanted.ProductName, strnlen(wanted.ProductName, sizeof wanted.ProductName));
    if (name.empty())
        name = defaultSourceName();
    for (size_t i = 0; i < sources.size(); ++i)
        if (name == sources[i].identity.ProductName)
            return int(i);
    // Only a wholly blank identity falls back to the first source, for example when the stored
    // default is no longer installed. An explicit name that matches nothing gives -1.
    return wanted.Id == 0 && wanted.ProductName[0] == '\0' && !sources.empty() ? 0 : -1;
}

TW_UINT16 openSession(pTW_IDENTITY origin, TW_MEMREF data)
{
    if (sessionOf(origin) != nullptr)
        return fail(origin->Id, TWCC_SEQERROR);
    if (data == nullptr)
        return fail(origin->Id, TWCC_BADVALUE);
    Manager& m = manager();
    // Written into the application's own record; later calls are matched to the session by this
    // number.
    origin->Id = m.nextApplicationId++;
    Session& session = m.sessions[origin->Id];
    // The data is the address of a window handle, not the handle itself.
    session.parent = *static_cast<HWND*>(data);
    session.sources = findSources();
    m.conditions[origin->Id] = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TW_UINT16 closeSession(pTW_IDENTITY origin)
{
    Session* session = sessionOf(origin);
    // Every source has to be closed first, because erasing the session would drop the library
    // handles without unloading them.
    if (session == nullptr || !session->open.empty())
        return fail(origin->Id, TWCC_SEQERROR);
    manager().sessions.erase(origin->Id);
    return TWRC_SUCCESS;
}

// Finds the source, loads it, sends it MSG_OPENDS and records it only once it has agreed. Each
// failure path unloads what was loaded, and the caller's identity is rewritten only on success.
TW_UINT16 openSource(pTW_IDENTITY origin, Session& session, pTW_IDENTITY wanted)
{
    int index = findSource(session, *wanted);
    if (index < 0)
        return fail(origin->Id, TWCC_NODS);
    const InstalledSource& installed = session.sources[size_t(index)];
    // A source can be open once per session; a second open would overwrite its entry in the map.
    if (session.open.count(installed.identity.Id) != 0)
        return fail(origin->Id, TWCC_SEQERROR);
    OpenSource source;
    source.identity = installed.identity;
    source.library = dlopen(installed.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (source.library != nullptr)
        source.entry = reinterpret_cast<DSENTRYPROC>(dlsym(source.library, "DS_Entry"));
    if (source.entry == nullptr) {
        if (source.library != nullptr)
            dlclose(source.library);
        return fail(origin->Id, TWCC_NODS);
    }
    TW_UINT16 result = source.entry(origin, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source.identity);
    if (result != TWRC_SUCCESS) {
        // The reason has to be fetched before dlclose, while the source's code is still mapped. If
        // the source gives none, TWCC_BUMMER stands in, so a failure is not reported with a
        // success condition.
        TW_STATUS status{};
        source.entry(origin, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        dlclose(source.library);
        return fail(origin->Id, status.ConditionCode != TWCC_SUCCESS ? status.ConditionCode : TW_UINT16(TWCC_BUMMER));
    }
    // The source was free to change its copy of the identity. The manager's Id is put back because
    // it is the key under which toSource and closeSource look the source up.
    source.identity.Id = installed.identity.Id;
    *wanted = source.identity;
    session.open[source.identity.Id] = source;
    return TWRC_SUCCESS;
}

TW_UINT16 closeSource(pTW_IDENTITY origin, Session& session, pTW_IDENTITY which)
{
    auto found = session.open.find(which->Id);
    if (found == session.open.end())
        return fail(origin->Id, TWCC_SEQERROR);
    OpenSource& source = found->second;
    TW_UINT16 result = source.entry(origin, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, which);
    // A source that refuses to close stays loaded and recorded, so the application can go on using
    // it or try again.
    if (result != TWRC_SUCCESS) {
        TW_STATUS status{};
        source.entry(origin, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return fail(origin->Id, status.ConditionCode);
    }
    // The handle is read through a reference into the map node, so it must be used before the
    // erase.
    dlclose(source.library);
    session.open.erase(found);
    return TWRC_SUCCESS;
}

TW_UINT16 identityTriplet(pTW_IDENTITY origin, TW_UINT16 message, TW_MEMREF data)
{
    Session* session = sessionOf(origin);
    if (session == nullptr)
        return fail(origin->Id, TWCC_SEQERROR);
    auto* identity = static_cast<pTW_IDENTITY>(data);
    if (identity == nullptr)
        return fail(origin->Id, TWCC_BADVALUE);
    const auto& sources = session->sources;
    switch (message) {
    case MSG_GETFIRST:
        // Rewinds and then shares the MSG_GETNEXT path. With two sources, MSG_GETFIRST gives index
        // 0, the next MSG_GETNEXT index 1, and the one after that TWRC_ENDOFLIST.
        session->nextListed = 0;
        [[fallthrough]];
    case MSG_GETNEXT:
        // Running out is a normal answer, so no condition is recorded.
        if (session->nextListed >= sources.size())
            return TWRC_ENDOFLIST;
        *identity = sources[session->nextListed++].identity;
        return TWRC_SUCCESS;
    case MSG_GETDEFAULT: {
        int index = findSource(*session, TW_IDENTITY{});
        if (index < 0)
            return fail(origin->Id, TWCC_NODS);
        *identity = sources[size_t(index)].identity;
        return TWRC_SUCCESS;
    }
    case MSG_SET: {
        // A blank identity is turned away here, because findSource would resolve it to the current
        // default and the call would appear to succeed.
        int index = identity->Id == 0 && identity->ProductName[0] == '\0' ? -1 : findSource(*session, *identity);
        if (index < 0)
            return fail(origin->Id, TWCC_NODS);
        setDefaultSourceName(sources[size_t(index)].identity.ProductName);
        return TWRC_SUCCESS;
    }
    case MSG_USERSELECT: {
        if (sources.empty())
            return fail(origin->Id, TWCC_NODS);
        // The blank identity resolves to the current default, which the dialog then shows
        // preselected.
        int initial = std::max(findSource(*session, TW_IDENTITY{}), 0);
        int chosen = chooseSource(session->parent, sources, initial);
        // Cancelling leaves both the stored default and the caller's identity as they were.
        if (chosen < 0)
            return TWRC_CANCEL;
        *identity = sources[size_t(chosen)].identity;
        setDefaultSourceName(identity->ProductName);
        return TWRC_SUCCESS;
    }
    case MSG_OPENDS:
        return openSource(origin, *session, identity);
    case MSG_CLOSEDS:
        return closeSource(origin, *session, identity);
    default:
        return fail(origin->Id, TWCC_BADPROTOCOL);
    }
}

TW_UINT16 managerStatus(pTW_IDENTITY origin, TW_MEMREF data)
{
    auto* status = static_cast<pTW_STATUS>(data);
    if (status == nullptr)
        return fail(origin->Id, TWCC_BADVALUE);
    // A reference, so that the reset below reaches the map. Reading clears the condition: a second
    // call straight after a failure gets TWCC_SUCCESS. An application without an entry also reads
    // as TWCC_SUCCESS, since the map creates the value as zero.
    TW_UINT16& condition = manager().conditions[sessionOf(origin) != nullptr ? origin->Id : 0];
    status->ConditionCode = condition;
    status->Reserved = 0;
    condition = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TW_UINT16 toSource(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 argument,
                   TW_UINT16 message, TW_MEMREF data)
{
    Session* session = sessionOf(origin);
    // Needed although DSM_Entry checks sessions too, because that check lets DAT_STATUS through
    // for unknown applications.
    if (session == nullptr)
        return fail(origin->Id, TWCC_SEQERROR);
    auto found = session->open.find(destination->Id);
    // With no source open at all the call came too early; with others open it names the wrong one.
    if (found == session->open.end())
        return fail(origin->Id, session->open.empty() ? TWCC_SEQERROR : TWCC_BADDEST);
    // The source's result passes through unchanged and is not recorded here. The application
    // learns the reason by sending DAT_STATUS to the same destination.
    return found->second.entry(origin, group, argument, message, data);
}

}  // namespace

}  // namespace twainmanager

// Looked up by its plain name, hence the C linkage and default visibility. It checks the origin
// first, then the session, and only then chooses between an open source and the manager itself.
// Opening a session and asking for status are let past the session check, since both must work
// before a session exists.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY destination,
                                                                      TW_UINT32 group, TW_UINT16 argument,
                                                                      TW_UINT16 message, TW_MEMREF data)
{
    using namespace twainmanager;
    if (origin == nullptr)
        return fail(0, TWCC_BADPROTOCOL);
    // Unknown applications share the condition of Id 0.
    if (sessionOf(origin) == nullptr && !(group == DG_CONTROL && argument == DAT_PARENT && message == MSG_OPENDSM) &&
        !(group == DG_CONTROL && argument == DAT_STATUS))
        return fail(0, TWCC_SEQERROR);
    // Decided before the group is checked: image triplets are valid for a source, while the
    // manager itself accepts only DG_CONTROL.
    if (destination != nullptr)
        return toSource(origin, destination, group, argument, message, data);
    if (group != DG_CONTROL)
        return fail(origin->Id, TWCC_BADPROTOCOL);
    switch (argument) {
    case DAT_PARENT:
        if (message == MSG_OPENDSM)
            return openSession(origin, data);
        if (message == MSG_CLOSEDSM)
            return closeSession(origin);
        return fail(origin->Id, TWCC_BADPROTOCOL);
    case DAT_IDENTITY:
        return identityTriplet(origin, message, data);
    case DAT_STATUS:
        return managerStatus(origin, data);
    default:
        return fail(origin->Id, TWCC_BADPROTOCOL);
    }
}
