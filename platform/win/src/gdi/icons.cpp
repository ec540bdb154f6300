// Icons: made from icon resource images (DIB with AND mask, or PNG), from
// bitmaps, or the system's own; drawn with their mask or alpha channel.
#include "dib_codec.h"
#include "qt_application.h"
#include "raster.h"

#include "win/resource.h"

#include <QPainterPath>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace gdi {
namespace {

// Size of the drawn system icons, and the size assumed where a lookup or a default-size drawing
// gives none.
constexpr int kIconSize = 32;

// The set of icons whose handles are valid. The lock guards the set, not the icons' contents.
struct IconRegistry {
    std::mutex lock;
    std::unordered_set<Icon*> live;
};

// Allocated once and never freed, so handles can still be looked up while other static objects are
// being destroyed.
IconRegistry& icons() {
    static IconRegistry* r = new IconRegistry;
    return *r;
}

// Reads little-endian byte by byte, so the pointer needs no alignment.
WORD readWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// A masked icon's display image: opaque where the AND mask is 0.
void makeColorFromMask(Icon& icon) {
    icon.color = QImage(icon.xorImage.size(), QImage::Format_ARGB32);
    for (int y = 0; y < icon.color.height(); ++y)
        for (int x = 0; x < icon.color.width(); ++x) {
            bool transparent = icon.mask.pixel(x, y) & 0xFFFFFF;
            // Transparent pixels become fully zero, so a pixel that inverts the screen (mask 1,
            // XOR not black) is lost in this image. It survives in the mask and XOR image, which
            // DrawIconEx uses for raster drawing.
            icon.color.setPixel(x, y, transparent ? 0u : (icon.xorImage.pixel(x, y) | 0xFF000000u));
        }
}

// A null mask is what marks an alpha icon. Code that builds or changes an Icon must keep that
// true, since drawing and GetIconInfo choose their path by it.
bool hasAlpha(const Icon& icon) { return icon.mask.isNull(); }

// Accepts a PNG, known by its signature, or a DIB without file header. The new icon is not
// registered yet; the caller does that, and until then its address is no valid handle.
Icon* iconFromImage(const BYTE* bits, DWORD size) {
    if (size >= 8 && std::memcmp(bits, "\x89PNG", 4) == 0) {
        QImage png = QImage::fromData(bits, static_cast<int>(size));
        if (png.isNull()) return nullptr;
        auto* icon = new Icon;
        icon->color = png.convertToFormat(QImage::Format_ARGB32);
        return icon;
    }
    if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
    // The header's height covers the XOR image and the AND mask.
    std::vector<BYTE> header(bits, bits + size);
    // Works on a copy because the height is halved below, and the caller's bytes, often resource
    // memory, must stay as they are.
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    // Two images of equal height are stacked, so the total must be even; top-down images (negative
    // height) are refused.
    if (info->bmiHeader.biHeight <= 0 || info->bmiHeader.biHeight % 2) return nullptr;
    info->bmiHeader.biHeight /= 2;
    auto f = readDibFormat(info, DIB_RGB_COLORS, nullptr, size);
    if (!f) return nullptr;
    // Mask rows hold one bit per pixel, padded to 32 bits: a width of 48 gives 2 words, 8 bytes.
    size_t maskStride = ((static_cast<size_t>(f->width) + 31) / 32) * 4;
    size_t maskBytes = maskStride * static_cast<size_t>(f->height);
    // Header, XOR image and AND mask must all fit before any pixel is read. The mask is required
    // even when alpha later makes it unnecessary.
    if (f->headerBytes + f->imageBytes() + maskBytes > size) return nullptr;
    const BYTE* xorBits = bits + f->headerBytes;
    const BYTE* andBits = xorBits + f->imageBytes();
    auto* icon = new Icon;
    icon->xorImage = QImage(f->width, f->height, QImage::Format_RGB32);
    decodeScans(*f, xorBits, 0, f->height, icon->xorImage);
    // A 32-bit image counts as an alpha icon when at least one fourth byte is not zero. If all are
    // zero the channel is unused, and taking it as alpha would make the icon invisible, so the AND
    // mask decides instead.
    bool alpha = false;
    if (f->bitCount == 32)
        for (size_t i = 0; i < f->imageBytes() && !alpha; i += 4) alpha = xorBits[i + 3] != 0;
    if (alpha) {
        icon->color = QImage(f->width, f->height, QImage::Format_ARGB32);
        for (int y = 0; y < f->height; ++y) {
            const BYTE* row = xorBits + static_cast<size_t>(f->scanLine(y)) * f->stride;
            for (int x = 0; x < f->width; ++x)
                icon->color.setPixel(x, y, qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]));
        }
        // The colour image now holds everything; the mask was never set, which marks the icon as
        // alpha.
        icon->xorImage = QImage();
        return icon;
    }
    icon->mask = QImage(f->width, f->height, QImage::Format_RGB32);
    for (int y = 0; y < f->height; ++y) {
        // Mask rows are stored bottom row first, so row 0 of the picture is the last one in
        // memory.
        const BYTE* row = andBits + static_cast<size_t>(f->height - 1 - y) * maskStride;
        // The highest bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
        for (int x = 0; x < f->width; ++x)
            icon->mask.setPixel(x, y, (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFFFFu : 0xFF000000u);
    }
    makeColorFromMask(*icon);
    return icon;
}

