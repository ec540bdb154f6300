#!/usr/bin/python3
"""Writes the seed corpus of the dicom_image fuzz target: small DICOM
images of every kind the loader takes (one with a window of rescaled
values), and the two it refuses, as the DICOM tests make them. Run from the fuzz folder:
    /usr/bin/python3 make_dicom_image_corpus.py
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'dicom', 'tests'))
import make_images  # noqa: E402

SEEDS = ['mono8_implicit', 'mono16_big', 'mono12_implicit', 'signed12_big', 'windowed_explicit', 'rgb_interleaved',
         'rgb_planar_big', 'short', 'encapsulated']

with tempfile.TemporaryDirectory() as folder:
    make_images.main(folder)
    target = os.path.join(HERE, 'corpus', 'dicom_image')
    os.makedirs(target, exist_ok=True)
    for name in SEEDS:
        shutil.copy(os.path.join(folder, name + '.dcm'), os.path.join(target, 'seed-' + name))
