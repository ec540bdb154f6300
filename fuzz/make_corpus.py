#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets from valid inputs.

    fuzz/make_corpus.py [--build FOLDER] [TARGET...]

Each target's seeds go to fuzz/corpus/<target>/ as seed-* files (older seed-*
files of the target are removed first; regression-* files, the inputs of
faults the fuzzers found, stay). The seeds come from pydicom (DICOM data sets,
files and command sets), our resource compiler orvrc from the build folder
(compiled resources, and through objcopy an ELF file that carries them), the
mingw-w64 tools (a Windows DLL with a version resource), the version tool's
own fixtures, and small writers below that follow the documented layouts
(archives, protocol data units, version blocks, profiles, data files).
Without TARGET every target's seeds are written.
"""
import argparse
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
RC_DATA = ROOT / "platform" / "win" / "tests" / "data"
VERINFO_DATA = ROOT / "tools" / "verinfo" / "tests" / "data"


# ---- the framework's archives ---------------------------------------------

class Archive:
    """Writes what CArchive stores: little-endian numbers, counts, strings
    with their length prefix, and objects behind class tags that share one
    index space with the objects (both counted from 1)."""

    def __init__(self):
        self.out = bytearray()
        self.classes = {}
        self.next_index = 1

    def op(self, what):
        self.out.append(what)
        return self

    def raw(self, fmt, *values):
        self.out += struct.pack("<" + fmt, *values)
        return self

    def count(self, n):
        if n < 0xFFFF:
            return self.raw("H", n)
        return self.raw("HI", 0xFFFF, n)

    def string(self, text):
        data = text.encode("cp1252", errors="strict") if all(ord(c) < 256 for c in text) else None
        if data is None:
            units = text.encode("utf-16-le")
            self.raw("BH", 0xFF, 0xFFFE)
            self.raw("B", len(units) // 2)
            self.out += units
            return self
        if len(data) < 255:
            self.raw("B", len(data))
        else:
            self.raw("BH", 0xFF, len(data))
        self.out += data
        return self

    def null(self):
        return self.raw("H", 0)

    def reference(self, index):
        return self.raw("H", index)

    def new_object(self, class_name, schema):
        """The tag of a new object; gives the object's index."""
        if class_name in self.classes:
            self.raw("H", 0x8000 | self.classes[class_name])
        else:
            self.raw("HHH", 0xFFFF, schema, len(class_name))
            self.out += class_name.encode("ascii")
            self.classes[class_name] = self.next_index
            self.next_index += 1
        index = self.next_index
        self.next_index += 1
        return index

    def node(self, name, value, link=None, other=None):
        """A CFuzzNode of the archive target: name, value and two links,
        each None, an index of an object already stored, or a function that
        writes a new node."""
        index = self.new_object("CFuzzNode", 2)
        self.string(name).raw("i", value)
        for target in (link, other):
            if target is None:
                self.null()
            elif isinstance(target, int):
                self.reference(target)
            else:
                target(self)
        return index


def afx_archive():
    seeds = {}
    a = Archive()
    a.op(0).raw("BbHhiIqQI", 0xAB, -1, 0x1234, -3, -2, 0xDEADBEEF, -5, 1, 1)
    a.op(1).raw("fd", 1.5, -2.25)
    a.op(2).string("Größe µm").op(2).string("x" * 300).op(2).string("Ω")
    a.op(3).count(7).op(3).count(0x12345678)
    a.op(11).out += b"a line\r\n"
    seeds["values"] = a.out

    a = Archive()
    first = a.op(5).node("root", 1, lambda ar: ar.node("child", 2), None)
    a.op(5).reference(first)
    a.op(4).raw("HHH", 0xFFFF, 0, 7).out += b"CObList"
    seeds["nodes"] = a.out

    a = Archive()
    a.op(6)
    a.new_object("CObList", 0)
    a.count(3)
    shared = a.node("a", 1)
    a.node("b", 2, shared, lambda ar: ar.node("c", 3, shared))
    a.reference(shared)
    a.op(7)
    a.new_object("CObArray", 0)
    a.count(2)
    a.new_object("CStringArray", 0)
    a.count(2).string("one").string("two")
    a.null()
    seeds["collections"] = a.out

    a = Archive()
    a.op(8).count(2)
    a.node("in place", 5)
    a.new_object("CWordArray", 0)
    a.count(3).raw("HHH", 1, 2, 3)
    a.op(9).count(2).string("s1").string("s2").count(1).string("l1")
    a.op(10).count(3).raw("BBB", 1, 2, 3).count(1).raw("H", 9).count(1).raw("I", 9).count(1).raw("I", 10)
    seeds["in-place"] = a.out
    return seeds


