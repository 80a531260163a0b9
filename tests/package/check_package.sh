#!/usr/bin/env bash
# Makes the Debian package from the build tree $1 (version $2) with CPack into
# a temporary folder and checks what it holds. Prints one line per failed
# check; exit status 1 when any failed.
set -uo pipefail

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/out/harvanta_${version}_amd64.deb"
[[ -f "$deb" ]] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }

# The file list: exactly these paths (folders left out), links with their targets.
expected="./opt/harvanta/Brastell
./opt/harvanta/harvanta
./opt/harvanta/harvanta-publish
./opt/harvanta/harvanta.ini
./opt/harvanta/package-managed
./usr/bin/harvanta -> /opt/harvanta/harvanta
./usr/bin/harvanta-publish -> /opt/harvanta/harvanta-publish
./usr/share/applications/invalid.harvanta.Brastell.desktop
./usr/share/applications/invalid.harvanta.KeywordTool.desktop"
for size in 128 16 24 256 32 48 64; do
  expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/invalid.harvanta.Brastell.png"
done
expected+=$'\n'"./usr/share/icons/hicolor/scalable/apps/invalid.harvanta.Brastell.svg"
expected+=$'\n'"./usr/share/metainfo/invalid.harvanta.Brastell.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sort)
expected=$(sort <<<"$expected")
if [[ "$actual" != "$expected" ]]; then
  fail "file list differs"
  diff <(echo "$expected") <(echo "$actual")
fi
# The programs are executable, the rest is not.
while read -r mode path; do
  case "$path" in
    ./opt/harvanta/Brastell | ./opt/harvanta/harvanta | ./opt/harvanta/harvanta-publish)
      [[ "$mode" == -rwxr-xr-x ]] || fail "$path has mode $mode" ;;
    ./usr/bin/*) ;;
    *) [[ "$mode" == -rw-r--r-- ]] || fail "$path has mode $mode" ;;
  esac
done < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }')

# Control fields, with the dependencies dpkg-shlibdeps found.
[[ "$(dpkg-deb -f "$deb" Package)" == harvanta ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "version"
[[ "$(dpkg-deb -f "$deb" Architecture)" == amd64 ]] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libc6 libcurl4 libqt6widgets6 libsodium23 libminizip1 libpcre2-8-0 qt6-qpa-plugins; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

# Desktop entries, AppStream description and icons, as installed.
dpkg-deb -x "$deb" "$work/root"
applications="$work/root/usr/share/applications"
desktop-file-validate "$applications"/*.desktop || fail "desktop-file-validate"
for entry in "$applications"/*.desktop; do
  for key in 'Name=' 'Name\[zh_CN\]=' 'Exec=/opt/harvanta/Brastell' 'Icon=invalid.harvanta.Brastell'; do
    grep -q "^$key" "$entry" || fail "$(basename "$entry") lacks $key"
  done
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [[ -x "$work/root$program" ]] || fail "$(basename "$entry") starts $program, which the package lacks"
done
grep -q '^Exec=/opt/harvanta/Brastell --keyword-tool$' "$applications/invalid.harvanta.KeywordTool.desktop" ||
  fail "the keyword tool's entry does not start the keyword tool"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/invalid.harvanta.Brastell.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/invalid.harvanta.Brastell.metainfo.xml" ||
  fail "metainfo names another release"
for size in 16 24 32 48 64 128 256; do
  png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/invalid.harvanta.Brastell.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [[ "$(head -c4 "$png" | od -An -c | tr -d ' ')" == *PNG* ]] || fail "$png is no PNG"
  [[ "$width $height" == "$size $size" ]] || fail "$png is ${width}x$height"
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked: $(dpkg-deb -c "$deb" | grep -vc '^d') files"
