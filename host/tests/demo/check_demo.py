#!/usr/bin/python3
"""Checks what the demonstration left in its folder against the truth its
sample data came with, each output read by an outside tool: tifffile and
numpy, scipy, OpenCV for the pictures, the sqlite3 shell and ImageMagick's
identify for the image database, pdfinfo and pdftotext for its printout,
dcmdump and pydicom for the DICOM file.

Usage: check_demo.py FOLDER (holding truth.json, the outputs and the
program's output as demo.log). Prints one line a check, "ok ..." or
"FAIL stage N: what was compared: what was found", then "N checks, M
failed"; exits 1 when a check failed.
"""
import json
import re
import struct
import subprocess
import sys
import unicodedata
from pathlib import Path

import cv2
import numpy as np
import pydicom
import tifffile
from scipy import ndimage

folder = Path(sys.argv[1])
truth = json.loads((folder / "truth.json").read_text())
log = (folder / "demo.log").read_text()
results = []


def check(stage, what, passed, found=""):
    results.append(passed)
    print(("ok" if passed else "FAIL") + f" stage {stage}: {what}" + ("" if passed else f": {found}"))


def renders():
    """Each render line's picture with the zoom set last before it and the
    documents listed under it."""
    pictures, zoom, current = {}, None, None
    for line in log.splitlines():
        if line.startswith("zoom "):
            zoom = float(line.rsplit(" ", 1)[1])
        elif line.startswith("render "):
            current = {"zoom": zoom, "documents": []}
            pictures[line.split()[1].rstrip(":")] = current
        elif line.startswith("  ") and current is not None:
            current["documents"].append(line.strip())
        else:
            current = None
    return pictures


def window_of(picture, kind):
    """Rectangle (x, y, w, h) of the listed document of that kind."""
    for line in picture["documents"]:
        if kind in line:
            m = re.search(r" at (-?\d+),(-?\d+) size (\d+)x(\d+)$", line)
            if m:
                return tuple(int(v) for v in m.groups())
    return None


def match_score(png, image, zoom):
    """How well the image, scaled by the zoom, is found in the picture: the
    best normalised cross-correlation over every place."""
    picture = cv2.imread(str(folder / png), cv2.IMREAD_COLOR)
    if image.ndim == 2:
        picture = cv2.cvtColor(picture, cv2.COLOR_BGR2GRAY)
    else:
        image = image[..., ::-1]
    h, w = image.shape[:2]
    size = (int(round(w * zoom)), int(round(h * zoom)))
    template = cv2.resize(image.astype(np.float32), size, interpolation=cv2.INTER_AREA)
    scores = cv2.matchTemplate(picture.astype(np.float32), template, cv2.TM_CCOEFF_NORMED)
    return float(scores.max())


def shown(stage, png, name, image, zoom):
    score = match_score(png, image, zoom)
    check(stage, f"{png} shows {name} at zoom {zoom} (correlation {score:.2f} of at least 0.9)", score >= 0.9,
          f"best correlation {score:.2f}")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


pictures = renders()
cells = truth["cells"]
stack = tifffile.imread(folder / cells["file"])
maximum = stack.max(axis=0)

# 1. The projection.
for n in range(1, 9):
    stage_line = [line for line in log.splitlines() if line.startswith(f"stage {n}:")]
    check(n, "the stage says what it did", len(stage_line) == 1, f"{len(stage_line)} lines 'stage {n}:'")
with tifffile.TiffFile(folder / "projection.tif") as tif:
    projection = tif.pages[0].asarray()
    page = tif.pages[0]
    x_resolution = page.tags["XResolution"].value
    unit = page.tags["ResolutionUnit"].value
check(1, "projection.tif (tifffile) against numpy's maximum over the frames of cells.tif",
      projection.shape == maximum.shape and np.array_equal(projection, maximum),
      f"{projection.shape} {projection.dtype}, {int((projection != maximum).sum()) if projection.shape == maximum.shape else 'other shape'} pixels differ")
micrometres = 1e4 / (x_resolution[0] / x_resolution[1]) if unit == 3 else None
check(1, "projection.tif's calibration against the stack's 0.25 um a pixel",
      micrometres is not None and abs(micrometres - cells["pixel_um"]) < 1e-6, f"{micrometres} um, unit {unit}")
shown(1, "01-projection.png", "the projection", maximum, pictures["01-projection.png"]["zoom"])