// The system's icons, drawn once.
Icon* systemIcon(WORD id) {
    // The lock is held while drawing, so two threads asking for the same id get one icon.
    // registerIcon takes the registry's lock inside this one; keep that order.
    static std::mutex lock;
    static std::unordered_map<WORD, Icon*> made;
    std::lock_guard<std::mutex> g(lock);
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    winEnsureQtApplication();
    QImage img(kIconSize, kIconSize, QImage::Format_ARGB32);
    img.fill(0u);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    QRect box(2, 2, 28, 28);
    auto symbol = [&](QColor fill, const char* text, QColor ink) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill);
        p.drawEllipse(box);
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, QString::fromLatin1(text));
    };
    switch (id) {
    case 32513: symbol(QColor(220, 0, 0), "X", Qt::white); break;      // hand / error
    case 32514: symbol(QColor(0, 64, 200), "?", Qt::white); break;     // question
    case 32516: symbol(QColor(0, 64, 200), "i", Qt::white); break;     // asterisk / information
    case 32515: {                                                      // exclamation / warning
        QPainterPath tri;
        tri.moveTo(16, 2);
        tri.lineTo(30, 29);
        tri.lineTo(2, 29);
        tri.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 210, 0));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(QRect(2, 6, 28, 24), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:  // application: a small window
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(3, 5, 26, 22);
        p.fillRect(4, 6, 25, 5, QColor(0, 0, 128));
        break;
    }
    // The painter must be finished before the image is shared with the icon.
    p.end();
    auto* icon = new Icon;
    icon->color = img;
    // The map keeps this pointer for good, so the flag has to stop DestroyIcon from freeing it.
    icon->system = true;
    registerIcon(icon);
    made.emplace(id, icon);
    return icon;
}

// Icons loaded from resources are shared, as LoadIcon's are.
Icon* sharedIcon(HINSTANCE instance, LPCSTR name, Icon* (*load)(HINSTANCE, LPCSTR)) {
    static std::mutex lock;
    static std::map<std::pair<HINSTANCE, std::string>, Icon*> loaded;
    // A numeric id becomes text, 101 giving "#101", so it shares its entry with the string name
    // "#101".
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    std::lock_guard<std::mutex> g(lock);
    auto it = loaded.find({instance, key});
    if (it != loaded.end()) return it->second;
    // Runs under the lock, so the loader must not come back into sharedIcon. A failed load is not
    // remembered and is tried again at the next call.
    Icon* icon = load(instance, name);
    if (icon) {
        icon->system = true;
        loaded.emplace(std::make_pair(instance, key), icon);
    }
    return icon;
}

