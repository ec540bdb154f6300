#!/usr/bin/python3
# Writes the seed corpus of the filters' parameter-file readers
# (corpus/imgproc_filter_params): first byte 0 rank, 1 sigma, 2 DCE,
# 3 separator, 4 grey gamma, 5 colour gamma; valid files and a few bad ones.
import os
seeds = {
    "seed-rank": b"\0[Rank-Filter]\nVersion=971000\nSize=3\nOrder=50\n",
    "seed-rank-huge": b"\0[Rank-Filter]\nVersion=971000\nSize=1e300\nOrder=50\n",
    "seed-sigma": b"\1[Sigma-Filter]\nVersion=971000\nSize=5\nSigma=10\n",
    "seed-sigma-nan": b"\1[Sigma-Filter]\nSize=nan\nSigma=inf\n",
    "seed-dce": b"\2[DCE-Filter]\nVersion=971000\nHF=80\nOF=0.05\nBW=20\nSoft=9\nQu=4\n",
    "seed-separator": b"\3[Separator]\nVersion=20004000\nProfile=3\nSmooth=2\nF-C=10\nBright=4\nSize=4\nSigma=5\n",
    "seed-separator-bad": b"\3[Separator]\nProfile=4294967295\nSmooth=-1\nF-C=10\nBright=5\n",
    "seed-gamma1": b"\4[Gamma-Correction 1]\nVersion=980100\nMode=1\nGamma1=-2.5\n",
    "seed-gamma3": b"\5[Gamma-Correction 3]\nVersion=980100\nMode=2\nGamma1=2\nGamma2=0.001\nGamma3=10\n",
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "imgproc_filter_params")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
