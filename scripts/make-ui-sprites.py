#!/usr/bin/env python3
# Writes the interface's plain shapes (data/resources/UI: circle, ring, crosshair, and the
# vignette a hit flashes round the screen's edge) as white PNGs with soft edges; each image
# tints them with its colour.
#   python3 scripts/make-ui-sprites.py data/resources/UI
import math, struct, zlib, sys

def png(path, size, alpha):
    rows = b''
    for y in range(size):
        rows += b'\x00'
        for x in range(size):
            a = max(0.0, min(1.0, alpha(x + 0.5, y + 0.5)))
            rows += bytes((255, 255, 255, int(round(a * 255))))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def disc(size, radius):
    c = size / 2
    return lambda x, y: radius - math.hypot(x - c, y - c) + 0.5

def ring(size, outer, inner):
    c = size / 2
    def a(x, y):
        d = math.hypot(x - c, y - c)
        return min(outer - d + 0.5, d - inner + 0.5)
    return a

def crosshair(size):
    c = size / 2
    arm, gap, half = size * 0.42, size * 0.14, size * 0.035
    def a(x, y):
        dx, dy = abs(x - c), abs(y - c)
        best = 0.0
        # four ticks leaving a gap round the centre
        if dy <= half + 0.5 and gap <= dx <= arm:
            best = max(best, min(half - dy + 0.5, dx - gap + 0.5, arm - dx + 0.5))
        if dx <= half + 0.5 and gap <= dy <= arm:
            best = max(best, min(half - dx + 0.5, dy - gap + 0.5, arm - dy + 0.5))
        return best
    return a

def vignette(size):
    # Clear in the middle, so a hit never hides what is ahead; full at the corners.
    c = size / 2
    def a(x, y):
        d = math.hypot((x - c) / c, (y - c) / c) / math.sqrt(2)
        t = max(0.0, min(1.0, (d - 0.3) / 0.6))
        return t * t * (3 - 2 * t)
    return a

out = sys.argv[1]
png(out + '/circle.png', 128, disc(128, 62))
png(out + '/ring.png', 128, ring(128, 62, 52))
png(out + '/crosshair.png', 64, crosshair(64))
png(out + '/vignette.png', 128, vignette(128))