// Goes through two resources: the group directory names the best image's id, and that id finds the
// image itself.
Icon* loadIconResource(HINSTANCE instance, LPCSTR name) {
    HRSRC group = FindResource(instance, name, RT_GROUP_ICON);
    const BYTE* dir = group ? static_cast<const BYTE*>(LockResource(LoadResource(instance, group))) : nullptr;
    // The directory is 6 bytes plus 14 per entry, so three images need 48. The first size test
    // must precede the second, which reads the count at offset 4.
    if (!dir || SizeofResource(instance, group) < 6 ||
        SizeofResource(instance, group) < 6 + 14u * readWord(dir + 4))
        return nullptr;
    int id = LookupIconIdFromDirectoryEx(dir, TRUE, kIconSize, kIconSize, LR_DEFAULTCOLOR);
    HRSRC image = id ? FindResource(instance, MAKEINTRESOURCE(id), RT_ICON) : nullptr;
    const void* bits = image ? LockResource(LoadResource(instance, image)) : nullptr;
    if (!bits) return nullptr;
    HICON h = CreateIconFromResourceEx(static_cast<const BYTE*>(bits), SizeofResource(instance, image), TRUE,
                                       0x30000, kIconSize, kIconSize, LR_DEFAULTCOLOR);
    return iconOf(h);
}

// The bitmap is created empty and then given the picture; commit reduces it to black and white
// when it is monochrome. The caller owns the handle.
HBITMAP bitmapFrom(const QImage& image, bool mono) {
    HBITMAP h = CreateBitmap(image.width(), image.height(), 1, mono ? 1 : 32, nullptr);
    Bitmap* b = bitmapOf(h);
    if (!b) return nullptr;
    b->image = image.convertToFormat(QImage::Format_RGB32);
    b->commit();
    return h;
}

}  // namespace

Icon* iconOf(HICON handle) {
    auto* icon = reinterpret_cast<Icon*>(handle);
    std::lock_guard<std::mutex> g(icons().lock);
    // The address is just compared with the live ones, never dereferenced, so a stale or null
    // handle gives nullptr.
    return icons().live.count(icon) ? icon : nullptr;
}

HICON registerIcon(Icon* icon) {
    std::lock_guard<std::mutex> g(icons().lock);
    icons().live.insert(icon);
    return reinterpret_cast<HICON>(icon);
}

}  // namespace gdi

using namespace gdi;

// Returns the resource id of the best entry, or 0 for a null, empty or wrong-kind directory. It
// receives no size, so the caller must have made sure that the counted entries are present, as
// loadIconResource does.
int LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int width, int height, UINT flags) {
    if (!dir || readWord(dir + 2) != (icon ? 1 : 2)) return 0;
    if (width == 0) width = kIconSize;
    if (height == 0) height = kIconSize;
    int count = readWord(dir + 4), best = 0;
    long bestScore = -1;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        // A size byte cannot hold 256, so 0 stands for it.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        int bits = readWord(e + 6);
        if (!icon) {  // cursor entries hold their size as two words
            w = readWord(e);
            // A cursor's height covers both its XOR image and its mask.
            h = readWord(e + 2) / 2;
            bits = readWord(e + 6);
        }
        // Closest size first (larger ones scale down better), then depth.
        long sizeMiss = std::abs(w - width) + std::abs(h - height) + ((w < width) ? 1000 : 0);
        int depth = (flags & LR_MONOCHROME) ? (bits == 1 ? 32 : 0) : (bits <= 32 ? bits : 0);
        // The factor 64 exceeds the largest depth score, 32, so depth decides just between equally
        // good sizes. For 32x32, a 48x48 entry misses by 32, while a 16x16 one misses by 32 plus
        // the 1000 for being too narrow, so the larger wins. On a tie the earlier entry stays.
        long score = (100000 - sizeMiss) * 64 + depth;
        if (score > bestScore) {
            bestScore = score;
            best = readWord(e + 12);
        }
    }
    return best;
}