# ---- DICOM ------------------------------------------------------------------

def dicom_dataset_object():
    from pydicom.dataset import Dataset
    from pydicom.sequence import Sequence
    ds = Dataset()
    ds.PatientName = "Doe^Jane"
    ds.PatientID = "12345"
    ds.StudyInstanceUID = "1.2.826.0.1.3680043.2.1125.1"
    ds.Modality = "SEM"
    ds.Rows = 2
    ds.Columns = 2
    ds.BitsAllocated = 16
    ds.PixelSpacing = [0.5, 0.25]
    ds.SliceThickness = "1.5"
    ds.WindowCenter = 100
    item = Dataset()
    item.CodeValue = "T-04000"
    item.CodeMeaning = "Breast"
    inner = Dataset()
    inner.CodeValue = "X"
    item.ConceptNameCodeSequence = Sequence([inner])
    ds.AnatomicRegionSequence = Sequence([item, Dataset()])
    ds.add_new(0x00091010, "LO", "private")
    ds.add_new(0x00280106, "US", 1)
    ds.add_new(0x00189087, "FD", 3.5)
    ds.add_new(0x7FE00010, "OW", b"\x01\x00\x02\x00\x03\x00\x04\x00")
    return ds


def encode_dataset(ds, implicit, little):
    from pydicom.filebase import DicomBytesIO
    from pydicom.filewriter import write_dataset
    fp = DicomBytesIO()
    fp.is_implicit_VR = implicit
    fp.is_little_endian = little
    write_dataset(fp, ds)
    return fp.getvalue()


SYNTAXES = [("implicit", True, True), ("explicit", False, True), ("big", False, False)]


def dicom_dataset():
    ds = dicom_dataset_object()
    seeds = {}
    for code, (name, implicit, little) in enumerate(SYNTAXES):
        body = encode_dataset(ds, implicit, little)
        seeds[name + "-network"] = bytes([code]) + body
        seeds[name + "-stream"] = bytes([code + 3]) + body
    return seeds


def dicom_file():
    import pydicom
    from pydicom.dataset import FileMetaDataset
    from pydicom.uid import ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian
    seeds = {}
    for uid, name in ((ImplicitVRLittleEndian, "implicit"), (ExplicitVRLittleEndian, "explicit"),
                      (ExplicitVRBigEndian, "big")):
        ds = dicom_dataset_object()
        ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
        ds.SOPInstanceUID = "1.2.3.4.5"
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = ds.SOPClassUID
        meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
        meta.TransferSyntaxUID = uid
        meta.ImplementationClassUID = "1.2.826.0.1.3680043.2.1125.2"
        ds.file_meta = meta
        ds.is_implicit_VR = uid == ImplicitVRLittleEndian
        ds.is_little_endian = uid != ExplicitVRBigEndian
        fp = io.BytesIO()
        pydicom.dcmwrite(fp, ds, write_like_original=False)
        seeds["part10-" + name] = fp.getvalue()
    seeds["bare-implicit"] = encode_dataset(dicom_dataset_object(), True, True)
    return seeds


def pdu(kind, body):
    return struct.pack(">BBI", kind, 0, len(body)) + body


def item(kind, body):
    return struct.pack(">BBH", kind, 0, len(body)) + body


def text_item(kind, text):
    return item(kind, text.encode("ascii"))


