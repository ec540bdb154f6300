// The engine's monitor: its grid of views, image lists, selections,
// maximising and restoring, configuration blocks.
#include "buffer.h"
#include "kpx/buffers.h"
#include "kpx/monitors.h"
#include "kpx/properties.h"
#include "kpx/views.h"
#include "view_table.h"

#include <algorithm>
#include <cstring>

namespace kpx {

namespace {

// Keeps the one monitor the engine has: a grid of views counted from 1 row by row, shown through a
// MonitorHost, with its focus, per-view state and properties. Calls that must show something open
// it on demand through openMonitor, while most that only read go through readMonitor and answer 0
// or FALSE as long as no host exists. Grid changes pass through layoutGrid, which asks the host
// first and stores the new size only once it agreed. viewMaximize saves the layout it replaces,
// and monRestore puts it back once.
constexpr int kLargestColumns = 5;
constexpr int kLargestRows = 9;

// Both numbers stand for the same single monitor, so callers never need to tell them apart.
bool validMonitor(int monitor)
{
    return monitor == 0 || monitor == 1;
}

// The monitor of a call that reads: null without a window.
Monitor* readMonitor(int monitor)
{
    Monitor& m = theMonitor();
    return validMonitor(monitor) && m.host != nullptr ? &m : nullptr;
}

// A missing property, one of another type or one of another size counts as not selected.
bool isSelected(WORD buffer)
{
    long long value = 0;
    int kind = 0;
    return kpxGetProperty(buffer, KPX_PROPERTY_SELECTED, &kind, &value, sizeof value) == int(sizeof value) &&
           kind == KPX_PROP_INTEGER && value != 0;
}

// Ascending buffer numbers: this order decides which selected buffer goes to which view.
std::vector<WORD> selectedBuffers()
{
    std::vector<WORD> selected;
    for (WORD b = 0; b < kBufferCount; ++b)
        if (find(b) != nullptr && isSelected(b))
            selected.push_back(b);
    return selected;
}

// The first view a selection goes to (0: the focused view).
int firstTarget(int monitor, int view)
{
    // An invalid monitor gives 0, the same answer callers already treat as no target.
    return validMonitor(monitor) ? viewIndex(view) : 0;
}

}  // namespace

Monitor& theMonitor()
{
    // Kept for the process' life: the windows it names are torn down with
    // the window system, not by a static destructor.
    static Monitor* monitor = new Monitor;
    return *monitor;
}

Monitor* openMonitor()
{
    Monitor& m = theMonitor();
    // Makes the call cheap to repeat, so entry points can call it without checking first.
    if (m.host != nullptr)
        return &m;
    int columns = 0;
    int rows = 0;
    // A viewport library takes precedence over the engine's own window. hostViewportLibrary sets
    // grid, focus and pending repaints itself, hence the early return.
    if (auto library = makeViewportLibraryHost(viewportLibrary(), &columns, &rows)) {
        hostViewportLibrary(std::move(library), columns, rows);
        return &m;
    }
    m.host = makeOwnHost();
    if (m.host == nullptr)
        return nullptr;
    // If not even one view can be laid out, closing again leaves the host null, so the next call
    // starts from the beginning.
    if (!layoutGrid(m, 1, 1)) {
        closeMonitor();
        return nullptr;
    }
    m.focus = 1;
    m.host->setFocus(1);
    updateViews(KPX_NO_BUFFER);
    return &m;
}

void closeMonitor()
{
    Monitor& m = theMonitor();
    // The host moves into a local, so it is destroyed only at the end of the function, when the
    // state already reads as closed. The properties are kept.
    std::unique_ptr<MonitorHost> host = std::move(m.host);
    m.columns = m.rows = m.focus = 0;
    m.views.clear();
    m.hasReplaced = false;
    m.replaced = Monitor::Replaced{};
}

void hostViewportLibrary(std::unique_ptr<MonitorHost> host, int columns, int rows)
{
    Monitor& m = theMonitor();
    // Looked up before closeMonitor gives up the host, and destroyed after it.
    HWND own = ownMonitorWindow();
    // View states and focus are taken out first because closeMonitor clears them; this way they
    // survive the change of host.
    std::vector<ViewState> views = std::move(m.views);
    int focus = m.focus;
    closeMonitor();
    if (own != nullptr)
        DestroyWindow(own);
    views.resize(size_t(columns) * size_t(rows));
    m.host = std::move(host);
    m.columns = columns;
    m.rows = rows;
    m.views = std::move(views);
    // A focus outside the new grid falls back to the first view: 5 in a 2 by 2 grid becomes 1, and
    // so does 0.
    m.focus = focus >= 1 && focus <= m.count() ? focus : 1;
    // The library's window takes the engine's focus.
    m.host->setFocus(m.focus);
    invalidateViews(KPX_NO_BUFFER, KPX_INVALIDATE_ALL);
}

bool layoutGrid(Monitor& m, int columns, int rows)
{
    // The count before the change tells below which views are new. The host must exist here.
    int before = m.count();
    if (!m.host->setGrid(columns, rows))
        return false;
    m.columns = columns;
    m.rows = rows;
    m.views.resize(size_t(columns) * size_t(rows));
    // Only added views get a link, to the buffer of their own number: growing from 1 to 4 views
    // links views 2, 3 and 4 to buffers 2, 3 and 4. The number is capped at the last buffer.
    for (int i = before + 1; i <= m.count(); ++i)
        m.host->setLink(i, WORD(std::min(i, kBufferCount - 1)));
    if (m.focus > m.count())
        m.focus = 1;
    // This only marks the views; painting is left to the caller.
    for (ViewState& v : m.views)
        v.pending |= KPX_INVALIDATE_ALL;
    return true;
}

}  // namespace kpx

