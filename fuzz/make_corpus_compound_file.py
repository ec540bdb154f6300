#!/usr/bin/python3
"""Seeds of fuzz/corpus/compound_file: small structured storage files made
by `gsf createole` (a stream in the mini stream, one beyond the cutoff, a
storage), and damaged copies of one: a looping allocation chain, a cut
file, an entry named "..", a directory tree that loops."""
import os
import shutil
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "compound_file")


def gsf_file(members):
    """A container of these files ({relative path: bytes}) made by gsf."""
    with tempfile.TemporaryDirectory() as folder:
        tops = []
        for name, data in members.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            top = os.path.join(folder, name.split("/")[0])
            if top not in tops:
                tops.append(top)
        out = os.path.join(folder, "out.cfb")
        subprocess.run(["gsf", "createole", out] + tops, check=True, capture_output=True)
        with open(out, "rb") as f:
            return bytearray(f.read())


def directory_offset(data, entry):
    first = struct.unpack_from("<I", data, 0x30)[0]
    return (first + 1) * 512 + entry * 128


def fat_offset(data, sector):
    first_fat = struct.unpack_from("<I", data, 0x4C)[0]
    return (first_fat + 1) * 512 + 4 * sector


def main():
    os.makedirs(OUT, exist_ok=True)
    small = gsf_file({"a.zrd": b"report" * 10})
    seeds = {
        "small.cfb": small,
        "tree.cfb": gsf_file({"a.zrd": bytes(range(256)) * 20, "A_zrd_files/globals.bin": b"g" * 100,
                              "A_zrd_files/Pages/p1": b"page"}),
    }
    looping = bytearray(small)
    first_dir = struct.unpack_from("<I", small, 0x30)[0]
    struct.pack_into("<I", looping, fat_offset(small, first_dir), first_dir)
    seeds["fat_loop.cfb"] = looping
    seeds["cut.cfb"] = small[:700]
    dotdot = bytearray(small)
    entry = directory_offset(small, 1)
    dotdot[entry:entry + 6] = "..\0".encode("utf-16-le")
    struct.pack_into("<H", dotdot, entry + 0x40, 6)
    seeds["dotdot.cfb"] = dotdot
    tree_loop = bytearray(small)
    struct.pack_into("<I", tree_loop, directory_offset(small, 1) + 0x44, 1)
    seeds["tree_loop.cfb"] = tree_loop
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes(data))


if __name__ == "__main__":
    assert shutil.which("gsf"), "gsf (Debian package libgsf-bin) is needed"
    main()
