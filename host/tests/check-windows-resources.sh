#!/usr/bin/env bash
# Compiles the generated resource script (the first argument) with the MinGW
# resource compiler and checks what the executable would carry: the version
# record for the version given as the second argument, icon group 32512 with
# six PNG images, and the manifest (common controls 6.0.0.0, per-monitor DPI
# awareness, the UTF-8 code page).
set -euo pipefail
script=$1
version=$2
IFS=. read -r major minor patch <<<"$version"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
windres=x86_64-w64-mingw32-windres
"$windres" --preprocessor=cpp -I"$(dirname "$script")" -i "$script" -O res -o "$out/obrivo.res"
"$windres" -i "$out/obrivo.res" -O coff -o "$out/obrivo.o"
"$windres" -i "$out/obrivo.res" -O rc -o "$out/decompiled.rc"
rc="$out/decompiled.rc"
fail() { echo "windows resources: $*" >&2; exit 1; }
grep -q '^32512 14 /\* RT_GROUP_ICON \*/' "$rc" || fail "no icon group 32512"
grep -q 'Has 6 elements' "$rc" || fail "icon group does not hold six images"
for size in '\\020\\020' '\\030\\030' '\\040\\040' '\\060\\060' '\\100\\100' '\\000\\000'; do
  grep -q "\"$size\\\\000\\\\000\", 1, 32," "$rc" || fail "missing 32-bit icon image $size"
done
# grep splits lines at \n, so the PNG signature is matched up to its \r.
pngs=$(LC_ALL=C grep -obUaP '\x89PNG\r$' "$out/obrivo.res" | wc -l)
[ "$pngs" = 6 ] || fail "expected six PNG images, found $pngs"
grep -q "FILEVERSION $major, $minor, $patch, 0" "$rc" || fail "file version is not $version.0"
grep -q "PRODUCTVERSION $major, $minor, $patch, 0" "$rc" || fail "product version is not $version.0"
for kv in 'CompanyName", "lunavec' 'FileDescription", "Obrivo' 'ProductName", "Obrivo' \
  "FileVersion\", \"$version" "ProductVersion\", \"$version"; do
  grep -q "VALUE \"$kv\"" "$rc" || fail "version string missing: $kv"
done
grep -q '/\* RT_MANIFEST \*/' "$rc" || fail "no manifest"
grep -q 'Microsoft.Windows.Common-Controls"" version=""6.0.0.0' "$rc" || fail "manifest does not ask for common controls 6.0.0.0"
grep -q "name=\"\"com.lunavec.quadrilo\"\" version=\"\"$version.0\"\"" "$rc" || fail "manifest identity is not version $version.0"
grep -q '>PerMonitorV2</dpiAwareness>' "$rc" || fail "manifest does not declare per-monitor DPI awareness (v2)"
grep -q '>UTF-8</activeCodePage>' "$rc" || fail "manifest does not ask for the UTF-8 code page"
echo "windows resources: ok"
