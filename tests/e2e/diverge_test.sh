#!/usr/bin/env bash
# A recording replayed on other content names the first second that differs: records the
# first part of the route on the shipped content, replays it on a copy whose level has one
# drip source fewer, and checks the report against the first second in which the two traces
# differ (the calls of a second differ no later than its sounds do).
# Usage: diverge_test.sh RUN_DIR REPLAY OUT_DIR
set -euo pipefail
run_dir=$(cd "$1" && pwd) replay=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
fail=0

# The route up to 60 s, recorded (with its checks) on the shipped content.
awk '/^#/ || $1 < 60000' "$replay" >"$out/part.replay"
echo "60000 end" >>"$out/part.replay"
cd "$run_dir"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/part.replay" VEXOR_RECORD="$out/recorded.replay" \
  VEXOR_TRACE="$out/recorded.trace" ./velmora

# Replayed on the shipped content: no report.
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/recorded.replay" ./velmora 2>"$out/same.err"
if grep -q diverges "$out/same.err"; then
  echo "diverge: a replay on the same content reports a divergence:"
  cat "$out/same.err"
  fail=1
fi

# A copy of the run directory whose level has its first drip source (a pure blue pixel)
# painted magenta (free, nothing else).
cp -r "$run_dir" "$out/run"
perl -e '
  open(my $f, "+<:raw", $ARGV[0]) or die "level: $!";
  local $/; my $b = <$f>;
  my ($off) = unpack("V", substr($b, 10, 4));
  my ($w, $h) = unpack("l<l<", substr($b, 18, 8));
  my $bpp = unpack("v", substr($b, 28, 2));
  die "not a 24-bit picture\n" unless $bpp == 24;
  my $stride = int(($w * 3 + 3) / 4) * 4;
  for my $row (0 .. abs($h) - 1) {
    for my $x (0 .. $w - 1) {
      my $at = $off + $row * $stride + $x * 3;
      next unless substr($b, $at, 3) eq "\xFF\x00\x00";
      seek($f, $at, 0); print $f "\xFF\x00\xFF"; close($f); exit 0;
    }
  }
  die "no drip source\n";' "$out/run/Data/Levels/level.bmp"
cd "$out/run"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/recorded.replay" VEXOR_TRACE="$out/changed.trace" \
  ./velmora 2>"$out/changed.err"
reported=$(sed -n 's/.*the replay diverges at \([0-9]*\) s$/\1/p' "$out/changed.err")
first_sound=$( (diff "$out/recorded.trace" "$out/changed.trace" || true) |
  awk '/^[<>]/ { print int($2 / 1000); exit }')
if [ -z "$reported" ]; then
  echo "diverge: no divergence reported on the changed level"
  fail=1
elif [ -n "$first_sound" ] && [ "$reported" -gt "$first_sound" ]; then
  echo "diverge: reported at $reported s, but the sounds differ from $first_sound s"
  fail=1
fi
[ $fail -eq 0 ] && echo "diverge: the changed level diverges at $reported s (sounds from ${first_sound:-none} s)"
exit $fail
