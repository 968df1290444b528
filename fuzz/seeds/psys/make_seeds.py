#!/usr/bin/env python3
"""Writes the hand-made psys fuzz seeds: an effect without lists, and one with odd numbers (a huge count, a zero
interval, an infinite life, NaN key times and durations, a loop byte of 2). Usage: make_seeds.py OUTPUT_FOLDER"""
import struct
import sys


def effect(count, interval, life, keys, sequences, texture=b""):
    b = struct.pack('<iIffff', count, 0, interval, 1.0, 0.0, 1000.0)
    b += struct.pack('<ffffff', life, 0.5, 1.0, 0.5, 2.0, 0.5)
    b += struct.pack('<ifff', 3, 0.5, 0.0, 1.0)
    b += struct.pack('<I', 2) + struct.pack('<6f', *[0] * 6)
    b += struct.pack('<4f', 0.5, 0.5, 0.0, 3.14)
    b += struct.pack('<6f', 0, 1, 0, 0, -0.5, 0)
    b += struct.pack('<3f', 0.2, 0.1, 0.3)
    b += struct.pack('<I', len(texture)) + texture
    b += struct.pack('<I', len(keys)) + b''.join(struct.pack('<5f', *k) for k in keys)
    b += struct.pack('<I', len(sequences))
    b += b''.join(struct.pack('<I', len(n)) + n + struct.pack('<fB', d, l) for n, d, l in sequences)
    return b


out = sys.argv[1]
with open(out + '/no_lists.psys', 'wb') as f:
    f.write(effect(1, 0.1, 1.0, [], []))
nan = float('nan')
with open(out + '/odd_numbers.psys', 'wb') as f:
    f.write(effect(2000000000, 0.0, float('inf'), [(0.5, 1, 0, 0, 1), (0.5, 0, 1, 0, 1), (nan, 0, 0, 1, 1)],
                   [(b"a", 0.0, 2), (b"b", -1.0, 0), (b"c", nan, 1)], b"tex"))
