#include "raster.h"

#include "printer.h"
#include "win/row_bands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gdi {

Span spanOf(int i, int n, int start, int m, int limit) {
    int lo = static_cast<int>(static_cast<int64_t>(i) * m / n);
    int hi = std::max(lo + 1, static_cast<int>(static_cast<int64_t>(i + 1) * m / n));
    return {std::max(start + lo, 0), std::min(start + hi, limit)};
}

uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {  // the common ones directly
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    default: break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (code >> i & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

namespace {

int wrap(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}

// Source pixel as the destination sees it.
uint32_t sourceValue(const BlitSource& s, QRgb pixel, DC& dc, bool monoDest) {
    pixel &= 0xFFFFFF;
    if (s.mono && !monoDest) return (pixel ? dc.rgb(dc.state.bkColor) : dc.rgb(dc.state.textColor)) & 0xFFFFFF;
    if (!s.mono && monoDest) {
        if (s.matchBackground) return pixel == (s.background & 0xFFFFFF) ? 0xFFFFFF : 0;
        return qGray(pixel) >= 128 ? 0xFFFFFF : 0;
    }
    return pixel;
}

// One source value for a destination pixel: the nearest pixel, or when
// shrinking, all covered pixels combined as the stretch mode says.
uint32_t sample(const BlitSource& s, const QImage& image, Span cols, Span rows, DC& dc, bool monoDest) {
    auto at = [&](int x, int y) {
        return sourceValue(s, reinterpret_cast<const QRgb*>(image.constScanLine(y))[x], dc, monoDest);
    };
    if (s.shrink == BlitSource::Shrink::Nearest) return at(cols.lo, rows.lo);
    bool all = s.shrink == BlitSource::Shrink::And;
    uint32_t v = all ? 0xFFFFFFu : 0u;
    for (int y = rows.lo; y < rows.hi; ++y)
        for (int x = cols.lo; x < cols.hi; ++x) v = all ? (v & at(x, y)) : (v | at(x, y));
    return v;
}

// What a band of a plain colour copy needs: the images' first bytes and
// strides (QImage's own row accessors are not for several threads at
// once), the source column of each destination column of the clip
// rectangle and the rows' geometry.
struct NearestRows {
    uchar* targetBits;
    size_t targetStride;
    const uchar* sourceBits;
    size_t sourceStride;
    const int* columns;  // for the rectangle's first column on; -1: no source pixel
    // Runs of equal source columns across the rectangle, where an
    // enlargement has them (else none): the source column of each run and
    // the column after its end, counted from the rectangle's left edge.
    const int* runColumns;
    const int* runEnds;
    int runCount;
    int left, width, top;
    bool everyColumn, inOrder, mirrorY;
    int destTop, destHeight, sourceTop, sourceHeight, sourceRows;
};

// Fills a row from its source row run by run: each run's pixel is written
// four at a time, and a store that reaches into the next run is
// overwritten by it (only the last pixels of the row go one by one).
void fillRuns(const NearestRows& c, QRgb* row, const QRgb* from) {
    int i = 0;
    for (int k = 0; k < c.runCount; ++k) {
        const QRgb value = 0xFF000000u | from[c.runColumns[k]];
        const QRgb four[4] = {value, value, value, value};
        const int end = c.runEnds[k];
        while (i < end) {
            if (i + 4 <= c.width) {
                std::memcpy(row + i, four, sizeof four);
                i += 4;
            } else {
                row[i++] = value;
            }
        }
        i = end;
    }
}

// Rows `begin` to `end` of the rectangle. A row whose source row is the one
// of the row above (an enlargement) is a copy of that row, and an
// unmirrored copy at the same width reads the source row in order.
void copyNearestRows(const NearestRows& shared, int begin, int end) {
    // A copy of its own: the rows written cannot alias it, so the pixel
    // loops stay vectorised.
    const NearestRows c = shared;
    const size_t rowBytes = static_cast<size_t>(c.width) * sizeof(QRgb);
    const QRgb* previous = nullptr;  // the row above within the band, and its source row
    int previousSource = -1;
    for (int y = c.top + begin; y < c.top + end; ++y) {
        const int iy = y - c.destTop;
        const Span rows =
            spanOf(c.mirrorY ? c.destHeight - 1 - iy : iy, c.destHeight, c.sourceTop, c.sourceHeight, c.sourceRows);
        if (rows.empty()) {
            previous = nullptr;
            continue;
        }
        QRgb* row = reinterpret_cast<QRgb*>(c.targetBits + static_cast<size_t>(y) * c.targetStride) + c.left;
        const auto* from = reinterpret_cast<const QRgb*>(c.sourceBits + static_cast<size_t>(rows.lo) * c.sourceStride);
        if (c.everyColumn && previous != nullptr && rows.lo == previousSource) {
            std::memcpy(row, previous, rowBytes);
        } else if (c.runCount > 0) {
            fillRuns(c, row, from);
        } else if (c.inOrder) {
            from += c.columns[0];
            for (int i = 0; i < c.width; ++i) row[i] = 0xFF000000u | from[i];
        } else if (c.everyColumn) {
            for (int i = 0; i < c.width; ++i) row[i] = 0xFF000000u | from[c.columns[i]];
        } else {
            for (int i = 0; i < c.width; ++i)
                if (c.columns[i] >= 0) row[i] = 0xFF000000u | from[c.columns[i]];
        }
        previous = row;
        previousSource = rows.lo;
    }
}

// A plain colour copy (SRCCOPY between colour images): each destination
// pixel takes its nearest source pixel, through tables of the source
// column of each destination column; the same pixels as `sample` picks.
// The rows are copied in bands on worker threads; the caller waits for all
// of them.
void copyNearest(QImage& target, const QRegion& clip, const QRect& dest, bool mirrorX, bool mirrorY,
                 const BlitSource& source, const QImage& src) {
    std::vector<int> columns(static_cast<size_t>(dest.width()));
    for (int ix = 0; ix < dest.width(); ++ix) {
        Span cols = spanOf(mirrorX ? dest.width() - 1 - ix : ix, dest.width(), source.rect.left(), source.rect.width(),
                           src.width());
        columns[static_cast<size_t>(ix)] = cols.empty() ? -1 : cols.lo;
    }
    // Columns without a source pixel keep what the destination had, row by
    // row, so rows are copied from the row above only when there are none.
    NearestRows job{};
    job.everyColumn = std::find(columns.begin(), columns.end(), -1) == columns.end();
    job.inOrder = !mirrorX && source.rect.width() == dest.width() && source.rect.left() >= 0 &&
                  source.rect.left() + source.rect.width() <= src.width();
    job.targetBits = target.bits();
    job.targetStride = static_cast<size_t>(target.bytesPerLine());
    job.sourceBits = src.constBits();
    job.sourceStride = static_cast<size_t>(src.bytesPerLine());
    job.mirrorY = mirrorY;
    job.destTop = dest.top();
    job.destHeight = dest.height();
    job.sourceTop = source.rect.top();
    job.sourceHeight = source.rect.height();
    job.sourceRows = src.height();
    std::vector<int> runColumns, runEnds;
    for (const QRect& r : clip) {
        job.columns = columns.data() + (r.left() - dest.left());
        job.left = r.left();
        job.width = r.width();
        job.top = r.top();
        // An enlargement repeats each source column: its rows are filled
        // run by run when the runs are long enough to gain from it.
        runColumns.clear();
        runEnds.clear();
        if (job.everyColumn && source.rect.width() < dest.width()) {
            for (int i = 0; i < job.width; ++i) {
                if (runColumns.empty() || job.columns[i] != runColumns.back()) {
                    if (!runColumns.empty()) runEnds.push_back(i);
                    runColumns.push_back(job.columns[i]);
                }
            }
            runEnds.push_back(job.width);
            if (runColumns.size() * 2 > static_cast<size_t>(job.width)) {
                runColumns.clear();
                runEnds.clear();
            }
        }
        job.runColumns = runColumns.data();
        job.runEnds = runEnds.data();
        job.runCount = static_cast<int>(runColumns.size());
        // A row copy is bound by memory and takes little time a pixel:
        // handing bands to threads pays only beyond about a million pixels
        // (a window of 1024 x 768 was copied faster on the caller's thread
        // on a busy machine, with two cores as with eight: the workers wake
        // too late to take a share).
        winbands::forEachRowBand(r.height(), r.width() / 4, [&job](int begin, int end) {
            copyNearestRows(job, begin, end);
            return true;
        });
    }
}

// Printers cannot read back what is on the page: copies, pattern fills and
// constant fills are drawn, operations that combine with the page are drawn
// as a copy of their source or pattern.
bool printerBlit(DC& dc, const QRect& dest, bool mirrorX, bool mirrorY, const BlitSource* source,
                 const QImage& tile, DWORD rop) {
    PaintScope scope(dc, false);
    if (scope.skip()) return TRUE;
    QPainter* p = scope.painter();
    uint8_t code = ropCode(rop);
    if (code == 0x00 || code == 0xFF) {
        p->fillRect(dest, code ? Qt::white : Qt::black);
    } else if (source && source->image) {
        QImage img = source->image->copy(source->rect).mirrored(mirrorX, mirrorY);
        if (code == 0x33) img.invertPixels();
        p->drawImage(dest, img);
    } else if (tile.size() == QSize(1, 1)) {
        p->fillRect(dest, QColor(tile.pixel(0, 0)));
    } else if (!tile.isNull()) {
        QBrush b(tile);
        p->setBrushOrigin(dc.state.brushOrg.x, dc.state.brushOrg.y);
        p->fillRect(dest, b);
    }
    return TRUE;
}

}  // namespace

bool rasterBlit(DC& dc, const QRect& dest, bool mirrorX, bool mirrorY, const BlitSource* source, DWORD rop) {
    bool usesSource = ropUsesSource(rop), usesPattern = ropUsesPattern(rop);
    if (usesSource && (!source || !source->image)) return false;
    if (usesPattern && dc.state.brush->style == BS_NULL) return true;  // a hollow brush paints nothing
    QImage tile;
    if (usesPattern) tile = brushTile(dc, *dc.state.brush);
    if (dc.painterTarget()) return printerBlit(dc, dest, mirrorX, mirrorY, usesSource ? source : nullptr, tile, rop);
    QImage* target = dc.image();
    if (!target) return true;
    if (dest.isEmpty()) return true;

    // A blit within one image reads a copy, so overlapping areas work.
    QImage sourceCopy;
    const QImage* src = usesSource ? source->image : nullptr;
    if (src && src == target) {
        sourceCopy = src->copy();
        src = &sourceCopy;
    }
    bool monoDest = dc.monoTarget();
    uint8_t code = ropCode(rop);
    QRegion clip = dc.clipRegion().intersected(dest);
    // Not shrinking, every destination pixel covers one source pixel, so
    // the stretch mode changes nothing.
    const bool onePixelEach = src && source->rect.width() <= dest.width() && source->rect.height() <= dest.height();
    if (src && code == 0xCC && !monoDest && !source->mono &&
        (source->shrink == BlitSource::Shrink::Nearest || onePixelEach)) {
        copyNearest(*target, clip, dest, mirrorX, mirrorY, *source, *src);
        dc.commit();
        return true;
    }
    QPoint org(dc.state.brushOrg.x, dc.state.brushOrg.y);
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(target->scanLine(y));
            Span rows;
            if (src) {
                int iy = y - dest.top();
                rows = spanOf(mirrorY ? dest.height() - 1 - iy : iy, dest.height(), source->rect.top(),
                              source->rect.height(), src->height());
                if (rows.empty()) continue;
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                uint32_t s = 0, p = 0;
                if (src) {
                    int ix = x - dest.left();
                    Span cols = spanOf(mirrorX ? dest.width() - 1 - ix : ix, dest.width(), source->rect.left(),
                                       source->rect.width(), src->width());
                    if (cols.empty()) continue;
                    s = sample(*source, *src, cols, rows, dc, monoDest);
                }
                if (!tile.isNull()) p = tile.pixel(wrap(x - org.x(), tile.width()), wrap(y - org.y(), tile.height())) & 0xFFFFFF;
                row[x] = 0xFF000000u | (rop3(code, p, s, row[x]) & 0xFFFFFF);
            }
        }
    }
    dc.commit();
    return true;
}

bool patternFill(DC& dc, const QRect& dest, const Brush* brush, DWORD rop) {
    Brush* saved = dc.state.brush;
    if (brush) dc.state.brush = const_cast<Brush*>(brush);
    bool ok = rasterBlit(dc, dest, false, false, nullptr, rop);
    dc.state.brush = saved;
    return ok;
}

}  // namespace gdi