IMPLICIT_LE = "1.2.840.10008.1.2"
APPLICATION_CONTEXT = "1.2.840.10008.3.1.1.1"
VERIFICATION = "1.2.840.10008.1.1"
FIND = "1.2.840.10008.5.1.4.1.2.2.1"
GET = "1.2.840.10008.5.1.4.1.2.2.3"
MOVE = "1.2.840.10008.5.1.4.1.2.2.2"
STORE = "1.2.840.10008.5.1.4.1.1.7"


def user_information():
    return item(0x50, item(0x51, struct.pack(">I", 16384)) + text_item(0x52, "1.2.826.0.1.3680043.2.1125.3")
                + text_item(0x55, "PEER_1"))


def associate(kind, called, calling, contexts):
    head = struct.pack(">HH", 1, 0) + called.ljust(16).encode() + calling.ljust(16).encode() + bytes(32)
    return pdu(kind, head + text_item(0x10, APPLICATION_CONTEXT) + b"".join(contexts) + user_information())


def proposed_context(context_id, abstract):
    return item(0x20, struct.pack(">BBBB", context_id, 0, 0, 0) + text_item(0x30, abstract)
                + text_item(0x40, IMPLICIT_LE))


def accepted_context(context_id, result=0):
    return item(0x21, struct.pack(">BBBB", context_id, 0, result, 0) + text_item(0x40, IMPLICIT_LE))


def command(fields, dataset_follows=False):
    """A command set (implicit VR little endian, group 0000 with its length)."""
    from pydicom.dataset import Dataset
    ds = Dataset()
    for keyword, value in fields:
        setattr(ds, keyword, value)
    ds.CommandDataSetType = 0x0001 if dataset_follows else 0x0101
    body = encode_dataset(ds, True, True)
    return struct.pack("<HHII", 0, 0, 4, len(body)) + body


def pdata(context_id, data, is_command):
    """One message in P-DATA-TF PDUs of at most 64 data bytes per PDV."""
    out = b""
    parts = [data[i:i + 64] for i in range(0, len(data), 64)] or [b""]
    for n, part in enumerate(parts):
        control = (1 if is_command else 0) | (2 if n == len(parts) - 1 else 0)
        out += pdu(0x04, struct.pack(">IBB", len(part) + 2, context_id, control) + part)
    return out


def identifier(**fields):
    from pydicom.dataset import Dataset
    ds = Dataset()
    for keyword, value in fields.items():
        setattr(ds, keyword, value)
    return encode_dataset(ds, True, True)


RELEASE_RQ = pdu(0x05, bytes(4))
RELEASE_RP = pdu(0x06, bytes(4))


def dicom_requestor():
    # Our request proposes verification, query and store on contexts 1, 3, 5.
    accept = associate(0x02, "PEER", "ORVANTIX", [accepted_context(1), accepted_context(3), accepted_context(5)])
    echo = pdata(1, command([("AffectedSOPClassUID", VERIFICATION), ("CommandField", 0x8030),
                             ("MessageIDBeingRespondedTo", 1), ("Status", 0)]), True)
    pending = pdata(3, command([("AffectedSOPClassUID", FIND), ("CommandField", 0x8020),
                                ("MessageIDBeingRespondedTo", 2), ("Status", 0xFF00)], True), True)
    match = pdata(3, identifier(QueryRetrieveLevel="STUDY", PatientName="Doe^Jane"), False)
    done = pdata(3, command([("AffectedSOPClassUID", FIND), ("CommandField", 0x8020),
                             ("MessageIDBeingRespondedTo", 2), ("Status", 0)]), True)
    stored = pdata(5, command([("AffectedSOPClassUID", STORE), ("CommandField", 0x8001),
                               ("MessageIDBeingRespondedTo", 3), ("Status", 0),
                               ("AffectedSOPInstanceUID", "1.2.3.4")]), True)
    return {
        "whole-session": accept + echo + pending + match + done + stored + RELEASE_RP,
        "echo-then-abort": accept + echo + pdu(0x07, bytes([0, 0, 2, 0])),
        "rejected": pdu(0x03, bytes([0, 1, 1, 3])),
        "accepted-refusing-all": associate(0x02, "PEER", "ORVANTIX",
                                           [accepted_context(1, 3), accepted_context(3, 4)]),
        "release-requested": accept + RELEASE_RQ,
    }


