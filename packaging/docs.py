#!/usr/bin/env python3
"""Keyburn's documents for each reader, made from the chapters in docs/manual/.

Each platform's set is a list of chapters (packaging/docs-linux.list,
packaging/docs-windows.list), one file name a line, in reading order. A chapter may
hold a passage for one system only, between the lines `<!-- linux -->` and
`<!-- /linux -->` (or `windows`); the other system's set leaves it out.

  docs.py linux   OUT   OUT/README.md (the opening for installed users and the list of
                        chapters) and OUT/manual/<chapter>.md, for /usr/share/doc
  docs.py windows OUT   OUT/Manual.html: every chapter in one page that a double click
                        opens, CR LF line ends
  docs.py check-sources       every link between the repository's documents resolves,
                              and every chapter is in a list
  docs.py check-linux DIR     a built or installed Linux set: links resolve, and it
  docs.py check-windows FILE  (the Windows page) holds no developer's chapter and no
                              word of the other system

The Markdown the chapters use is a small subset: headings, paragraphs, lists of "- "
and "1. " items (continued by indented lines), fenced blocks, tables, `code`,
**bold** and [links](target). The HTML is made from that subset alone.
"""

import html
import pathlib
import re
import sys

SOURCES = pathlib.Path(__file__).resolve().parent.parent
MANUAL = SOURCES / "docs" / "manual"
LISTS = {"linux": SOURCES / "packaging" / "docs-linux.list",
         "windows": SOURCES / "packaging" / "docs-windows.list"}
OPENINGS = {"linux": SOURCES / "packaging" / "README.installed.md",
            "windows": SOURCES / "packaging" / "windows" / "README.opening.md"}

# Words that belong to the other system, or to the source tree and its developers:
# a set that holds one tells its reader something that is not theirs.
DEVELOPER_WORDS = ["scripts/", "tests/", "src/", "hacking.md", "CMake", "cmake ",
                   "clang", "fuzz", "Wine", "wine", "build/"]
LINUX_WORDS = ["chmod", "Ports.txt", "/dev/", "dialout", "usermod", "~/Keyburn",
               "KEYBURN_COM", "SIGTERM", "flock", "fcntl", "unixODBC", "apt-get install ./",
               "dpkg", ".deb", "desktop menu", "Wayland", "X server", "AT-SPI", "/usr/",
               "man keyburn", "sudo usermod", "socat", "mode 0600", "0700", "umask"]
WINDOWS_WORDS = ["Documents\\Keyburn", "Start menu", "keyburn.exe", ".msi", "MSI",
                 "Program Files", "msiexec", "psqlODBC", "odbc32", "\\\\.\\COM",
                 "Apps & features", "cmd", "PowerShell", "Shut down anyway"]
OTHER_WORDS = {"linux": WINDOWS_WORDS, "windows": LINUX_WORDS}
MARK = re.compile(r"^ *<!-- (/?)(linux|windows) -->$")


def chapters(platform):
    names = [line.strip() for line in LISTS[platform].read_text(encoding="utf-8").splitlines()]
    return [name for name in names if name and not name.startswith("#")]


def chapter_text(name, platform):
    path = MANUAL / name
    if not path.is_file():
        sys.exit(f"{LISTS[platform]}: {name}: no such chapter in {MANUAL}")
    return for_platform(path.read_text(encoding="utf-8"), platform)


def for_platform(text, platform):
    """The chapter's lines for `platform`: the other system's passages left out."""
    kept, inside = [], None
    for line in text.splitlines():
        mark = MARK.match(line)
        if mark:
            inside = None if mark.group(1) else mark.group(2)
            continue
        if inside is None or inside == platform:
            kept.append(line)
    return "\n".join(kept).rstrip("\n") + "\n"


