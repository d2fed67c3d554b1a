#!/usr/bin/env python3
"""Gathers THIRD-PARTY.txt for the Windows zip from what went into Bytrow.exe.

    third_party.py MAP QT_LICENCES QT_PREFIX OUT

MAP is the linker's map of Bytrow.exe (-Wl,-Map): every archive member and
object file it took. QT_LICENCES is qtbase's source as scripts/setup-windows.sh
keeps it: its qt_attribution.json files, its licence files and files.txt,
the list of every file of the source; QT_PREFIX is where the Windows Qt is
installed. Each linked file is given to one part:
Bytrow's own objects; Qt (qtbase's modules and plugins) and each third-party
part bundled in it whose sources went in, as its qt_attribution.json names
it; the GCC runtime (libstdc++, libgcc); winpthreads; the mingw-w64 runtime.
A linked file that belongs to no part stops the build. The licence texts come
from the sources: qtbase's licence files, and Debian's copyright files of the
MinGW-w64 packages the runtime is from. Lines end with CR LF, for Notepad.
"""
import json
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
QT_LICENCE_IDS = ("LGPL-3.0-only", "GPL-2.0-only", "GPL-3.0-only", "Qt-GPL-exception-1.0")
MODULE_ARCHIVES = {"qtcore": "libQt6Core.a", "qtgui": "libQt6Gui.a", "qtwidgets": "libQt6Widgets.a"}
# Parts for other systems, or for what the Windows Qt is built without
# (scripts/setup-windows.sh: no JPEG, OpenGL, Vulkan, network, D-Bus).
NOT_IN_THIS_BUILD = re.compile(r"android|qeventdispatcher_cf|wasm|cocoa|xcb|wayland|forkfd|libjpeg|opengl|vulkan|Vulkan|dbus|network|testlib|gradle|cmake|tests/|util/")
GCC_COPYRIGHT = "/usr/share/doc/gcc-mingw-w64-base/copyright"
MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-x86-64-dev/copyright"


def fail(message):
    sys.exit("third_party.py: " + message)


def linked_files(map_path):
    """The archives with the members taken from each, and the object files."""
    members = {}
    objects = set()
    member_line = re.compile(r"^(\S+\.a)\(([^)]+)\)")
    load_line = re.compile(r"^LOAD (\S+)$")
    with open(map_path, encoding="latin-1") as lines:
        for line in lines:
            found = member_line.match(line)
            if found:
                members.setdefault(os.path.normpath(found.group(1)), set()).add(found.group(2))
                continue
            found = load_line.match(line)
            if found and not found.group(1).endswith(".a") and found.group(1) != "dll":
                objects.add(os.path.normpath(found.group(1)))
    return members, objects


