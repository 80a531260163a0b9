#!/usr/bin/env python3
"""link_reach.py - what a copy by double-quoted links must hold, checked against a copy.

Usage:
    python3 link_reach.py DOCROOT COPY ACCESS_LOG

Walks the site in DOCROOT from "/" the way a crawler that reads only double-quoted src=, href=
and background= values does (openers without letter case, fragments cut, links resolved by
RFC 3986, same host only, a page being an address whose path ends in no extension or in .htm,
.html, .asp or .php), and lists every address it reaches that the server has. Then checks that
COPY holds each of them byte for byte (path and query below COPY; a folder address as
index.html) and that ACCESS_LOG ("STATUS URI" lines) shows each requested exactly once.
Prints one summary line of counts and the first few problems.
"""
import collections
import os
import posixpath
import re
import sys
import urllib.parse

OPENER = re.compile(rb'(?i)(?:src|href|background)="([^"]*)"')
PAGE_EXTENSIONS = {"", "htm", "html", "asp", "php"}


def server_file(docroot, path):
    """The file nginx answers for a path (the query is ignored), or None."""
    local = os.path.join(docroot, urllib.parse.unquote(path).lstrip("/"))
    if os.path.isdir(local):
        local = os.path.join(local, "index.html")
    return local if os.path.isfile(local) else None


def extension(path):
    last = path.rsplit("/", 1)[-1]
    return last.split(".", 1)[1].lower() if "." in last else ""


def main():
    docroot, copy, log = sys.argv[1:4]
    base_host = "site.invalid"
    start = f"http://{base_host}/"
    reached = {}  # address -> server file
    stack = [start]
    seen = {start}
    while stack:
        page = stack.pop()
        parts = urllib.parse.urlsplit(page)
        target = parts.path + ("?" + parts.query if parts.query else "")
        local = server_file(docroot, parts.path)
        if local is None:
            continue
        reached[target] = local
        if extension(parts.path) not in PAGE_EXTENSIONS:
            continue
        body = open(local, "rb").read().split(b"\0", 1)[0]
        for raw in OPENER.findall(body):
            value = raw.decode("latin-1").replace("\\", "/").split("#", 1)[0].strip(" \t\r\n\f")
            if not value:
                continue
            link = urllib.parse.urljoin(page, value)
            linked = urllib.parse.urlsplit(link)
            if linked.scheme not in ("http", "https") or linked.netloc.lower() != base_host:
                continue
            key = linked.path + ("?" + linked.query if linked.query else "")
            if key not in seen:
                seen.add(key)
                stack.append(f"http://{base_host}{key}")
    # The start page is "/" itself; nginx answers it with index.html.
    seen_files = {os.path.realpath(f) for f in reached.values()}

    missing, different = [], []
    for target, source in sorted(reached.items()):
        saved = os.path.join(copy, urllib.parse.unquote(target.split("?")[0]).lstrip("/"))
        if "?" in target:
            saved += "?" + target.split("?", 1)[1]
        if target.split("?")[0].endswith("/"):
            saved = os.path.join(saved, "index.html")
        if not os.path.isfile(saved):
            missing.append(target)
        elif open(saved, "rb").read() != open(source, "rb").read():
            different.append(target)

    counts = collections.Counter()
    for line in open(log, encoding="latin-1"):
        status, _, uri = line.rstrip("\n").partition(" ")
        counts[uri] += 1
    not_once = [t for t in reached if counts.get(t, 0) != 1]
    extra = sum(n for uri, n in counts.items() if uri not in reached)

    site_files = sum(len(files) for _, _, files in os.walk(docroot))
    print(f"reached {len(reached)} addresses ({len(seen_files)} of the site's {site_files} files); "
          f"missing {len(missing)}, different {len(different)}, not requested exactly once "
          f"{len(not_once)}; requests for other addresses {extra}")
    for name, items in (("missing", missing), ("different", different), ("not once", not_once)):
        for item in items[:5]:
            print(f"  {name}: {item} (requested {counts.get(item, 0)}x)")
    return 0 if not (missing or different or not_once) else 1


if __name__ == "__main__":
    sys.exit(main())
