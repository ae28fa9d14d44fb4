#!/usr/bin/env python3
"""Compiles every shader of the window face (the raw strings in src/platform/window/*.cpp that open
with "#version 330 core") as the desktop takes it and as the browser's WebGL2 takes it (GLSL ES 3.00,
with the precisions gl.h's contextGlsl gives it), once more with PLAIN defined where the source asks
for it, with glslangValidator. Usage: glsl_test.py SRC_DIR"""
import os
import re
import subprocess
import sys
import tempfile

DESKTOP = "#version 330 core\n"
ES = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
SHADER = re.compile(r'(k\w+)\s*=\s*R"\((#version 330 core\n.*?)\)"', re.S)


def shaders(folder):
    for name in sorted(os.listdir(folder)):
        if name.endswith(".cpp"):
            text = open(os.path.join(folder, name), encoding="utf-8").read()
            for m in SHADER.finditer(text):
                yield f"{name}:{m.group(1)}", m.group(2)


def compile_one(label, source, stage):
    with tempfile.NamedTemporaryFile("w", suffix="." + stage, delete=False) as f:
        f.write(source)
    try:
        run = subprocess.run(["glslangValidator", f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    if run.returncode != 0:
        return f"{label}: does not compile:\n{run.stdout}{run.stderr}"
    return None


def main():
    folder = os.path.join(sys.argv[1], "platform", "window")
    faults, count = [], 0
    for label, source in shaders(folder):
        stage = "vert" if "gl_Position" in source else "frag"
        body = source[len(DESKTOP):]
        variants = [("GLSL 3.30", DESKTOP + body), ("GLSL ES 3.00", ES + body)]
        if "PLAIN" in body:
            variants += [(name + " PLAIN", text.replace("\n", "\n#define PLAIN\n", 1)) for name, text in list(variants)]
        for name, text in variants:
            count += 1
            fault = compile_one(f"{label} ({name})", text, stage)
            if fault:
                faults.append(fault)
    if count == 0:
        faults.append(f"no shaders found under {folder}")
    for fault in faults:
        print(fault)
    print(f"{count} shader texts compiled, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
