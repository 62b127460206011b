#!/usr/bin/env python3
"""Keeps palette pictures premultiplied: no colour of a palette entry may exceed its alpha.

The atlases hold premultiplied alpha, which the renderer blends as one, one minus source alpha, so a fully
transparent entry with a colour would add that colour wherever it lies. A quantiser is free to give transparent
entries any colour; this clamps every entry's red, green and blue to its alpha, in place.
  web_palette.py PNG...
"""
import struct
import sys
import zlib


def clamp(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    chunks = []
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunks.append([kind, data[at + 8:at + 8 + length]])
        at += 12 + length
    kinds = [kind for kind, _ in chunks]
    if b'PLTE' not in kinds:
        return
    palette = bytearray(chunks[kinds.index(b'PLTE')][1])
    alpha = chunks[kinds.index(b'tRNS')][1] if b'tRNS' in kinds else b''
    for entry in range(len(palette) // 3):
        opacity = alpha[entry] if entry < len(alpha) else 255
        for channel in range(3):
            palette[3 * entry + channel] = min(palette[3 * entry + channel], opacity)
    chunks[kinds.index(b'PLTE')][1] = bytes(palette)
    out = bytearray(data[:8])
    for kind, body in chunks:
        out += struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    open(path, 'wb').write(out)


for name in sys.argv[1:]:
    clamp(name)
