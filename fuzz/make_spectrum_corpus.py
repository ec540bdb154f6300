#!/usr/bin/python3
"""Makes the seed corpora of the spectrum file fuzz targets from valid
files: the fixtures of spectra/tests/data/spectrum_fixtures.py and a few
EMSA/MAS and dated text files written here. Inputs that once failed are
kept beside them by hand as regress_*."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parent
fixtures = root.parent / "spectra/tests/data/spectrum_fixtures.py"

EMSA = ("#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE       : Seed\r\n"
        "#DATE        : 03-DEC-1998\r\n#TIME        : 12:30\r\n#NPOINTS     : 6.\r\n#NCOLUMNS    : 5.\r\n"
        "#XUNITS      : eV\r\n#YUNITS      : counts\r\n#DATATYPE    : Y\r\n#XPERCHAN    : 0.5\r\n"
        "#OFFSET      : 100.0\r\n#BEAMKV -kV  : 200.0\r\n#OPERMODE    : IMAGE\r\n##USERKEY   : value\r\n"
        "#COMMENT     : seed file\r\n#SPECTRUM    : Spectral Data Starts Here\r\n"
        "  1.0,  2.0,  3.0,  4.0,  5.0,\r\n  6.0,\r\n#ENDOFDATA   : \r\n")

# x, y pairs, a whole NPOINTS, a user keyword and a title holding "#".
EMSA_XY = ("#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE       : Sample #3\r\n"
           "#NPOINTS     : 4\r\n#NCOLUMNS    : 1\r\n#XUNITS      : eV\r\n#DATATYPE    : XY\r\n"
           "#XPERCHAN    : 0.2\r\n#OFFSET      : -3.5\r\n##OPERATOR  : shift #2\r\n"
           "#SPECTRUM    : Spectral Data Starts Here\r\n-3.5, 0\r\n-3.3\t0.25\r\n-3.1 1\r\n-2.9,2.25\r\n"
           "#ENDOFDATA   : End Of Data and File")
# Keywords in lower case, the format name in capitals, y values one a line.
EMSA_OTHER_CASE = ("#format      : EMSA/MAS SPECTRAL DATA FILE\n#npoints     : 3\n#datatype    : y\n"
                   "#xperchan-eV : 1.5\n#offset      : 10\n#spectrum    :\n1.000000, \n2.000000, \n3.000000, \n"
                   "#endofdata   :\n")


def put(target, name, data):
    folder = root / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, str(fixtures), work], check=True, stdout=subprocess.DEVNULL)
        files = Path(work)
        put("spectrum_native", "native.ovs", (files / "native.ovs").read_bytes())
        put("spectrum_native", "earlier.ovs", (files / "earlier.ovs").read_bytes())
        put("spectrum_old_native", "older.ovo", (files / "older.ovo").read_bytes())
        put("spectrum_stamped", "stamped.ovt", (files / "stamped.ovt").read_bytes())
        put("spectrum_stamped", "stamped_text.ovt", (files / "stamped_text.ovt").read_bytes())
        put("spectrum_dated", "dated.dtx", (files / "dated.dtx").read_bytes())
    put("spectrum_emsa", "crlf.msa", EMSA.encode())
    put("spectrum_emsa", "lf.msa", EMSA.replace("\r\n", "\n").encode())
    put("spectrum_emsa", "cr.msa", EMSA.replace("\r\n", "\r").encode())
    put("spectrum_emsa", "xy.msa", EMSA_XY.encode())
    put("spectrum_emsa", "other_case.msa", EMSA_OTHER_CASE.encode())
    put("spectrum_dated", "short.dtx", b"DtxVersion i 1\r1\rDtxXStep f 8\r1\rDtxData f 2\r1 2\r")


if __name__ == "__main__":
    main()
