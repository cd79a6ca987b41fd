#!/usr/bin/python3
"""Draws the program's artwork into ui/artwork/.

    /usr/bin/python3 scripts/make_artwork.py      (Debian: python3-pil, fonts-liberation)

- banner.jpg: 568 x 310, progressive JPEG, JFIF 1.01, YCbCr 2x2 sampling, 105 dpi;
- glyph_*.bmp: 32 x 16, 16 colours; normal image left, disabled image right,
  olive bottom-left pixel (the transparent colour);
- mainicon.bmp: 32 x 32, 16 colours, and zemitron-kalkulator.png for the icon theme.

The output is the same on every run: drawing uses no randomness or clock.
"""
import os
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "ui", "artwork")
FONTS = "/usr/share/fonts/truetype/liberation"

# The 16 colours of the classic palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, GREY, SILVER, WHITE = 0, 3, 8, 7, 15
RED, BLUE, YELLOW, CYAN, NAVY = 9, 12, 11, 14, 4


def font(name, size):
    return ImageFont.truetype(os.path.join(FONTS, name), size)


def write_bmp4(path, width, height, pixels):
    """A 4-bit (16-colour) Windows bitmap, rows bottom-up, padded to 4 bytes."""
    row_bytes = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(width):
            v = pixels[y][x]
            if x % 2 == 0:
                row[x // 2] |= v << 4
            else:
                row[x // 2] |= v
        data += row
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 3780, 3780, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


class Canvas:
    def __init__(self, width, height, fill):
        self.w, self.h = width, height
        self.p = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    self.set(x, y, c)
                if ring is not None and (r - 1) ** 2 < d <= r * r:
                    self.set(x, y, ring)


def glyph_program_window(c):
    """A small program window with text marks, a cyan field and a bar chart."""
    c.frame(0, 1, 15, 14, BLACK)
    c.rect(1, 2, 14, 13, WHITE)
    c.rect(1, 2, 14, 3, NAVY)
    for y in (5, 7):
        c.rect(2, y, 6, y, BLACK)
    c.rect(2, 9, 6, 11, CYAN)
    c.rect(8, 12, 14, 12, BLACK)   # axis
    c.rect(9, 6, 10, 11, RED)
    c.rect(12, 8, 13, 11, BLUE)


def glyph_dosing_system(c):
    """A black circle holding a red square, a yellow cross in a ring and a blue triangle."""
    c.disc(7.5, 7.5, 7.5, SILVER, ring=BLACK)
    c.rect(3, 3, 6, 6, RED)
    c.disc(10.5, 4.5, 2.6, YELLOW, ring=BLACK)
    c.set(10, 4, BLACK), c.set(11, 5, BLACK)
    for x in range(9, 13):
        c.set(x, 4, YELLOW)
    for y in range(3, 7):
        c.set(10, y, YELLOW)
    for i in range(4):
        c.rect(7 - i, 8 + i, 8 + i, 8 + i, BLUE)
    c.rect(4, 12, 11, 12, BLACK)


def glyph_sigma(c):
    """A black summation sign, 11 pixels wide and 13 high."""
    x0, y0 = 2, 1
    c.rect(x0, y0, x0 + 10, y0 + 1, BLACK)            # top bar
    c.rect(x0, y0 + 11, x0 + 10, y0 + 12, BLACK)      # bottom bar
    c.set(x0 + 10, y0 + 2, BLACK)
    c.set(x0 + 10, y0 + 10, BLACK)
    for i in range(5):                                # the two diagonals
        c.rect(x0 + 1 + i, y0 + 2 + i, x0 + 2 + i, y0 + 2 + i, BLACK)
        c.rect(x0 + 1 + i, y0 + 10 - i, x0 + 2 + i, y0 + 10 - i, BLACK)


def make_glyph(name, draw):
    normal = Canvas(16, 16, OLIVE)
    draw(normal)
    sheet = Canvas(32, 16, OLIVE)
    for y in range(16):
        for x in range(16):
            sheet.p[y][x] = normal.p[y][x]
            # Disabled image: the shapes in grey with a white edge below right.
            if normal.p[y][x] != OLIVE:
                sheet.set(16 + x + 1, y + 1, WHITE)
    for y in range(16):
        for x in range(16):
            if normal.p[y][x] != OLIVE:
                sheet.p[y][16 + x] = GREY
    sheet.p[15][0] = OLIVE  # the transparent colour stands bottom left
    write_bmp4(os.path.join(OUT, name), 32, 16, sheet.p)


def make_icon():
    c = Canvas(32, 32, NAVY)
    c.frame(0, 0, 31, 31, BLACK)
    c.disc(15.5, 14, 11, CYAN, ring=WHITE)            # a drop of water
    for y in range(2, 8):
        c.rect(15 - (y - 2) // 2, y, 16 + (y - 2) // 2, y, CYAN)
    c.rect(9, 12, 22, 14, WHITE)                      # the Z
    c.rect(9, 22, 22, 24, WHITE)
    for i in range(8):
        c.rect(20 - i * 10 // 7 - 1, 15 + i, 21 - i * 10 // 7, 15 + i, WHITE)
    c.rect(4, 28, 27, 29, YELLOW)
    write_bmp4(os.path.join(OUT, "mainicon.bmp"), 32, 32, c.p)
    # The same picture for the desktop's icon theme.
    Image.open(os.path.join(OUT, "mainicon.bmp")).convert("RGB").save(os.path.join(OUT, "zemitron-kalkulator.png"))


def make_banner():
    img = Image.new("RGB", (568, 310), (236, 236, 236))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 567, 309], outline=(160, 160, 160))
    # The maker's logo: a blue drop over three waves.
    d.ellipse([28, 40, 108, 120], fill=(30, 90, 170))
    d.polygon([(68, 10), (38, 62), (98, 62)], fill=(30, 90, 170))
    d.ellipse([50, 62, 86, 98], fill=(236, 236, 236))
    for i, y in enumerate((132, 144, 156)):
        d.arc([24, y - 8, 66, y + 8], 200, 340, fill=(30, 90, 170), width=3)
        d.arc([66, y - 8, 108, y + 8], 200, 340, fill=(30, 90, 170), width=3)
    d.text((130, 26), "ZEMITRON", font=font("LiberationSans-Bold.ttf", 54), fill=(20, 60, 130))
    d.text((132, 88), "KALKULATOR", font=font("LiberationSans-Bold.ttf", 30), fill=(60, 60, 60))
    d.text((132, 128), "Dezinfekcija vode natrijum hipohloritom",
           font=font("LiberationSans-Regular.ttf", 18), fill=(60, 60, 60))
    d.line([24, 190, 544, 190], fill=(160, 160, 160), width=1)
    small = font("LiberationSans-Regular.ttf", 16)
    d.text((24, 204), "Primer Vodotehnika d.o.o.", font=font("LiberationSans-Bold.ttf", 17), fill=(20, 60, 130))
    d.text((24, 230), "Ulica Primera 1, 11000 Grad", font=small, fill=(50, 50, 50))
    d.text((24, 252), "tel. +000 00 000 0000", font=small, fill=(50, 50, 50))
    d.text((300, 230), "www.example.com", font=small, fill=(50, 50, 50))
    d.text((300, 252), "info@example.com", font=small, fill=(50, 50, 50))
    img.save(os.path.join(OUT, "banner.jpg"), "JPEG", quality=88, progressive=True,
             subsampling=2, dpi=(105, 105), optimize=True)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    make_glyph("glyph_hkalkulator.bmp", glyph_program_window)
    make_glyph("glyph_dskalk.bmp", glyph_dosing_system)
    make_glyph("glyph_izracunaj.bmp", glyph_sigma)
    make_icon()
    make_banner()