int LookupIconIdFromDirectory(const BYTE* dir, BOOL icon) {
    return LookupIconIdFromDirectoryEx(dir, icon, 0, 0, LR_DEFAULTCOLOR);
}

// The version, wanted size and flags are ignored: the icon keeps the size of its image. The result
// is not shared, so DestroyIcon frees it.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD, int, int, UINT) {
    if (!bits) return nullptr;
    // Cursor images start with their hot spot.
    int hotX = 0, hotY = 0;
    if (!icon) {
        if (size < 4) return nullptr;
        hotX = readWord(bits);
        hotY = readWord(bits + 2);
        // Past the hot spot, a cursor image has the same layout as an icon image.
        bits += 4;
        size -= 4;
    }
    Icon* made = iconFromImage(bits, size);
    if (!made) return nullptr;
    made->isIcon = icon != FALSE;
    made->hotX = hotX;
    made->hotY = hotY;
    return registerIcon(made);
}

HICON CreateIconFromResource(const BYTE* bits, DWORD size, BOOL icon, DWORD version) {
    return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, LR_DEFAULTCOLOR);
}

// The mask is required and the colour bitmap optional. Pixels are copied, so the caller keeps its
// bitmaps and may delete them afterwards.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info) return nullptr;
    Bitmap* mask = bitmapOf(info->hbmMask);
    Bitmap* color = bitmapOf(info->hbmColor);
    if (!mask) return nullptr;
    auto* icon = new Icon;
    icon->isIcon = info->fIcon != FALSE;
    icon->hotX = static_cast<int>(info->xHotspot);
    icon->hotY = static_cast<int>(info->yHotspot);
    if (color) {
        icon->mask = mask->pixels().copy();
        icon->xorImage = color->pixels().copy();
    } else {
        // A monochrome icon: AND mask over XOR image in one bitmap.
        int h = mask->height() / 2;
        icon->mask = mask->pixels().copy(0, 0, mask->width(), h);
        icon->xorImage = mask->pixels().copy(0, h, mask->width(), h);
    }
    // makeColorFromMask reads both images at the same coordinates, so their sizes must agree.
    if (icon->mask.size() != icon->xorImage.size()) icon->mask = icon->mask.scaled(icon->xorImage.size());
    makeColorFromMask(*icon);
    return registerIcon(icon);
}