# 2. The threshold and the particles.
binary = tifffile.imread(folder / "binary.tif") > 0
labels, count = ndimage.label(binary, structure=np.ones((3, 3)))
expected = cells["particles"]
detected = re.search(r"^call orvDetect = (-?\d+)$", log, re.M)
detected = int(detected.group(1)) if detected else None
check(2, f"the engine's particle count against the truth's {len(expected)} particles (within 5 %)",
      detected is not None and abs(detected - len(expected)) <= 0.05 * len(expected), f"{detected} detected")
check(2, f"binary.tif's 8-connected particles (scipy) against the truth's {len(expected)}",
      abs(count - len(expected)) <= 0.05 * len(expected), f"{count} particles")
pixel_area = cells["pixel_um"] ** 2
centres = ndimage.center_of_mass(binary, labels, range(1, count + 1))
areas = ndimage.sum(binary, labels, range(1, count + 1)) * pixel_area
for p in expected:
    cx, cy = p["centre_um"]
    nearest = min(range(count), key=lambda i: ((centres[i][1] + 0.5) * cells["pixel_um"] - cx) ** 2 +
                  ((centres[i][0] + 0.5) * cells["pixel_um"] - cy) ** 2) if count else None
    distance = np.hypot((centres[nearest][1] + 0.5) * cells["pixel_um"] - cx,
                        (centres[nearest][0] + 0.5) * cells["pixel_um"] - cy) if count else np.inf
    area = areas[nearest] if count else 0.0
    check(2, f"the particle at {cx:.1f}, {cy:.1f} um: found within 1 um, area {p['area_um2']:.1f} um2 within 5 %",
          distance <= 1.0 and abs(area - p["area_um2"]) <= 0.05 * p["area_um2"],
          f"nearest at {distance:.2f} um, area {area:.1f} um2")
shown(2, "02-particles.png", "the binary image", binary.astype(np.float32), pictures["02-particles.png"]["zoom"])

# 3. The median filter and the colour phases.
tissue_truth = truth["tissue"]
tissue = tifffile.imread(folder / tissue_truth["file"])
median = tifffile.imread(folder / "median.tif")
reference = np.stack([ndimage.median_filter(tissue[..., c], size=3, mode="nearest") for c in range(3)], axis=-1)
check(3, "median.tif against scipy's 3 x 3 median filter of tissue.tif, channel by channel",
      median.shape == reference.shape and np.array_equal(median, reference),
      f"{int((median != reference).sum()) if median.shape == reference.shape else median.shape} values differ")
phases = tifffile.imread(folder / "phases.tif")
stains = tifffile.imread(folder / tissue_truth["map"])
names = [s["name"] for s in tissue_truth["stains"]]
# The demonstration's phases, in the order it typed them.
for phase, name in enumerate(["nuclei", "stroma", "blood"], start=1):
    truly = stains == names.index(name)
    taken = phases == phase
    recall = (taken & truly).sum() / truly.sum()
    precision = (taken & truly).sum() / max(taken.sum(), 1)
    check(3, f"colour phase {phase} against the {name} pixels of tissue_stains.tif (95 % found, 95 % right)",
          recall >= 0.95 and precision >= 0.95, f"{recall:.3f} found, {precision:.3f} right")
shown(3, "03-colour-phases.png", "the filtered section", median, pictures["03-colour-phases.png"]["zoom"])
shown(3, "03-colour-phases.png", "the colour phases", phases.astype(np.float32),
      pictures["03-colour-phases.png"]["zoom"])

# 4. The image database.
titles = ["Cells, maximum projection", "Cells, automatic threshold", "Stained section, median filtered"]
# Stage 9 files a fourth record; these are the first three.
records = run("sqlite3", str(folder / "lab_Records.orr"),
              'select "Record Name" from images where "Record ID" <= 3 order by "Record ID"')
check(4, "the records' titles (sqlite3) against the three filed images",
      records.returncode == 0 and records.stdout.splitlines() == titles, records.stdout + records.stderr)
thumbnails = run("sqlite3", str(folder / "lab_Thumbs1.ort"),
                 "select RecordID from Thumbnails1 where RecordID <= 3 order by RecordID")
ids = thumbnails.stdout.split()
check(4, "thumbnails of the three records (sqlite3)", ids == ["1", "2", "3"], thumbnails.stdout + thumbnails.stderr)
for record in ids:
    path = folder / f"thumbnail{record}"
    run("sqlite3", str(folder / "lab_Thumbs1.ort"),
        f"select writefile('{path}', Thumbnail) from Thumbnails1 where RecordID = {record}")
    identified = run("identify", "-format", "%m %w %h", str(path))
    check(4, f"the thumbnail of record {record} as ImageMagick's identify reads it",
          identified.returncode == 0 and identified.stdout.split()[0] in ("JPEG", "BMP", "PNG"),
          identified.stdout + identified.stderr)
