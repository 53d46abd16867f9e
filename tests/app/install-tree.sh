#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does on a new machine, then runs
# the program's lookup of the PDF module from there: the module is installed beside the program,
# loads from there and shows a PDF; with the module taken away, nothing else is found instead.
#   install-tree.sh CMAKE BUILD_DIR CONFIG LOOKUP MODULE_FILE_NAME PROGRAM_FILE_NAME
set -euo pipefail
cmake=$1
build=$2
config=$3
lookup=$4
module=$5
program=$6
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install-tree: $1" >&2
  exit 1
}

"$cmake" --install "$build" --config "$config" --prefix "$prefix" >"$prefix.log" 2>&1 ||
  { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"
bin="$prefix/bin"
[ -x "$bin/$program" ] || fail "no program $program in $bin: $(find "$prefix" -type f | tr '\n' ' ')"
[ -f "$bin/$module" ] || fail "no PDF module $module beside the program in $bin"

# The lookup starts from the install tree, as the installed program's does.
cp "$lookup" "$bin/"
probe="$bin/$(basename "$lookup")"
said=$("$probe") || fail "the lookup from $bin found no module that shows a PDF"
[ "$said" = "loaded $bin/$module" ] || fail "the lookup from $bin said: $said"

# An installation without the module finds none (no build folder to fall back on).
rm "$bin/$module"
if said=$("$probe" 2>&1); then
  fail "a module was found though none is installed: $said"
fi
echo "install-tree: the program and its PDF module install together, and the module loads from there"
