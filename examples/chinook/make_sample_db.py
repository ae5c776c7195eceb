#!/usr/bin/env python3
"""Builds the sample application's database from the public Chinook script.

Usage: make_sample_db.py [--unchanged] CHINOOK_SQL OUTPUT_DB

The Chinook script is run as it is; then the Employee table gains a long binary
Photo column (a Windows bitmap per employee, drawn here) and a memo column of rich
text notes, so that the image and rich edit controls have real data to show.
With --unchanged the database holds the script's tables only: the tests' copy of
the public sample, whose tables and row counts they check.
"""
import os
import sqlite3
import struct
import sys


def bitmap(width, height, seed):
    """A 24-bit bottom-up Windows BMP: a gradient background with a coloured badge."""
    row_size = (width * 3 + 3) & ~3
    pixels = bytearray()
    hue = [(200, 80, 60), (60, 140, 200), (80, 170, 90), (190, 160, 50),
           (150, 90, 180), (60, 170, 170), (200, 110, 150), (120, 120, 120)][seed % 8]
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r = 230 - y * 60 // height
            g = 230 - y * 40 // height
            b = 240 - x * 30 // width
            cx, cy = x - width // 2, y - height * 2 // 5
            if cx * cx + cy * cy < (width // 4) ** 2:          # head
                r, g, b = hue
            elif y > height * 3 // 5 and abs(cx) < width // 3:  # shoulders
                r, g, b = (c * 3 // 4 for c in hue)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - width * 3)
        pixels += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + bytes(pixels)


def rtf_escape(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 128:
            out.append(ch)
        else:
            out.append("\\u%d?" % (code if code < 32768 else code - 65536))
    return "".join(out)


def notes(first, last, title, city):
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
            "{\\colortbl ;\\red0\\green0\\blue128;\\red160\\green0\\blue0;}"
            "\\pard\\f0\\fs20{\\b %s %s}\\par "
            "\\pard\\fs20 Works as {\\cf1\\i %s} in {\\cf2 %s}.\\par }"
            % (rtf_escape(first), rtf_escape(last), rtf_escape(title), rtf_escape(city)))


def add_employee_media(db):
    """A photo and rich-text notes for every employee, in two new columns."""
    db.execute("ALTER TABLE Employee ADD COLUMN Photo LONGBINARY")
    db.execute("ALTER TABLE Employee ADD COLUMN Notes MEMO")
    rows = db.execute("SELECT EmployeeId, FirstName, LastName, Title, City FROM Employee").fetchall()
    for emp_id, first, last, title, city in rows:
        db.execute("UPDATE Employee SET Photo = ?, Notes = ? WHERE EmployeeId = ?",
                   (bitmap(64, 72, emp_id), notes(first, last, title or "", city or ""), emp_id))


def main():
    args = sys.argv[1:]
    unchanged = args[:1] == ["--unchanged"]
    if unchanged:
        args = args[1:]
    if len(args) != 2:
        sys.exit("usage: make_sample_db.py [--unchanged] CHINOOK_SQL OUTPUT_DB")
    source, target = args
    tmp = target + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    with open(source, encoding="utf-8-sig") as f:
        script = f.read()
    db = sqlite3.connect(tmp)
    db.executescript(script)
    if not unchanged:
        add_employee_media(db)
    db.commit()
    db.close()
    os.replace(tmp, target)

if __name__ == "__main__":
    main()