# The gallery shows each record's thumbnail: the image fitted into 128 x 96.
for file, name in (("projection.tif", "the projection"), ("binary.tif", "the binary image"),
                   ("median.tif", "the filtered section")):
    image = tifffile.imread(folder / file)
    height, width = image.shape[:2]
    shown(4, "04-image-database.png", f"the gallery's thumbnail of {name}", image.astype(np.float32),
          min(128 / width, 96 / height))

# 5. The spectrum.
spectrum = truth["spectrum"]
rows = [line.split(";") for line in (folder / "spectrum.csv").read_text().splitlines()]
values = np.array([[float(a), float(b)] for a, b in (r for r in rows if len(r) == 2)
                   if re.fullmatch(r"-?[\d.]+", a) and re.fullmatch(r"-?[\d.]+", b)])
check(5, f"spectrum.csv's channels against the file's {spectrum['channels']}", len(values) == spectrum["channels"],
      f"{len(values)} channels")
channel_of = (values[:, 0] - spectrum["offset_ev"]) / spectrum["ev_per_channel"]
for peak in spectrum["peaks"]:
    spread = peak["sigma_ev"] / spectrum["ev_per_channel"]
    near = np.abs(channel_of - peak["channel"]) <= 3 * spread
    counts = values[near, 1] - np.median(values[np.abs(channel_of - peak["channel"]) > 4 * spread, 1])
    centre = float((channel_of[near] * counts).sum() / counts.sum())
    check(5, f"the {peak['element']} peak in spectrum.csv at channel {peak['channel']} (within one channel)",
          abs(centre - peak["channel"]) <= 1.0, f"at channel {centre:.2f}")
rectangle = window_of(pictures["05-spectrum.png"], "spectrum")
peaks_found = []
if rectangle:
    image = cv2.imread(str(folder / "05-spectrum.png"), cv2.IMREAD_COLOR).astype(int)
    x, y, w, h = rectangle
    area = image[y:y + h, x:x + w]
    red = (area[..., 2] > 150) & (area[..., 1] < 90) & (area[..., 0] < 90)
    # The pictures of the window's tool bar, at its top, are red too.
    count, labels, stats, _ = cv2.connectedComponentsWithStats(red.astype(np.uint8), connectivity=8)
    bar = [n for n in range(1, count) if stats[n, cv2.CC_STAT_TOP] + stats[n, cv2.CC_STAT_HEIGHT] < 0.12 * h]
    red &= ~np.isin(labels, bar)
    columns = np.nonzero(red.any(axis=0))[0]
    if len(columns) > 100:
        top = np.where(red.any(axis=0), red.argmax(axis=0), h)
        first, last = columns[0], columns[-1]
        tallest = int(np.argmin(top))
        others = [c for c in columns if abs(c - tallest) > 15]
        second = int(min(others, key=lambda c: top[c]))
        span = (spectrum["channels"] - 1) * spectrum["ev_per_channel"]
        peaks_found = sorted(spectrum["offset_ev"] + (c - first) / (last - first) * span for c in (tallest, second))
energies = sorted(p["energy_ev"] for p in spectrum["peaks"])
tolerance = 4 * (spectrum["channels"] * spectrum["ev_per_channel"]) / (rectangle[2] if rectangle else 1)
check(5, f"05-spectrum.png draws the peaks at {energies} eV (within four pixels)",
      len(peaks_found) == 2 and all(abs(a - b) <= tolerance for a, b in zip(peaks_found, energies)),
      f"curve peaks at {[round(e) for e in peaks_found]} eV in window {rectangle}")

# 6. The DICOM file.
dump = run("dcmdump", str(folder / "projection.dcm"))
check(6, "projection.dcm read by dcmdump, Pixel Spacing 0.00025 mm (0.25 um)",
      dump.returncode == 0 and "(0028,0030) DS [0.00025\\0.00025]" in dump.stdout, dump.stderr[-300:])
dataset = pydicom.dcmread(folder / "projection.dcm")
check(6, "projection.dcm's pixels (pydicom) against the projection",
      np.array_equal(dataset.pixel_array, maximum), f"{dataset.pixel_array.shape} {dataset.pixel_array.dtype}")
spacing = [float(v) * 1000 for v in dataset.PixelSpacing]
check(6, "projection.dcm's Pixel Spacing (pydicom) against the stack's 0.25 um",
      all(abs(s - cells["pixel_um"]) < 1e-9 for s in spacing), f"{spacing} um")
