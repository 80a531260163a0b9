#!/usr/bin/env python3
"""Writes a static test site: PAGES linked pages and FILES other files.

Page i links to pages 2i+1 and 2i+2 (a binary tree, so the crawl goes deep
and wide), to its own file, and to one image shared by every page. The site
root index.html links to page 0. Prints nothing; writes below OUT.
"""
import os
import random
import sys


def main() -> None:
    out, pages, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(1326)
    os.makedirs(os.path.join(out, "p"), exist_ok=True)
    os.makedirs(os.path.join(out, "img"), exist_ok=True)
    kinds = ["gif", "jpg", "zip", "exe", "swf", "css"]
    file_names = []
    for i in range(files):
        folder = os.path.join("f", f"{i % 40:02d}")
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        name = f"{folder}/file{i:05d}.{kinds[i % len(kinds)]}"
        size = rng.randint(1_000, 60_000)
        with open(os.path.join(out, name), "wb") as f:
            f.write(rng.randbytes(size))
        file_names.append(name)
    with open(os.path.join(out, "img", "shared.gif"), "wb") as f:
        f.write(rng.randbytes(4_000))
    for i in range(pages):
        links = [f'<a href="{c:05d}.html">page {c}</a>' for c in (2 * i + 1, 2 * i + 2) if c < pages]
        own = [f'<a href="/{file_names[k]}">file</a>' for k in range(i, files, pages)]
        body = (
            "<html><head><title>page</title></head><body>"
            '<img src="/img/shared.gif">' + "".join(own) + "".join(links) +
            "<p>" + "text " * rng.randint(200, 1200) + "</p></body></html>"
        )
        with open(os.path.join(out, "p", f"{i:05d}.html"), "w") as f:
            f.write(body)
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write('<html><body><a href="/p/00000.html">start</a></body></html>')


if __name__ == "__main__":
    main()
