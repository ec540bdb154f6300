#!/usr/bin/python3
"""Writes the seed corpora of the image file readers' fuzz targets: small
valid files made with Pillow and ImageMagick, and by hand (with struct)
where neither writes the format. Run from the fuzz folder:
    /usr/bin/python3 make_image_corpus.py
"""
import io
import os
import struct
import subprocess
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def corpus(name):
    path = os.path.join(HERE, 'corpus', name)
    os.makedirs(path, exist_ok=True)
    return path


def images():
    """A few small images: grey, palette, colour, bilevel."""
    y, x = np.mgrid[0:12, 0:16]
    grey = Image.fromarray(((x * 13 + y * 7) % 256).astype(np.uint8), 'L')
    colour = Image.fromarray(np.dstack([x * 15, y * 20, (x + y) * 8]).astype(np.uint8), 'RGB')
    return {'grey': grey, 'palette': colour.convert('P'), 'colour': colour, 'bilevel': grey.convert('1')}


def save_pillow(target, extension, modes=('grey', 'palette', 'colour', 'bilevel'), **options):
    folder = corpus(target)
    for mode, image in images().items():
        if mode in modes:
            image.save(os.path.join(folder, f'{mode}.{extension}'), **options)


def convert(target, extension, modes=('grey', 'palette', 'colour', 'bilevel'), extra=()):
    folder = corpus(target)
    for mode, image in images().items():
        if mode not in modes:
            continue
        source = os.path.join(folder, f'.{mode}.png')
        image.save(source)
        subprocess.run(['convert', source, *extra, os.path.join(folder, f'{mode}.{extension}')], check=True)
        os.remove(source)


def dib(image):
    """A packed DIB of an 8-bit grey or 24-bit image (BMP without its file header)."""
    buffer = io.BytesIO()
    image.save(buffer, 'BMP')
    return buffer.getvalue()[14:]


def write(target, name, data):
    with open(os.path.join(corpus(target), name), 'wb') as f:
        f.write(data)


