#!/usr/bin/env python3
"""Fails when a source file includes a header across a forbidden edge.

Every #include "engine/...", "game/...", "content/..." or "app/..." in engine/, game/,
content/ and app/ is checked against the layers below: a layer may include itself and the
layers it uses, and through them whatever they may include. Tests, benchmarks and tools
link the whole game and are not checked. Run from anywhere; exits 1 with one line per
forbidden include.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHECKED = ("engine", "game", "content", "app")

# What each layer uses directly; CMakeLists.txt links the libraries the same way.
USES = {
    "engine/core": [],
    "engine/physics": ["engine/core"],
    "engine/input": ["engine/core"],
    "engine/render": ["engine/core"],
    "engine/anim": ["engine/core"],
    "engine/audio": ["engine/core"],
    "engine/net": ["engine/core", "engine/physics"],
    "engine/ui": ["engine/render", "engine/input"],
    "engine/ads": ["engine/ui"],
    "engine": ["engine/ads", "engine/anim", "engine/audio", "engine/net"],
    "game/common": ["engine"],
    "game/levels": ["game/common"],
    "game/interaction": ["game/common"],
    "game/player": ["game/interaction", "game/levels"],
    "game/mechanisms": ["game/player", "game/levels"],
    "game/weapons": ["game/mechanisms"],
    "game/hazards": ["game/mechanisms", "game/weapons"],
    "game/session": ["game/mechanisms", "game/weapons"],
    "game": ["game/session", "game/hazards"],
    # Inside content/: shared parts and the figure first, prefabs on them, scenes on top.
    "content/ui": ["game"],
    "content/levels": ["game"],
    "content/player": ["game"],
    "content/parts": ["game"],
    "content/prefabs": ["content/parts", "content/player"],
    "content/scenes": ["content/prefabs", "content/levels", "content/ui"],
    "content": ["content/scenes"],
    "app/lib": ["content"],
    "app": ["app/lib"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|content|app)/[^"]+)"')


def layer_of(path):
    """The layer of `path` (a path from the root): its first two folders, or its first for a
    file directly below it; None when that is not a layer named in USES."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    name = "/".join(parts[:2])
    return name if name in USES else None


def reachable(layer):
    seen, todo = {layer}, [layer]
    while todo:
        for used in USES[todo.pop()]:
            if used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def main():
    allowed = {layer: reachable(layer) for layer in USES}
    faults = []
    for top in CHECKED:
        for source in sorted((ROOT / top).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            path = source.relative_to(ROOT).as_posix()
            here = layer_of(path)
            if here is None:
                faults.append(f"{path}: its folder is not a layer in scripts/check_layers.py")
                continue
            lines = source.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = layer_of(match.group(1))
                if target is None or target not in allowed[here]:
                    faults.append(f"{path}:{number}: {here} may not include {match.group(1)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s); see Layers in docs/architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