def attributions(qt):
    """Every entry of qtbase's qt_attribution.json files, with its folder."""
    entries = []
    for folder, _, names in os.walk(qt):
        if "qt_attribution.json" not in names:
            continue
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as text:
            # Qt's files hold line breaks inside their strings.
            data = json.loads(text.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            entries.append((os.path.relpath(folder, qt), entry))
    return sorted(entries, key=lambda pair: (pair[0], pair[1].get("Id", "")))


def entry_sources(folder, entry, source_files):
    """The compiled sources an entry covers, paths in the source tree."""
    named = entry.get("Files") or entry.get("Path")
    items = named.split() if isinstance(named, str) else (named or ["."])
    sources = set()
    for item in items:
        path = os.path.normpath(os.path.join(folder, item))
        if path.endswith(SOURCE_SUFFIXES):
            sources.add(path)
        else:
            prefix = path + "/"
            sources.update(f for f in source_files if f.startswith(prefix) and f.endswith(SOURCE_SUFFIXES))
    return sources


def read(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read().rstrip("\n")


def main():
    if len(sys.argv) != 5:
        fail("usage: third_party.py MAP QT_LICENCES QT_PREFIX OUT")
    map_path, qt, qt_prefix, out = sys.argv[1:]
    qt_prefix = os.path.realpath(qt_prefix) + "/"
    members, objects = linked_files(map_path)
    with open(os.path.join(qt, "files.txt"), encoding="utf-8") as listing:
        source_files = [line.strip() for line in listing if line.strip()]
    qt_version = read(os.path.join(qt, "version.txt"))

    # Each linked file goes to a part by where it lies.
    parts = {"bytrow": set(), "qt": set(), "gcc": set(), "winpthreads": set(), "mingw": set()}
    qt_members = set()
    for path in sorted(set(members) | objects):
        name = os.path.basename(path)
        if not os.path.isabs(path):
            parts["bytrow"].add(name)
        elif os.path.realpath(path).startswith(qt_prefix):
            parts["qt"].add(name)
            qt_members.update(members.get(path, ()))
        elif path.startswith("/usr/lib/gcc/x86_64-w64-mingw32/"):
            parts["gcc"].add(name)
        elif path.startswith("/usr/x86_64-w64-mingw32/lib/") and name in ("libwinpthread.a", "libpthread.a"):
            parts["winpthreads"].add(name)
        elif path.startswith("/usr/x86_64-w64-mingw32/lib/"):
            parts["mingw"].add(name)
        else:
            fail(f"{path} went into Bytrow.exe and belongs to no part THIRD-PARTY.txt knows")

    # Every object the Qt archives linked from hold, taken or not.
    built = set()
    for path in members:
        if os.path.basename(path) in parts["qt"]:
            listing = subprocess.run(["x86_64-w64-mingw32-ar", "t", path], check=True, capture_output=True, text=True)
            built.update(listing.stdout.split())
    linked_modules = {m for m, archive in MODULE_ARCHIVES.items() if archive in parts["qt"]}
    # A bundled part is in the exe when an object of its sources is. A part
    # whose sources Qt builds into its own files (#include) or that is data
    # or headers has no object of its own: it is named when its module is
    # linked, unless it serves a system or feature this build has not.
    bundled = []
    for folder, entry in attributions(qt):
        sources = entry_sources(folder, entry, source_files)
        objects_of = {os.path.basename(s) + ".obj" for s in sources}
        if objects_of & built:
            taken = sorted({os.path.basename(s) for s in sources if os.path.basename(s) + ".obj" in qt_members})
            how = "Linked from: " + ", ".join(taken)
            if not (entry.get("Files") or entry.get("Path")):
                how += " (its folder's sources in the exe)"
        elif entry.get("QDocModule") in linked_modules and not NOT_IN_THIS_BUILD.search(folder + "/" + entry.get("Id", "")):
            taken = ["(within " + MODULE_ARCHIVES[entry["QDocModule"]] + ")"]
            how = "Built into " + MODULE_ARCHIVES[entry["QDocModule"]] + " with the Qt sources that use it"
        else:
            continue
        bundled.append((folder, entry, how, objects_of & qt_members))
    # Every Qt archive of a bundled library must have found its part.
    for archive in sorted(parts["qt"]):
        if archive.startswith("libQt6Bundled"):
            taken = members.get(next(p for p in members if p.endswith("/" + archive)), set())
            named = set()
            for _, _, _, objects_taken in bundled:
                named.update(objects_taken)
            if not taken & named:
                fail(f"{archive} went into Bytrow.exe but no qt_attribution.json names its sources")

    text = []
    add = text.append
    add("Bytrow.exe: the parts linked into it and their licences")
    add("========================================================")
    add("")
    add("Bytrow is free software under the GNU General Public License, version 3")
    add("or later (LICENSE.txt). Bytrow.exe is Bytrow linked statically with the")
    add("parts below, each named as its sources name it, with the files the")
    add("linker took from it; their licence texts follow the list.")
    add("")
    add(f"1. Qt {qt_version}, qtbase: Qt Core, Qt Gui, Qt Widgets and the plugins linked")
    add("   in (the Windows and offscreen platforms, the Windows Vista style, image")
    add("   formats). Licence: LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only;")
    add("   Bytrow takes it under the GPL, version 3. Copyright (C) The Qt Company Ltd.")
    add("   and other contributors. Source: https://download.qt.io/ and Debian's")
    add("   qt6-base source package.")
    add(f"   Linked: {', '.join(sorted(parts['qt']))}")
    number = 2
    for folder, entry, sources, _ in bundled:
        add("")
        version = f" {entry['Version']}" if entry.get("Version") else ""
        add(f"{number}. {entry.get('Name', entry.get('Id'))}{version} (bundled in Qt: {folder}, id {entry.get('Id')})")
        add(f"   Licence: {entry.get('LicenseId', '')} ({entry.get('License', '')})")
        for line in str(entry.get("Copyright", "")).splitlines():
            add(f"   {line.strip()}")
        if entry.get("QtUsage"):
            add(f"   {entry['QtUsage']}")
        add(f"   {sources}")
        number += 1
    add("")
    add(f"{number}. The GCC runtime libraries (libstdc++, libgcc) of the MinGW-w64 GCC:")
    add("   GPL-3.0-or-later WITH GCC-exception-3.1 (the GCC Runtime Library")
    add("   Exception), which lets a program be linked with them under its own terms.")
    add(f"   Linked: {', '.join(sorted(parts['gcc']))}")
    number += 1
    add("")
    add(f"{number}. winpthreads, the POSIX threads of MinGW-w64: MIT and BSD-3-Clause.")
    add(f"   Linked: {', '.join(sorted(parts['winpthreads']))}")
    number += 1
    add("")
    add(f"{number}. The mingw-w64 runtime (its C run-time start-up, its extensions and its")
    add("   import libraries of Windows' own DLLs): ZPL-2.1 and public domain, some")
    add("   files under the permissive licences its copyright file lists.")
    add(f"   Linked: {', '.join(sorted(parts['mingw']))}")
    add("")

    def licence(title, body):
        add("")
        add("-" * 78)
        add(title)
        add("-" * 78)
        add("")
        add(body)

    for licence_id in QT_LICENCE_IDS:
        licence(f"Qt: {licence_id}", read(os.path.join(qt, "LICENSES", licence_id + ".txt")))
    for folder, entry, _, _ in bundled:
        files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile") else [])
        if not files:
            # A part in the public domain has no text to give.
            licence(f"{entry.get('Name', entry.get('Id'))}: {entry.get('License', 'no licence file')}",
                str(entry.get("Copyright", "")))
        for name in files:
            path = os.path.normpath(os.path.join(qt, folder, name))
            if not os.path.isfile(path):
                fail(f"the licence file {path} of {entry.get('Id')} is not in the source")
            licence(f"{entry.get('Name', entry.get('Id'))}: {os.path.relpath(path, qt)}", read(path))
    licence("The GCC runtime libraries: Debian's copyright file of gcc-mingw-w64", read(GCC_COPYRIGHT))
    licence("winpthreads and the mingw-w64 runtime: Debian's copyright file of mingw-w64", read(MINGW_COPYRIGHT))

    with open(out, "w", encoding="utf-8", newline="\r\n") as result:
        result.write("\n".join(text) + "\n")


main()
