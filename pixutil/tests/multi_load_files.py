#!/usr/bin/python3
"""Multi-frame files as other programs write them, for the load handler's tests.

    multi_load_files.py tiff PATH
        a multi-page TIFF by tifffile: 8-bit 40x30, 16-bit 40x30, 8-bit 25x17,
        RGB 20x10 and 8-bit 40x30 pages of random values
    multi_load_files.py stack PATH
        an image stack by tifffile (ImageJ): three 8-bit 12x9 slices 2.5 um apart
    multi_load_files.py pillow-gif PATH
        an animated GIF by Pillow: three 32x24 frames of 16 random colours each
    multi_load_files.py magick-gif PATH
        the same kind of frames joined into an animated GIF by ImageMagick
    multi_load_files.py cut-gif SOURCE PATH
        SOURCE cut short in the middle of its last frame's pixel data
    multi_load_files.py claimed-stack PATH
        a two-page TIFF whose description claims a stack of 60000 images
    multi_load_files.py looped-tiff PATH
        a one-page TIFF whose next-directory offset points back to its directory
    multi_load_files.py pages PATH
        per page of a TIFF (tifffile) or frame of a GIF (Pillow's screen size,
        the bits of the colour table the frame uses): "width height bits"
    multi_load_files.py frame PATH PAGE OUT
        the page's pixels as tifffile reads them (TIFF, little-endian samples) or
        the frame as Pillow shows it in RGB (GIF), written raw to OUT
"""
import struct
import subprocess
import sys

import numpy


def noise(shape, dtype=numpy.uint8, seed=0):
    rng = numpy.random.default_rng(seed)
    return rng.integers(0, numpy.iinfo(dtype).max, size=shape, endpoint=True, dtype=dtype)


def tiff(path):
    import tifffile
    with tifffile.TiffWriter(path) as writer:
        writer.write(noise((30, 40), seed=1))
        writer.write(noise((30, 40), numpy.uint16, seed=2))
        writer.write(noise((17, 25), seed=3))
        writer.write(noise((10, 20, 3), seed=4), photometric="rgb")
        writer.write(noise((30, 40), seed=5))


def stack(path):
    import tifffile
    tifffile.imwrite(path, noise((3, 9, 12), seed=6), imagej=True, metadata={"spacing": 2.5, "unit": "um", "axes": "ZYX"})


def colour_frames(count=3):
    from PIL import Image
    frames = []
    for n in range(count):
        rng = numpy.random.default_rng(10 + n)
        colours = rng.integers(0, 255, size=(16, 3), endpoint=True, dtype=numpy.uint8)
        frames.append(Image.fromarray(colours[rng.integers(0, 16, size=(24, 32))], "RGB"))
    return frames


def pillow_gif(path):
    frames = colour_frames()
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=100, loop=0)


def magick_gif(path):
    names = []
    for n, frame in enumerate(colour_frames()):
        names.append("%s.%d.png" % (path, n))
        frame.save(names[-1])
    subprocess.run(["convert", "-delay", "10"] + names + [path], check=True)


def gif_images(data):
    """Per image: where its LZW data (code size byte) begins and the bits of
    the colour table it uses, walking the blocks."""
    def skip_sub_blocks(at):
        while data[at]:
            at += data[at] + 1
        return at + 1
    screen_bits = (data[10] & 7) + 1
    at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    images = []
    while data[at] != 0x3B:
        if data[at] == 0x21:
            at = skip_sub_blocks(at + 2)
            continue
        packed = data[at + 9]
        at += 10 + ((3 << ((packed & 7) + 1)) if packed & 0x80 else 0)
        images.append((at, (packed & 7) + 1 if packed & 0x80 else screen_bits))
        at = skip_sub_blocks(at + 1)
    return images


def cut_gif(source, path):
    data = open(source, "rb").read()
    open(path, "wb").write(data[:gif_images(data)[-1][0] + 20])


def claimed_stack(path):
    import tifffile
    with tifffile.TiffWriter(path) as writer:
        writer.write(noise((6, 8), seed=7), description="ImageJ=1.11a\nimages=60000\nslices=60000\n")
        writer.write(noise((6, 8), seed=8))


def looped_tiff(path):
    # Header, 4x2 8-bit pixels at offset 8, a directory at 16 whose next offset is 16.
    entries = [(256, 3, 1, 4), (257, 3, 1, 2), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
               (273, 4, 1, 8), (277, 3, 1, 1), (278, 3, 1, 2), (279, 4, 1, 8)]
    directory = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        directory += struct.pack("<HHI", tag, kind, count) + (struct.pack("<HH", value, 0) if kind == 3
                                                               else struct.pack("<I", value))
    directory += struct.pack("<I", 16)
    open(path, "wb").write(b"II*\x00" + struct.pack("<I", 16) + bytes(range(8)) + directory)


def pages(path):
    if path.lower().endswith(".gif"):
        from PIL import Image
        width, height = Image.open(path).size
        for _, bits in gif_images(open(path, "rb").read()):
            print(width, height, bits)
        return
    import tifffile
    for page in tifffile.TiffFile(path).pages:
        print(page.imagewidth, page.imagelength, page.bitspersample * page.samplesperpixel)


def frame(path, page, out):
    if path.lower().endswith(".gif"):
        from PIL import Image
        image = Image.open(path)
        image.seek(page)
        data = image.convert("RGB").tobytes()
    else:
        import tifffile
        pixels = tifffile.TiffFile(path).pages[page].asarray()
        data = pixels.astype(pixels.dtype.newbyteorder("<")).tobytes()
    open(out, "wb").write(data)


if __name__ == "__main__":
    kind, args = sys.argv[1], sys.argv[2:]
    if kind == "frame":
        frame(args[0], int(args[1]), args[2])
    else:
        {"tiff": tiff, "stack": stack, "pillow-gif": pillow_gif, "magick-gif": magick_gif, "cut-gif": cut_gif,
         "claimed-stack": claimed_stack, "looped-tiff": looped_tiff, "pages": pages}[kind](*args)
