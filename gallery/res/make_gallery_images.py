#!/usr/bin/python3
"""Draws the image manager's pictures beside this script into images/:

- badge_*.bmp, mark_*.bmp, type_*.bmp, stack_*.bmp: the number badges, the
  write-protection mark, the image type marks and the two stack marks of
  the lists, on the transparent colour pure blue (the second stack mark on
  0, 191, 191);
- tab_*.bmp with tab_*_mask.bmp: the 16 x 16 tab images (mask: white is
  transparent, black drawn);
- tree_NN.bmp with tree_NN_mask.bmp: the 28 images of the information tree;
- checker.bmp: the 8 x 8 two-colour checkerboard of the role column
  (a one-bit image: the lists paint it in their own two colours);
- action_*.ico, kind_*.ico, arrow.ico: the action icons in their normal,
  hover and disabled looks, the image kind icons of the buffer list and the
  operand window's arrow, at 32 x 32 and 16 x 16 pixels.
"""
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent / "images"
KEY = (0, 0, 255)  # the transparent colour of the bitmaps
KEY2 = (0, 191, 191)  # the second stack mark's transparent colour
BLACK, WHITE, GREY, DARK, LIGHT = (0, 0, 0), (255, 255, 255), (128, 128, 128), (64, 64, 64), (192, 192, 192)
RED, GREEN, NAVY, YELLOW = (200, 30, 30), (30, 150, 50), (0, 0, 128), (255, 240, 120)
ORANGE, TEAL, PURPLE, BROWN = (230, 140, 20), (0, 128, 128), (120, 40, 150), (140, 90, 30)


def canvas(w, h, back=KEY):
    image = Image.new("RGB", (w, h), back)
    return image, ImageDraw.Draw(image)


# Badges: 25 x 21, a rounded plate the lists write the number on.
def badge(fill, edge):
    image, d = canvas(25, 21)
    d.rounded_rectangle([0, 0, 24, 20], radius=6, fill=fill, outline=edge)
    return image


def protection_mark():
    """A small padlock, 12 x 14."""
    image, d = canvas(12, 14)
    d.arc([2, 0, 9, 9], 180, 360, fill=DARK, width=2)
    d.line([2, 4, 2, 6], fill=DARK, width=2)
    d.line([9, 4, 9, 6], fill=DARK, width=2)
    d.rectangle([0, 6, 11, 13], fill=ORANGE, outline=BLACK)
    d.rectangle([5, 8, 6, 11], fill=BLACK)
    return image


# Image type marks: 25 x 19 tiles in the role column.
def type_tile(draw_inside):
    image, d = canvas(25, 19)
    d.rectangle([0, 0, 24, 18], fill=WHITE, outline=BLACK)
    draw_inside(d)
    return image


def type_default(d):
    for k, g in enumerate((40, 100, 160, 220)):
        d.rectangle([2 + 5 * k, 2, 6 + 5 * k, 16], fill=(g, g, g))