def slug(heading):
    """The anchor a heading gets, as GitHub makes it."""
    text = re.sub(r"[`*]|\[|\]\([^)]*\)", "", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(text):
    found, fenced = [], False
    for line in text.splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and re.match(r"#{1,6} ", line):
            found.append(line.lstrip("#").strip())
    return found


def links(text):
    """The link targets of a Markdown text, outside code."""
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    text = re.sub(r"`[^`]*`", "", text)
    return re.findall(r"\]\(([^)\s]+)\)", text)


def broken_links(files):
    """Each link among `files` (paths of Markdown files) that leads nowhere."""
    anchors = {path.resolve(): {slug(h) for h in headings(path.read_text(encoding="utf-8"))}
               for path in files}
    problems = []
    for path in files:
        for target in links(path.read_text(encoding="utf-8")):
            if re.match(r"[a-z]+:", target):
                continue
            name, _, anchor = target.partition("#")
            goal = (path.parent / name).resolve() if name else path.resolve()
            if not goal.exists():
                problems.append(f"{path}: {target}: no such file")
            elif anchor and goal.suffix == ".md" and anchor not in anchors.get(
                    goal, {slug(h) for h in headings(goal.read_text(encoding="utf-8"))}):
                problems.append(f"{path}: {target}: no such heading")
    return problems


def foreign_words(name, text, platform):
    problems = []
    for word in DEVELOPER_WORDS + OTHER_WORDS[platform]:
        if word in text:
            problems.append(f"{name}: names \"{word}\", which is not for a {platform} operator")
    return problems


def build_linux(out):
    (out / "manual").mkdir(parents=True, exist_ok=True)
    index = []
    for name in chapters("linux"):
        text = chapter_text(name, "linux")
        (out / "manual" / name).write_text(text, encoding="utf-8")
        index.append(f"- [{headings(text)[0]}](manual/{name})")
    opening = OPENINGS["linux"].read_text(encoding="utf-8").rstrip("\n")
    readme = f"# Keyburn\n\n{opening}\n\n" + "\n".join(index) + "\n"
    (out / "README.md").write_text(readme, encoding="utf-8")


def inline(text, chapter_of):
    parts = re.split(r"(`[^`]*`)", text)
    result = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) > 1:
            result.append(f"<code>{html.escape(part[1:-1])}</code>")
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        part = re.sub(r"(?<![*\w])\*([^*\s][^*]*?)\*(?![*\w])|(?<=\w)\*(\w+)\*",
                      lambda m: f"<em>{m.group(1) or m.group(2)}</em>", part)

        def link(match):
            label, target = match.group(1), match.group(2)
            if re.match(r"[a-z]+:", target):
                return f'<a href="{target}">{label}</a>'
            name, _, anchor = target.partition("#")
            chapter = name[:-3] if name.endswith(".md") else chapter_of
            return f'<a href="#{chapter}{"-" + anchor if anchor else ""}">{label}</a>'

        result.append(re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", link, part))
    return "".join(result)


def cells(row):
    """The cells of a table row; a | inside `code` is part of its cell."""
    found, cell, code = [], "", False
    for c in row.strip().strip("|"):
        if c == "`":
            code = not code
        if c == "|" and not code:
            found.append(cell.strip())
            cell = ""
        else:
            cell += c
    return found + [cell.strip()]


def to_html(text, chapter):
    lines = text.splitlines()
    out, i = [], 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
        elif line.startswith("```"):
            i += 1
            block = []
            while i < len(lines) and not lines[i].startswith("```"):
                block.append(lines[i])
                i += 1
            i += 1
            out.append("<pre>" + html.escape("\n".join(block)) + "</pre>")
        elif re.match(r"#{1,6} ", line):
            level = len(line) - len(line.lstrip("#"))
            title = line[level:].strip()
            ident = chapter if level == 1 else f"{chapter}-{slug(title)}"
            out.append(f'<h{level} id="{ident}">{inline(title, chapter)}</h{level}>')
            i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            head = "".join(f"<th>{inline(c, chapter)}</th>" for c in rows[0])
            body = "".join("<tr>" + "".join(f"<td>{inline(c, chapter)}</td>" for c in row) +
                           "</tr>" for row in rows[2:])
            out.append(f"<table><tr>{head}</tr>{body}</table>")
        elif re.match(r"(- |\d+\. )", line):
            tag = "ul" if line.startswith("- ") else "ol"
            items = []
            while i < len(lines) and (re.match(r"(- |\d+\. )", lines[i]) or
                                      (lines[i].startswith("  ") and items)):
                if re.match(r"(- |\d+\. )", lines[i]):
                    items.append(re.sub(r"^(- |\d+\. )", "", lines[i]))
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
                # An empty line between items keeps the list going.
                if i + 1 < len(lines) and not lines[i].strip() and re.match(
                        r"(- |\d+\. )", lines[i + 1]):
                    i += 1
            out.append(f"<{tag}>" + "".join(f"<li>{inline(item, chapter)}</li>"
                                            for item in items) + f"</{tag}>")
        else:
            paragraph = []
            while i < len(lines) and lines[i].strip() and not re.match(
                    r"(```|#{1,6} |\||- |\d+\. )", lines[i]):
                paragraph.append(lines[i].strip())
                i += 1
            out.append("<p>" + inline(" ".join(paragraph), chapter) + "</p>")
    return "\n".join(out)


STYLE = """body { font-family: "Segoe UI", Arial, sans-serif; max-width: 52em; margin: 1em auto;
  padding: 0 1em; line-height: 1.45; color: #1b1b1b; }
code, pre { font-family: Consolas, "Courier New", monospace; background: #f3f3f3; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; vertical-align: top; text-align: left; }
h1 { border-bottom: 2px solid #bbb; margin-top: 2em; }
nav li { margin: 0.2em 0; }"""


def build_windows(out):
    out.mkdir(parents=True, exist_ok=True)
    opening = to_html(OPENINGS["windows"].read_text(encoding="utf-8"), "opening")
    index, body = [], []
    for name in chapters("windows"):
        text = chapter_text(name, "windows")
        chapter = name[:-3]
        index.append(f'<li><a href="#{chapter}">{inline(headings(text)[0], chapter)}</a></li>')
        body.append(to_html(text, chapter))
    page = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Keyburn: the operator's manual</title>\n<style>\n" + STYLE +
            "\n</style>\n</head>\n<body>\n<h1 id=\"top\">Keyburn</h1>\n" + opening +
            "\n<nav><ul>\n" + "\n".join(index) + "\n</ul></nav>\n" + "\n".join(body) +
            "\n</body>\n</html>\n")
    # Notepad and every browser read CR LF; the page is opened on Windows.
    (out / "Manual.html").write_bytes(page.replace("\n", "\r\n").encode("utf-8"))


