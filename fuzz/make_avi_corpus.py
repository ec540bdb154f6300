#!/usr/bin/python3
"""Seeds of fuzz/corpus/avi_info and fuzz/corpus/win_avi_clip: small AVI
movies as the movie writer and the animation clips make them, with and
without an INFO list at the end."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def movie(width, height, frames, info=None, bits=8):
    row = ((width * bits + 31) // 32) * 4
    size = row * height
    avih = struct.pack("<14I", 100000, 0, 0, 0x10, frames, 0, 1, size, width, height, 0, 0, 0, 0)
    strh = b"vids" + struct.pack("<II2HIIIIIIII4h", 0, 0, 0, 0, 0, 1000, 10000, 0, frames, size, 10000, 0,
                                 0, 0, width, height)
    table = bytes(range(256)) * 4 if bits == 8 else b""
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, size, 0, 0, 256 if bits == 8 else 0, 0) + table[:1024]
    hdrl = b"hdrl" + chunk(b"avih", avih) + chunk(b"LIST", b"strl" + chunk(b"strh", strh) + chunk(b"strf", strf))
    movi, index = b"movi", b""
    for n in range(frames):
        data = bytes((n * 7 + i) & 255 for i in range(size))
        index += b"00db" + struct.pack("<III", 0x10, len(movi), len(data))
        movi += chunk(b"00db", data)
    body = b"AVI " + chunk(b"LIST", hdrl) + chunk(b"LIST", movi) + chunk(b"idx1", index)
    if info:
        body += chunk(b"LIST", b"INFO" + b"".join(chunk(k, v) for k, v in info))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    seeds = {
        "plain_8bit.avi": movie(8, 4, 2),
        "with_info.avi": movie(8, 4, 1, [(b"ICOP", b"Lab\0"), (b"IART", b"R. Brown\0")]),
        "colour_24bit.avi": movie(4, 4, 1, [(b"ICMT", b"x\0")], bits=24),
        "not_avi.wav": b"RIFF\x04\x00\x00\x00WAVE",
    }
    for corpus in ("avi_info", "win_avi_clip"):
        out = os.path.join(HERE, "corpus", corpus)
        os.makedirs(out, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
