#!/usr/bin/env python3
"""Puts screenshots side by side in one small PNG (for the README), with nothing but the standard library.

  scripts/shot-montage.py OUT.png HEIGHT IN.png [IN.png ...]
  scripts/shot-montage.py --scale K OUT.png IN.png [IN.png ...]
  scripts/shot-montage.py --crop X,Y,W,H[,SCALE] OUT.png IN.png

The first form scales every input to HEIGHT pixels (box filter) and joins them left to right with a gap; the
second scales every input by K, so that screens of one device keep their sizes (a phone turned), centred on
a grey band; the third cuts a rectangle out of one input and enlarges it SCALE times with nearest sampling
(to look at pixels).
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: only 8-bit RGB or RGBA, not interlaced')
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return w, h, rows  # RGB rows


def write_png(path, w, h, rows):
    # RGBA, the form every viewer reads.
    raw = b''.join(b'\x00' + b''.join(r[i:i + 3] + b'\xff' for i in range(0, len(r), 3)) for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def scale_to_height(w, h, rows, th):
    tw = max(1, round(w * th / h))
    out = []
    for ty in range(th):
        y0, y1 = ty * h // th, max(ty * h // th + 1, (ty + 1) * h // th)
        line = bytearray(tw * 3)
        for tx in range(tw):
            x0, x1 = tx * w // tw, max(tx * w // tw + 1, (tx + 1) * w // tw)
            acc, n = [0, 0, 0], 0
            for y in range(y0, y1, max(1, (y1 - y0) // 4)):
                r = rows[y]
                for x in range(x0, x1, max(1, (x1 - x0) // 4)):
                    acc[0] += r[3 * x]
                    acc[1] += r[3 * x + 1]
                    acc[2] += r[3 * x + 2]
                    n += 1
            line[3 * tx:3 * tx + 3] = bytes(v // n for v in acc)
        out.append(bytes(line))
    return tw, th, out


def main(argv):
    if len(argv) >= 4 and argv[0] == '--crop':
        x, y, w, h, *k = (int(v) for v in argv[1].split(','))
        k = k[0] if k else 1
        _, _, rows = read_png(argv[3])
        out = []
        for r in rows[y:y + h]:
            line = b''.join(r[3 * i:3 * i + 3] * k for i in range(x, x + w))
            out += [line] * k
        write_png(argv[2], w * k, h * k, out)
        return
    if len(argv) < 3:
        sys.exit(__doc__)
    gap, band = 12, b'\x2a\x2a\x30'
    if argv[0] == '--scale':
        k, out_path, inputs = float(argv[1]), argv[2], argv[3:]
        pics = []
        for p in inputs:
            w, h, rows = read_png(p)
            pics.append(scale_to_height(w, h, rows, max(1, round(h * k))))
    else:
        out_path, th, inputs = argv[0], int(argv[1]), argv[2:]
        pics = [scale_to_height(*read_png(p), th) for p in inputs]
    height = max(p[1] for p in pics)
    total = sum(p[0] for p in pics) + gap * (len(pics) - 1)
    rows = []
    for y in range(height):
        parts = []
        for i, (w, h, r) in enumerate(pics):
            if i:
                parts.append(band * gap)
            top = (height - h) // 2
            parts.append(r[y - top] if top <= y < top + h else band * w)
        rows.append(b''.join(parts))
    write_png(out_path, total, height, rows)


if __name__ == '__main__':
    main(sys.argv[1:])