def check_sources():
    problems = []
    documents = [SOURCES / "README.md"] + sorted((SOURCES / "docs").rglob("*.md"))
    problems += broken_links(documents)
    listed = set()
    for platform in LISTS:
        for name in chapters(platform):
            listed.add(name)
            if not (MANUAL / name).is_file():
                problems.append(f"{LISTS[platform]}: {name}: no such chapter")
    for path in sorted(MANUAL.glob("*.md")):
        if path.name not in listed:
            problems.append(f"{path}: in no platform's list")
        lines = path.read_text(encoding="utf-8").splitlines()
        marks = [m for m in (MARK.match(line) for line in lines) if m]
        for opened, closed in zip(marks[::2], marks[1::2]):
            if opened.group(1) or not closed.group(1) or opened.group(2) != closed.group(2):
                problems.append(f"{path}: a passage for one system is not closed")
        if len(marks) % 2:
            problems.append(f"{path}: a passage for one system is not closed")
    return problems


def check_linux(folder):
    files = sorted(folder.rglob("*.md"))
    problems = broken_links(files)
    if not files:
        problems.append(f"{folder}: no documents")
    for path in files:
        problems += foreign_words(path, path.read_text(encoding="utf-8"), "linux")
    return problems


def check_windows(page):
    text = page.read_bytes().decode("utf-8")
    problems = []
    if re.search(r"(?<!\r)\n", text):
        problems.append(f"{page}: a line ends without CR")
    ids = set(re.findall(r' id="([^"]+)"', text))
    for target in re.findall(r' href="#([^"]+)"', text):
        if target not in ids:
            problems.append(f"{page}: a link to #{target}, which is not in the page")
    if re.search(r' href="(?!#|[a-z]+:)', text):
        problems.append(f"{page}: a link that leaves the page")
    words = html.unescape(re.sub(r"<[^>]+>", "", text))
    problems += foreign_words(page, words, "windows")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, rest = argv[1], [pathlib.Path(a) for a in argv[2:]]
    if command == "linux" and len(rest) == 1:
        build_linux(rest[0])
        return 0
    if command == "windows" and len(rest) == 1:
        build_windows(rest[0])
        return 0
    checks = {"check-sources": (0, check_sources), "check-linux": (1, check_linux),
              "check-windows": (1, check_windows)}
    if command not in checks or len(rest) != checks[command][0]:
        print(__doc__, file=sys.stderr)
        return 2
    problems = checks[command][1](*rest)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