shown(6, "06-dicom.png", "the projection read back", maximum, pictures["06-dicom.png"]["zoom"])

# 7. The measured cell: the circle through the three clicked pixels' centres.
clicked = np.array([(150, 104), (129, 68), (170, 68)], dtype=float) + 0.5
a, b, c = (np.linalg.norm(clicked[i] - clicked[j]) for i, j in ((1, 2), (0, 2), (0, 1)))
twice_area = abs(np.cross(clicked[1] - clicked[0], clicked[2] - clicked[0]))
expected_um = a * b * c / (2 * twice_area) * cells["pixel_um"]
radius_line = re.search(r"^cell 1 4: ([-0-9.eE+]+)", log, re.M)
radius_um = float(radius_line.group(1)) if radius_line else None
check(7, f"the circle sheet's radius against the clicked points' circumcircle, {expected_um:.4f} um",
      radius_um is not None and abs(radius_um - expected_um) < 1e-6, f"{radius_um}")
disc = min(cells["discs"], key=lambda d: np.hypot(d["centre_um"][0] / cells["pixel_um"] - 150.5,
                                                   d["centre_um"][1] / cells["pixel_um"] - 80.5))
check(7, f"the radius against the cell's true {disc['radius_um']} um (within a pixel)",
      radius_um is not None and abs(radius_um - disc["radius_um"]) < cells["pixel_um"], f"{radius_um}")

# 8. The image database's views and its printed records.
def archive_area(png):
    """The archive window's rectangle of a picture, in grey, or None."""
    rectangle = window_of(pictures[png], "image database") if png in pictures else None
    if not rectangle:
        return None
    x, y, w, h = rectangle
    return cv2.imread(str(folder / png), cv2.IMREAD_GRAYSCALE)[y:y + h, x:x + w].astype(np.int16)


form, sheet, gallery = (archive_area(f"08-{view}.png") for view in ("form", "sheet", "gallery"))
for name, first, second in (("the form and the sheet", form, sheet), ("the sheet and the gallery", sheet, gallery)):
    differ = None
    if first is not None and second is not None and first.shape == second.shape:
        differ = float((np.abs(first - second) > 16).mean())
    check(8, f"the archive window shows {name} differently (over 5 % of its pixels)",
          differ is not None and differ > 0.05, f"{differ}")
printed = sorted(folder.glob("*.pdf"))
pages = run("pdfinfo", str(printed[0])) if printed else None
page_count = re.search(r"^Pages:\s+(\d+)", pages.stdout, re.M) if pages else None
check(8, "the printout (pdfinfo) has a page for each of the three selected records",
      len(printed) == 1 and page_count is not None and int(page_count.group(1)) == 3,
      f"{[p.name for p in printed]}, {pages.stdout if pages else ''}")
# pdftotext gives ligatures as single characters ("fi").
text = unicodedata.normalize("NFKC", run("pdftotext", str(printed[0]), "-").stdout) if printed else ""
places = [text.find(title) for title in titles]
check(8, "the printout (pdftotext) names the three records in the archive's order",
      all(p >= 0 for p in places) and places == sorted(places), f"{places}")

# 9. The section's file filed from disk: a fourth record whose image file
# holds the file's pixels.
filed = run("sqlite3", "-separator", "|", str(folder / "lab_Records.orr"),
            'select "Image Path", Width, Height from images where "Record ID" = 4')
fields = filed.stdout.strip().split("|")
check(9, f"a fourth record (sqlite3) of the section's size {tissue.shape[1]} x {tissue.shape[0]}",
      len(fields) == 3 and fields[1:] == [str(tissue.shape[1]), str(tissue.shape[0])], filed.stdout + filed.stderr)
stored = tifffile.imread(folder / fields[0]) if len(fields) == 3 and (folder / fields[0]).is_file() else None
check(9, "the fourth record's image file (tifffile) holds tissue.tif's pixels",
      stored is not None and np.array_equal(stored, tissue), None if stored is None else f"{stored.shape}")

# 10. The records exported as JPEG: one file a record, each of its record's
# size as identify reads it.
sizes = run("sqlite3", "-separator", " ", str(folder / "lab_Records.orr"), "select Width, Height from images")
wanted = sorted(line for line in sizes.stdout.splitlines() if line)
exported = sorted((folder / "export").glob("*.jpg"))
found = sorted(run("identify", "-format", "%m %w %h", str(path)).stdout for path in exported)
check(10, "every record exported as a JPEG file of its size (identify against sqlite3)",
      len(wanted) == 4 and found == sorted("JPEG " + size for size in wanted), f"{found} {wanted}")

