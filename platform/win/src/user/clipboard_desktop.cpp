// The clipboard shared with other programs of the desktop (through Qt's
// clipboard, with a display only). What the workbench puts on its
// clipboard is offered as text/plain;charset=utf-8 (from CF_UNICODETEXT or
// CF_TEXT) and as image/png and image/bmp (from CF_DIB or CF_BITMAP),
// rendered when another program asks; what another program put there is
// taken as CF_UNICODETEXT and CF_TEXT, and as CF_DIB.
#include "user/clipboard_desktop.h"

#include "gdi/dib_codec.h"
#include "gdi/gdi_objects.h"
#include "user/user_qt.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstring>

namespace orv_user {

namespace {

constexpr const char* kUtf8Text = "text/plain;charset=utf-8";

// Another program changed the desktop's clipboard since we last looked.
bool g_foreignChange = true;

QClipboard* desktopClipboard() {
    if (!realDisplay()) return nullptr;
    static QClipboard* clipboard = [] {
        QClipboard* c = QGuiApplication::clipboard();
        QObject::connect(c, &QClipboard::changed, [](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) g_foreignChange = true;
        });
        return c;
    }();
    return clipboard;
}

HGLOBAL globalCopy(const void* bytes, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

QByteArray globalBytes(HANDLE memory) {
    const void* p = memory ? GlobalLock(memory) : nullptr;
    if (!p) return {};
    QByteArray bytes(static_cast<const char*>(p), static_cast<qsizetype>(GlobalSize(memory)));
    GlobalUnlock(memory);
    return bytes;
}

// ---- what we offer ----------------------------------------------------------

// Lines end in "\r\n" on the workbench's clipboard and in "\n" on the desktop's.
QByteArray textOfClipboard() {
    QByteArray wide = globalBytes(GetClipboardData(CF_UNICODETEXT));
    QByteArray text;
    if (!wide.isEmpty()) {
        QString unicode = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide.constData()), wide.size() / 2);
        text = unicode.left(unicode.indexOf(QChar(0)) < 0 ? unicode.size() : unicode.indexOf(QChar(0))).toUtf8();
    } else {
        text = globalBytes(GetClipboardData(CF_TEXT));
        text = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    }
    return text.replace("\r\n", "\n");
}

// A packed DIB (header, masks, colour table, bits) as an image.
QImage imageOfDib(const QByteArray& dib) {
    if (dib.size() < static_cast<qsizetype>(sizeof(BITMAPINFOHEADER))) return {};
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.constData());
    std::optional<gdi::DibFormat> format = gdi::readDibFormat(info, DIB_RGB_COLORS, nullptr, static_cast<size_t>(dib.size()));
    if (!format || format->headerBytes + format->imageBytes() > static_cast<size_t>(dib.size())) return {};
    QImage image(format->width, format->height, QImage::Format_RGB32);
    gdi::decodeScans(*format, reinterpret_cast<const uint8_t*>(dib.constData()) + format->headerBytes, 0, format->height,
                     image);
    return image;
}

QImage imageOfClipboard() {
    QImage image = imageOfDib(globalBytes(GetClipboardData(CF_DIB)));
    if (image.isNull())
        if (gdi::Bitmap* bitmap = gdi::bitmapOf(GetClipboardData(CF_BITMAP))) image = bitmap->pixels().copy();
    return image;
}

class OfferedData : public QMimeData {
public:
    explicit OfferedData(QStringList types) : types_(std::move(types)) {}
    QStringList formats() const override { return types_; }
    bool hasFormat(const QString& type) const override { return types_.contains(type); }

protected:
    // Rendered when someone asks, from the clipboard as it is then.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        // Asked while the workbench holds the clipboard open, it reads it as it is.
        bool wasOpen = clipboardIsOpen();
        if (!types_.contains(type) || (!wasOpen && !OpenClipboard(nullptr))) return {};
        QByteArray bytes;
        if (type.startsWith("text/plain")) {
            bytes = textOfClipboard();
        } else {
            QImage image = imageOfClipboard();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.isNull()) image.save(&buffer, type == "image/png" ? "PNG" : "BMP");
        }
        if (!wasOpen) CloseClipboard();
        return bytes;
    }

private:
    QStringList types_;
};

// ---- what we take --------------------------------------------------------------

// An image as a packed 24-bit bottom-up DIB.
std::vector<uint8_t> dibOfImage(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    size_t stride = (static_cast<size_t>(image.width()) * 3 + 3) & ~size_t(3);
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(image.height()));
    std::vector<uint8_t> dib(sizeof header + header.biSizeImage, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* out = dib.data() + sizeof header + stride * static_cast<size_t>(image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    return dib;
}

}  // namespace

bool desktopClipboardActive() { return desktopClipboard() != nullptr; }

void desktopClipboardOffer(const std::vector<UINT>& formats) {
    QClipboard* clipboard = desktopClipboard();
    if (!clipboard) return;
    auto has = [&](UINT f) { return std::find(formats.begin(), formats.end(), f) != formats.end(); };
    QStringList types;
    if (has(CF_UNICODETEXT) || has(CF_TEXT)) types << kUtf8Text << "text/plain";
    if (has(CF_DIB) || has(CF_BITMAP)) types << "image/png" << "image/bmp";
    if (types.isEmpty())
        clipboard->clear();
    else
        clipboard->setMimeData(new OfferedData(types));
    // Our own change is no foreign one.
    g_foreignChange = false;
}

bool desktopClipboardTake(std::vector<std::pair<UINT, HANDLE>>& formats) {
    QClipboard* clipboard = desktopClipboard();
    if (!clipboard || !g_foreignChange) return false;
    g_foreignChange = false;
    if (clipboard->ownsClipboard()) return false;
    formats.clear();
    const QMimeData* data = clipboard->mimeData();
    if (data && data->hasText()) {
        QString text = data->text().replace("\r\n", "\n").replace('\n', "\r\n");
        QByteArray utf8 = text.toUtf8();
        std::u16string wide = text.toStdU16String();
        formats.emplace_back(CF_UNICODETEXT, globalCopy(wide.c_str(), (wide.size() + 1) * sizeof(char16_t)));
        formats.emplace_back(CF_TEXT, globalCopy(utf8.constData(), static_cast<size_t>(utf8.size()) + 1));
    }
    if (data && data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            std::vector<uint8_t> dib = dibOfImage(image);
            formats.emplace_back(CF_DIB, globalCopy(dib.data(), dib.size()));
        }
    }
    return true;
}

void desktopClipboardTakenOver() { g_foreignChange = false; }

}  // namespace orv_user