// Creates two new bitmaps at each call, which the caller must delete.
BOOL GetIconInfo(HICON handle, PICONINFO info) {
    Icon* icon = iconOf(handle);
    if (!icon || !info) return FALSE;
    info->fIcon = icon->isIcon;
    info->xHotspot = static_cast<DWORD>(icon->hotX);
    info->yHotspot = static_cast<DWORD>(icon->hotY);
    if (hasAlpha(*icon)) {
        // An alpha icon has no mask, so one is derived: white where alpha is 0, black for any
        // other value, which makes half-transparent pixels count as opaque.
        QImage mask(icon->color.size(), QImage::Format_RGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixel(x, y, qAlpha(icon->color.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
        info->hbmMask = bitmapFrom(mask, true);
        info->hbmColor = bitmapFrom(icon->color, false);
    } else {
        info->hbmMask = bitmapFrom(icon->mask, true);
        info->hbmColor = bitmapFrom(icon->xorImage, false);
    }
    return TRUE;
}

HICON CopyIcon(HICON handle) {
    Icon* icon = iconOf(handle);
    if (!icon) return nullptr;
    auto* copy = new Icon(*icon);
    // The copy belongs to the caller, so it must be destroyable even when the source is a shared
    // icon.
    copy->system = false;
    return registerIcon(copy);
}

BOOL DestroyIcon(HICON handle) {
    Icon* icon = iconOf(handle);
    if (!icon) return FALSE;
    // Reports success without freeing, because the caches of systemIcon and sharedIcon still hand
    // out this pointer.
    if (icon->system) return TRUE;  // shared icons stay
    {
        std::lock_guard<std::mutex> g(icons().lock);
        // Leaves the registry before it is freed, so that no later lookup can find a dead icon.
        icons().live.erase(icon);
    }
    delete icon;
    return TRUE;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance && IS_INTRESOURCE(name)) {
        auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        // Of the six ids let through, 32512 and 32517 have no symbol of their own and get the
        // small window.
        return id >= 32512 && id <= 32517 ? reinterpret_cast<HICON>(systemIcon(id)) : nullptr;
    }
    Icon* icon = sharedIcon(instance, name, loadIconResource);
    return icon ? reinterpret_cast<HICON>(icon) : nullptr;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
    DC* dc = dcOf(hdc);
    Icon* icon = iconOf(handle);
    if (!dc || !icon) return FALSE;
    QSize natural = icon->color.size();
    if (width == 0) width = (flags & DI_DEFAULTSIZE) ? kIconSize : natural.width();
    if (height == 0) height = (flags & DI_DEFAULTSIZE) ? kIconSize : natural.height();
    QPoint a = dc->toDevice(x, y), b = dc->toDevice(x + width, y + height);
    // QRect includes both corner points, so one pixel comes off: 32 units at x = 10 without
    // scaling give corners 10 and 42, and the adjusted box covers 10 to 41.
    QRect dest = QRect(a, b).normalized().adjusted(0, 0, -1, -1);
    // An alpha icon has its pixels in the colour image alone. A masked icon on a painter target
    // uses that image too, so its screen-inverting pixels show nothing there.
    if (hasAlpha(*icon) || dc->painterTarget()) {
        if (!(flags & DI_IMAGE)) return TRUE;
        PaintScope scope(*dc, false);
        if (!scope.skip()) scope.painter()->drawImage(dest, icon->color);
        return TRUE;
    }
    // Masked icons: AND with the mask, then XOR with the image.
    BlitSource s;
    s.matchBackground = false;
    s.rect = icon->mask.rect();
    if (flags & DI_MASK) {
        s.image = &icon->mask;
        // The order matters: this turns the opaque area black and leaves the rest, and the XOR
        // below then puts colours on the black and inverts where the mask was white.
        rasterBlit(*dc, dest, false, false, &s, SRCAND);
    }
    if (flags & DI_IMAGE) {
        s.image = &icon->xorImage;
        // Without the mask step there is no blackened area to XOR into, so the image is copied
        // over the whole box.
        rasterBlit(*dc, dest, false, false, &s, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // Zero sizes together with DI_DEFAULTSIZE draw at 32x32 whatever the image's own size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Makes a new bitmap at each call, unlike LoadIcon, so the caller has to delete it.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    HRSRC res = FindResource(instance, name, RT_BITMAP);
    const void* data = res ? LockResource(LoadResource(instance, res)) : nullptr;
    return data ? winBitmapFromPackedDib(data, SizeofResource(instance, res)) : nullptr;
}

HBITMAP winBitmapFromPackedDib(const void* data, DWORD size) {
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    // A packed DIB: header, colour table, pixels; copied to be aligned.
    std::vector<BYTE> dib(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    auto f = readDibFormat(info, DIB_RGB_COLORS, nullptr, size);
    // Colour table and pixels must lie within the given size, since the pixel pointer below is
    // computed from headerBytes.
    if (!f || f->headerBytes + f->imageBytes() > size) return nullptr;
    return CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, dib.data() + f->headerBytes, info, DIB_RGB_COLORS);
}