def dicom_acceptor():
    request = associate(0x01, "ORVANTIX", "PEER",
                        [proposed_context(1, VERIFICATION), proposed_context(3, FIND), proposed_context(5, STORE),
                         proposed_context(7, GET), proposed_context(9, MOVE)])
    echo = pdata(1, command([("AffectedSOPClassUID", VERIFICATION), ("CommandField", 0x0030),
                             ("MessageID", 1)]), True)
    query = identifier(QueryRetrieveLevel="STUDY", PatientName="D*")
    find = pdata(3, command([("AffectedSOPClassUID", FIND), ("CommandField", 0x0020), ("MessageID", 2),
                             ("Priority", 0)], True), True) + pdata(3, query, False)
    image = encode_dataset(dicom_dataset_object(), True, True)
    store = pdata(5, command([("AffectedSOPClassUID", STORE), ("CommandField", 0x0001), ("MessageID", 3),
                              ("Priority", 0), ("AffectedSOPInstanceUID", "1.2.3.4")], True), True) \
        + pdata(5, image, False)
    get = pdata(7, command([("AffectedSOPClassUID", GET), ("CommandField", 0x0010), ("MessageID", 4),
                            ("Priority", 0)], True), True) + pdata(7, query, False)
    move = pdata(9, command([("AffectedSOPClassUID", MOVE), ("CommandField", 0x0021), ("MessageID", 5),
                             ("Priority", 0), ("MoveDestination", "PEER")], True), True) + pdata(9, query, False)
    return {
        "whole-session": request + echo + find + store + get + move + RELEASE_RQ,
        "echo-then-abort": request + echo + pdu(0x07, bytes([0, 0, 0, 0])),
        "unknown-calling-title": associate(0x01, "ORVANTIX", "STRANGER", [proposed_context(1, VERIFICATION)]),
        "store-only": request + store + RELEASE_RQ,
    }


# ---- profiles and the registry -----------------------------------------------

def profile():
    return {
        "plain": b"[Settings]\nWidth=640\nHeight = 480 \n; a comment\nName=\"quoted value\"\n\n[Empty]\n",
        "crlf-bom": b"\xef\xbb\xbf[Recent]\r\nFile1=/tmp/a.tif\r\nFile2='b c.tif'\r\nnovalue\r\n[recent]\r\nFile1=x\r\n",
        "hex-and-signs": b"[Numbers]\nA=0x1F\nB=-12abc\nC=+7\nD=\n[Numbers]\nA=2\n",
        "odd-lines": b"  [ Spaced ] trailing\n=value\nkey=a=b\n[Unclosed\n;;\n[]\nk=v",
    }


def registry():
    return {
        "values": b"[HKEY_CURRENT_USER\\Software\\Orvantix]\nsz:UserName=Ann\\x20Lee\ndword:Count=0x0000002A\n"
                  b"binary:Blob=00FF10\n[HKEY_CURRENT_USER\\Software\\Orvantix\\Sub]\nsz:=default\n",
        "roots": b"[HKEY_LOCAL_MACHINE\\A\\B]\nsz:Path=\\x5Cshare\\x3Bx\n[HKEY_CLASSES_ROOT\\.tif]\nsz:=Image\n",
        "malformed": b"[HKEY_CURRENT_USER\\Bad]\ndword:Big=0x1FFFFFFFF\nbinary:Odd=ABC\ndword:Text=zz\nsz:Esc=\\x4\n",
    }


# ---- resources -----------------------------------------------------------------

