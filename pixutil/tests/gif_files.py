#!/usr/bin/python3
"""Animated GIF files read back for the writer's tests.

  blocks FILE     reads the file block by block, strictly (any byte out of
                  place fails), and decodes each image's LZW data with the
                  code widths a reader uses. Prints one line for the file:
                    width height screen_packed background aspect loop_count frames size
                  and one per image:
                    delay disposal control_packed transparent left top width height
                    descriptor_packed code_size sub_blocks longest_sub_block clear_codes
                  and writes FILE.N.idx (the image's colour indices, row by
                  row) and FILE.N.lct (its 768-byte local colour table).
  image FILE N    the raw bytes from the start of image N's data (the code
                  size byte) to its terminator, one number per line.
  pillow FILE     Pillow's frames as RGB into FILE.pil.N.rgb; prints
                  "frames width height" and each frame's duration in ms.
  debruijn N OUT  writes the first N bytes of a de Bruijn sequence of all
                  byte pairs (no pair twice) to OUT.
"""
import struct
import sys


class Malformed(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Malformed(what)


def sub_blocks(data, pos):
    """The sub-blocks from pos on: (list of block bytes, position after the terminator)."""
    blocks = []
    while True:
        expect(pos < len(data), "sub-blocks run past the end of the file")
        length = data[pos]
        pos += 1
        if length == 0:
            return blocks, pos
        expect(pos + length <= len(data), "a sub-block runs past the end of the file")
        blocks.append(data[pos:pos + length])
        pos += length


def lzw_decode(stream, code_size, pixel_count):
    """Indices and number of clear codes; the end code must come last, read at
    the reader's width, with only zero padding bits after it."""
    clear = 1 << code_size
    end = clear + 1
    total_bits = len(stream) * 8
    pos = 0
    width = code_size + 1
    table = None
    previous = None
    out = bytearray()
    clears = 0
    while True:
        expect(pos + width <= total_bits, "the data ends before the end code")
        index = pos >> 3
        code = (int.from_bytes(stream[index:index + 3], "little") >> (pos & 7)) & ((1 << width) - 1)
        pos += width
        if code == clear:
            table = [bytes([i]) for i in range(clear)] + [b"", b""]
            width = code_size + 1
            previous = None
            clears += 1
            continue
        expect(table is not None, "the data does not start with a clear code")
        if code == end:
            break
        if previous is None:
            expect(code < clear, "the first code after a clear is not a colour")
            entry = table[code]
        elif code < len(table):
            entry = table[code]
        else:
            expect(code == len(table), "a code beyond the table")
            entry = previous + previous[:1]
        if previous is not None and len(table) < 4096:
            table.append(previous + entry[:1])
            if len(table) == 1 << width and width < 12:
                width += 1
        out += entry
        previous = entry
    expect(total_bits - pos < 8, "bytes follow the end code")
    expect(pos == total_bits or stream[-1] >> (pos & 7) == 0, "padding bits after the end code are not zero")
    expect(len(out) == pixel_count, "%d pixels decoded, %d expected" % (len(out), pixel_count))
    return out, clears


def read_gif(path):
    data = open(path, "rb").read()
    expect(data[:6] == b"GIF89a", "no GIF89a signature")
    width, height, packed, background, aspect = struct.unpack("<HHBBB", data[6:13])
    pos = 13
    if packed & 0x80:
        pos += 3 << ((packed & 7) + 1)
    loop = -1
    images = []
    control = None
    while True:
        expect(pos < len(data), "no trailer")
        introducer = data[pos]
        pos += 1
        if introducer == 0x3B:
            expect(pos == len(data), "bytes after the trailer")
            break
        if introducer == 0x21:
            label = data[pos]
            if label == 0xF9:
                expect(data[pos + 1] == 4 and data[pos + 6] == 0, "a graphic control extension of another size")
                ctrl_packed, delay, transparent = struct.unpack("<BHB", data[pos + 2:pos + 6])
                control = (delay, (ctrl_packed >> 2) & 7, ctrl_packed, transparent)
                pos += 7
            elif label == 0xFF:
                size = data[pos + 1]
                identifier = data[pos + 2:pos + 2 + size]
                blocks, pos = sub_blocks(data, pos + 2 + size)
                if identifier == b"NETSCAPE2.0":
                    expect(len(blocks) == 1 and len(blocks[0]) == 3 and blocks[0][0] == 1, "a loop block of another form")
                    loop = struct.unpack("<H", blocks[0][1:3])[0]
            else:
                _, pos = sub_blocks(data, pos + 1)
            continue
        expect(introducer == 0x2C, "an unknown block 0x%02X at %d" % (introducer, pos - 1))
        expect(control is not None, "an image without a graphic control extension")
        left, top, w, h, desc_packed = struct.unpack("<HHHHB", data[pos:pos + 9])
        pos += 9
        table = b""
        if desc_packed & 0x80:
            table_size = 3 << ((desc_packed & 7) + 1)
            table = data[pos:pos + table_size]
            pos += table_size
        start = pos
        code_size = data[pos]
        blocks, pos = sub_blocks(data, pos + 1)
        expect(all(len(b) == 255 for b in blocks[:-1]), "a short sub-block before the last")
        indices, clears = lzw_decode(b"".join(blocks), code_size, w * h)
        images.append(dict(control=control, left=left, top=top, width=w, height=h, packed=desc_packed,
                           code_size=code_size, blocks=blocks, clears=clears, indices=indices, table=table,
                           raw=data[start:pos]))
        control = None
    return dict(width=width, height=height, packed=packed, background=background, aspect=aspect, loop=loop,
                images=images, size=len(data))


def blocks(path):
    gif = read_gif(path)
    print(gif["width"], gif["height"], gif["packed"], gif["background"], gif["aspect"], gif["loop"],
          len(gif["images"]), gif["size"])
    for n, image in enumerate(gif["images"]):
        delay, disposal, ctrl_packed, transparent = image["control"]
        lengths = [len(b) for b in image["blocks"]]
        print(delay, disposal, ctrl_packed, transparent, image["left"], image["top"], image["width"],
              image["height"], image["packed"], image["code_size"], len(lengths), max(lengths), image["clears"])
        open("%s.%d.idx" % (path, n), "wb").write(image["indices"])
        open("%s.%d.lct" % (path, n), "wb").write(image["table"])


def image_bytes(path, n):
    for byte in read_gif(path)["images"][n]["raw"]:
        print(byte)


def pillow(path):
    from PIL import Image

    with Image.open(path) as im:
        print(im.n_frames, im.width, im.height)
        for n in range(im.n_frames):
            im.seek(n)
            open("%s.pil.%d.rgb" % (path, n), "wb").write(im.convert("RGB").tobytes())
            print(im.info.get("duration", -1))


def de_bruijn(count, out):
    # Every pair of bytes once (the Lyndon words of length 1 and 2 in order).
    sequence = bytearray()
    for a in range(256):
        sequence.append(a)
        for b in range(a + 1, 256):
            sequence += bytes([a, b])
    expect(count <= len(sequence), "at most %d bytes" % len(sequence))
    open(out, "wb").write(sequence[:count])


def main():
    mode = sys.argv[1]
    try:
        if mode == "blocks":
            blocks(sys.argv[2])
        elif mode == "image":
            image_bytes(sys.argv[2], int(sys.argv[3]))
        elif mode == "pillow":
            pillow(sys.argv[2])
        elif mode == "debruijn":
            de_bruijn(int(sys.argv[2]), sys.argv[3])
        else:
            raise SystemExit("unknown mode " + mode)
    except Malformed as fault:
        raise SystemExit("%s: %s" % (sys.argv[2], fault))


if __name__ == "__main__":
    main()