using kpx::Monitor;
using kpx::theMonitor;

extern "C" int monGetCount(void)
{
    return 1;
}

extern "C" int monGetFocus(void)
{
    return 1;
}

extern "C" BOOL monSetFocus(int monitor)
{
    return kpx::validMonitor(monitor) ? TRUE : FALSE;
}

extern "C" int monGetGrid(int monitor, int* columns, int* rows)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (columns != nullptr)
        *columns = m != nullptr ? m->columns : 0;
    if (rows != nullptr)
        *rows = m != nullptr ? m->rows : 0;
    return m != nullptr ? m->count() : 0;
}

extern "C" BOOL monSetGrid(int monitor, int columns, int rows)
{
    // The limits are checked before openMonitor, so a bad size does not open a window.
    if (!kpx::validMonitor(monitor) || columns < 1 || columns > kpx::kLargestColumns || rows < 1 ||
        rows > kpx::kLargestRows)
        return FALSE;
    Monitor* m = kpx::openMonitor();
    if (m == nullptr)
        return FALSE;
    // A monitor just opened with its own host has a 1 by 1 grid, so asking for that size ends
    // here.
    if (m->columns == columns && m->rows == rows)
        return TRUE;
    if (!kpx::layoutGrid(*m, columns, rows))
        return FALSE;
    // layoutGrid may have moved the focus back to 1, so the host is told again.
    m->host->setFocus(m->focus);
    kpx::updateViews(KPX_NO_BUFFER);
    return TRUE;
}

extern "C" int monGetViewCount(int monitor)
{
    return monGetGrid(monitor, nullptr, nullptr);
}

extern "C" int monGetViewPort(int monitor, int column, int row)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (m == nullptr || column < 1 || column > m->columns || row < 1 || row > m->rows)
        return 0;
    // Example: with 3 columns, column 2 of row 2 is view (2 - 1) * 3 + 2 = 5.
    return (row - 1) * m->columns + column;
}

extern "C" LONG monGetProp(int monitor, int property, int /*reserved*/)
{
    if (!kpx::validMonitor(monitor))
        return 0;
    // Read without readMonitor, so properties can be set and read while no window is open. One
    // never set reads as 0.
    const std::map<int, LONG>& p = theMonitor().properties;
    auto found = p.find(property);
    return found != p.end() ? found->second : 0;
}

extern "C" LONG monSetProp(int monitor, int property, LONG value)
{
    if (!kpx::validMonitor(monitor))
        return 0;
    LONG previous = monGetProp(monitor, property, 0);
    theMonitor().properties[property] = value;
    kpx::invalidateViews(KPX_NO_BUFFER, KPX_INVALIDATE_OVERLAY);
    kpx::updateViews(KPX_NO_BUFFER);
    return previous;
}

extern "C" int monGetImageList(int monitor, WORD* list, int count)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (m == nullptr)
        return 0;
    // A null list asks how many entries there are.
    if (list == nullptr)
        return m->count();
    int n = std::clamp(count, 0, m->count());
    for (int i = 0; i < n; ++i)
        list[i] = kpx::bufferOfView(i + 1);
    return n;
}

extern "C" BOOL monSetImageList(int view, int count, const WORD* list)
{
    if (kpx::openMonitor() == nullptr)
        return FALSE;
    // Here 0 means the first view, not the focused one as in firstTarget.
    int first = view == 0 ? 1 : kpx::viewIndex(view);
    if (first == 0 || count < 0)
        return FALSE;
    // Views from the first target to the end of the grid: starting at view 3 of 4 leaves 4 - 3 + 1
    // = 2. Further entries are dropped.
    int room = theMonitor().count() - first + 1;
    std::vector<WORD> buffers;
    if (list != nullptr) {
        buffers.assign(list, list + std::min(count, room));
    } else {
        // Without a list, count is the first buffer number instead of a length: 5 with room for 2
        // shows buffers 5 and 6.
        for (int b = count; b < kpx::kBufferCount && int(buffers.size()) < room; ++b)
            buffers.push_back(WORD(b));
    }
    // The whole list is checked before anything is shown, so one bad number leaves the views as
    // they were.
    for (WORD b : buffers)
        if (kpx::slot(b) == nullptr || b > 0xFF)
            return FALSE;
    bool ok = true;
    // The call stands before "&& ok", so a failure does not keep the later views from being shown.
    for (size_t i = 0; i < buffers.size(); ++i)
        ok = kpx::showBuffer(first + int(i), buffers[i]) && ok;
    return ok ? TRUE : FALSE;
}