def self_contained_script():
    """The resource test script with its ids header put in place."""
    text = (RC_DATA / "resources_all.rc").read_text(encoding="utf-8")
    ids = (RC_DATA / "resources_ids.h").read_text(encoding="utf-8")
    ids = "\n".join(line for line in ids.splitlines() if line.startswith("#define"))
    return text.replace('#include "resources_ids.h"', ids)


SMALL_SCRIPTS = {
    "strings": 'STRINGTABLE\nBEGIN\n  1 "One"\n  17, L"Wide \\x00e9"\nEND\n',
    "menu": 'LANGUAGE 9, 1\n1 MENU\nBEGIN\n  POPUP "&File"\n  BEGIN\n    MENUITEM "&Open", 100\n'
            '    MENUITEM SEPARATOR\n  END\nEND\n2 MENUEX\nBEGIN\n  POPUP "V", 300, 0, 0, 7\n  BEGIN\n'
            '    MENUITEM "Z", 301\n  END\nEND\n',
    "dialog": '#define IDD 100\nIDD DIALOGEX 0, 0, 100, 50\nSTYLE 0x80C80000\nCAPTION "D"\n'
              'FONT 8, "Sans", 400, 0, 1\nBEGIN\n  PUSHBUTTON "OK", 1, 5, 5, 40, 14\n'
              '  CONTROL "", 2, "msctls_trackbar32", 0x50000000, 5, 25, 80, 12\nEND\n',
    "accelerators-toolbar": '1 ACCELERATORS\nBEGIN\n  "^C", 10\n  0x70, 11, VIRTKEY, SHIFT\nEND\n'
                            '1 TOOLBAR 16, 15\nBEGIN\n  BUTTON 10\n  SEPARATOR\n  BUTTON 11\nEND\n'
                            '1 BITMAP "tiny.bmp"\n',
    "version": '1 VERSIONINFO\nFILEVERSION 1,2,3,4\nFILEOS 0x40004\nBEGIN\n  BLOCK "StringFileInfo"\n'
               '  BEGIN\n    BLOCK "040904B0"\n    BEGIN\n      VALUE "ProductName", "Orvantix"\n    END\n  END\n'
               '  BLOCK "VarFileInfo"\n  BEGIN\n    VALUE "Translation", 0x409, 1200\n  END\nEND\n',
    "preprocessor": '#define A 1\n#if defined(A) && A + 1 == 2\n#define B (A << 3) | 2\n#elif 0\n#error no\n'
                    '#else\n#endif\n#ifndef C\n300 RCDATA { B, 2L, "x", L"y" }\n#endif\n#undef A\n',
    "icons-cursors": '1 ICON "two.ico"\n2 CURSOR "arrow.cur"\n3 ICON "data"\n',
}


def rc_script(_build):
    seeds = {name: text.encode("utf-8") for name, text in SMALL_SCRIPTS.items()}
    seeds["all-kinds"] = self_contained_script().encode("utf-8")
    # The script, a zero byte and the data file "data" (here an icon).
    seeds["icons-cursors"] += b"\0" + (RC_DATA / "two.ico").read_bytes()
    return seeds


def compile_rc(orvrc, script, folder):
    (folder / "script.rc").write_text(script, encoding="utf-8")
    for name in ("tiny.bmp", "two.ico", "arrow.cur"):
        shutil.copy(RC_DATA / name, folder / name)
    out = folder / "script.res"
    subprocess.run([str(orvrc), "-I", str(folder), "-o", str(out), str(folder / "script.rc")], check=True)
    return out.read_bytes()


def find_orvrc(build):
    for candidate in ([Path(build)] if build else []) + [ROOT / "build" / "test", ROOT / "build" / "fuzz"]:
        tool = candidate / "bin" / "orvrc"
        if tool.exists():
            return tool
    sys.exit("make_corpus.py: no orvrc found; build it first (ninja -C build/test orvrc) or name --build")


def resources(build):
    orvrc = find_orvrc(build)
    seeds = {}
    with tempfile.TemporaryDirectory() as work:
        for name, text in SMALL_SCRIPTS.items():
            if name not in ("preprocessor",):
                seeds[name] = compile_rc(orvrc, text.replace('"data"', '"two.ico"'), Path(work))
        seeds["all-kinds"] = compile_rc(orvrc, self_contained_script(), Path(work))
    return seeds


