#!/usr/bin/env python3
"""Fails when a build or a test used a system file that a fresh machine would lack.

usage: tools/check_install_list.py BUILD_DIR...

A fresh Debian machine has its packages of priority required (and the essential
ones) plus what tools/install-deps.sh installs with their Depends and
Pre-Depends. Every file that a build read (the CMake files that configure read,
the headers of every object, the libraries that the built programs load) and
every program that the tests run (tests/programs.txt) must come from one of
those packages. A package that is on this machine only because somebody
installed it by hand is what this catches.
"""
import glob
import os
import re
import shutil
import subprocess
import sys

repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
roots = ('/usr/', '/lib', '/bin/', '/sbin/', '/opt/', '/etc/')


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True, check=False).stdout


def system_path(path):
    return path.startswith(roots) and os.path.exists(path)


def files_of_build(build):
    """The system files one build directory read or links against."""
    paths = set()
    with open(os.path.join(build, 'build.ninja'), encoding='utf-8', errors='replace') as ninja:
        for token in re.findall(r'(/[^\s|:$"\']+)', ninja.read()):
            paths.add(token)
    for line in run('ninja', '-C', build, '-t', 'deps').splitlines():
        paths.add(line.strip())
    for root, _, names in os.walk(build):
        for name in names:
            path = os.path.join(root, name)
            if os.path.islink(path) or not os.access(path, os.X_OK) and not name.endswith('.so'):
                continue
            with open(path, 'rb') as f:
                if f.read(4) != b'\x7fELF':
                    continue
            paths.update(re.findall(r'=> (/\S+)', run('ldd', path)))
    # A folder is shared by many packages and says nothing of what was used.
    return {p for p in paths if system_path(p) and not os.path.isdir(p) and not p.startswith(os.path.abspath(build))}


def programs_tests_run():
    """tests/programs.txt: one program a line (a name on PATH or an absolute path)."""
    found, absent = set(), []
    with open(os.path.join(repo, 'tests', 'programs.txt'), encoding='utf-8') as f:
        for line in f:
            name = line.split('#', 1)[0].strip()
            if not name:
                continue
            path = name if name.startswith('/') else shutil.which(name, path='/usr/bin:/usr/sbin:/bin:/sbin')
            if path and os.path.exists(path):
                found.add(path)
            else:
                absent.append(name)
    return found, absent


def owners():
    """dpkg's own lists: path -> packages, read once (far faster than dpkg -S per file)."""
    owner = {}
    for listing in glob.glob('/var/lib/dpkg/info/*.list'):
        package = os.path.basename(listing)[:-5].split(':')[0]
        with open(listing, encoding='utf-8', errors='replace') as f:
            for line in f:
                owner.setdefault(line.rstrip('\n'), set()).add(package)
    return owner


def spellings(path):
    """The same file under merged /usr: dpkg may know it as /lib/... or /usr/lib/..."""
    forms = [path]
    for short in ('/lib', '/bin/', '/sbin/'):
        if path.startswith('/usr' + short):
            forms.append(path[4:])
        elif path.startswith(short):
            forms.append('/usr' + path)
    return forms


def package_of(path, owner):
    for candidate in (path, os.path.realpath(path)):
        for form in spellings(candidate):
            if form in owner:
                return owner[form]
    return None


def dependency_graph(wanted):
    """package -> its Depends and Pre-Depends, each a list of alternatives, each
    alternative a list of real packages (a virtual one by its providers). One
    call of apt-cache: each call reads the whole package list again."""
    out = run('apt-cache', 'depends', '--recurse', '--no-recommends', '--no-suggests', '--no-conflicts',
              '--no-breaks', '--no-replaces', '--no-enhances', *sorted(wanted))
    graph, groups, joined = {}, None, False
    for line in out.splitlines():
        if not line.startswith(' '):
            groups = graph.setdefault(line.strip().split(':')[0], [])
            joined = False
            continue
        m = re.match(r'\s*(\|?)(\w+): (\S+)', line)
        if m:
            if m.group(2) not in ('Depends', 'PreDepends'):
                joined = False
                continue
            name = m.group(3).split(':')[0]
            alternative = [] if name.startswith('<') else [name]
            if joined:
                groups[-1].append(alternative)
            else:
                groups.append([alternative])
            joined = m.group(1) == '|'
        elif groups:  # a provider of the virtual package above
            groups[-1][-1].append(line.strip().split(':')[0])
    return graph


def closure(wanted, base):
    """wanted with their Depends and Pre-Depends as apt pulls them onto a machine
    holding base: of alternatives the first, unless one is already there; a
    virtual package by its first provider, unless one is already there."""
    graph = dependency_graph(wanted)
    have, todo = set(), sorted(wanted)
    while todo:
        package = todo.pop()
        if package in have:
            continue
        have.add(package)
        for group in graph.get(package, []):
            choices = [a for a in group if a]
            if choices and not any(p in have or p in base for a in choices for p in a):
                todo.append(choices[0][0])
    return have


def main():
    builds = [b for b in sys.argv[1:] if os.path.isfile(os.path.join(b, 'build.ninja'))]
    if not builds:
        print('check_install_list: no build directory given', file=sys.stderr)
        return 2
    paths = set()
    for build in builds:
        paths |= files_of_build(build)
    programs, absent = programs_tests_run()
    paths |= programs

    owner = owners()
    used, unowned = {}, []
    for path in sorted(paths):
        packages = package_of(path, owner)
        if packages is None:
            unowned.append(path)
        else:
            for p in packages:
                used.setdefault(p, path)

    priorities = run('dpkg-query', '-W', '-f=${Package}\t${Priority}\t${Essential}\n')
    base = {f[0] for f in (line.split('\t') for line in priorities.splitlines())
            if len(f) == 3 and (f[1] == 'required' or f[2] == 'yes')}
    wanted = set(run(os.path.join(repo, 'tools', 'install-deps.sh'), '--list').split())
    fresh = closure(wanted, base) | base
    missing = sorted(p for p in used if p not in fresh)

    print(f'check_install_list: {len(paths)} system files read by {len(builds)} builds and the tests, '
          f'from {len(used)} packages; {len(wanted)} named by tools/install-deps.sh, {len(fresh)} on a fresh machine')
    for name in absent:
        print(f'  not installed: {name} (a test runs it; name its package in tools/install-deps.sh)')
    for p in missing:
        print(f'  missing: {p} (for {used[p]}): a fresh machine lacks it; name it in tools/install-deps.sh')
    for path in unowned:
        print(f'  no package owns {path}: installed by hand?')
    return 1 if missing or absent or unowned else 0


if __name__ == '__main__':
    sys.exit(main())
