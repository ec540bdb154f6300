#!/usr/bin/python3
"""Option files of the pattern search for the dialog's tests, written and
read with struct as another program would.

  write PATH VERSION FLAGS STEP ZOOM CUT RL RT RR RB SL ST SR SB
  read PATH     -> "version flags step zoom cut rl rt rr rb sl st sr sb"
"""
import struct
import sys

LAYOUT = "<IIidd4i4i"


def main(args):
    if args[0] == "write":
        version, flags, step = int(args[2]), int(args[3]), int(args[4])
        zoom, cut = float(args[5]), float(args[6])
        regions = [int(v) for v in args[7:15]]
        with open(args[1], "wb") as f:
            f.write(struct.pack(LAYOUT, version, flags, step, zoom, cut, *regions))
        return 0
    if args[0] == "read":
        with open(args[1], "rb") as f:
            data = f.read()
        if len(data) != struct.calcsize(LAYOUT):
            print("size", len(data))
            return 1
        values = struct.unpack(LAYOUT, data)
        print(" ".join(("%g" % v) if isinstance(v, float) else str(v) for v in values))
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
