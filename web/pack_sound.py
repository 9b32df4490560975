#!/usr/bin/env python3
"""Makes the page's copies of the generated clips. Ogg Vorbis clips (and
anything but WAV) are copied as they are; a 16-bit WAV becomes 22050 Hz
mono 8-bit mu-law (a quarter of a 44.1 kHz original, decoded by the
browser's Web Audio). Same file names, so the clip list stands as it is.
  pack_sound.py IN_DIR OUT_DIR"""

import os
import shutil
import struct
import sys


def mulaw(s):
    sign = 0x80 if s < 0 else 0
    s = min(abs(s), 32635) + 0x84
    exp, mask = 7, 0x4000
    while exp > 0 and not (s & mask):
        exp -= 1
        mask >>= 1
    return ~(sign | (exp << 4) | ((s >> (exp + 3)) & 0x0F)) & 0xFF


TABLE = bytes(mulaw(v - 32768) for v in range(65536))


def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s: not a WAV file" % path)
    at, fmt, pcm = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            pcm = body
        at += 8 + size + (size & 1)
    if not fmt or pcm is None or fmt[0] != 1 or fmt[5] != 16:
        raise ValueError("%s: not 16-bit PCM" % path)
    channels, rate = fmt[1], fmt[2]
    samples = struct.unpack("<%dh" % (len(pcm) // 2), pcm[:len(pcm) // 2 * 2])
    if channels > 1:  # mixed down to one
        samples = [sum(samples[i:i + channels]) // channels for i in range(0, len(samples), channels)]
    return rate, samples


def write_mulaw(path, rate, samples):
    data = bytes(TABLE[s + 32768] for s in samples)
    fmt = struct.pack("<HHIIHHH", 7, 1, rate, rate, 1, 8, 0)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, len(samples))
    body += b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    os.replace(tmp, path)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        if not name.endswith(".wav"):
            if os.path.isfile(os.path.join(src, name)):
                shutil.copyfile(os.path.join(src, name), os.path.join(dst, name))
            continue
        rate, samples = read_wav(os.path.join(src, name))
        if rate == 44100:  # halved, each pair averaged (a little low-pass on the way)
            samples = [(samples[i] + samples[i + 1]) // 2 for i in range(0, len(samples) - 1, 2)]
            rate = 22050
        write_mulaw(os.path.join(dst, name), rate, samples)
    return 0


if __name__ == "__main__":
    sys.exit(main())