def type_palette(d):
    colours = [RED, GREEN, NAVY, YELLOW, ORANGE, PURPLE]
    for k, c in enumerate(colours):
        x, y = 2 + 7 * (k % 3), 2 + 7 * (k // 3)
        d.rectangle([x, y, x + 6, y + 6], fill=c)


def type_rgb(d):
    for k, c in enumerate(((230, 0, 0), (0, 180, 0), (0, 0, 230))):
        d.rectangle([2 + 7 * k, 2, 8 + 7 * k, 16], fill=c)


def type_fft(d):
    d.rectangle([1, 1, 23, 17], fill=BLACK)
    d.line([(2, 9), (22, 9)], fill=GREY)
    d.line([(12, 2), (12, 16)], fill=GREY)
    d.ellipse([9, 6, 15, 12], fill=WHITE)
    d.point([(5, 4), (19, 14), (7, 13), (17, 5)], fill=LIGHT)


def type_empty(d):
    for x in range(-16, 24, 4):
        d.line([(x + 1, 17), (x + 16, 2)], fill=LIGHT)


def type_binary(d):
    d.rectangle([1, 1, 12, 17], fill=BLACK)
    d.ellipse([7, 4, 17, 14], fill=WHITE)
    d.pieslice([7, 4, 17, 14], 90, 270, fill=BLACK)
    d.pieslice([7, 4, 17, 14], 270, 90, fill=WHITE)
    d.ellipse([7, 4, 17, 14], outline=GREY)


def type_two(d):
    d.rectangle([2, 2, 11, 16], fill=GREY)
    d.rectangle([13, 2, 22, 16], fill=TEAL)


def stack_mark(back, front):
    """Three stacked frames, 16 x 13."""
    image, d = canvas(16, 13, back)
    for k in (2, 1, 0):
        d.rectangle([3 * k, 6 - 3 * k, 3 * k + 9, 12 - 3 * k], fill=front if k == 0 else WHITE, outline=BLACK)
    return image


# Tab images, 16 x 16, drawn on white with a mask.
def masked(draw):
    image, d = canvas(16, 16, WHITE)
    mask = Image.new("1", (16, 16), 1)
    md = ImageDraw.Draw(mask)
    draw(d, md)
    return image, mask


def shape(d, md, kind, box, fill, outline=BLACK):
    getattr(d, kind)(box, fill=fill, outline=outline)
    getattr(md, kind)(box, fill=0, outline=0)


def tab_list(d, md):
    for k in range(4):
        y = 1 + 4 * k
        shape(d, md, "rectangle", [0, y, 3, y + 2], NAVY)
        shape(d, md, "rectangle", [5, y, 15, y + 2], WHITE)


def tab_gallery(d, md):
    for x in (0, 8):
        for y in (0, 8):
            shape(d, md, "rectangle", [x, y, x + 7, y + 7], WHITE)
            d.rectangle([x + 2, y + 3, x + 5, y + 5], fill=GREEN if x == y else ORANGE)


def tab_info(d, md):
    shape(d, md, "rectangle", [0, 0, 6, 4], YELLOW)
    for y in (6, 11):
        d.line([(3, 5), (3, y + 2), (7, y + 2)], fill=BLACK)
        md.line([(3, 5), (3, y + 2), (7, y + 2)], fill=0)
        shape(d, md, "rectangle", [8, y, 15, y + 4], WHITE)


# The information tree's 28 images (the node kinds of the tree).
def letter_tile(fill, text, ink=WHITE):
    def draw(d, md):
        shape(d, md, "rectangle", [1, 1, 14, 14], fill)
        d.text((4, 2), text, fill=ink)
    return draw


def tree_images():
    def frame_with(fill):
        def draw(d, md):
            shape(d, md, "rectangle", [0, 2, 15, 13], WHITE)
            d.rectangle([2, 4, 13, 11], fill=fill)
        return draw

    def empty_frame(d, md):
        shape(d, md, "rectangle", [0, 2, 15, 13], WHITE)
        for x in range(-8, 14, 3):
            d.line([(max(x, 1), 12 - max(0, 1 - x)), (min(x + 10, 14), 12 - (min(x + 10, 14) - x))], fill=LIGHT)

    def buffer_node(locked):
        def draw(d, md):
            shape(d, md, "rectangle", [0, 1, 15, 14], WHITE)
            d.rectangle([2, 3, 13, 12], fill=(90, 140, 200))
            d.polygon([(3, 12), (7, 6), (11, 12)], fill=GREEN)
            if locked:
                shape(d, md, "rectangle", [9, 8, 15, 15], ORANGE)
                d.rectangle([11, 10, 12, 13], fill=BLACK)
        return draw

    def ruler(vertical):
        def draw(d, md):
            box = [5, 0, 10, 15] if vertical else [0, 5, 15, 10]
            shape(d, md, "rectangle", box, YELLOW)
            for k in range(2, 15, 3):
                d.line([(5, k), (7, k)] if vertical else [(k, 5), (k, 7)], fill=BLACK)
        return draw

    def axis(text):
        def draw(d, md):
            d.line([(2, 13), (14, 13)], fill=BLACK)
            d.line([(2, 1), (2, 13)], fill=BLACK)
            md.line([(2, 13), (14, 13)], fill=0)
            md.line([(2, 1), (2, 13)], fill=0)
            shape(d, md, "rectangle", [5, 2, 13, 10], WHITE, outline=WHITE)
            d.text((6, 1), text, fill=RED)
        return draw

    def folder(fill):
        def draw(d, md):
            shape(d, md, "polygon", [(0, 3), (6, 3), (8, 5), (15, 5), (15, 14), (0, 14)], fill)
        return draw

    def lens(d, md):
        shape(d, md, "ellipse", [0, 0, 10, 10], (200, 230, 255))
        d.line([(9, 9), (15, 15)], fill=BLACK, width=2)
        md.line([(9, 9), (15, 15)], fill=0, width=2)

    def clock(d, md):
        shape(d, md, "ellipse", [0, 0, 15, 15], WHITE)
        d.line([(8, 8), (8, 3)], fill=BLACK)
        d.line([(8, 8), (12, 8)], fill=BLACK)

    def camera(d, md):
        shape(d, md, "rectangle", [0, 4, 15, 14], DARK)
        shape(d, md, "rectangle", [4, 1, 10, 4], DARK)
        d.ellipse([4, 6, 11, 13], fill=LIGHT)

    def depth(d, md):
        for k in range(4):
            g = 60 * k
            shape(d, md, "rectangle", [4 * k, 12 - 4 * k, 4 * k + 3, 15], (g, g, g))

    def text_lines(d, md):
        shape(d, md, "rectangle", [2, 0, 13, 15], WHITE)
        for y in (3, 6, 9, 12):
            d.line([(4, y), (11, y)], fill=GREY)

    def title(d, md):
        shape(d, md, "rectangle", [0, 3, 15, 12], WHITE)
        d.text((2, 2), "Ab", fill=NAVY)

    def series(d, md):
        for k in (2, 1, 0):
            shape(d, md, "rectangle", [4 * k, 4 - 2 * k, 4 * k + 7, 11 - 2 * k + 4], WHITE)

    def blank(d, md):
        shape(d, md, "rectangle", [3, 3, 12, 12], LIGHT, outline=GREY)

    kinds = [
        # 0 to 6: the image kinds (RGB, one bit, FFT, HSI, palette, grey, other)
        frame_with((220, 60, 60)), frame_with(BLACK), frame_with(PURPLE), frame_with(ORANGE),
        frame_with(GREEN), frame_with(GREY), empty_frame,
        # 7 buffer, 8 format, 9 calibration, 10 magnification, 11 acquisition
        buffer_node(False), folder(YELLOW), folder((150, 200, 255)), lens, folder((160, 230, 160)),
        # 12 date, 13 x axis, 14 y axis, 15 z axis, 16 channel
        clock, axis("x"), axis("y"), axis("z"), letter_tile(TEAL, "C"),
        # 17 width, 18 height, 19 bit depth, 20 spare
        ruler(False), ruler(True), depth, blank,
        # 21 calibrated width, 22 calibrated height, 23 input device, 24 series
        letter_tile(NAVY, "W"), letter_tile(NAVY, "H"), camera, series,
        # 25 text, 26 title, 27 write-protected buffer
        text_lines, title, buffer_node(True),
    ]
    return [masked(k) for k in kinds]


def checker():
    image = Image.new("1", (8, 8), 0)
    for y in range(8):
        for x in range(8):
            image.putpixel((x, y), (x // 2 + y // 2) % 2)
    return image


# Icons, drawn at 32 x 32 on transparency and saved with a 16 x 16 copy.
def icon(draw):
    def at(size):
        image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
        draw(ImageDraw.Draw(image))
        return image if size == 32 else image.resize((size, size), Image.LANCZOS)
    return at


def action_look(draw_glyph, look):
    """look: 0 normal, 1 hover (lit ring), 2 disabled (grey)."""
    def draw(d):
        if look == 1:
            d.ellipse([0, 0, 31, 31], fill=(255, 230, 120, 255))
        draw_glyph(d, look == 2)
    return draw


def tone(colour, grey):
    if not grey:
        return colour + (255,)
    g = (sum(colour) // 3 + 255) // 2
    return (g, g, g, 255)


def bin_glyph(d, grey):
    d.rectangle([9, 9, 22, 27], fill=tone(LIGHT, grey), outline=tone(DARK, grey))
    d.rectangle([6, 5, 25, 8], fill=tone(GREY, grey), outline=tone(DARK, grey))
    d.rectangle([13, 3, 18, 5], outline=tone(DARK, grey))
    for x in (12, 16, 19):
        d.line([(x, 11), (x, 25)], fill=tone(DARK, grey))


def view_glyph(d, grey):
    d.rectangle([3, 4, 28, 22], fill=tone(DARK, grey))
    d.rectangle([5, 6, 26, 20], fill=tone((90, 140, 200), grey))
    d.polygon([(7, 20), (14, 10), (21, 20)], fill=tone(GREEN, grey))
    d.rectangle([12, 23, 19, 26], fill=tone(GREY, grey))
    d.rectangle([8, 27, 23, 28], fill=tone(DARK, grey))


def copy_glyph(d, grey):
    for x, y in ((4, 3), (12, 11)):
        d.rectangle([x, y, x + 15, y + 17], fill=tone(WHITE, grey), outline=tone(BLACK, grey))
        for k in (4, 8, 12):
            d.line([(x + 3, y + k), (x + 12, y + k)], fill=tone(GREY, grey))


def target_glyph(d, grey):
    d.ellipse([3, 3, 28, 28], fill=tone(WHITE, grey), outline=tone(RED, grey), width=3)
    d.ellipse([10, 10, 21, 21], outline=tone(RED, grey), width=3)
    d.ellipse([14, 14, 17, 17], fill=tone(RED, grey))


def kind_glyph(fill, text=None, hatched=False):
    def draw(d):
        d.rectangle([2, 5, 29, 26], fill=(255, 255, 255, 255), outline=(64, 64, 64, 255))
        if hatched:
            for x in range(-20, 30, 5):
                d.line([(max(x, 3), 25 - max(0, 3 - x)), (min(x + 22, 28), 25 - (min(x + 22, 28) - x))],
                       fill=(192, 192, 192, 255))
            return
        d.rectangle([4, 7, 27, 24], fill=fill + (255,))
        if text:
            d.text((6, 10), text, fill=(255, 255, 255, 255) if sum(fill) < 400 else (0, 0, 0, 255))
    return draw


def arrow(d):
    d.polygon([(2, 12), (20, 12), (20, 5), (30, 16), (20, 27), (20, 20), (2, 20)],
              fill=(0, 96, 192, 255), outline=(0, 0, 64, 255))


def save_icon(name, at):
    at(32).save(HERE / name, format="ICO", sizes=[(32, 32), (16, 16)], append_images=[at(16)])


def main():
    HERE.mkdir(exist_ok=True)
    bitmaps = {
        "badge_target.bmp": badge(NAVY, BLACK),
        "badge_current.bmp": badge(YELLOW, BLACK),
        "badge_other.bmp": badge(WHITE, BLACK),
        "mark_protected.bmp": protection_mark(),
        "type_default.bmp": type_tile(type_default),
        "type_palette.bmp": type_tile(type_palette),
        "type_rgb.bmp": type_tile(type_rgb),
        "type_fft.bmp": type_tile(type_fft),
        "type_empty.bmp": type_tile(type_empty),
        "type_binary.bmp": type_tile(type_binary),
        "type_two.bmp": type_tile(type_two),
        "stack_plain.bmp": stack_mark(KEY, (90, 140, 200)),
        "stack_series.bmp": stack_mark(KEY2, ORANGE),
    }
    for name, image in bitmaps.items():
        image.save(HERE / name, format="BMP")
    for name, draw in (("list", tab_list), ("gallery", tab_gallery), ("info", tab_info)):
        image, mask = masked(draw)
        image.save(HERE / f"tab_{name}.bmp", format="BMP")
        mask.save(HERE / f"tab_{name}_mask.bmp", format="BMP")
    for k, (image, mask) in enumerate(tree_images()):
        image.save(HERE / f"tree_{k:02d}.bmp", format="BMP")
        mask.save(HERE / f"tree_{k:02d}_mask.bmp", format="BMP")
    checker().save(HERE / "checker.bmp", format="BMP")
    for name, glyph in (("delete", bin_glyph), ("view", view_glyph), ("copy", copy_glyph), ("target", target_glyph)):
        for look, suffix in ((0, ""), (1, "_hover"), (2, "_off")):
            save_icon(f"action_{name}{suffix}.ico", icon(action_look(glyph, look)))
    kinds = {
        "rgb": kind_glyph((220, 60, 60), "RGB"), "binary": kind_glyph((0, 0, 0), "1"),
        "fft": kind_glyph((120, 40, 150), "FFT"), "hsi": kind_glyph((230, 140, 20), "HSI"),
        "palette": kind_glyph((30, 150, 50), "P"), "grey": kind_glyph((128, 128, 128), "G"),
        "empty": kind_glyph((255, 255, 255), hatched=True),
    }
    for name, draw in kinds.items():
        save_icon(f"kind_{name}.ico", icon(draw))
    save_icon("arrow.ico", icon(arrow))


if __name__ == "__main__":
    main()
