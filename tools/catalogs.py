#!/usr/bin/env python3
"""The gettext catalogs of po/ and what the build makes of them.

  help-pot HELPDIR OUT          the help pages' paragraphs, headings and cells as a .pot
  tables OUT.cpp HELPDIR PO...  the program's texts of each catalog as C++ resource tables
  help PO HELPDIR OUTDIR        the help pages in the catalog's language (pages it translates)

A message with a context other than "help" is a text of the program's resource tables; "help"
is a piece of a help page; a message without context belongs to the desktop entry or the
software-centre metadata, which msgfmt --desktop and --xml translate. The program works in the
Windows character set: a translation it cannot hold stops the build.
"""
import html
import os
import re
import shutil
import sys

HELP_CONTEXT = "help"
# The elements whose text is one message: none of them holds another.
BLOCKS = ("title", "h1", "h2", "h3", "p", "li", "th", "td")
BLOCK_RE = re.compile(r"<(%s)(\s[^>]*)?>(.*?)</\1>" % "|".join(BLOCKS), re.S)
PRE_RE = re.compile(r"<pre>.*?</pre>", re.S)


def unquote(s):
    out, i = [], 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            out.append(escapes.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def quote(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")


class Entry:
    def __init__(self):
        self.context = None
        self.id = ""
        self.plural = None
        self.text = ""
        self.flags = set()
        self.comments = []
        self.obsolete = False


def read_po(path):
    """The entries of a .po or .pot file, header included (id "")."""
    entries, entry, field = [], Entry(), None

    def finish():
        nonlocal entry, field
        if field is not None:
            entries.append(entry)
        entry, field = Entry(), None

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#~"):
                continue
            if not line.strip():
                finish()
                continue
            if line.startswith("#,"):
                if field is not None and field != "comment":
                    finish()
                entry.flags |= {f.strip() for f in line[2:].split(",")}
                continue
            if line.startswith("#"):
                if field is not None and field != "comment":
                    finish()
                entry.comments.append(line)
                continue
            m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
            if m:
                key, value = m.group(1), unquote(m.group(2))
                if key == "msgctxt" or (key == "msgid" and field not in (None, "comment", "msgctxt")):
                    if field not in (None, "comment", "msgctxt"):
                        finish()
                field = key
                if key == "msgctxt":
                    entry.context = value
                elif key == "msgid":
                    entry.id = value
                elif key == "msgid_plural":
                    entry.plural = value
                else:
                    entry.text = value
                continue
            m = re.match(r'"(.*)"$', line.strip())
            if m and field:
                value = unquote(m.group(1))
                if field == "msgctxt":
                    entry.context += value
                elif field == "msgid":
                    entry.id += value
                elif field == "msgid_plural":
                    entry.plural += value
                else:
                    entry.text += value
                continue
            raise SystemExit("%s: cannot read the line %r" % (path, line))
    finish()
    return entries


def language_of(po_path):
    return os.path.splitext(os.path.basename(po_path))[0]


def translated(entries):
    """(context, id) -> translation, for every entry translated and not fuzzy."""
    return {
        (e.context, e.id): e.text
        for e in entries
        if e.id and e.text and "fuzzy" not in e.flags
    }


# ---- Help pages ------------------------------------------------------------------------------


def flat(text):
    return " ".join(text.split())


def help_pages(helpdir):
    return sorted(n for n in os.listdir(helpdir) if n.endswith(".html"))


def help_units(page_text):
    """Each message of a page: (start, end, message) of a block's inside, outside <pre>."""
    pres = [(m.start(), m.end()) for m in PRE_RE.finditer(page_text)]
    for m in BLOCK_RE.finditer(page_text):
        if any(a <= m.start() < b for a, b in pres):
            continue
        message = flat(m.group(3))
        # A cell of keys or signs alone ("+ - * /", "0 to 9" stays: it has words).
        if not re.search(r"[A-Za-z]{2}", re.sub(r"<[^>]*>", "", message)):
            continue
        yield m.start(3), m.end(3), message


def help_pot(helpdir, out):
    seen = {}
    for page in help_pages(helpdir):
        with open(os.path.join(helpdir, page), encoding="utf-8") as f:
            text = f.read()
        for _, _, message in help_units(text):
            seen.setdefault(message, []).append(page)
    with open(out, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for message, pages in seen.items():
            f.write("#. HTML: keep the tags; translate the words between them\n")
            f.write("#: %s\n" % " ".join("help/" + p for p in dict.fromkeys(pages)))
            f.write('msgctxt "%s"\nmsgid "%s"\nmsgstr ""\n\n' % (HELP_CONTEXT, quote(message)))


def translate_page(text, messages, language):
    """The page in `language`, and how many of its messages were translated."""
    out, at, count = [], 0, 0
    for start, end, message in help_units(text):
        translation = messages.get((HELP_CONTEXT, message))
        if translation:
            out.append(text[at:start])
            out.append(translation)
            at = end
            count += 1
    out.append(text[at:])
    page = "".join(out)
    page = page.replace('<html lang="en">', '<html lang="%s">' % language.replace("_", "-"))
    return page, count


def translated_pages(po_path, helpdir):
    """The pages the catalog translates at least in part, each with its text."""
    messages = translated(read_po(po_path))
    language = language_of(po_path)
    pages = {}
    for page in help_pages(helpdir):
        with open(os.path.join(helpdir, page), encoding="utf-8") as f:
            text, count = translate_page(f.read(), messages, language)
        if count:
            pages[page] = text
    return pages


def write_help(po_path, helpdir, outdir):
    os.makedirs(outdir, exist_ok=True)
    for page, text in translated_pages(po_path, helpdir).items():
        with open(os.path.join(outdir, page), "w", encoding="utf-8") as f:
            f.write(text)
    for name in os.listdir(helpdir):
        if not name.endswith(".html"):
            shutil.copyfile(os.path.join(helpdir, name), os.path.join(outdir, name))


# ---- Resource tables -------------------------------------------------------------------------


def c_string(text, where):
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError as e:
        raise SystemExit("%s: %r has a character the Windows character set lacks (%s)"
                         % (where, text, e.object[e.start:e.end]))
    out = []
    for b in data:
        c = chr(b)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif c == "\t":
            out.append("\\t")
        elif 32 <= b < 127:
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def tables(out, helpdir, po_paths):
    lines = [
        "// Made by tools/catalogs.py from po/*.po at build time: edit the catalogs, not this.",
        '#include "resources/catalogs.h"',
        "",
        "namespace resources {",
        "",
        "namespace {",
        "",
    ]
    catalogs = []
    for po in sorted(po_paths):
        language = language_of(po)
        name = re.sub(r"\W", "", language.title())
        entries = [e for e in read_po(po) if e.id and e.context and e.context != HELP_CONTEXT]
        lines.append("constexpr CatalogMessage k%sMessages[] = {" % name)
        for e in entries:
            if e.text and "fuzzy" not in e.flags:
                lines.append("    {%s, %s, %s}," % (c_string(e.context, po), c_string(e.id, po),
                                                   c_string(e.text, po)))
        lines.append("    {nullptr, nullptr, nullptr},")
        lines.append("};")
        pages = sorted(translated_pages(po, helpdir))
        lines.append("constexpr const char* k%sPages[] = {%s};" % (
            name, ", ".join(['"%s"' % p for p in pages] + ["nullptr"])))
        lines.append("")
        catalogs.append('    {"%s", k%sMessages, k%sPages},' % (language, name, name))
    lines += ["constexpr Catalog kCatalogs[] = {"] + catalogs + ["};", "", "}  // namespace", ""]
    lines += [
        "std::span<const Catalog> Catalogs() {",
        "    return kCatalogs;",
        "}",
        "",
        "}  // namespace resources",
        "",
    ]
    text = "\n".join(lines)
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


def main(argv):
    if len(argv) >= 3 and argv[1] == "help-pot":
        help_pot(argv[2], argv[3])
    elif len(argv) >= 4 and argv[1] == "tables":
        tables(argv[2], argv[3], argv[4:])
    elif len(argv) == 5 and argv[1] == "help":
        write_help(argv[2], argv[3], argv[4])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
