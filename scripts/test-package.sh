#!/usr/bin/env bash
# Builds the Linux packages with CPack from build/ and tests them:
#   - the portable .tar.gz, unpacked into a fresh folder, plays the route through its launcher;
#   - the .deb, installed with apt into a clean Debian 12 root made here with debootstrap from
#     the mirror this machine's apt uses, pulls in the SDL runtime through its dependencies
#     and plays the route headless through the installed launcher /usr/games/velmora.
# Needs root (debootstrap, chroot). Work goes to build/package-test/. Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build
work=$build/package-test
suite=bookworm

die() { echo "test-package: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "needs root for debootstrap and chroot"
[ -x "$build/run/velmora" ] || die "no Linux build in build/: run scripts/build.sh first"
bash scripts/install-missing.sh debootstrap dpkg-dev file

# The mirror of Debian's main archive that apt already uses here (deb822 or one-line sources).
apt_mirror() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    uri=$(awk -v suite="$suite" 'BEGIN { RS = "" }
      /(^|\n)Types:([^\n]*[ \t])?deb([ \t]|\n|$)/ && $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" suite "([ \t]|\n|$)") {
        if (match($0, /(^|\n)URIs:[ \t]*[^ \t\n]+/)) {
          s = substr($0, RSTART, RLENGTH); sub(/.*URIs:[ \t]*/, "", s); print s; exit } }' "$f")
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    uri=$(sed -E 's/\[[^]]*\]//' "$f" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }')
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
}

# 1. The packages.
echo "== packages"
rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G "DEB;TGZ" >"$work/cpack.log" 2>&1) || die "cpack failed; see $work/cpack.log"
deb=$(ls "$build"/velmora_*_amd64.deb)
tgz=$(ls "$build"/velmora-*-linux-x86_64.tar.gz)
echo "$(basename "$deb"): depends on $(dpkg-deb -f "$deb" Depends)"
echo "$(basename "$tgz")"
status=0
fail() { echo "FAILED: $*"; status=1; }

# 2. The portable archive, unpacked somewhere new.
echo "== the portable archive"
mkdir -p "$work/unpacked"
tar -xzf "$tgz" -C "$work/unpacked"
launcher=$(ls "$work"/unpacked/*/games/velmora)
if bash tests/e2e/route_test.sh "$work/unpacked" "$root/tests/e2e/route.replay" "$work/route-tgz" \
     timeout 900 "$launcher" >"$work/route-tgz.log" 2>&1; then
  tail -n 1 "$work/route-tgz.log"
else
  cat "$work/route-tgz.log"
  fail "the route through the archive's launcher"
fi

# 3. A clean Debian 12 root.
chroot_dir=$work/root
mirror=$(apt_mirror)
[ -n "$mirror" ] || die "found no '$suite' entry in apt's sources to take the mirror from"
cleanup() {
  for m in proc dev/pts dev; do
    mountpoint -q "$chroot_dir/$m" && umount -l "$chroot_dir/$m"
  done
  return 0
}
trap cleanup EXIT
echo "== debootstrap $suite (minbase)"
timeout 1200 debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || die "debootstrap failed; see $work/debootstrap.log"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
mount --bind /dev/pts "$chroot_dir/dev/pts"
in_root() { timeout 1200 chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  DEBIAN_FRONTEND=noninteractive HOME=/root "$@"; }

# 4. Install with apt: the SDL runtime must come in through the package's dependencies.
echo "== apt-get install ./$(basename "$deb") in the clean root"
cp "$deb" "$chroot_dir/tmp/"
if ! in_root sh -c "apt-get update -qq && cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb")" \
     >"$work/install.log" 2>&1; then
  tail -n 20 "$work/install.log"
  die "installing the package failed; see $work/install.log"
fi
for pkg in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0; do
  in_root dpkg-query -W -f='${Package} ${Version}\n' "$pkg" || fail "$pkg was not pulled in"
done
for f in /usr/games/velmora /usr/lib/games/velmora/velmora \
         /usr/share/games/velmora/Data/Engine/VEXOR.so /usr/share/games/velmora/Data/Other/story.ini \
         /usr/share/applications/velmora.desktop /usr/share/icons/hicolor/48x48/apps/velmora.png; do
  [ -e "$chroot_dir$f" ] || fail "the package installed no $f"
done

# 5. The route, headless, through the installed launcher.
echo "== the route through /usr/games/velmora"
mkdir -p "$chroot_dir/tmp/route"
cp tests/e2e/route_test.sh tests/e2e/route.replay "$chroot_dir/tmp/route/"
if in_root bash /tmp/route/route_test.sh /tmp /tmp/route/route.replay /tmp/route/out \
     /usr/games/velmora >"$work/route-deb.log" 2>&1; then
  tail -n 1 "$work/route-deb.log"
else
  cat "$work/route-deb.log"
  fail "the route through the installed launcher"
fi

[ $status -eq 0 ] && echo "== the packages passed"
exit $status
