#!/usr/bin/env python3
"""Builds the item editor's pick lists from a Gothic II script tree.

  data/ItemEffects.txt       the visual effects the tree declares in System/VisualFX/*.d:
                             every instance of the class CFx_Base or of a prototype based
                             on it (the emitter keys, C_ParticleFXEmitKey, are parts of an
                             effect, not effects of their own, and are left out)
  data/ItemVisualChanges.txt the armour meshes (.asc) its armour items use: the
                             visual_change of every instance in Content/**/*.d whose own
                             body sets mainflag = ITEM_KAT_ARMOR

Comments are dropped before reading. Names are written once (letter case ignored, the
first spelling met wins, files in name order), sorted without regard to case, one a line,
Windows-1252 with CR LF.

Usage: scripts/make-picklists.py [TREE [OUTDIR]]
  TREE    the folder holding _work/Data/Scripts (default: g2-notr-de in VELMORA_CORPORA,
          else in ../shared/corpora beside the checkout or beside its parent folder)
  OUTDIR  where the lists go (default data/)
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)


def find_dir(base, *parts):
    """Resolves a path below base component by component, exact name first, else
    without regard to case, as the game does."""
    path = base
    for part in parts:
        exact = os.path.join(path, part)
        if os.path.isdir(exact):
            path = exact
            continue
        try:
            names = sorted(os.listdir(path), key=lambda n: (n.upper(), n))
        except OSError:
            return None
        match = [n for n in names if n.lower() == part.lower() and os.path.isdir(os.path.join(path, n))]
        if not match:
            return None
        path = os.path.join(path, match[0])
    return path


def scripts_in(folder, recursive):
    out = []
    if recursive:
        for root, dirs, files in os.walk(folder):
            dirs.sort(key=lambda n: (n.upper(), n))
            out += [os.path.join(root, f) for f in files if f.lower().endswith('.d')]
    else:
        out = [os.path.join(folder, f) for f in os.listdir(folder) if f.lower().endswith('.d')]
    return sorted(out, key=lambda p: (p.upper(), p))


def read_code(path):
    """The file's text with // and /* */ comments replaced by a space; strings kept."""
    with open(path, 'rb') as f:
        text = f.read().decode('cp1252', errors='replace')
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = text.find('"', i + 1)
            j = n if j < 0 else j + 1
            out.append(text[i:j])
            i = j
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
            out.append(' ')
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        else:
            out.append(c)
            i += 1
    return ''.join(out)


IDENT = r'[A-Za-z_\u00c0-\u00ff][A-Za-z0-9_\u00c0-\u00ff]*'
DECL = re.compile(r'\b(instance|prototype)\s+(' + IDENT + r'(?:\s*,\s*' + IDENT + r')*)\s*\(\s*(' + IDENT + r')\s*\)',
                  re.IGNORECASE)


def declarations(code):
    """(keyword, [names], parent, body) for each instance and prototype; body is the text
    between its braces ('' for a declaration without a body)."""
    for m in DECL.finditer(code):
        names = [s.strip() for s in m.group(2).split(',')]
        body = ''
        k = m.end()
        while k < len(code) and code[k].isspace():
            k += 1
        if k < len(code) and code[k] == '{':
            depth, j = 0, k
            while j < len(code):
                if code[j] == '"':
                    q = code.find('"', j + 1)
                    j = len(code) if q < 0 else q + 1
                    continue
                if code[j] == '{':
                    depth += 1
                elif code[j] == '}':
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            body = code[k + 1:j]
        yield m.group(1).lower(), names, m.group(3), body


def unique_sorted(names):
    seen = {}
    for n in names:
        seen.setdefault(n.upper(), n)
    return sorted(seen.values(), key=lambda n: (n.upper(), n))


def effect_names(system):
    decls = []
    for path in scripts_in(system, recursive=True):
        decls += list(declarations(read_code(path)))
    # CFx_Base and every prototype based on it, at any depth.
    effect_classes = {'CFX_BASE'}
    grew = True
    while grew:
        grew = False
        for kind, names, parent, _ in decls:
            if kind == 'prototype' and parent.upper() in effect_classes:
                for n in names:
                    if n.upper() not in effect_classes:
                        effect_classes.add(n.upper())
                        grew = True
    visualfx = find_dir(system, 'VisualFX')
    if visualfx is None:
        sys.exit('make-picklists: System/VisualFX not found')
    names = []
    for path in scripts_in(visualfx, recursive=False):
        for kind, decl_names, parent, _ in declarations(read_code(path)):
            if kind == 'instance' and parent.upper() in effect_classes:
                names += decl_names
    return unique_sorted(names)


ARMOR = re.compile(r'\bmainflag\s*=\s*ITEM_KAT_ARMOR\s*;', re.IGNORECASE)
VISUAL_CHANGE = re.compile(r'\bvisual_change\s*=\s*"([^"\r\n]*)"\s*;', re.IGNORECASE)


def armour_meshes(content):
    names = []
    for path in scripts_in(content, recursive=True):
        for kind, _, _, body in declarations(read_code(path)):
            if kind != 'instance' or not ARMOR.search(body):
                continue
            for m in VISUAL_CHANGE.finditer(body):
                if m.group(1).lower().endswith('.asc'):
                    names.append(m.group(1))
    return unique_sorted(names)


def write_list(path, names):
    with open(path, 'wb') as f:
        f.write(''.join(n + '\r\n' for n in names).encode('cp1252'))
    print('%s: %d' % (os.path.relpath(path, REPO), len(names)))


def default_tree():
    roots = [os.environ.get('VELMORA_CORPORA', ''), os.path.join(REPO, '..', 'shared', 'corpora'),
             os.path.join(REPO, '..', '..', 'shared', 'corpora')]
    for root in roots:
        if root and os.path.isdir(os.path.join(root, 'g2-notr-de')):
            return os.path.normpath(os.path.join(root, 'g2-notr-de'))
    sys.exit('make-picklists: no script tree found; name one: make-picklists.py TREE')


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else default_tree()
    outdir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, 'data')
    scripts = find_dir(tree, '_work', 'Data', 'Scripts')
    if scripts is None:
        sys.exit('make-picklists: no _work/Data/Scripts in ' + tree)
    system = find_dir(scripts, 'System')
    content = find_dir(scripts, 'Content')
    if system is None or content is None:
        sys.exit('make-picklists: System or Content missing in ' + scripts)
    write_list(os.path.join(outdir, 'ItemEffects.txt'), effect_names(system))
    write_list(os.path.join(outdir, 'ItemVisualChanges.txt'), armour_meshes(content))


if __name__ == '__main__':
    main()
