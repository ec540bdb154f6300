#!/usr/bin/python3
"""Writes the images that seed the test server of the query and retrieval
tests, and beside each the pixels the image buffer must hold as pydicom
decodes them (see make_images.py).

Patients: DOE^JOHN with two studies (ids "1" and "10"; the first with a CT
series of two images and an MR series of one), SMITH without a given name
and an empty birth date, and Smith^Anna with one series of three images:
8-bit grey, 16-bit grey and RGB.

Writes NAME.dcm and NAME.raw for every image and "manifest.txt", one line an
image: file, patient's name, study UID, series UID, SOP instance UID and
Instance Number, separated by tabs.

The study, series and SOP instance UIDs are short ones under our root, or
with --long-uids UIDs of 64 characters, the most a UI value may have, as
pydicom's generate_uid makes them.

Usage: make_archive.py OUTPUT_FOLDER [--long-uids]
"""
import argparse
import os

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

from make_images import expected

SOP_CLASS = "1.2.840.10008.5.1.4.1.1.7"
ROOT = "1.2.826.0.1.3680043.2.1125.21"

# patient, id, birth date, [(study id, date, [(modality, number, [kinds])])]
ARCHIVE = [
    ("DOE^JOHN", "P1", "19600101", [("1", "20240105", [("CT", "1", ["mono8", "mono8"]), ("MR", "2", ["mono16"])]),
                                     ("10", "20230310", [("OT", "1", ["mono8"])])]),
    ("SMITH", "P2", "", [("2", "20220720", [("OT", "1", ["mono8"])])]),
    ("Smith^Anna", "P3", "19900215", [("3", "20240201", [("OT", "4", ["mono8", "mono16", "rgb"])])]),
]


def pixels(ds, kind, seed):
    rng = np.random.default_rng(seed)
    ds.Rows, ds.Columns = 6, 9
    ds.PixelRepresentation = 0
    if kind == "rgb":
        ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "RGB", 0
        ds.BitsAllocated, ds.BitsStored, ds.HighBit = 8, 8, 7
        ds.PixelData = rng.integers(0, 256, (6, 9, 3)).astype("u1").tobytes()
    else:
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        bits = 8 if kind == "mono8" else 16
        ds.BitsAllocated, ds.BitsStored, ds.HighBit = bits, bits, bits - 1
        ds.PixelData = rng.integers(0, 1 << bits, (6, 9)).astype("<u1" if bits == 8 else "<u2").tobytes()
        if bits == 16:
            ds["PixelData"].VR = "OW"


def short_uid(*numbers):
    return ".".join([ROOT] + [str(n) for n in numbers])


def long_uid(*numbers):
    """generate_uid from the numbers, its last component lengthened to 64
    characters in all when the hash came out shorter."""
    uid = generate_uid(prefix=ROOT + ".", entropy_srcs=[short_uid(*numbers)])
    uid += "1" * (64 - len(uid))
    assert len(uid) == 64, uid
    return uid


def main(folder, long_uids):
    uid = long_uid if long_uids else short_uid
    os.makedirs(folder, exist_ok=True)
    lines = []
    count = 0
    for p, (name, pid, birth, studies) in enumerate(ARCHIVE, 1):
        for s, (study_id, date, series_list) in enumerate(studies, 1):
            study_uid = uid(p, s)
            for r, (modality, number, kinds) in enumerate(series_list, 1):
                series_uid = uid(p, s, r)
                for i, kind in enumerate(kinds, 1):
                    count += 1
                    sop_uid = uid(p, s, r, i)
                    meta = FileMetaDataset()
                    meta.MediaStorageSOPClassUID = SOP_CLASS
                    meta.MediaStorageSOPInstanceUID = sop_uid
                    meta.TransferSyntaxUID = ExplicitVRLittleEndian
                    ds = Dataset()
                    ds.file_meta = meta
                    ds.preamble = b"\0" * 128
                    ds.is_little_endian, ds.is_implicit_VR = True, False
                    ds.SOPClassUID, ds.SOPInstanceUID = SOP_CLASS, sop_uid
                    ds.PatientName, ds.PatientID, ds.PatientBirthDate = name, pid, birth
                    ds.StudyInstanceUID, ds.StudyID, ds.StudyDate, ds.StudyTime = study_uid, study_id, date, "101500"
                    ds.AccessionNumber = ""
                    ds.ReferringPhysicianName = ""
                    ds.SeriesInstanceUID, ds.SeriesNumber, ds.Modality = series_uid, number, modality
                    ds.InstanceNumber = str(i)
                    pixels(ds, kind, count)
                    file = "image%02d" % count
                    path = os.path.join(folder, file + ".dcm")
                    ds.save_as(path, write_like_original=False)
                    with open(os.path.join(folder, file + ".raw"), "wb") as out:
                        out.write(expected(path))
                    lines.append("\t".join([file, name, study_uid, series_uid, sop_uid, str(i)]))
    with open(os.path.join(folder, "manifest.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--long-uids", action="store_true")
    args = parser.parse_args()
    main(args.folder, args.long_uids)
