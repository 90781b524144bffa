#!/usr/bin/env bash
# Synthesises the starter sounds of Xinglan Draw into OUTDIR (the "Music"
# folder of the starter data): sox makes every sound as WAV, lame encodes the
# MP3 ones (sox is never asked to write MP3 itself).
#   tools/make_sounds.sh OUTDIR
#
#   dong.wav   a short bell "dong" (prize announcement)
#   音效3.mp3   wind-up: a rising whoosh over a drum roll, about 2.5 s
#   音效13.mp3  pointer run: a fast ticking run, about 3 s
#   音效9.mp3   grid run music: a bright looping figure, about 2 s
#   哦呵.mp3    grid stop: a short cheerful jingle, about 1 s
#   音效10.mp3  roster roll music: a bouncy figure, about 2 s
#
# Needs the Debian packages sox and lame (tools/dev.sh installs them).
set -euo pipefail

out=${1:?usage: make_sounds.sh OUTDIR}
missing=()
command -v sox >/dev/null 2>&1 || missing+=(sox)
command -v lame >/dev/null 2>&1 || missing+=(lame)
if [ ${#missing[@]} -gt 0 ]; then
  echo "make_sounds.sh: ${missing[*]} missing: the starter sounds need the Debian packages sox and lame" >&2
  echo "make_sounds.sh: install them with: apt-get install sox lame   (or run tools/dev.sh build)" >&2
  exit 1
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=44100
# Deterministic output: sox's noise and dither use this seed.
S=(sox -q -R -V1)

# A plucked/struck note: NAME FREQ LENGTH [VOLUME]
note() {
  "${S[@]}" -n -r $rate -c 1 "$work/$1.wav" synth "$3" pluck "$2" fade q 0.004 "$3" 0.08 vol "${4:-0.8}"
}
# A short percussive tick: NAME FREQ
tick() {
  "${S[@]}" -n -r $rate -c 1 "$work/$1.wav" synth 0.045 sine "$2" synth 0.045 noise amod 30 fade q 0.001 0.045 0.035 vol 0.7
}
# A silence: NAME LENGTH
rest() {
  "${S[@]}" -n -r $rate -c 1 "$work/$1.wav" trim 0 "$2"
}
to_mp3() {
  lame --quiet -m m -b 64 --resample 44.1 "$1" "$2"
}

# dong.wav: a bell, two inharmonic partials with a long decay.
"${S[@]}" -n -r 22050 -c 1 -b 16 "$work/dong_a.wav" synth 1.4 sine 523.25 fade q 0.005 1.4 1.3 vol 0.55
"${S[@]}" -n -r 22050 -c 1 -b 16 "$work/dong_b.wav" synth 1.4 sine 1318 fade q 0.003 1.4 1.35 vol 0.22
"${S[@]}" -n -r 22050 -c 1 -b 16 "$work/dong_c.wav" synth 1.4 sine 261.6 fade q 0.01 1.4 1.2 vol 0.3
"${S[@]}" -m "$work/dong_a.wav" "$work/dong_b.wav" "$work/dong_c.wav" -b 16 "$out/dong.wav" \
  tremolo 5 20 reverb 30 50 60 pad 0 0.5 trim 0 1.4 fade q 0 1.4 0.6 gain -n -2

# 音效3.mp3: a rising whoosh (filtered noise sweeping up) over a drum roll.
"${S[@]}" -n -r $rate -c 1 "$work/whoosh.wav" synth 2.5 pinknoise bandpass 600 2q \
  fade q 1.6 2.5 0.5 vol 0.5
"${S[@]}" -n -r $rate -c 1 "$work/sweep.wav" synth 2.5 sine 180-900 fade q 0.3 2.5 0.4 vol 0.18
"${S[@]}" -n -r $rate -c 1 "$work/drum1.wav" synth 0.06 sine 120 synth 0.06 brownnoise mix fade q 0.001 0.06 0.05
for i in $(seq 1 44); do echo "$work/drum1.wav"; done > "$work/roll.lst"
"${S[@]}" $(cat "$work/roll.lst") "$work/roll_raw.wav"
"${S[@]}" "$work/roll_raw.wav" "$work/roll.wav" trim 0 2.5 fade q 0.8 2.5 0.2 vol 0.7
"${S[@]}" -m "$work/whoosh.wav" "$work/sweep.wav" "$work/roll.wav" "$work/wind.wav" gain -n -2
to_mp3 "$work/wind.wav" "$out/音效3.mp3"

# 音效13.mp3: a fast ticking run, about 3 s (a tick every 75 ms, two pitches).
tick tick_hi 2200
tick tick_lo 1500
rest gap 0.03
: > "$work/run.lst"
for i in $(seq 1 40); do
  if [ $((i % 4)) -eq 1 ]; then echo "$work/tick_hi.wav"; else echo "$work/tick_lo.wav"; fi >> "$work/run.lst"
  echo "$work/gap.wav" >> "$work/run.lst"
done
"${S[@]}" $(cat "$work/run.lst") "$work/run.wav" pad 0 0.5 trim 0 3 gain -n -3
to_mp3 "$work/run.wav" "$out/音效13.mp3"

# 音效9.mp3: grid run music, a bright pentatonic figure that loops (2 s).
: > "$work/grid.lst"
i=0
for f in 523.25 659.25 783.99 880 783.99 659.25 587.33 659.25 523.25 659.25 783.99 1046.5 880 783.99 659.25 587.33; do
  note "g$i" $f 0.125 0.7
  echo "$work/g$i.wav" >> "$work/grid.lst"
  i=$((i + 1))
done
"${S[@]}" $(cat "$work/grid.lst") "$work/grid_tune.wav"
"${S[@]}" -n -r $rate -c 1 "$work/grid_bass.wav" synth 2 square 130.81 square 130.81 tremolo 8 90 vol 0.08
"${S[@]}" -m "$work/grid_tune.wav" "$work/grid_bass.wav" "$work/grid.wav" pad 0 0.5 trim 0 2 gain -n -3
to_mp3 "$work/grid.wav" "$out/音效9.mp3"

# 哦呵.mp3: a short cheerful rising jingle with a sparkle on top (about 1 s).
note j1 523.25 0.12 0.8
note j2 659.25 0.12 0.8
note j3 783.99 0.12 0.8
note j4 1046.5 0.6 0.9
"${S[@]}" "$work/j1.wav" "$work/j2.wav" "$work/j3.wav" "$work/j4.wav" "$work/jingle_tune.wav"
"${S[@]}" -n -r $rate -c 1 "$work/sparkle.wav" synth 0.96 sine 2093 sine 2637 tremolo 18 80 \
  fade q 0.36 0.96 0.5 vol 0.12
"${S[@]}" -m "$work/jingle_tune.wav" "$work/sparkle.wav" "$work/jingle.wav" reverb 20 gain -n -2 pad 0 0.5 trim 0 1.05
to_mp3 "$work/jingle.wav" "$out/哦呵.mp3"

# 音效10.mp3: roster roll music, a bouncy major figure over a pulse (2 s).
: > "$work/roll_tune.lst"
i=0
for f in 392 523.25 659.25 523.25 392 523.25 659.25 783.99 698.46 587.33 493.88 587.33 698.46 587.33 493.88 392; do
  note "r$i" $f 0.125 0.7
  echo "$work/r$i.wav" >> "$work/roll_tune.lst"
  i=$((i + 1))
done
"${S[@]}" $(cat "$work/roll_tune.lst") "$work/roster_tune.wav"
"${S[@]}" -n -r $rate -c 1 "$work/pulse.wav" synth 2 sine 98 tremolo 4 100 vol 0.25
"${S[@]}" -m "$work/roster_tune.wav" "$work/pulse.wav" "$work/roster.wav" pad 0 0.5 trim 0 2 gain -n -3
to_mp3 "$work/roster.wav" "$out/音效10.mp3"
