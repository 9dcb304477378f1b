#!/usr/bin/env python3
"""The install step as a user runs it: `cmake --install` into a fresh prefix,
and again under DESTDIR. Checks the exact list of files, the relative link to
the program, that no path of the build is left in the programs, the desktop
entry, the project file type as the desktop sees it, and that the installed
program starts through its link and finds the model and the parameter editor
beside itself. A check whose tool is missing is skipped, and says so.

usage: check_install.py BUILD_DIR BINDIR PROGRAM_FOLDER DATADIR SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

build_dir, bindir, program_folder, datadir, source_dir = sys.argv[1:6]
failures = []


def fail(text):
    failures.append(text)
    print("FAILED: " + text)


def skip(text):
    print("skipped: " + text)


def expected_files():
    return {
        f"{bindir}/Curvidor",
        f"{program_folder}/Curvidor",
        f"{program_folder}/DriftOptions",
        f"{program_folder}/libDriftKernel.so",
        f"{program_folder}/Documentation/EN/Curvidor - User Manual.pdf",
        f"{program_folder}/Documentation/EN/Charge carrier kinetics - _Curvidor plugin_ - User Manual.pdf",
        f"{datadir}/applications/curvidor.desktop",
        f"{datadir}/mime/packages/curvidor.xml",
        f"{datadir}/icons/hicolor/scalable/apps/curvidor.svg",
        f"{datadir}/icons/hicolor/48x48/apps/curvidor.png",
        f"{datadir}/icons/hicolor/256x256/apps/curvidor.png",
    }


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def is_database_file(path):
    """What update-mime-database and update-desktop-database write."""
    mime = f"{datadir}/mime/"
    return (path.startswith(mime) and not path.startswith(mime + "packages/")) or \
        path == f"{datadir}/applications/mimeinfo.cache"


def install(prefix, destdir=None):
    environment = dict(os.environ)
    environment.pop("DESTDIR", None)
    if destdir:
        environment["DESTDIR"] = destdir
    run = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], env=environment,
                         capture_output=True, text=True)
    if run.returncode != 0 or "CMake Warning" in run.stderr:
        fail(f"cmake --install --prefix {prefix} (DESTDIR={destdir}): {run.returncode}\n{run.stdout}{run.stderr}")


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def check_in_place(prefix):
    installed = files_under(prefix)
    databases = {path for path in installed if is_database_file(path)}
    if installed - databases != expected_files():
        fail(f"files in the prefix: {sorted(installed - databases)}\n  expected: {sorted(expected_files())}")
    for tool, made in (("update-mime-database", f"{datadir}/mime/mime.cache"),
                       ("update-desktop-database", f"{datadir}/applications/mimeinfo.cache")):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
        elif made not in databases:
            fail(f"{tool} did not run: no {made}")
    link = os.path.join(prefix, bindir, "Curvidor")
    if not os.path.islink(link) or os.path.isabs(os.readlink(link)):
        fail(f"{link} is no relative link")
    elif os.path.realpath(link) != os.path.realpath(os.path.join(prefix, program_folder, "Curvidor")):
        fail(f"{link} leads to {os.path.realpath(link)}")
    for pixels in (48, 256):
        path = os.path.join(prefix, datadir, f"icons/hicolor/{pixels}x{pixels}/apps/curvidor.png")
        if png_size(path) != (pixels, pixels):
            fail(f"{path} is {png_size(path)} pixels")


def check_destdir(root):
    prefix = "/opt/curvidor-check"
    install(prefix, destdir=root)
    expected = {os.path.join(prefix.lstrip("/"), path) for path in expected_files()}
    if files_under(root) != expected:
        fail(f"files under DESTDIR: {sorted(files_under(root))}\n  expected: {sorted(expected)}")


def check_no_build_paths(prefix):
    if not shutil.which("readelf"):
        return skip("readelf is not installed")
    for name in ("Curvidor", "DriftOptions", "libDriftKernel.so"):
        path = os.path.join(prefix, program_folder, name)
        dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True).stdout
        for tree in (os.path.realpath(build_dir), os.path.realpath(source_dir)):
            if tree in dynamic:
                fail(f"readelf -d {name} names {tree}")
        if "RPATH" in dynamic or "RUNPATH" in dynamic:
            fail(f"{name} keeps a library search path:\n{dynamic}")


def check_desktop_entry(prefix):
    if not shutil.which("desktop-file-validate"):
        return skip("desktop-file-validate is not installed (desktop-file-utils)")
    entry = os.path.join(prefix, datadir, "applications/curvidor.desktop")
    run = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout or run.stderr:
        fail(f"desktop-file-validate: {run.stdout}{run.stderr}")


def private_environment(scratch, prefix):
    """Settings, MIME database and runtime folder of the check's own."""
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith("XDG_") and key not in ("DISPLAY", "WAYLAND_DISPLAY", "DESKTOP_SESSION")}
    for key, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data")):
        environment[key] = os.path.join(scratch, folder)
        os.makedirs(environment[key], exist_ok=True)
    environment["XDG_DATA_DIRS"] = os.path.join(prefix, datadir)
    environment["XDG_CONFIG_DIRS"] = os.path.join(scratch, "config")
    return environment


