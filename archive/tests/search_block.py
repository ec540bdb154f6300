#!/usr/bin/python3
"""Writes and reads the stored form of an archive's search rows with Python's
struct module, independently of the workbench's own code.

  search_block.py write FILE VARIANT   writes a block (VARIANT: see BLOCKS)
  search_block.py store DATABASE KEY POSITION VALUE
                                       stores a block of one row (field
                                       POSITION "=" VALUE) under KEY in the
                                       archive's stored-query table
  search_block.py read FILE            prints each used row of a block as
                                       "column row field op value" and the
                                       connectors as "connectors c0 ... c8"
"""
import struct
import sys

ROW = struct.Struct("<iiiiih51shh")  # 77 bytes, packed
ROWS = 10
assert ROW.size == 77


def row(field=0, value=b"", op=0, list_entry=-1, control=0, x=0, y=0):
    return ROW.pack(control, 0, 0, x, y, field, value, list_entry, op)


def block(first, second, connectors):
    first = first + [row()] * (ROWS - len(first))
    second = second + [row()] * (ROWS - len(second))
    connectors = connectors + [0] * (ROWS - 1 - len(connectors))
    return b"".join(first) + b"".join(second) + struct.pack("<9h", *connectors)


def valid(field_row0=12, op_row0=5, value_row0=b"O'Neil", connector=1):
    return block([row(field_row0, value_row0, op_row0, control=4060, x=210, y=66), row(7, b"3", 3)],
                 [row(field_row0, b"x", 1)], [connector])


BLOCKS = {
    "valid": valid(),
    "short": valid()[:-1],
    "long": valid() + b"\0",
    "position": valid(field_row0=40),
    "negative-position": valid(field_row0=-1),
    "operator": valid(op_row0=6),
    "connector": valid(connector=2),
    "unterminated": valid(value_row0=b"v" * 51),
}


def read(path):
    data = open(path, "rb").read()
    assert len(data) == 1558, len(data)
    for column in range(2):
        for n in range(ROWS):
            control, _, _, x, y, field, value, list_entry, op = ROW.unpack_from(data, (column * ROWS + n) * 77)
            if field:
                print(column, n, field, op, value.split(b"\0")[0].decode())
    print("connectors", *struct.unpack_from("<9h", data, 2 * ROWS * 77))


def store(database, key, position, value):
    import sqlite3
    data = block([row(position, value.encode())], [row(position)], [])
    db = sqlite3.connect(database)
    db.execute("insert into Lookup ([Key], [Text], [Number], [Picture]) values (?, 'from Python', 2, ?)",
               (key, data))
    db.commit()


if __name__ == "__main__":
    if sys.argv[1] == "write":
        open(sys.argv[2], "wb").write(BLOCKS[sys.argv[3]])
    elif sys.argv[1] == "store":
        store(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
    else:
        read(sys.argv[2])
