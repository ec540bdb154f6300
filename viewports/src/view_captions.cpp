// Frames, captions and titles of the viewports, and the window title.
#include "mvp_internal.h"

#include <afx/frame.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cstdio>

namespace mvp {

namespace {

// Text beyond 511 characters is cut off, since vsnprintf keeps room for the terminating zero. A
// CString argument must be passed through GetString(), because %s expects a plain pointer.
CString formatted(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Measures with the font selected in dc at the time. A failed measurement counts as 0, the initial
// value of size.
int textWidth(HDC dc, const CString& text) {
    SIZE size{};
    ::GetTextExtentPoint32(dc, text, text.GetLength(), &size);
    return size.cx;
}

// Buffers outside 1 to the image count are shown without a number in captions and titles.
bool numbered(WORD buffer) { return buffer >= 1 && buffer <= opGetImageCount(); }

}  // namespace

}  // namespace mvp

// Joins the name with a suffix of frame, zoom and marker, for example "name (3/10) (50 %) [4]".
// Only the name is shortened to fit; the suffix stays whole. Without a viewport or record the
// title is empty.
CString CMvpView::BuildTitle(int index, HDC dc, int widthLimit, bool withZoom) {
    CMvpViewport* v = viewport(index == -1 ? m_dualFocus : index);
    if (v == nullptr || v->m_pRecord == nullptr) return "";
    WORD b = v->m_pRecord->buffer;
    char stored[256] = "";
    imgGetPropStr(b, 1, stored, sizeof stored);
    CString name = stored[0] ? CString(stored) : mvp::loadString(mvp::language(mvp::STR_UNTITLED));
    CString suffix;
    // bmpGetFrame counts from 0, so frame 2 of 10 is shown as 3/10.
    if (bmpIsStack(b) && !bmpGetStackProp(b, 3, nullptr))
        suffix += mvp::formatted(" (%d/%d)", bmpGetFrame(b) + 1, bmpGetFrameCount(b));
    // The cast cuts off decimals. A double of 0.29 times 100 comes out just under 29 and would
    // show as 28; the tiny addition lifts it over.
    if (withZoom) suffix += mvp::formatted(" (%d %%)", int((v->Zoom() + 2.220446049250313e-16) * 100));
    if (WORD marker = imgGetPropWord(b, 2)) suffix += mvp::formatted(" [%d]", int(marker));
    if (dc != nullptr && widthLimit > 0) {
        // DrawFrameAndCaption puts the buffer number in front of the title later; its width is
        // reserved here.
        int number = mvp::numbered(b) ? mvp::textWidth(dc, mvp::formatted("(%d)", int(b))) : 0;
        int suffixWidth = mvp::textWidth(dc, suffix);
        if (mvp::textWidth(dc, name) + number + suffixWidth > widthLimit) {
            name += "...";
            // One character less each round, the dots kept at the end.
            while (mvp::textWidth(dc, name) + number + suffixWidth > widthLimit && name.GetLength() >= 4) {
                std::string text = name.GetString();
                // Overwrites the character before the dots and drops the last dot: "picture..."
                // becomes "pictur....", then "pictur...". The loop ends at the latest when only
                // "..." is left, even if that is still too wide.
                text[text.size() - 4] = '.';
                text.pop_back();
                name = text.c_str();
            }
        }
    }
    // Building the focused viewport's title also refreshes the zoom box, so a mere caption redraw
    // has this effect too.
    if (index == resolve(-1)) mvp::showZoomInBox();
    return name + suffix;
}

// Draws straight to the window, outside WM_PAINT, so it can be called whenever the focus or a
// title changes. It does nothing in single mode or before the window exists.
void CMvpView::DrawFrameAndCaption(int index) {
    if (singleMode() || m_hWnd == nullptr) return;
    RECT client;
    GetClientRect(&client);
    RECT cell;
    if (!CellRect(client, index, &cell)) return;
    RECT inner = ViewportRect(client, index);
    // In dual-screen mode m_focus is -1 and the remembered viewport keeps the active frame colour,
    // though its caption is drawn as inactive.
    bool focused = index == (m_focus == -1 ? m_dualFocus : m_focus);
    HDC dc = ::GetDC(m_hWnd);
    // Brushes from GetSysColorBrush belong to the system and must not be deleted, unlike the font
    // made below.
    HBRUSH frame = ::GetSysColorBrush(focused ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    // FrameRect draws its line inside the rectangle it is given. One pixel more on each side puts
    // the line around the viewport, not over the image.
    RECT around{inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1};
    ::FrameRect(dc, &around, frame);
    RECT caption;
    if (m_captions && CaptionRect(client, index, &caption)) {
        bool active = focused && !m_dualScreen;
        RECT captionFrame{caption.left - 1, caption.top - 1, caption.right + 1, caption.bottom + 1};
        ::FrameRect(dc, &captionFrame, frame);
        ::FillRect(dc, &caption, ::GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        metrics.lfSmCaptionFont.lfWeight = 700;
        HFONT font = ::CreateFontIndirect(&metrics.lfSmCaptionFont);
        // The font must be selected before BuildTitle runs, because the title is measured with it.
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        CMvpViewport* v = viewport(index);
        bool hasImage = v && v->m_pRecord && bmpGetType(v->m_pRecord->buffer) != 0;
        CString title = BuildTitle(index, dc, caption.right - caption.left - 4, hasImage);
        WORD b = v && v->m_pRecord ? v->m_pRecord->buffer : 0;
        CString text = mvp::numbered(b) ? mvp::formatted("(%d) %s", int(b), title.GetString()) : title;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // Centres the text: in a caption from 10 to 210, a text 120 wide starts at 50.
        int left = caption.left + (caption.right - caption.left - mvp::textWidth(dc, text)) / 2;
        ::TextOut(dc, left, caption.top, text, text.GetLength());
        ::SelectObject(dc, oldFont);
        ::DeleteObject(font);
    }
    ::ReleaseDC(m_hWnd, dc);
}

// The index only chooses which caption is redrawn, with -1 for all of them. The window title
// follows the focused viewport, or is the general one when a grid shows captions.
void CMvpView::UpdateTitle(int index) {
    CString title;
    CString images = mvp::loadString(mvp::language(mvp::STR_IMAGES));
    if (m_count > 1 && m_captions) {
        title = images;
    } else if (CMvpViewport* v = viewport(resolve(-1)); v && v->m_pRecord) {
        WORD b = v->m_pRecord->buffer;
        // A null device context and a limit of 0 turn shortening off.
        CString own = BuildTitle(resolve(-1), nullptr, 0, bmpGetType(b) != 0);
        title = mvp::numbered(b) ? mvp::formatted("%s (%d), %s", images.GetString(), int(b), own.GetString())
                                 : mvp::formatted("%s, %s", images.GetString(), own.GetString());
    } else {
        title = images;
    }
    // SetTitle makes MFC refresh the frame's title in its own form, so the frame text is set after
    // it.
    if (CDocument* doc = GetDocument()) doc->SetTitle(title);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(title);
    if (index == -1)
        for (int i = 1; i <= m_count; ++i) DrawFrameAndCaption(i);
    else
        DrawFrameAndCaption(index);
}

// Several viewports can show the same buffer, so the search does not stop at the first match.
void CMvpView::RedrawCaptionsOf(WORD buffer) {
    for (int i = 1; i <= m_count; ++i) {
        CMvpViewport* v = viewport(i);
        if (v && v->m_pRecord && v->m_pRecord->buffer == buffer) UpdateTitle(i);
    }
}
