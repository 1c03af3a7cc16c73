#!/usr/bin/env python3
# Writes the interface's plain shapes (data/resources/UI: circle, ring, crosshair, the
# vignette a hit flashes round the screen's edge, and the menu's pictures: cash, medal,
# lock, play, grenade, armour, a choice button and the same chosen (a tick at its left), the mission rating stars0..stars3, the ridge, the emblem,
# the glow of the fire and the hazard stripes) as white PNGs with soft edges; each image tints them with its
# colour.
#   python3 scripts/make-ui-sprites.py data/resources/UI
import math, struct, zlib, sys

def png(path, size, alpha, height=None):
    width, height = size, height if height is not None else size
    rows = b''
    for y in range(height):
        rows += b'\x00'
        for x in range(width):
            a = max(0.0, min(1.0, alpha(x + 0.5, y + 0.5)))
            rows += bytes((255, 255, 255, int(round(a * 255))))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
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


def polygon_alpha(points, x, y):
    """Signed distance-ish coverage of a convex or star polygon by the even-odd rule,
    softened by the distance to the nearest edge."""
    inside = False
    best = 1e9
    n = len(points)
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)))
    return 0.5 + best if inside else 0.5 - best

def star_points(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def stars(lit, width=192, height=64):
    # Three stars side by side: the first `lit` filled, the others drawn as outlines.
    shapes = []
    for k in range(3):
        cx = width * (k + 0.5) / 3
        outer = star_points(cx, height / 2 + 2, 29, 12)
        hole = star_points(cx, height / 2 + 2, 22, 8)
        shapes.append((outer, None if k < lit else hole))
    def a(x, y):
        best = 0.0
        for outer, hole in shapes:
            v = polygon_alpha(outer, x, y)
            if hole is not None:
                v = min(v, 1 - polygon_alpha(hole, x, y))
            best = max(best, v)
        return best
    return a

def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)

def minus(shape, hole):
    return lambda x, y: min(shape(x, y), 1 - hole(x, y))

def box(x0, y0, x1, y1, r=0.0):
    def a(x, y):
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return r - math.hypot(dx, dy) + 0.5
    return a

def circle_at(cx, cy, radius):
    return lambda x, y: radius - math.hypot(x - cx, y - cy) + 0.5

def cash(size):
    # A banknote with a round seal in the middle.
    s = size
    note = box(s * 0.06, s * 0.24, s * 0.94, s * 0.76, s * 0.06)
    frame = box(s * 0.13, s * 0.31, s * 0.87, s * 0.69, s * 0.03)
    return union(minus(note, frame), circle_at(s / 2, s / 2, s * 0.13),
                 box(s * 0.2, s * 0.46, s * 0.28, s * 0.54), box(s * 0.72, s * 0.46, s * 0.8, s * 0.54))

def medal(size):
    # A star on a round medal hanging from a ribbon.
    s = size
    disc_ = circle_at(s / 2, s * 0.62, s * 0.3)
    star = lambda x, y: polygon_alpha(star_points(s / 2, s * 0.63, s * 0.2, s * 0.085), x, y)
    ribbon = lambda x, y: polygon_alpha([(s * 0.3, 0), (s * 0.45, 0), (s * 0.55, s * 0.34),
                                         (s * 0.42, s * 0.36)], x, y)
    ribbon2 = lambda x, y: polygon_alpha([(s * 0.55, 0), (s * 0.7, 0), (s * 0.58, s * 0.36),
                                          (s * 0.45, s * 0.34)], x, y)
    return union(minus(disc_, star), ribbon, ribbon2)

def padlock(size):
    s = size
    body = box(s * 0.2, s * 0.44, s * 0.8, s * 0.9, s * 0.06)
    shackle = minus(box(s * 0.3, s * 0.1, s * 0.7, s * 0.56, s * 0.2),
                    box(s * 0.4, s * 0.2, s * 0.6, s * 0.6, s * 0.1))
    keyhole = union(circle_at(s / 2, s * 0.62, s * 0.07), box(s * 0.47, s * 0.62, s * 0.53, s * 0.78))
    return minus(union(body, shackle), keyhole)

def play(size):
    s = size
    tri = lambda x, y: polygon_alpha([(s * 0.36, s * 0.26), (s * 0.76, s * 0.5), (s * 0.36, s * 0.74)],
                                     x, y)
    return union(ring(size, s * 0.48, s * 0.4), tri)

