#!/usr/bin/env python3
"""The functions and data the browser build's game must export for the engine's side module.

Usage: web_exports.py SIDE_MODULE OUT_EXPORTS OUT_LIBRARY

The game (the main program) carries SDL and the C and C++ libraries for the engine, which it
opens later with dlopen; the compiler keeps only what the game itself uses unless told what
else to export. This reads the side module's import section, every function and data symbol
the engine takes from the program, and writes them as two JSON lists for the compiler:
OUT_EXPORTS for -sEXPORTED_FUNCTIONS (C names with the leading underscore of the compiler's
convention) and OUT_LIBRARY for -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE (the same names without it,
for the functions that only the compiler's JavaScript library defines, and what SDL's inline
JavaScript calls of that library). A name the engine
exports itself is its own and left out; so are the loader's own globals.
"""
import json
import sys

# Kinds of an import entry (WebAssembly binary format).
FUNC, TABLE, MEMORY, GLOBAL, TAG = 0, 1, 2, 3, 4
# Sections read here.
IMPORT_SECTION, EXPORT_SECTION = 2, 7
# Globals every side module imports from the loader itself, not from the program's code.
LOADER_GLOBALS = {"__memory_base", "__table_base", "__stack_pointer"}
# What SDL's own inline JavaScript (its audio back end) calls of the compiler's library: no
# import names these, and without them the first sound stops the program.
SDL_SCRIPT_NEEDS = ["$autoResumeAudioContext", "$dynCall"]


class Reader:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def byte(self):
        b = self.data[self.at]
        self.at += 1
        return b

    def uleb(self):
        value, shift = 0, 0
        while True:
            b = self.byte()
            value |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return value

    def name(self):
        n = self.uleb()
        s = self.data[self.at:self.at + n].decode("utf-8")
        self.at += n
        return s

    def limits(self):
        flags = self.byte()
        self.uleb()
        if flags & 1:
            self.uleb()


def sections(data):
    if data[:4] != b"\0asm":
        sys.exit("web_exports: not a WebAssembly module")
    r = Reader(data, 8)
    while r.at < len(data):
        kind = r.byte()
        size = r.uleb()
        yield kind, r.at
        r.at += size


def imports_and_exports(data):
    imports, exports = [], set()
    for kind, at in sections(data):
        r = Reader(data, at)
        if kind == IMPORT_SECTION:
            for _ in range(r.uleb()):
                module, field, what = r.name(), r.name(), r.byte()
                if what == FUNC:
                    r.uleb()
                elif what == TABLE:
                    r.byte()
                    r.limits()
                elif what == MEMORY:
                    r.limits()
                elif what == GLOBAL:
                    r.byte()
                    r.byte()
                elif what == TAG:
                    r.byte()
                    r.uleb()
                else:
                    sys.exit(f"web_exports: unknown import kind {what}")
                if what in (FUNC, GLOBAL, TAG):
                    imports.append((module, field))
        elif kind == EXPORT_SECTION:
            for _ in range(r.uleb()):
                exports.add(r.name())
                r.byte()
                r.uleb()
    return imports, exports


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        imports, exports = imports_and_exports(f.read())
    names = set()
    for module, field in imports:
        # Exceptions' trampolines are made by the loader when the side module asks for them.
        if field.startswith("invoke_") or field in LOADER_GLOBALS or field in exports:
            continue
        if module in ("env", "GOT.func", "GOT.mem"):
            names.add(field)
    names = sorted(names)
    if not names:
        sys.exit("web_exports: the side module imports nothing; is it the engine?")
    with open(sys.argv[2], "w") as f:
        json.dump(["_main"] + ["_" + n for n in names], f)
    with open(sys.argv[3], "w") as f:
        json.dump(names + SDL_SCRIPT_NEEDS, f)


if __name__ == "__main__":
    main()