extern "C" BOOL monEnumViews(int monitor, int index, KPXVIEWINFO* info)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (m == nullptr || info == nullptr || index < 0 || index >= m->count())
        return FALSE;
    // Indices count from 0, views from 1.
    int view = index + 1;
    WORD buffer = kpx::bufferOfView(view);
    info->view = view;
    info->buffer = buffer;
    info->flags = (kpx::isSelected(buffer) ? 1u : 0u) | (m->focus == view ? 2u : 0u);
    return TRUE;
}

// Counts views, not buffers: a selected buffer shown in two views counts twice.
extern "C" int monGetSelCount(int monitor)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (m == nullptr)
        return 0;
    int selected = 0;
    for (int i = 1; i <= m->count(); ++i)
        selected += kpx::isSelected(kpx::bufferOfView(i)) ? 1 : 0;
    return selected;
}

extern "C" BOOL monLinkSelectionToViewport(int monitor, int view, int /*flags*/)
{
    int first = kpx::firstTarget(monitor, view);
    std::vector<WORD> selected = kpx::selectedBuffers();
    if (first == 0 || selected.empty())
        return FALSE;
    // first is at least 1 here, so monSetImageList cannot take it for its special 0.
    return monSetImageList(first, int(selected.size()), selected.data());
}

extern "C" BOOL monCopySelectionFBToViewportFB(int monitor, int view, int /*flags*/)
{
    int first = kpx::firstTarget(monitor, view);
    std::vector<WORD> selected = kpx::selectedBuffers();
    if (first == 0 || selected.empty())
        return FALSE;
    bool ok = true;
    for (size_t i = 0; i < selected.size() && first + int(i) <= theMonitor().count(); ++i) {
        WORD target = kpx::bufferOfView(first + int(i));
        // The view already shows the selected buffer itself, so there is nothing to copy.
        if (target == selected[i])
            continue;
        ok = kpxCopyImage(selected[i], target) && ok;
        kpx::invalidateViews(target, KPX_INVALIDATE_ALL);
    }
    kpx::updateViews(KPX_NO_BUFFER);
    return ok ? TRUE : FALSE;
}

extern "C" BOOL viewMaximize(int view)
{
    int index = kpx::viewIndex(view);
    if (index == 0)
        return FALSE;
    Monitor& m = theMonitor();
    if (m.count() == 1)
        return TRUE;
    // A layout saved earlier and not yet restored is kept, so monRestore returns to the oldest
    // one.
    if (!m.hasReplaced) {
        m.replaced = Monitor::Replaced{m.columns, m.rows, m.focus, m.views, {}};
        for (int i = 1; i <= m.count(); ++i)
            m.replaced.buffers.push_back(kpx::bufferOfView(i));
        m.hasReplaced = true;
    }
    // Buffer and state are copied before layoutGrid cuts the views down to one, which may drop the
    // maximised view.
    WORD buffer = kpx::bufferOfView(index);
    kpx::ViewState state = m.views[size_t(index - 1)];
    viewSetFocus(index);
    if (!kpx::layoutGrid(m, 1, 1))
        return FALSE;
    m.views[0] = state;
    m.focus = 1;
    m.host->setFocus(1);
    return kpx::showBuffer(1, buffer) ? TRUE : FALSE;
}

extern "C" BOOL monRestore(int monitor)
{
    Monitor* m = kpx::readMonitor(monitor);
    if (m == nullptr || !m->hasReplaced)
        return FALSE;
    // Taken out and the flag cleared, so a second call without a new viewMaximize answers FALSE.
    Monitor::Replaced replaced = std::move(m->replaced);
    m->hasReplaced = false;
    if (!kpx::layoutGrid(*m, replaced.columns, replaced.rows))
        return FALSE;
    m->views = replaced.views;
    m->focus = std::clamp(replaced.focus, 1, m->count());
    m->host->setFocus(m->focus);
    bool ok = true;
    // layoutGrid linked the added views to buffers of their own number, so the saved buffers have
    // to be shown again afterwards.
    for (size_t i = 0; i < replaced.buffers.size(); ++i)
        ok = kpx::showBuffer(int(i) + 1, replaced.buffers[i]) && ok;
    return ok ? TRUE : FALSE;
}