def check_file_type(scratch, prefix, environment):
    if not shutil.which("xdg-mime") or not shutil.which("mimetype"):
        return skip("xdg-mime or mimetype is not installed (xdg-utils, libfile-mimeinfo-perl)")
    if not shutil.which("update-mime-database") or not shutil.which("update-desktop-database"):
        return skip("the desktop databases were not made")
    project = os.path.join(source_dir, "core/tests/data/project/minimal-1.21.kpf")
    for name in ("a.kpf", "B.KPF", "project"):
        path = os.path.join(scratch, name)
        shutil.copyfile(project, path)
        kind = subprocess.run(["xdg-mime", "query", "filetype", path], env=environment,
                              capture_output=True, text=True).stdout.strip()
        if kind != "application/x-curvidor-project":
            fail(f"xdg-mime query filetype {name}: {kind!r}")
    handler = subprocess.run(["xdg-mime", "query", "default", "application/x-curvidor-project"],
                             env=environment, capture_output=True, text=True).stdout.strip()
    if handler != "curvidor.desktop":
        fail(f"xdg-mime query default: {handler!r}")


def check_installed_program(scratch, prefix, environment):
    environment = dict(environment, QT_QPA_PLATFORM="offscreen")
    # A project the installed program saved with its model and editor, both
    # in a program folder that is gone now: they are found by their names in
    # this program folder, and load without a question. A message box (the
    # model not found, a library outside the program folder) would wait: the
    # run would not end.
    project = os.path.join(scratch, "installed model.kpf")
    shutil.copyfile(os.path.join(source_dir, "app/tests/data/installed-model.kpf"), project)
    with open(project, "rb") as saved:
        stored = saved.read()
    for gone in (b"/tmp/h/old-prefix/lib/curvidor/libDriftKernel.so", b"/tmp/h/old-prefix/lib/curvidor/DriftOptions"):
        if gone not in stored or os.path.exists(gone.decode()):
            fail(f"the fixture must name {gone.decode()}, and it must not exist")
    program = os.path.join(prefix, bindir, "Curvidor")
    for arguments in ([], [project]):
        try:
            run = subprocess.run([program, "--exit-after-startup"] + arguments, env=environment,
                                 capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            fail(f"Curvidor {' '.join(arguments)} did not end: a message box is waiting")
            continue
        if run.returncode != 0:
            fail(f"Curvidor {' '.join(arguments)} ended with {run.returncode}: {run.stderr}")


def main():
    scratch = tempfile.mkdtemp(prefix="curvidor-install-")
    try:
        prefix = os.path.join(scratch, "prefix")
        install(prefix)
        check_in_place(prefix)
        check_destdir(os.path.join(scratch, "destdir"))
        check_no_build_paths(prefix)
        check_desktop_entry(prefix)
        environment = private_environment(scratch, prefix)
        check_file_type(scratch, prefix, environment)
        check_installed_program(scratch, prefix, environment)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        sys.exit(1)
    print("install checks passed")


main()
