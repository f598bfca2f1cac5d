#!/usr/bin/env python3
"""Source rules that the compiler does not check.

1. Layers: a file under src/ includes only from its own folder or a folder
   below it in the stack app > programmer > offline > receiver > ui > database > common.
2. Every connect to a functor names a context object (the rule Qt 6.7 enforces
   with QT_NO_CONTEXTLESS_CONNECT), so a callback never outlives its receiver.
3. Every C++ file is formatted as .clang-format says (with --format).
4. Every built-in text given to say() as a literal has its Polish wording in
   translations/torvalink_pl.ts (a missing one would show English in Polish).

Exit status 1 with one line per finding.
"""
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
STACK = ["common", "database", "ui", "receiver", "offline", "programmer", "app"]
RANK = {name: rank for rank, name in enumerate(STACK)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def tracked_sources():
    out = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, check=True,
                         capture_output=True, text=True).stdout
    return [ROOT / line for line in out.splitlines() if line]


def layer_findings(files):
    for path in files:
        rel = path.relative_to(ROOT)
        if rel.parts[0] != "src" or len(rel.parts) < 3:
            continue
        own = rel.parts[1]
        if own not in RANK:
            yield f"{rel}: folder {own} is not in the layer stack"
            continue
        for target in sorted(set(INCLUDE.findall(path.read_text(encoding="utf-8")))):
            if target in RANK and RANK[target] > RANK[own]:
                yield f"{rel}: includes {target}/, a layer above {own}/"


def split_arguments(text, start):
    """Top-level arguments of the call whose '(' is at text[start]."""
    depth, args, current, i = 0, [], [], start
    quote = None
    while i < len(text):
        c = text[i]
        if quote:
            current.append(c)
            if c == "\\":
                current.append(text[i + 1])
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            current.append(c)
        elif c in "([{":
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
            current.append(c)
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    return args


CONNECT = re.compile(r"\bconnect\s*\(")


def contextless_findings(files):
    for path in files:
        text = path.read_text(encoding="utf-8")
        for match in CONNECT.finditer(text):
            args = split_arguments(text, match.end() - 1)
            # connect(sender, &Sender::signal, functor): no object to end the connection with.
            if len(args) == 3 and args[1].startswith("&"):
                line = text.count("\n", 0, match.start()) + 1
                yield f"{path.relative_to(ROOT)}:{line}: connect without a context object"


SAY = re.compile(r"\bsay\s*\(")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def literal_value(argument):
    """The text of an argument made of string literals only, else None."""
    if not argument.startswith('"'):
        return None
    pieces = LITERAL.findall(argument)
    if LITERAL.sub("", argument).strip():
        return None
    text = "".join(pieces)
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def catalogue_findings(files):
    catalogue = ROOT / "translations" / "torvalink_pl.ts"
    known = set()
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        if context.findtext("name") != "TorvaLink":
            continue
        for message in context.iter("message"):
            known.add((message.findtext("source"), message.findtext("comment") or ""))
    for path in files:
        text = path.read_text(encoding="utf-8")
        for match in SAY.finditer(text):
            args = split_arguments(text, match.end() - 1)
            # ui::say(language, text[, disambiguation]); a window's say(text[, ...]).
            first = 1 if text[max(0, match.start() - 4):match.start()] == "ui::" else 0
            source = literal_value(args[first]) if first < len(args) else None
            if source is None:
                continue
            comment = literal_value(args[first + 1]) if first + 1 < len(args) else None
            if (source, comment or "") not in known:
                line = text.count("\n", 0, match.start()) + 1
                yield (f"{path.relative_to(ROOT)}:{line}: {source!r} has no Polish wording "
                       f"in {catalogue.relative_to(ROOT)}")


def format_findings(files):
    result = subprocess.run(["clang-format", "--dry-run", "--Werror", *map(str, files)],
                            capture_output=True, text=True)
    if result.returncode == 0:
        return
    unformatted = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines()
                          if "error:" in line and line.startswith("/")})
    for name in unformatted or ["(clang-format failed)"]:
        rel = pathlib.Path(name).relative_to(ROOT) if name.startswith("/") else name
        yield f"{rel}: not formatted (clang-format -i {rel})"


def main():
    files = tracked_sources()
    findings = (list(layer_findings(files)) + list(contextless_findings(files)) +
                list(catalogue_findings(files)))
    if "--format" in sys.argv:
        findings += list(format_findings(files))
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