def wpg(image):
    pixels = np.asarray(image.convert('L'))
    h, w = pixels.shape
    out = b'\xffWPC' + struct.pack('<IBBBBHH', 16, 1, 0x16, 1, 0, 0, 0)
    out += bytes([0x0F, 6, 1, 0]) + struct.pack('<HH', w * 1200 // 72, h * 1200 // 72)
    out += bytes([0x0E, 0xFF]) + struct.pack('<HHH', 4 + 768, 0, 256) + bytes(v for i in range(256) for v in (i, i, i))
    body = b''
    for row in pixels:
        body += bytes([len(row)]) + bytes(row)
    out += bytes([0x0B, 0xFF]) + struct.pack('<HHHHHH', 10 + len(body), w, h, 8, 72, 72) + body
    return out + bytes([0x10, 0])


def wmf(image):
    bits = dib(image)
    if len(bits) % 2:
        bits += b'\0'
    w, h = image.size
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, w, h, 96, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack('<H', head[i:i + 2])[0]
    records = struct.pack('<IHhh', 5, 0x020B, 0, 0) + struct.pack('<IHhh', 5, 0x020C, h, w)
    params = struct.pack('<IHhhhhhhhh', 0x00CC0020, 0, h, w, 0, 0, h, w, 0, 0)
    records += struct.pack('<IH', 3 + (len(params) + len(bits)) // 2, 0x0F43) + params + bits
    records += struct.pack('<IH', 3, 0)
    size = (18 + len(records)) // 2
    return head + struct.pack('<H', checksum) + struct.pack('<HHHIHIH', 1, 9, 0x300, size, 0, 100, 0) + records


def emf(image):
    bits = dib(image)
    w, h = image.size
    info = 40 + (1024 if image.mode == 'L' else 0)
    header = struct.pack('<II4i4i', 1, 108, 0, 0, w - 1, h - 1, 0, 0, w * 26, h * 26)
    header += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, 0, 3, 1, 0, 0, 0, 0)
    header += struct.pack('<8I', 1000, 1000, 300, 300, 0, 0, 0, 300000) + struct.pack('<I', 300000)
    header = header[:108]
    size = (80 + len(bits) + 3) // 4 * 4
    record = struct.pack('<II4i6iIIIIIIii', 81, size, 0, 0, w - 1, h - 1, 0, 0, 0, 0, w, h, 80, info, 80 + info,
                         len(bits) - info, 0, 0x00CC0020, w, h) + bits
    record += b'\0' * (size - len(record))
    eof = struct.pack('<5I', 14, 20, 0, 16, 20)
    data = bytearray(header + record + eof)
    data[48:52] = struct.pack('<I', len(data))
    return bytes(data)


def main():
    save_pillow('imgkit_tiff', 'tif')
    save_pillow('imgkit_tiff', 'lzw.tif', compression='tiff_lzw')
    save_pillow('imgkit_tiff', 'g4.tif', modes=('bilevel',), compression='group4')
    save_pillow('imgkit_png', 'png')
    save_pillow('imgkit_jpeg', 'jpg', modes=('grey', 'colour'))
    save_pillow('imgkit_jpeg', 'progressive.jpg', modes=('colour',), progressive=True)
    save_pillow('imgkit_jp2', 'jp2', modes=('grey', 'colour'))
    save_pillow('imgkit_j2k', 'j2k', modes=('grey', 'colour'))
    save_pillow('imgkit_bmp', 'bmp')
    save_pillow('imgkit_bmp', 'rle.bmp', modes=('palette',), compression='bmp_rle')
    save_pillow('imgkit_gif_info', 'gif', modes=('grey', 'palette'))
    save_pillow('imgkit_pcx', 'pcx')
    save_pillow('imgkit_sgi', 'sgi', modes=('grey', 'colour'))
    save_pillow('imgkit_tga', 'tga', modes=('grey', 'palette', 'colour'))
    save_pillow('imgkit_tga', 'rle.tga', modes=('colour',), compression='tga_rle')
    convert('imgkit_psd', 'psd', modes=('grey', 'colour', 'bilevel'))
    convert('imgkit_ras', 'ras')
    convert('imgkit_xwd', 'xwd')
    convert('imgkit_pict', 'pct', modes=('grey', 'palette', 'colour'))
    convert('imgkit_pcd', 'pcd', modes=('colour',), extra=('-resize', '192x128!'))
    # Only the smallest resolution: a pack cut after Base/16 stays small.
    pcd = os.path.join(corpus('imgkit_pcd'), 'colour.pcd')
    with open(pcd, 'r+b') as f:
        f.truncate(4 * 2048 + 192 * 128 * 3 // 2)
    for mode in ('grey', 'colour'):
        image = images()[mode]
        write('imgkit_wpg', f'{mode}.wpg', wpg(image))
        write('imgkit_wmf', f'{mode}.wmf', wmf(image))
        write('imgkit_emf', f'{mode}.emf', emf(image))
        write('imgkit_dib', f'{mode}.dib', dib(image))
    write('imgkit_dib', 'bilevel.dib', dib(images()['bilevel']))
    # zylfile's GIF reader: single, animated with local tables, interlaced.
    frames = [images()['palette'], images()['grey'].convert('P')]
    save_pillow('zylfile_gif', 'gif', modes=('grey', 'palette', 'bilevel'))
    frames[0].save(os.path.join(corpus('zylfile_gif'), 'animated.gif'), save_all=True, append_images=frames[1:])
    images()['palette'].save(os.path.join(corpus('zylfile_gif'), 'interlaced.gif'), interlace=True)
    # Raw files: a 24-byte description (first word, flags, width, height,
    # data offset, table offset) before the file.
    grey = np.asarray(images()['grey']).tobytes()
    colour = np.asarray(images()['colour']).tobytes()
    table = bytes(v for i in range(256) for v in (i, 255 - i, i // 2))
    raws = {
        'grey8.raw': (0x4000, 16, 12, 0, 0, grey),
        'big16.raw': (0x20000 | 0x10, 16, 12, 0, 0, np.asarray(images()['grey'], '>u2').tobytes()),
        'rgb24.raw': (0x40000, 16, 12, 0, 0, colour),
        'bits.raw': (0x2000 | 0x40 | 0x100, 16, 12, 0, 0, bytes(24)),
        'table.raw': (0x8000, 16, 12, 768, 0, table + grey),
        'indirect.raw': (0x4000 | 0x1 | 0x2 | 0x8 | 0x1000 | 0x200, 0, 2, 6, 0,
                         struct.pack('<HIH', 16, 12, 8) + grey),
    }
    for name, (flags, w, h, data, table_at, body) in raws.items():
        write('zylfile_raw', name, struct.pack('<6I', 0, flags, w, h, data, table_at) + body)
    # The base library's TIFF reader: Pillow's pages and 16-bit samples.
    save_pillow('zylbase_tiff', 'tif')
    Image.fromarray((np.arange(12 * 16).reshape(12, 16) * 300).astype(np.uint16)).save(
        os.path.join(corpus('zylbase_tiff'), 'grey16.tif'))
    frames[0].save(os.path.join(corpus('zylbase_tiff'), 'pages.tif'), save_all=True, append_images=frames[1:])
    # The workbench's own: its private tag 65000 with properties and the
    # kind, table, display map and frame positions.
    import tifffile

    def entry(name, kind, value):
        return bytes([len(name)]) + name.encode() + bytes([kind]) + struct.pack('<I', len(value)) + value

    blob = b'ORVP' + entry('Name', 3, b'Cells\0') + entry('ScaleX', 2, struct.pack('<d', 0.25)) + \
        entry('#kind', 0, struct.pack('<2i', 256, 2)) + entry('#map', 0, struct.pack('<2H', 10, 3000)) + \
        entry('#z', 0, struct.pack('<2d', 0.0, 1.5)) + entry('#lut', 0, bytes(range(256)) * 3)
    tifffile.imwrite(os.path.join(corpus('zylbase_tiff'), 'own.tif'),
                     (np.arange(2 * 12 * 16).reshape(2, 12, 16) * 40).astype(np.uint16),
                     extratags=[(65000, 7, len(blob), blob, True)])
    # Samples the reader refuses, saying so.
    tifffile.imwrite(os.path.join(corpus('zylbase_tiff'), 'float.tif'), np.linspace(0, 1, 48, dtype=np.float32).reshape(6, 8))
    tifffile.imwrite(os.path.join(corpus('zylbase_tiff'), 'signed.tif'), np.arange(-24, 24, dtype=np.int16).reshape(6, 8))
    # Image stack files: ImageJ hyperstacks with their spacing, pages of
    # several sizes, a TIFF image series header; colour-table files.
    stacks = corpus('zylbase_stack_files')
    tifffile.imwrite(os.path.join(stacks, 'hyperstack.tif'),
                     (np.arange(3 * 2 * 6 * 5) * 90).astype(np.uint16).reshape(3, 2, 6, 5), imagej=True,
                     metadata={'spacing': 0.5, 'unit': 'um', 'axes': 'ZCYX'})
    tifffile.imwrite(os.path.join(stacks, 'microns.tif'), np.full((2, 4, 4), 7, np.uint8), imagej=True,
                     metadata={'spacing': 2.0, 'unit': 'micron', 'axes': 'ZYX'})
    tifffile.imwrite(os.path.join(stacks, 'sizes.tif'), np.zeros((3, 4), np.uint8))
    tifffile.imwrite(os.path.join(stacks, 'sizes.tif'), np.zeros((5, 6, 3), np.uint8), append=True)
    write('zylbase_stack_files', 'series.tfs', b'TIFF Image Series Header\r\n')
    write('zylbase_lut', 'ramp.lut', bytes(range(256)) + bytes(range(255, -1, -1)) + bytes(256))


if __name__ == '__main__':
    sys.exit(main())
