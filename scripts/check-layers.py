#!/usr/bin/env python3
"""Refuses an include that points up a layer (see layers.txt), and any include between the
client and devserver/. Usage: check-layers.py ROOT, where ROOT holds layers.txt, src/,
tests/ and devserver/. Prints one line per refused include; exits 1 when there is one."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_table(root):
    layers, owner, support, exceptions = [], {}, {}, set()
    with open(os.path.join(root, "layers.txt")) as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "layer" and len(words) >= 3:
                layers.append(words[1])
                for folder in words[3:]:
                    owner[folder.rstrip("/")] = words[1]
            elif words[0] == "build":
                continue  # the build's own business
            elif words[0] == "except" and len(words) == 3:
                exceptions.add((words[1], words[2]))
            elif words[0] == "support" and len(words) >= 2:
                for stem in words[2:]:
                    support[stem] = words[1]
            else:
                sys.exit(f"layers.txt:{number}: not understood: {line.strip()}")
    rank = {name: i for i, name in enumerate(layers)}
    for name in support.values():
        if name not in rank:
            sys.exit(f"layers.txt: support of an unknown layer {name}")
    return rank, owner, support, exceptions


def layer_of(path, owner, support):
    """The layer of a file of src/ or tests/, or None with the reason."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] == "support":
        stem = os.path.splitext(parts[-1])[0]
        if stem in support:
            return support[stem], None
        return None, "a file of tests/support that layers.txt gives no layer"
    if len(parts) > 2:
        folder = "/".join(parts[:2])
        if folder in owner:
            return owner[folder], None
        if parts[0] == "tests" and "src/" + parts[1] in owner:
            return owner["src/" + parts[1]], None
    return None, "a folder that layers.txt gives no layer"


def resolve(root, path, written):
    """The file an include names, relative to ROOT, or None when it is not ours."""
    here = os.path.dirname(path)
    top = path.split("/")[0]
    if top == "devserver":
        bases = [here, "devserver/src", "devserver/tests", "devserver"]
    elif top == "tests":
        bases = [here, "tests", "src"]
    else:
        bases = [here, "src"]
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, written))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    if top == "devserver" and os.path.isfile(os.path.join(root, "src", written)):
        return os.path.join("src", written)
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    rank, owner, support, exceptions = read_table(root)
    problems = []
    used_exceptions = set()
    for top in ("src", "tests", "devserver"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                with open(os.path.join(root, path), errors="replace") as f:
                    text = f.read()
                mine = None
                for m in INCLUDE.finditer(text):
                    written = m.group(1)
                    line = text.count("\n", 0, m.start()) + 1
                    where = f"{path}:{line}: "
                    target = resolve(root, path, written)
                    server = top == "devserver"
                    if "devserver/" in written and not server:
                        problems.append(where + f'"{written}": the client shares nothing with devserver/')
                        continue
                    if target is None:
                        continue
                    if server != target.startswith("devserver/"):
                        problems.append(where + f'"{written}": devserver/ and the client share nothing')
                        continue
                    if server:
                        continue
                    if top == "src" and target.startswith("tests/"):
                        problems.append(where + f'"{written}": the program includes no test file')
                        continue
                    if mine is None:
                        mine, why = layer_of(path, owner, support)
                        if mine is None:
                            problems.append(f"{path}: {why}")
                            break
                    theirs, why = layer_of(target, owner, support)
                    if theirs is None:
                        problems.append(where + f'"{written}" is in {why}')
                        continue
                    if rank[theirs] > rank[mine]:
                        if (path, written) in exceptions:
                            used_exceptions.add((path, written))
                            continue
                        problems.append(where + f'"{written}" points up from the {mine} layer '
                                        f"to the {theirs} layer")
    for stale in sorted(set(exceptions) - used_exceptions):
        if os.path.isfile(os.path.join(root, stale[0])):
            problems.append(f'{stale[0]}: the exception for "{stale[1]}" is no longer needed; '
                            "remove it from layers.txt")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
