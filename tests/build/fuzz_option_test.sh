#!/usr/bin/env bash
# The fuzz option configured both ways: with a compiler other than clang it
# stops configuration with a message saying so; with clang the libraries the
# tests link are compiled without the fuzzer's instrumentation, and only the
# fuzz targets carry it, from their own objects.
# Usage: fuzz_option_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
src="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAURPARK_BENCH=OFF -DSAURPARK_FUZZ=ON)

if out="$(cmake -S "$src" -B "$scratch/gcc" "${args[@]}" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ 2>&1)"; then
  fail "configuring the fuzz targets with g++ succeeded"
fi
grep -q "SAURPARK_FUZZ needs clang" <<<"$out" || fail "no clear message for g++: $out"

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed; the clang half is skipped"
  exit 77
fi
cmake -S "$src" -B "$scratch/clang" "${args[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null ||
  fail "configuring with clang failed"
python3 - "$scratch/clang/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
plain = [e for e in entries if "engine_serial.dir" in e["command"]]
fuzz = [e for e in entries if "fuzz_nrbf_reader.dir" in e["command"]]
if not plain: sys.exit("FAIL: no engine_serial objects in the clang build")
if not fuzz: sys.exit("FAIL: no fuzz target objects in the clang build")
bad = [e["file"] for e in plain if "-fsanitize" in e["command"]]
if bad: sys.exit("FAIL: engine_serial compiled with sanitizer flags: " + ", ".join(bad))
if not all("-fsanitize=fuzzer" in e["command"] for e in fuzz):
    sys.exit("FAIL: a fuzz target object without the fuzzer's flags")
if not any(e["file"].endswith("engine/serial/NrbfReader.cpp") for e in fuzz):
    sys.exit("FAIL: the fuzz target does not compile its own copy of the reader")
PY
grep -q "fuzz_nrbf_reader" "$scratch/clang/fuzz-targets.txt" || fail "fuzz-targets.txt does not list the reader"
echo "ok"
