#!/usr/bin/python3
# Writes the seed corpus of the threshold library's parameter-file readers
# (corpus/imgproc_param_files): one valid file of each kind (first byte: 0
# grey, 1 colour, 2 automatic) and a few damaged ones.
import os
def grey(phases, version=980500):
    s = "[Threshold_C 1]\nVersion=%d\nPhases=%d\nType=1\nName=grey\n" % (version, phases)
    for p in range(1, phases + 1):
        s += "Color%d=255\nName%d=phase \\\\ %d\\n\nType%d=1\nLow%d_1=%d\nHigh%d_1=%d.5\n" % (p, p, p, p, p, p * 10, p, p * 10 + 5)
    return s
colour = "[Threshold_C 3]\nVersion=980500\nPhases=1\nType=5\nName=\n"
colour += "Color1=65280\nName1=\nType1=1\nLow1_1=300\nHigh1_1=60\nLow1_2=10\nHigh1_2=255\nLow1_3=0\nHigh1_3=255\n"
auto = ("[AutoThr]\nVersion=971000\nPhases=3\nBkGrnd=1\nHisCut=1\nROI=1\nLow=0\nHigh=2147483647\n"
        "OF-Lo=0.5\nOF-Hi=1.5\nPos-X=0\nPos-Y=0\nSize-X=32767\nSize-Y=32767\n")
seeds = {
    "seed-grey": b"\0" + grey(3).encode(),
    "seed-grey-old": b"\0" + grey(2, 971000).encode(),
    "seed-colour": b"\1" + colour.encode(),
    "seed-auto": b"\2" + auto.encode(),
    "seed-huge-count": b"\0" + grey(1).replace("Phases=1", "Phases=4294967295").encode(),
    "seed-crlf": b"\0" + grey(2).replace("\n", "\r\n").encode(),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "imgproc_param_files")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
