#!/usr/bin/env python3
"""Reads the well's cells from a screenshot of the game's window (a binary PPM on stdin) and
prints the well's size, then, when it is shown pixel for pixel, for each disc colour found among them, how many cells have it and how many different
patterns of black and white pixels (outline, outside and symbol) those cells show, then the
number of different patterns over all colours:

    well 400x640
    255,0,0 cells=4 patterns=1
    ...
    all patterns=2

The well is found by its wall: the brightest ring of the wall tiles, (75, 75, 201), lies 14
pixels in from each tile's edge, and the well's top-left tile is the first wall tile."""
import sys

WALL_RING = (75, 75, 201)
TILE = 40


def read_ppm(data):
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def main():
    width, height, pixels = read_ppm(sys.stdin.buffer.read())

    def pixel(x, y):
        i = 3 * (y * width + x)
        return tuple(pixels[i:i + 3])

    ring = [(x, y) for y in range(height) for x in range(width) if pixel(x, y) == WALL_RING]
    if not ring:
        sys.exit("no wall in the picture")
    left = min(x for x, _ in ring) - 14
    top = min(y for _, y in ring) - 14
    # The top wall row and the left wall column, apart from the preview's ring.
    right = max(x for x, y in ring if y < top + TILE) + 15
    bottom = max(y for x, y in ring if x < left + TILE) + 15
    print("well %dx%d" % (right - left, bottom - top))
    if (right - left, bottom - top) != (10 * TILE, 16 * TILE):
        # Stretched, the cells lose or repeat rows and columns of their own.
        return
    by_colour = {}
    for column in range(1, 9):
        for row in range(1, 15):
            x0, y0 = left + TILE * column, top + TILE * row
            # A pixel of the fill in every disc, whatever its symbol.
            fill = pixel(x0 + 20, y0 + 4)
            if fill in ((255, 255, 255), (0, 0, 0)):
                continue
            pattern = tuple(pixel(x0 + x, y0 + y) in ((0, 0, 0), (255, 255, 255))
                            for y in range(TILE) for x in range(TILE))
            by_colour.setdefault(fill, []).append(pattern)
    everything = set()
    for fill, patterns in sorted(by_colour.items()):
        print("%d,%d,%d cells=%d patterns=%d" % (fill + (len(patterns), len(set(patterns)))))
        everything.update(patterns)
    print("all patterns=%d" % len(everything))


main()