def version_resource(build):
    """The data of the version resource of a small script, from its .res."""
    res = resources(build)["version"]
    at = 0
    while at < len(res):
        size, header = struct.unpack_from("<II", res, at)
        kind = struct.unpack_from("<HH", res, at + 8)
        if kind == (0xFFFF, 16):
            return res[at + header:at + header + size]
        at = (at + header + size + 3) & ~3
    sys.exit("make_corpus.py: no version resource compiled")


def elf_with_resources(res_bytes, folder):
    res = folder / "data.res"
    res.write_bytes(res_bytes)
    out = folder / "data.o"
    subprocess.run(["objcopy", "-I", "binary", "-O", "elf64-x86-64", "--rename-section", ".data=.rsrc",
                    str(res), str(out)], check=True)
    return out.read_bytes()


def windows_dll(folder):
    out = folder / "fixture.dll"
    subprocess.run(["sh", str(ROOT / "tools" / "verinfo" / "tests" / "make_pe_fixture.sh"), str(out)], check=True)
    return out.read_bytes()


def verinfo(build):
    seeds = {}
    with tempfile.TemporaryDirectory() as work:
        seeds["pe-dll"] = b"\0" + windows_dll(Path(work))
        version_res = resources(build)["version"]
        seeds["elf-so"] = b"\3" + elf_with_resources(version_res, Path(work))
    for name in ("driver.vxd", "driver32.vxd", "NOVERSION.VXD", "notrans.vxd"):
        seeds["vxd-" + name.lower().replace(".vxd", "")] = b"\1" + (VERINFO_DATA / name).read_bytes()
    seeds["zxt-tool7"] = b"\2" + (VERINFO_DATA / "tool7.zxt").read_bytes()
    return seeds


def narrow_node(key, value=b"", children=(), text=False):
    """A node of the narrow layout: length, value length, key, value, children."""
    body = key.encode("utf-8") + b"\0"
    body += bytes((-(4 + len(body))) % 4)
    value_length = len(value)
    body += value + bytes((-(4 + len(body) + len(value))) % 4)
    for child in children:
        body += child
    return struct.pack("<HH", 4 + len(body), value_length) + body


def version_block(build):
    wide = version_resource(build)
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0, 0, 0x3F, 0, 0x40004, 2, 0, 0, 0)
    narrow = narrow_node("VS_VERSION_INFO", fixed, [
        narrow_node("StringFileInfo", b"", [narrow_node("040904E4", b"", [
            narrow_node("CompanyName", b"Test Co\0"), narrow_node("FileVersion", b"1.2.3.4\0")])]),
        narrow_node("VarFileInfo", b"", [narrow_node("Translation", struct.pack("<HH", 0x409, 1252))])])
    return {
        "wide-company": b"\\StringFileInfo\\040904B0\\ProductName\0" + wide,
        "wide-translation": b"\\VarFileInfo\\Translation\0" + wide,
        "narrow-company": b"\\StringFileInfo\\040904E4\\CompanyName\0" + narrow,
        "narrow-root": b"\\\0" + narrow,
    }


# ---- line-width data files ---------------------------------------------------------

def linewidth_data():
    pairs = "".join("%g,%g\n" % (i * 0.5, (i % 7) * 10.0) for i in range(40))
    return {
        "calibrated": ("[CALIBRATION]\r\nUNIT=-9\r\n[DATA]\r\n" + pairs.replace("\n", "\r\n")).encode(),
        "comments": b"[Result]\nWidth=3\n[DATA]\n; note\n1,10\n\n  rem a remark\n2,20\n1,10\n",
        "duplicate": b"[DATA]\n5,10\n2,20\n5,11\n",
        "exponents": b"[Calibration]\n  unit \t= -3\n[data]\n 1e-3 , 1.5E2\n-2.5,+3\n",
    }


