#!/usr/bin/python3
"""Draws the module's graph icons beside this script: graph_empty.ico (an
empty graph frame, icon 2000) and graph_filled.ico (the frame with a red
spectrum curve, icon 2001), at 16 x 16 and 32 x 32 pixels; and the image
manager tab's picture, graph_tab.bmp (bitmap 1000, the filled graph at
16 x 16 on black) with its mask graph_tab_mask.bmp (bitmap 1010, black
where the picture shows, white where the tab shows through)."""
from pathlib import Path

from PIL import Image, ImageDraw


def draw(size, filled):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    s = size / 32
    box = lambda *c: [round(v * s) for v in c]
    pen.rectangle(box(2, 2, 29, 29), fill=(255, 255, 255, 255), outline=(40, 40, 40, 255))
    if filled:
        curve = [(4, 26), (8, 24), (11, 12), (13, 24), (17, 22), (20, 8), (22, 23), (27, 25)]
        pen.line([(round(x * s), round(y * s)) for x, y in curve], fill=(220, 0, 0, 255), width=max(1, round(2 * s)))
    return image


def main():
    for name, filled in (("graph_empty.ico", False), ("graph_filled.ico", True)):
        target = Path(__file__).with_name(name)
        draw(32, filled).save(target, format="ICO", sizes=[(16, 16), (32, 32)], append_images=[draw(16, filled)])
    tab = draw(16, True)
    picture = Image.new("RGB", tab.size, (0, 0, 0))
    picture.paste(tab, mask=tab.getchannel("A"))
    picture.save(Path(__file__).with_name("graph_tab.bmp"))
    mask = tab.getchannel("A").point(lambda a: 0 if a >= 128 else 255).convert("1")
    mask.save(Path(__file__).with_name("graph_tab_mask.bmp"))


if __name__ == "__main__":
    main()