def grenade(size):
    s = size
    body = lambda x, y: s * 0.3 - math.hypot((x - s * 0.5) / 0.85, y - s * 0.6) + 0.5
    grooves = union(*[box(s * 0.18, s * (0.48 + 0.12 * k), s * 0.82, s * (0.5 + 0.12 * k))
                      for k in range(3)])
    return union(minus(body, grooves), box(s * 0.4, s * 0.2, s * 0.6, s * 0.34, s * 0.03),
                 box(s * 0.56, s * 0.18, s * 0.82, s * 0.24, s * 0.02),
                 minus(circle_at(s * 0.3, s * 0.2, s * 0.09), circle_at(s * 0.3, s * 0.2, s * 0.05)))

def armour(size):
    s = size
    vest = lambda x, y: polygon_alpha([(s * 0.2, s * 0.14), (s * 0.38, s * 0.1), (s * 0.5, s * 0.24),
                                       (s * 0.62, s * 0.1), (s * 0.8, s * 0.14), (s * 0.84, s * 0.9),
                                       (s * 0.16, s * 0.9)], x, y)
    return minus(vest, union(box(s * 0.26, s * 0.52, s * 0.46, s * 0.56),
                             box(s * 0.54, s * 0.52, s * 0.74, s * 0.56),
                             box(s * 0.26, s * 0.66, s * 0.46, s * 0.7),
                             box(s * 0.54, s * 0.66, s * 0.74, s * 0.7)))

def ridge(width, height):
    # The skyline of a mountain ridge, solid below it.
    peaks = [(0, 0.75), (0.12, 0.55), (0.22, 0.62), (0.36, 0.2), (0.46, 0.42), (0.58, 0.3),
             (0.7, 0.58), (0.82, 0.45), (1, 0.7)]
    def a(x, y):
        u = x / width
        for (u0, v0), (u1, v1) in zip(peaks, peaks[1:]):
            if u0 <= u <= u1:
                top = (v0 + (v1 - v0) * (u - u0) / (u1 - u0)) * height
                return y - top + 0.5
        return 0.0
    return a

def emblem(size):
    # A ring round a ridge under the sky, with the ridge's snow line cut out.
    c = size / 2
    outer = ring(size, size * 0.48, size * 0.42)
    inside = disc(size, size * 0.38)
    skyline = ridge(size, size)
    def land(x, y):
        return min(inside(x, y), skyline(x, (y - size * 0.38) * 1.6 + size * 0.2))
    return union(outer, land)

def glow(width, height):
    # A soft warm light, strongest in the middle of its lower edge.
    def a(x, y):
        d = math.hypot((x - width / 2) / (width / 2), (height - y) / height)
        t = max(0.0, 1 - d)
        return t * t
    return a

def choice(width, height, taken):
    # A button face; the chosen one has a frame round it and a tick cut out at its left.
    face = box(1, 1, width - 1, height - 1, 6)
    if not taken:
        return face
    frame = minus(face, box(4, 4, width - 4, height - 4, 4))
    inner = box(6, 6, width - 6, height - 6, 3)
    def tick(x, y):
        pts = [(14, 24), (20, 31), (33, 15)]
        best = 0.0
        for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            best = max(best, 2.6 - math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)))
        return best
    return union(frame, minus(inner, tick))

def stripes(width, height):
    # Diagonal hazard stripes that repeat every 16 pixels along the strip.
    def a(x, y):
        t = (x + y) % 16
        return min(t + 0.5, 8.5 - t) if t < 8.5 else 0.0
    return a

out = sys.argv[1]
png(out + '/circle.png', 128, disc(128, 62))
png(out + '/ring.png', 128, ring(128, 62, 52))
png(out + '/crosshair.png', 64, crosshair(64))
png(out + '/vignette.png', 128, vignette(128))
png(out + '/cash.png', 64, cash(64))
png(out + '/medal.png', 64, medal(64))
png(out + '/lock.png', 64, padlock(64))
png(out + '/play.png', 64, play(64))
png(out + '/grenade.png', 64, grenade(64))
png(out + '/armour.png', 64, armour(64))
for lit in range(4):
    png(out + '/stars%d.png' % lit, 192, stars(lit), 64)
png(out + '/ridge.png', 256, ridge(256, 64), 64)
png(out + '/emblem.png', 256, emblem(256))
png(out + '/glow.png', 256, glow(256, 64), 64)
png(out + '/choice.png', 160, choice(160, 44, False), 44)
png(out + '/choiceTaken.png', 160, choice(160, 44, True), 44)
png(out + '/stripes.png', 256, stripes(256, 8), 8)

# Quest board: the tick of a claimed quest.
def tick(size):
    pts = [(size * 0.2, size * 0.52), (size * 0.42, size * 0.74), (size * 0.8, size * 0.28)]
    def a(x, y):
        best = 0.0
        for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            best = max(best, size * 0.07 - math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)))
        return best
    return a

png(out + '/tick.png', 64, tick(64))