# 11. The spectrum's file attached to the current record: the record counts
# one document, and its documents folder holds the file unchanged.
counted = run("sqlite3", "-separator", "|", str(folder / "lab_Records.orr"),
              'select "Record ID" from images where Documents = 1')
ids = counted.stdout.split()
check(11, "one record (sqlite3) counts one attached document", len(ids) == 1, counted.stdout + counted.stderr)
attached = list(folder.rglob(f"Documents {ids[0]}/spectrum.msa")) if len(ids) == 1 else []
check(11, "the record's documents folder holds spectrum.msa byte for byte",
      len(attached) == 1 and attached[0].read_bytes() == (folder / "spectrum.msa").read_bytes(), f"{attached}")

# 12. The report of the day: three pages numbered without gaps, each with
# its page file in the report's own folder, which the file names; no
# working file left; the report window shows it after opening it again.
report = folder / "lab-report.zrd"
pages = run("sqlite3", "-readonly", "-separator", "|", str(report),
            "select PageNumber, PageFile from Pages where Deleted = 0 order by PageNumber").stdout.split()
page_files = [line.split("|")[1] for line in pages]
check(12, "the report's pages (sqlite3) are numbered 1 to 3",
      [line.split("|")[0] for line in pages] == ["1", "2", "3"], f"{pages}")
check(12, "each page has its page file in the report's folder, closed by the model's block (struct)",
      len(page_files) == 3 and all(
          (folder / "lab-report_zrd_files" / "Pages" / name).is_file() and
          struct.unpack("<3I", (folder / "lab-report_zrd_files" / "Pages" / name).read_bytes()[-12:]) ==
          (0x47110815, 4, 12) for name in page_files), f"{page_files}")
named = run("sqlite3", "-readonly", str(report), "select ExtFilesDir from Settings").stdout.strip()
check(12, "the report names its own folder (sqlite3)", named == str(folder / "lab-report_zrd_files"), named)
check(12, "no working file of the new report is left", not list(folder.glob("~$*")), f"{list(folder.glob('~$*'))}")
report_window = window_of(pictures["12-report.png"], "(type 13, report)") if "12-report.png" in pictures else None
check(12, "the report window is shown after opening the report again", report_window is not None,
      f"{pictures.get('12-report.png')}")

# 13. The stained section in a frame drawn on the first page: its image row
# and the page's link to it (sqlite3), a thumbnail that decodes as JPEG
# (OpenCV), the frame's block in the first page's file carrying the
# section's width and height (struct), and the section's pink where the
# frame was dragged on the window's picture (numpy).
images = run("sqlite3", "-readonly", "-separator", "|", str(report),
             "select ImageID, ThumbnailPath, Deleted from Images").stdout.split()
check(13, "the report holds one image row (sqlite3)", len(images) == 1 and images[0].endswith("|0"), f"{images}")
linked = run("sqlite3", "-readonly", str(report),
             "select count(*) from PageImage join Pages using (PageID) where PageNumber = 1").stdout.strip()
check(13, "the first page is linked to the image (sqlite3)", linked == "1", linked)
thumbnail = cv2.imread(images[0].split("|")[1]) if len(images) == 1 else None
check(13, "the image's thumbnail decodes as a picture (OpenCV)", thumbnail is not None and thumbnail.size > 0,
      f"{images}")
section_height, section_width = tifffile.imread(folder / "tissue.tif").shape[:2]
first_page = (folder / "lab-report_zrd_files" / "Pages" / page_files[0]).read_bytes() if page_files else b""


def frame_blocks(data):
    at = data.find(struct.pack("<I", 0x47110815))
    while at >= 0:
        schema, = struct.unpack_from("<I", data, at + 4)
        if schema == 3:
            yield struct.unpack_from("<2H", data, at + 12)
        at = data.find(struct.pack("<I", 0x47110815), at + 12)


check(13, "the frame's block in the first page's file carries the section's width and height (struct)",
      (section_width, section_height) in frame_blocks(first_page), f"{list(frame_blocks(first_page))}")
if "13-report-page.png" in pictures:
    before = cv2.imread(str(folder / "12-report.png"))[314:465, 408:615]
    after = cv2.imread(str(folder / "13-report-page.png"))[314:465, 408:615]
    changed = np.any(before != after, axis=2).mean()
    check(13, "the section shows where the frame was dragged (numpy)", changed > 0.8, f"{changed:.2f} of it changed")
else:
    check(13, "the window was pictured after the section went into the report", False, "no 13-report-page.png")

failed = results.count(False)
print(f"{len(results)} checks, {failed} failed")
sys.exit(1 if failed else 0)