# ---- Jet SQL ----------------------------------------------------------------------------

def jet_sql():
    statements = [
        "select * from [Images] order by [ID];",
        "SELECT DISTINCTROW [Name], [Size] FROM [Images] WHERE [Size] > 1 AND [Name] LIKE 'a*.t?f' ORDER BY [Size] DESC",
        "SELECT TOP 5 [Images].[ID] FROM [Images] INNER JOIN [Notes] ON [Images].[ID] = [Notes].[ImageID]",
        "SELECT CLNG(MAX([ID])) AS maxid FROM [Images];",
        "select IIf([Size] > 1, 'x', 'y'), UCase([Name]) & '-' & Nz([Taken], 'none') from Images",
        "select * from Images where Taken >= #2/3/2001 13:04:05# or Taken = #2001-02-03#",
        "SELECT * INTO [Copy] FROM [Images] WHERE [Flag] = True",
        "SELECT * INTO [Imported] FROM [Images] IN '' [;DATABASE=missing.zdb];",
        "update [Images] set [Name] = 'dir/' & [Name] where [ID] mod 2 = 1",
        "UPDATE [Images] INNER JOIN [Notes] ON [Images].[ID] = [Notes].[ImageID] SET [Notes].[Body] = 'x'",
        "DELETE [Notes].* FROM [Notes] LEFT JOIN [Images] ON [Notes].[ImageID] = [Images].[ID] WHERE [Images].[ID] Is Null",
        "delete * from [Notes] where [Body] in ('a', \"b\"\"c\")",
        "INSERT INTO [Notes] ([ImageID], [Body]) VALUES (1, Left('abc', 2))",
        "DROP TABLE [Notes]",
        "select count(*), sum([Size]), avg(Size) from Images group by [Flag] having count(*) > 0",
        "select Mid([Name], 2, 3), Len(Trim([Name])), CStr(Abs(-3)), CDbl('2.5'), CInt(Now()) from Images",
    ]
    return {"statement-%02d" % n: s.encode() for n, s in enumerate(statements)}


def jet_criteria():
    criteria = [
        "[ID] = 1",
        "[Name] Like 'b*' AND Not [Flag]",
        "[Size] Between 1 And 2 Or [Size] Is Null",
        "[Taken] < #1/1/2002# and [Name] <> \"a.tif\"",
        "UCase([Name]) & 'x' = 'A.TIFX'",
        "[Body] = 'first'",
        "[ID] In (1, 2, 3) AND IIf([Flag], 1, 0) = 1",
    ]
    return {"criteria-%02d" % n: c.encode() for n, c in enumerate(criteria)}


# ---- the table of targets ----------------------------------------------------------

PLAIN = {
    "afx_archive": afx_archive,
    "dicom_dataset": dicom_dataset,
    "dicom_file": dicom_file,
    "dicom_requestor": dicom_requestor,
    "dicom_acceptor": dicom_acceptor,
    "profile": profile,
    "registry": registry,
    "linewidth_data": linewidth_data,
    "jet_sql": jet_sql,
    "jet_criteria": jet_criteria,
}
WITH_BUILD = {
    "rc_script": rc_script,
    "resources": resources,
    "verinfo": verinfo,
    "version_block": version_block,
}


def write_seeds(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("seed-*"):
        old.unlink()
    for name, data in seeds.items():
        (folder / ("seed-" + name)).write_bytes(bytes(data))
    print("%-16s %d seeds" % (target, len(seeds)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", help="the build folder whose bin/orvrc compiles resources")
    parser.add_argument("targets", nargs="*")
    args = parser.parse_args()
    targets = args.targets or sorted(list(PLAIN) + list(WITH_BUILD))
    for target in targets:
        if target in PLAIN:
            write_seeds(target, PLAIN[target]())
        elif target in WITH_BUILD:
            write_seeds(target, WITH_BUILD[target](args.build))
        else:
            sys.exit("make_corpus.py: no seeds for " + target)


if __name__ == "__main__":
    main()
