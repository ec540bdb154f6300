#!/usr/bin/python3
"""Seeds of the palette file target: RIFF palettes of the accepted lengths,
one a byte short and one a byte long, and files of the right length with
another header, version or count."""
import pathlib
import struct
import sys


def palette(version=0x0300, count=256, form=b"PAL ", extra=b""):
    entries = b"".join(bytes((i, 255 - i, i // 2, 0x55)) for i in range(256))
    return (b"RIFF" + struct.pack("<I", 1040) + form + b"data" + struct.pack("<IHH", 1028, version, count)
            + entries + extra)


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    seeds = {
        "seed-1048": palette(),
        "seed-1050": palette(extra=b"\0\0"),
        "seed-1047": palette()[:-1],
        "seed-1051": palette(extra=b"abc"),
        "seed-version-2": palette(version=0x0200),
        "seed-16-entries": palette(count=16),
        "seed-wave-form": palette(form=b"WAVE"),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(pathlib.Path(__file__).parent / "corpus" / "pixutil_palette_file"))
