"""What the tool bar image scripts share: their two colours and a strip of
20 x 20 cells, one drawing each, saved as a bitmap."""
from PIL import Image, ImageDraw

INK = (0, 0, 128)
MARK = (192, 0, 0)


def strip(drawings, name):
    image = Image.new("RGB", (20 * len(drawings), 20), (192, 192, 192))
    for i, draw in enumerate(drawings):
        cell = Image.new("RGB", (20, 20), (192, 192, 192))
        draw(ImageDraw.Draw(cell))
        image.paste(cell, (20 * i, 0))
    image.save(name)
