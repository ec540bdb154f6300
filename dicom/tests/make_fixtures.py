#!/usr/bin/python3
"""Writes the DICOM fixture files of the interop tests into a folder.

The same data set goes out in implicit VR little endian, explicit VR little
endian and explicit VR big endian: texts of odd and even length, binary and
numeric VRs, a private group, and sequences nested three deep with defined
and undefined lengths.

Usage: make_fixtures.py OUTPUT_FOLDER
"""
import os
import sys

from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian

SOP_CLASS = "1.2.840.10008.5.1.4.1.1.7"


def item(number, undefined):
    ds = Dataset()
    ds.ReferencedSOPClassUID = SOP_CLASS
    ds.ReferencedSOPInstanceUID = "1.2.826.0.1.3680043.2.1125.%d" % number
    ds.is_undefined_length_sequence_item = undefined
    return ds


def build():
    ds = Dataset()
    ds.SOPClassUID = SOP_CLASS
    ds.SOPInstanceUID = "1.2.826.0.1.3680043.2.1125.1.1"
    ds.StudyDate = "20240131"
    ds.Modality = "OT"
    ds.PatientName = "Doe^Jon"              # odd length, padded
    ds.PatientID = "ID42"
    ds.StudyDescription = "Odd text"        # even length
    ds.SeriesDescription = "abc"           # odd length, padded
    ds.ImageComments = "A longer comment that spans\\two values"
    ds.StudyInstanceUID = "1.2.826.0.1.3680043.2.1125.2"   # odd length, null padded
    ds.SeriesInstanceUID = "1.2.826.0.1.3680043.2.1125.33"
    ds.InstanceNumber = "7"
    ds.PixelSpacing = [0.5, 0.25]
    ds.Rows = 2
    ds.Columns = 3
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.FrameIncrementPointer = 0x00181063
    ds.RegionFlags = 0x01020304
    ds.ReferencePixelX0 = -123456
    ds.PhysicalDeltaX = 0.125
    ds.MaskSubPixelShift = [1.5, -2.25]
    ds.add_new(0x00091010 - 0x1000, "LO", "ORVANTIX TEST")   # (0009,0010) private creator
    ds.add_new(0x00091001, "LO", "private text")
    ds.add_new(0x00091002, "OB", bytes(range(1, 8)))          # odd length binary, padded
    ds.PixelData = bytes(range(12))
    ds["PixelData"].VR = "OW"

    # Sequences: one of undefined length holding items of both kinds, one of
    # defined length nested inside an item.
    outer = Sequence([item(11, True), item(12, False)])
    inner = Sequence([item(21, False)])
    deepest = Sequence([item(31, True)])
    inner[0].ReferencedImageSequence = deepest
    inner[0]["ReferencedImageSequence"].is_undefined_length = True
    outer[0].ReferencedSeriesSequence = inner
    outer[0]["ReferencedSeriesSequence"].is_undefined_length = False
    ds.ReferencedImageSequence = outer
    ds["ReferencedImageSequence"].is_undefined_length = True
    return ds


def save(ds, path, syntax, little, implicit):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = SOP_CLASS
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = "1.2.826.0.1.3680043.2.1125.99"
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_little_endian = little
    ds.is_implicit_VR = implicit
    ds.save_as(path, write_like_original=False)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    save(build(), os.path.join(out, "implicit_le.dcm"), ImplicitVRLittleEndian, True, True)
    save(build(), os.path.join(out, "explicit_le.dcm"), ExplicitVRLittleEndian, True, False)
    save(build(), os.path.join(out, "explicit_be.dcm"), ExplicitVRBigEndian, False, False)


if __name__ == "__main__":
    main()
