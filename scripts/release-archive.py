#!/usr/bin/env python3
"""Writes a release folder as a zip that is the same, byte for byte, whenever the same files go in.

Usage: release-archive.py <folder> <name in the archive> <time stamp, Unix seconds> <zip file>

Writes <folder>/SHA256SUMS (the SHA-256 of every other file, "<hash>  <path>" sorted by path), then the zip:
every entry under "<name in the archive>/", in sorted order, stamped with the given time (UTC), with fixed
permissions and no extra fields; and <zip file>'s own SHA256SUMS line beside it, in the zip's folder.
"""
import hashlib
import os
import sys
import time
import zipfile

SUMS = "SHA256SUMS"


def files_below(folder):
    found = []
    for parent, dirs, names in os.walk(folder):
        dirs.sort()
        for name in names:
            path = os.path.join(parent, name)
            found.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return sorted(found)


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def write_sums(folder, names, target):
    lines = "".join(f"{sha256_of(os.path.join(folder, name))}  {name}\n" for name in names)
    with open(target, "w", encoding="ascii", newline="\n") as f:
        f.write(lines)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    folder, top, stamp, zip_path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    names = [name for name in files_below(folder) if name != SUMS]
    write_sums(folder, names, os.path.join(folder, SUMS))
    # Zip times are local DOS times with no zone: the UTC time is written, and never before 1980.
    date_time = time.gmtime(max(stamp, 315532800))[:6]
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name in sorted(names + [SUMS]):
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so the permission bits below are read
            executable = name.lower().endswith(".exe")
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    write_sums(os.path.dirname(os.path.abspath(zip_path)), [os.path.basename(zip_path)],
               os.path.join(os.path.dirname(os.path.abspath(zip_path)), SUMS))


if __name__ == "__main__":
    main()
