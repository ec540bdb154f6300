#!/usr/bin/python3
"""Writes the seed corpus of the fuzz target workspace_file into
corpus/workspace_file/ beside this script: workspaces as the workbench
writes them (documents, image files, a monitor grid and its image list)
and damaged variants (huge and negative numbers, keys without numbers,
types at the limit, long image lists)."""
from pathlib import Path

HERE = Path(__file__).parent


def section(name, lines):
    return "[%s]\n" % name + "".join("%s=%s\n" % kv for kv in lines)


def workspace(documents, monitor=("2,2,4", "1,2,3,4"), focus="1,1"):
    return (section("AppState", [("WorkSpaceFlags", 192), ("AppState", "1,10,10,810,610"),
                                 ("WorkArea", "0,0,0,1024,768")])
            + section("MDI-Documents", [("ClientArea", "800,600")] + documents)
            + section("ImageFiles", [("File1", "/tmp/a.png"), ("File2", "/tmp/b.png"), ("Props2", 1),
                                     ("ActiveSubDoc", 2), ("MonFocus", focus)])
            + section("Monitor1", [("MonProps", monitor[0]), ("ImageList", monitor[1])]))


CORPUS = {
    "plain.wos": workspace([("T1Path1", "/tmp/notes.txt"), ("T1Pos1", "1,0,0,400,300"),
                            ("T1TxtInfo1", "0,3,10,20"), ("T0Pos2", "4,0,0,800,600")]),
    "command_window.wos": workspace([("T1Pos1", "9,10,10,200,200"), ("T3Pos2", "1,5,5,50,50")]),
    "damaged_numbers.wos": workspace([("T1Pos1", "1,-2147483649,0,99999999999,1"), ("T65535Path4294967295", "/x"),
                                      ("T65536Path1", "/y"), ("T1Path", "/z"), ("TPath1", "/w"),
                                      ("T1TxtInfo1", "0,-1,2,3"), ("T2Pos1", "1,1,1,1,1")],
                                     monitor=("99999999999,-3,4294967295", "0," * 200), focus="70000,-1"),
    "long_list.wos": workspace([], monitor=("5,9,45", ",".join(str(n) for n in range(1, 300)))),
    "odd_keys.wos": workspace([("t4pOS1", "2,0,0,1,1"), ("T1Txtinfo2", "0,1"), ("T1Pos3", ""), ("T1Pos4", "1,2,3,4,5,6")],
                              monitor=("1,1", "")),
}

if __name__ == "__main__":
    out = HERE / "corpus" / "workspace_file"
    out.mkdir(parents=True, exist_ok=True)
    for name, text in CORPUS.items():
        (out / name).write_text(text)
