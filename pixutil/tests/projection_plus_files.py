#!/usr/bin/python3
"""Files of the "Projection Plus" page read by other programs.

    projection_plus_files.py gif PATH
        Pillow's view of an animated GIF: frames, width, height, then 1 when
        some frame shows colour (red and green differ somewhere), else 0
    projection_plus_files.py setting PROFILE
        the nine numbers of "System"/"Visualize3DPlus" as configparser reads
        them, or nothing when the key is missing
"""
import configparser
import sys


def gif(path):
    from PIL import Image, ImageSequence
    with Image.open(path) as image:
        coloured = 0
        frames = 0
        for frame in ImageSequence.Iterator(image):
            frames += 1
            red, green, _ = frame.convert("RGB").split()
            if red.tobytes() != green.tobytes():
                coloured = 1
        print(frames, image.width, image.height, coloured)


def setting(path):
    profile = configparser.ConfigParser(interpolation=None)
    profile.optionxform = str
    profile.read(path)
    if profile.has_option("System", "Visualize3DPlus"):
        print(" ".join(str(round(float(v) * 1000)) for v in profile["System"]["Visualize3DPlus"].split(",")))


{"gif": gif, "setting": setting}[sys.argv[1]](sys.argv[2])
