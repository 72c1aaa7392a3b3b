#!/usr/bin/env python3
"""Draws the main window's pictures as PNG files: the tool-button pictures on magenta (the
transparent colour), the application icon with an alpha channel and the rotate cursor.
Run from this folder; the PNGs are kept in git, so the build does not need this script."""
import math
import struct
import zlib

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width, height, background, samples=1):
        self.width, self.height, self.samples = width, height, samples
        self.pixels = [[background] * (width * samples) for _ in range(height * samples)]

    def paint(self, inside, colour):
        """Sets every sample whose centre (in picture pixels) `inside` accepts."""
        s = self.samples
        for y in range(self.height * s):
            for x in range(self.width * s):
                if inside((x + 0.5) / s, (y + 0.5) / s):
                    self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self.paint(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def disc(self, cx, cy, r, colour):
        self.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r0, r1, colour, keep=lambda a: True):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            return r0 <= d <= r1 and keep(math.degrees(math.atan2(y - cy, x - cx)) % 360)
        self.paint(inside, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        self.paint(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        self.paint(inside, colour)

    def glyph(self, rows, x0, y0, colour):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    self.rect(x0 + dx, y0 + dy, x0 + dx + 1, y0 + dy + 1, colour)

    def save(self, path):
        s = self.samples
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                if s == 1:
                    raw.extend(self.pixels[y][x])
                    continue
                total = [0, 0, 0, 0]
                for sy in range(s):
                    for sx in range(s):
                        p = self.pixels[y * s + sy][x * s + sx]
                        total[0] += p[0] * p[3]
                        total[1] += p[1] * p[3]
                        total[2] += p[2] * p[3]
                        total[3] += p[3]
                alpha = total[3] / (s * s)
                if total[3] == 0:
                    raw.extend((0, 0, 0, 0))
                else:
                    raw.extend((round(total[0] / total[3]), round(total[1] / total[3]),
                                round(total[2] / total[3]), round(alpha)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as out:
            out.write(png)


GREEN = (40, 160, 40, 255)
DARK_GREEN = (20, 100, 20, 255)
ORANGE = (240, 120, 0, 255)
FRAME = (60, 60, 70, 255)
SKY = (120, 180, 240, 255)
HILL = (70, 150, 60, 255)
SUN = (250, 210, 40, 255)
YELLOW = (240, 200, 80, 255)
DARK_YELLOW = (180, 140, 40, 255)
RED = (210, 30, 30, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
GREY = (120, 120, 130, 255)
BLUE = (40, 90, 200, 255)


def picture(c, x0, y0, x1, y1):
    """A framed little landscape photo."""
    c.rect(x0, y0, x1, y1, FRAME)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, SKY)
    c.polygon([(x0 + 1, y1 - 1), (x0 + (x1 - x0) * 0.4, y0 + (y1 - y0) * 0.45),
               (x0 + (x1 - x0) * 0.7, y1 - 1)], HILL)
    c.disc(x1 - (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.3, (y1 - y0) * 0.13, SUN)


def arrow(c, cx, top, bottom, up, colour):
    head = 5
    if up:
        c.polygon([(cx, top), (cx - head, top + head), (cx + head, top + head)], colour)
        c.rect(cx - 2, top + head - 0.5, cx + 2, bottom, colour)
    else:
        c.polygon([(cx, bottom), (cx - head, bottom - head), (cx + head, bottom - head)], colour)
        c.rect(cx - 2, top, cx + 2, bottom - head + 0.5, colour)


def add_picture():
    c = Canvas(24, 24, MAGENTA)
    c.rect(1, 5, 9, 8, DARK_YELLOW)
    c.rect(1, 7, 17, 19, YELLOW)
    c.rect(1, 18, 17, 19, DARK_YELLOW)
    picture(c, 6, 2, 19, 12)
    c.rect(15, 12, 24, 15, GREEN)
    c.rect(18, 9, 21, 18, GREEN)
    return c


def remove_picture():
    c = Canvas(24, 24, MAGENTA)
    picture(c, 1, 3, 19, 17)
    c.line(13, 12, 22, 21, 3, ORANGE)
    c.line(22, 12, 13, 21, 3, ORANGE)
    return c


def move_picture(up):
    c = Canvas(24, 24, MAGENTA)
    picture(c, 1, 5, 17, 19)
    arrow(c, 18.5, 2, 22, up, GREEN)
    return c


def options_picture():
    c = Canvas(24, 24, MAGENTA)
    picture(c, 1, 2, 19, 16)
    c.line(9, 22, 18, 13, 3, GREY)
    c.disc(19, 12, 4, GREY)
    c.disc(21, 10, 2, MAGENTA)
    return c


def publish_picture():
    c = Canvas(24, 24, MAGENTA)
    c.disc(13, 11, 10, BLUE)
    c.ring(13, 11, 9, 10, DARK_GREEN)
    c.polygon([(8, 5), (13, 4), (15, 8), (11, 12), (7, 10)], HILL)
    c.polygon([(15, 13), (20, 12), (19, 18), (16, 19)], HILL)
    picture(c, 1, 13, 12, 22)
    return c


A = [".##.", "#..#", "#..#", "####", "#..#", "#..#"]
Z = ["####", "...#", "..#.", ".#..", "#...", "####"]


def sort_picture():
    c = Canvas(26, 26, MAGENTA)
    arrow(c, 6, 1, 12, True, GREEN)
    arrow(c, 6, 14, 25, False, GREEN)
    c.glyph(A, 15, 3, DARK_GREEN)
    c.glyph(Z, 15, 16, DARK_GREEN)
    return c


def stop_picture():
    c = Canvas(26, 26, MAGENTA)
    c.disc(13, 13, 12, RED)
    c.rect(6, 11, 20, 15, WHITE)
    return c


def icon(size):
    s = size / 32
    c = Canvas(size, size, CLEAR, samples=4)
    c.rect(2 * s, 11 * s, 30 * s, 28 * s, (50, 50, 60, 255))
    c.rect(6 * s, 7 * s, 14 * s, 11 * s, (50, 50, 60, 255))
    c.rect(23 * s, 8 * s, 28 * s, 11 * s, (200, 200, 200, 255))
    c.disc(16 * s, 19.5 * s, 7.5 * s, (220, 220, 230, 255))
    c.disc(16 * s, 19.5 * s, 6.3 * s, BLUE)
    c.polygon([(11 * s, 16 * s), (15 * s, 14.5 * s), (17 * s, 18 * s), (13 * s, 21 * s)], HILL)
    c.polygon([(17 * s, 21 * s), (21 * s, 20 * s), (19 * s, 25 * s)], HILL)
    c.ring(16 * s, 19.5 * s, 2 * s, 6.3 * s, (150, 200, 250, 255),
           keep=lambda a: 85 <= a <= 95 or 265 <= a <= 275)
    return c


def rotate_cursor():
    c = Canvas(32, 32, CLEAR)
    # A circular arrow, three quarters round, its head at the top pointing right; black with a
    # white outline so it shows on any picture. The hot spot is (1, 1).
    keep = lambda a: not (255 <= a <= 345)
    c.ring(15, 16, 6, 12, WHITE, keep)
    c.polygon([(14, 0), (24, 5), (14, 12)], WHITE)
    c.rect(0, 0, 3, 3, WHITE)
    c.ring(15, 16, 7.5, 10.5, BLACK, keep)
    c.polygon([(15, 1.5), (22, 5), (15, 10)], BLACK)
    c.rect(1, 1, 2, 2, BLACK)
    return c


if __name__ == "__main__":
    add_picture().save("add.png")
    remove_picture().save("remove.png")
    sort_picture().save("sort.png")
    move_picture(True).save("up.png")
    move_picture(False).save("down.png")
    options_picture().save("options.png")
    publish_picture().save("publish.png")
    stop_picture().save("stop.png")
    icon(32).save("albavis-32.png")
    icon(16).save("albavis-16.png")
    rotate_cursor().save("rotate-cursor.png")
