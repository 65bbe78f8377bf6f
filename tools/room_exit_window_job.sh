#!/usr/bin/env bash
# A person leaves the room after a room match, by real X input events (the
# way of tools/xinput_job.sh, on tools/testserver's play.scn: a room for one
# person, computer players on the other seats). The match is played out
# here (tools/match_leave_window_job.sh leaves one from its in-match
# options); the way out is the room's exit once it is over. Into the room
# and its start, the
# match left to the computer players, the result screen's star badges
# pictured, its Continue; back in the room the auto-ready counts down to
# the next match again ("Game starts in 5 seconds." ... as room chat, and
# on the screen over the buttons), the Clothes pop-up holds the count
# while it is open and, closed, lets it begin again from its start; the
# room's exit, pointed at during that countdown, holds it (a rest there
# longer than the count had left starts nothing); off it the count goes
# on, and the exit clicked in the count's last second takes the person to
# the room list before the room starts a second match.
# Success: the console lines of room_exit_window.wants, the server's log
# of the leave (room_exit_window.server.wants), one match started in all,
# no countdown line (console, chat or count) after the leave nor while
# the Clothes pop-up was open; the kick-off's half name and count, the
# room's count after the return and after the pop-up, each in a picture;
# the result board's head shows each side's score and its WIN, DRAW or
# LOSE plate as the match's goals give them;
# the match clock's second-period label came as the second half began and
# its hand did not stop before the match was over; the star badges name
# the pieces of the gain (match, the four awards' bonuses, ranking: a
# person with computer players on the five other seats gets the result of
# a match of more than two) and add up to it; the award
# values' rows stand on their plate under their places' headings, each
# place naming whose points they are; each award place the server's result
# gives a row names a player, the others "None"; the time left before the
# screen goes back by itself shows; the ranking shows its experience gauge and gain, the own grade
# and the person's figure stepped forward with his name; the badges show
# the club coins and points and the player value and points the server's
# result gave, below the board (off its red column), each under its caption.
#   tools/room_exit_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: room_exit_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="room exit window job"
. "$HERE/xinput_common.sh"
start_client room_exit_window play room_exit_window

drive() {
  into_room || return 1
  sleep 2
  step "match started" 150 616 535 || return 1   # the room's start
  # The kick-off is announced on the screen: the half's name and its count
  # while the wait before play runs.
  step "match presentation: the first half's name and the kick-off count show" 120 || return 1
  sleep 0.5
  xdotool key Print
  # The in-match options once play is on: the leave's note under its
  # button says what leaving costs; a picture, then Esc closes them.
  step "kick-off (First)" 120 || return 1
  sleep 1
  xdotool key Escape
  step "in-match options: the main menu shows" 30 || return 1
  sleep 0.5
  xdotool key Print
  sleep 1
  xdotool key Escape
  step "match result received" 400 || return 1
  # The result screen's star badges: a picture of each once it is drawn,
  # until the last board has gone.
  local n=0 now t
  for t in $(seq 1 480); do
    kill -0 "$CLIENT" 2>/dev/null || return 1
    now=$(console | grep -c '^result screen: star badge ')
    if [ "$now" -gt "$n" ]; then
      n=$now
      sleep 0.3
      xdotool key Print
    fi
    seen "result screen: gui_result_rank slides out" && break
    sleep 0.25
  done
  step "back to the room (seat" 120 604 555 || return 1   # Continue, until it goes on
  # The count starts only once the room is in sight, the menus' cover off.
  step "room: back from the match and in sight" 60 || return 1
  sleep 1
  xdotool key Print
  # The Clothes pop-up holds the count while it is open (auto-ready off);
  # once it is closed the count begins again from its start, shown on the
  # screen, and does not start the match at once.
  step "GUI: screen 21 opened" 20 295 13 || return 1   # the menu bar's Clothes
  sleep 2
  xdotool key Print
  # Its Close (auto-ready on again); then the count's third start (after
  # the room's first and the return's).
  local on
  on=$(console | grep -c '^----EnableAutoReady:1')
  step_count "----EnableAutoReady:1" $((on + 1)) 20 606 124 || return 1
  step_count "room: count Game starts by itself in 15 s" 3 20 || return 1
  sleep 1
  xdotool key Print
  # The room counts down to its next match; the pointer goes to the exit
  # during the count and rests there longer than the count had left (no
  # match comes under it), then the exit is clicked.
  step "Game starts in 3 seconds." 60 || return 1
  xdotool key Print
  point 736 535 || return 1
  step "room: the pointer on Exit holds the start's count" 30 || return 1
  sleep 5
  # Off Exit the count goes on; in its last second the exit is clicked.
  point 400 300 || return 1
  step "Game starts in 1 second." 10 || return 1
  click 736 535 || return 1   # the room's exit
  step "CStageRoom:SetState 1" 30 736 535 || return 1
  # Longer than the count had left: no match comes.
  sleep 8
  xdotool key Print
}
drive_client
status=$?
saved_pictures 1 && mkdir -p "$BIN/room_exit_window_job" && rm -f "$BIN/room_exit_window_job"/*.jpg &&
  cp -f "${SHOTS[@]}" "$BIN/room_exit_window_job/"
plain() { sed "s/<[^>]*>//g; s/&quot;/\"/g; s/&gt;/>/g" "$YB_MAIN_JOB_CONSOLE_COPY"; }
# The picture saved first after the console's first line holding a text.
shot_after() {
  plain | awk -v mark="$1" 'index($0, mark) { on = 1 } on && /^screenshot: .*\.jpg$/ { print $2; exit }'
}
# The kick-off's picture: the half's name ("1st Half", light letters over
# the upper middle) and the count's dark plate under it.
kick=$(shot_after "name and the kick-off count show")
if [ -n "$kick" ]; then
  read -r w h < <("$BIN/imagecheck" "$kick" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p')
  "$BIN/imagecheck" --colour 250 240 190 40 $((w * h / 1000)) --box $((w * 300 / 800)) $((h * 80 / 600)) \
    $((w * 200 / 800)) $((h * 60 / 600)) "$kick" >/dev/null ||
    { echo "$JOB: the kick-off shows no half's name" >&2; status=1; }
  "$BIN/imagecheck" --near $((w * 372 / 800)) $((h * 140 / 600)) $((w * 56 / 800)) $((h * 45 / 600)) 30 30 45 35 40 \
    "$kick" >/dev/null ||
    { echo "$JOB: the kick-off shows no count" >&2; status=1; }
  # The later checks count the pictures from the options' one on.
  [ "${SHOTS[0]:-}" = "$kick" ] && SHOTS=("${SHOTS[@]:1}")
else
  echo "$JOB: no picture of the kick-off" >&2
  status=1
fi
# The room's count to its next match on the screen (its yellow line over
# the buttons), after the return and again once the Clothes pop-up closed;
# nothing of the count while the pop-up was open.
for mark in "back to the room (seat" "GUI: screen 21 opened"; do
  f=$(shot_after "$mark")
  [ "$mark" = "GUI: screen 21 opened" ] &&
    f=$(plain | awk '/^GUI: screen 21 opened/ { on = 1 } on && /^room: count Game starts by itself in 15 s/ { late = 1 }
      late && /^screenshot: .*\.jpg$/ { print $2; exit }')
  if [ -z "$f" ]; then
    echo "$JOB: no picture of the room's count after \"$mark\"" >&2
    status=1
    continue
  fi
  read -r w h < <("$BIN/imagecheck" "$f" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p')
  "$BIN/imagecheck" --colour 240 240 120 60 $((w * h / 4000)) --box $((w * 340 / 800)) $((h * 440 / 600)) \
    $((w * 400 / 800)) $((h * 22 / 600)) "$f" >/dev/null ||
    { echo "$JOB: the room's count does not show on the screen ($f)" >&2; status=1; }
done
# Back from the result, no count runs under the menus' cover: the cover is
# off before the count starts, and the count the room shows first is the
# whole 15 s.
back=$(plain | awk '/^Loading state: back to the menus, back to the room/ { on = 1; next }
  on && /^GUI: the cover over the menus is off/ { off = 1 }
  on && /^room: count Game starts/ && !sight { early++ }
  on && /^room: back from the match and in sight/ { sight = 1; next }
  sight && /^room: count Game starts/ { first = $0; exit }
  END { printf "%d %d %s\n", off + 0, early + 0, first }')
echo "$JOB: back from the result (cover off, count lines before the room was in sight, first count): $back"
case "$back" in
  "1 0 room: count Game starts by itself in 15 s"*) ;;
  *) echo "$JOB: the room's count did not wait for the room to be in sight" >&2; status=1 ;;
esac
held=$(plain | awk '/^GUI: screen 21 opened/ { on = 1; next } on && /^----EnableAutoReady:1/ { exit }
  on && /^room: count Game starts/ { n++ } END { print n + 0 }')
echo "$JOB: $held count line(s) while the Clothes pop-up was open"
[ "$held" -eq 0 ] || status=1
# The first picture, the open options: the leave's note under its button
# (its dark text in the note's box, 304, 415, 192 x 47 of the GUI).
if [ "${#SHOTS[@]}" -gt 1 ]; then
  read -r w h < <("$BIN/imagecheck" "${SHOTS[0]}" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p')
  "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 4000)) --box $((w * 304 / 800)) $((h * 415 / 600)) \
    $((w * 192 / 800)) $((h * 47 / 600)) "${SHOTS[0]}" >/dev/null ||
    { echo "$JOB: the in-match options show no note under their leave button" >&2; status=1; }
fi
# The first badge's picture (the result board in place): the award values'
# rows at its lower left stand on their light plate (between the first
# place's names and the second place's digits the plate shows, not the
# scene), the award names' column and each place's block under its heading
# (dark text over it: what they count, 1st place, 2nd place), and each
# place's row names whose points they are (a name, or "None": dark text
# beside the first place's digits in every row).
if [ "${#SHOTS[@]}" -gt 1 ]; then
  SHOTS=("${SHOTS[@]:1}")
  read -r w h < <("$BIN/imagecheck" "${SHOTS[0]}" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p')
  "$BIN/imagecheck" --near $((w * 302 / 800)) $((h * 470 / 600)) $((w * 22 / 800)) $((h * 90 / 600)) \
    224 230 242 30 90 "${SHOTS[0]}" >/dev/null ||
    { echo "$JOB: the award values' rows have no plate behind them" >&2; status=1; }
  for x in 12 137 329; do
    "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 8000)) --box $((w * x / 800)) $((h * 436 / 600)) \
      $((w * 127 / 800)) $((h * 26 / 600)) "${SHOTS[0]}" >/dev/null ||
      { echo "$JOB: a column of the award values has no heading over it (at $x)" >&2; status=1; }
  done
  for y in 462 489 516 543; do
    "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 12000)) --box $((w * 217 / 800)) $((h * y / 600)) \
      $((w * 80 / 800)) $((h * 24 / 600)) "${SHOTS[0]}" >/dev/null ||
      { echo "$JOB: an award's first place does not say whose its points are (row at $y)" >&2; status=1; }
  done
  # The board's head: each side's final score in its two digits and its
  # outcome plate in words (WIN in white, DRAW or LOSE in dark letters),
  # as the match's goals give them (blue's plate and digits from 216 and
  # 389 across, red's from 496 and 658, 79 down, of the GUI).
  read -r g0 g1 < <(plain | sed -n 's/^result screen: [0-9]* players, goals \([0-9]*\):\([0-9]*\)$/\1 \2/p' | tail -1)
  for side in 0 1; do
    mine=$([ "$side" -eq 0 ] && echo "${g0:-?}" || echo "${g1:-?}")
    theirs=$([ "$side" -eq 0 ] && echo "${g1:-?}" || echo "${g0:-?}")
    px=$([ "$side" -eq 0 ] && echo 216 || echo 496)
    nx=$([ "$side" -eq 0 ] && echo 389 || echo 658)
    shown=$("$BIN/imagecheck" --figure $((w * nx / 800)) $((h * 79 / 600)) $((w * 68 / 800)) $((h * 45 / 600)) 2 255 255 255 60 \
      "${SHOTS[0]}" | sed -n 's/^.*: figure \([0-9]*\)$/\1/p')
    if [ -z "${g0:-}" ] || [ -z "$shown" ] || [ "$((10#$shown))" -ne "$mine" ]; then
      echo "$JOB: side $side's score reads \"${shown:-nothing}\" for the match's $mine goals" >&2
      status=1
    fi
    # Each outcome's plate by its ground (WIN green, DRAW light pink, LOSE
    # deep pink, at its left end clear of the word) and its word's ink.
    if [ -n "${g0:-}" ] && [ "$mine" -gt "$theirs" ]; then ink="255 255 255" ground="99 198 141" word=WIN
    elif [ -n "${g0:-}" ] && [ "$mine" -eq "$theirs" ]; then ink="50 30 70" ground="235 194 238" word=DRAW
    else ink="50 30 70" ground="213 111 184" word=LOSE; fi
    # shellcheck disable=SC2086
    got=$("$BIN/imagecheck" --words $((w * px / 800)) $((h * 79 / 600)) $((w * 112 / 800)) $((h * 45 / 600)) $ink 60 3 \
      "${SHOTS[0]}" | sed -n 's/^.*: words \([0-9]*\).*$/\1/p')
    # shellcheck disable=SC2086
    "$BIN/imagecheck" --near $((w * (px + 6) / 800)) $((h * 83 / 600)) $((w * 6 / 800)) $((h * 6 / 600)) $ground 40 60 \
      "${SHOTS[0]}" >/dev/null && plate=1 || plate=0
    echo "$JOB: side $side shows $shown goals and its $word plate's ground $([ $plate -eq 1 ] && echo shows || echo "does not show") with ${got:-0} strokes of its word"
    [ "$plate" -eq 1 ] && [ "${got:-0}" -ge 2 ] || { echo "$JOB: side $side has no $word plate" >&2; status=1; }
  done
else
  echo "$JOB: no picture of the result board" >&2
  status=1
fi
# Once the room is left no countdown goes on: no count line, no "Game
# starts in" sent to the chat, no count under the buttons (the chat keeps
# the lines it had but the countdown's, which went with the room: the
# wanted "taken out" line).
late=$(plain | awk '/^CStageRoom:SetState 1/ { out = 1; next }
  out && (/^--------------------------------[0-9]/ || /^chat line of type 7: .*Game starts in/ || /^room: count Game starts/) { n++ }
  END { print n + 0 }')
echo "$JOB: $late countdown line(s) after the room was left"
[ "$late" -eq 0 ] || status=1
# The exit's click came in the count's last second (30 updates).
at=$(plain | sed -n "s/^room: Exit pressed with the count at \([0-9]*\):.*$/\1/p" | tail -1)
echo "$JOB: Exit pressed with ${at:-no} update(s) of the count left"
[ -n "$at" ] && [ "$at" -le 30 ] || status=1
starts=$(plain | grep -c '^match started: ')
echo "$JOB: $starts match(es) started"
[ "$starts" -eq 1 ] || status=1
# The clock: its label turns at the second half's frame (within the frame
# or two a screen frame lags or a predicted step runs ahead), and its hand
# stops only after the match is over, if at all.
read -r label second over stop < <(plain | awk '
  /^match clock: second period at its frame/ { sub(/\)/, "", $NF); label = $NF }
  /^match [0-9]*: second half/ { split($2, a, ":"); second = a[1] }
  /^match [0-9]*: match over/ { split($2, a, ":"); over = a[1] }
  /^match clock: the hand stops at its frame/ { sub(/\)/, "", $NF); stop = $NF }
  END { print label + 0, second + 0, over + 0, (stop == "" ? -1 : stop) }')
echo "$JOB: the clock's second period at match frame $label, the second half at $second, the end at $over, the hand's stop at $stop"
[ "$second" -gt 0 ] && [ $((label - second)) -le 2 ] && [ $((second - label)) -le 2 ] || status=1
[ "$over" -gt 0 ] && { [ "$stop" -lt 0 ] || [ "$stop" -ge "$over" ]; } || status=1
# The star badges: the match's piece, then the ranking's, which add up to
# the gain the result screen counts in ("Star point: before + gain = now").
gain=$(plain | sed -n 's/^Star point: [0-9]* + \([0-9]*\) = [0-9]*$/\1/p' | head -1)
mapfile -t badges < <(plain | sed -n 's/^result screen: star badge "\(.*\)" \([0-9]*\)$/\1|\2/p')
sum=0 captions=
for b in "${badges[@]}"; do
  captions+="${b%%|*};"
  sum=$((sum + 10#${b##*|}))
  echo "$JOB: star badge ${b%%|*} ${b##*|}"
done
echo "$JOB: the badges add up to $sum of the gain ${gain:-?}"
[ "$captions" = "Base star points +;Attacker bonus +;Assist bonus +;Defender bonus +;Player bonus +;Ranking star points +;" ] && [ -n "$gain" ] && [ "$sum" -eq "$gain" ] || status=1
# The awards: every place the server's result gives a row ("awards
# (first/second row)" in its log) names a player on the result screen, and
# only a place it gives none (-1) reads "None"; what the computer players do
# in the match wins one award at least.
read -r -a rows < <(sed -n 's/^.*awards (first\/second row): attacker \(-*[0-9]*\)\/\(-*[0-9]*\), assist \(-*[0-9]*\)\/\(-*[0-9]*\), defender \(-*[0-9]*\)\/\(-*[0-9]*\), player \(-*[0-9]*\)\/\(-*[0-9]*\)$/\1 \2 \3 \4 \5 \6 \7 \8/p' \
  "$BIN/room_exit_window.server.log" 2>/dev/null | tail -1)
named=0 i=0
for award in attacker assist defender player; do
  line=$(plain | grep "^result screen: best $award: 1st " | tail -1)
  first=${line#*: 1st }
  first=${first%, 2nd *}
  for name in "$first" "${line##*, 2nd }"; do
    row=${rows[$i]:-}
    i=$((i + 1))
    if [ -z "$line" ] || [ -z "$row" ] || { [ "$row" -lt 0 ] && [ "$name" != "None" ]; } ||
      { [ "$row" -ge 0 ] && [ "$name" = "None" ]; }; then
      echo "$JOB: the $award award's place $i reads \"$name\" for the server's row ${row:-?}" >&2
      status=1
    fi
    [ -n "$row" ] && [ "$row" -ge 0 ] && named=$((named + 1))
  done
done
echo "$JOB: the result screen names $named award places, as the server's result does"
[ "$named" -gt 0 ] || status=1
# The ranking's picture (the last badge's): the experience gauge's bar
# (207 to 562 across, 187 to 210 down) shows its blue level share and no
# row's dark text over it; the gain's digits stand beside "Experience +".
if [ "${#SHOTS[@]}" -ge 6 ]; then
  f=${SHOTS[5]}
  "$BIN/imagecheck" --colour 60 140 230 40 $((w * h / 1000)) --box $((w * 212 / 800)) $((h * 190 / 600)) \
    $((w * 100 / 800)) $((h * 16 / 600)) "$f" >/dev/null ||
    { echo "$JOB: the ranking shows no experience gauge" >&2; status=1; }
  "$BIN/imagecheck" --colour 0 0 0 80 1 --box $((w * 210 / 800)) $((h * 189 / 600)) $((w * 350 / 800)) \
    $((h * 19 / 600)) "$f" >/dev/null &&
    { echo "$JOB: text stands over the experience gauge" >&2; status=1; }
  "$BIN/imagecheck" --colour 240 80 180 60 $((w * h / 1000)) --box $((w * 620 / 800)) $((h * 82 / 600)) \
    $((w * 90 / 800)) $((h * 32 / 600)) "$f" >/dev/null ||
    { echo "$JOB: the ranking shows no experience gain" >&2; status=1; }
else
  echo "$JOB: no picture of the ranking" >&2
  status=1
fi
# What the result gives besides star points, as the server's result has it
# for the person (row 0, side 0): the first badge's picture shows his
# side's club coins and club points, the ranking's his player value and
# player points, each read from its badge's digits (below the board at the
# right, clear of its red column: tops 453 and 502 of the GUI, the digits
# from 652 across), each badge's caption over it.
slog="$BIN/room_exit_window.server.log"
read -r cpoints ccoins < <(sed -n 's/^.*result club points \(-*[0-9]*\)\/-*[0-9]*, club coins \(-*[0-9]*\)\/.*$/\1 \2/p' "$slog" | tail -1)
read -r ppoints pvalue < <(sed -n 's/^.*result row 0 rewards: .*player points \(-*[0-9]*\), player value \(-*[0-9]*\),.*$/\1 \2/p' "$slog" | tail -1)
figure() {  # picture, the badge's top (of 600): the number its digits show
  "$BIN/imagecheck" --figure $((w * 652 / 800)) $(($2 * h / 600)) $((w * 141 / 800)) $((h * 30 / 600)) 5 255 255 255 60 "$1" |
    sed -n 's/^.*: figure \([0-9]*\)$/\1/p'
}
if [ "${#SHOTS[@]}" -ge 6 ] && [ -n "${ccoins:-}" ] && [ -n "${pvalue:-}" ]; then
  shown="$(figure "${SHOTS[0]}" 453) $(figure "${SHOTS[0]}" 502) $(figure "${SHOTS[5]}" 453) $(figure "${SHOTS[5]}" 502)"
  read -r a b c d <<<"$shown"
  echo "$JOB: the badges show club coins ${a:-?}, club points ${b:-?}, player value ${c:-?}, player points ${d:-?}; the server gave $ccoins, $cpoints, $pvalue, $ppoints"
  [ -n "${d:-}" ] && [ $((10#$a)) -eq "$ccoins" ] && [ $((10#$b)) -eq "$cpoints" ] && [ $((10#$c)) -eq "$pvalue" ] &&
    [ $((10#$d)) -eq "$ppoints" ] && [ "$ccoins" -gt 0 ] && [ "$pvalue" -gt 0 ] ||
    { echo "$JOB: the result's club and player rewards are not shown as the server gave them" >&2; status=1; }
  # Each of those badges says what it counts: its caption's dark text over it.
  for f in "${SHOTS[0]}" "${SHOTS[5]}"; do
    for y in 434 483; do
      "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 12000)) --box $((w * 548 / 800)) $((h * y / 600)) \
        $((w * 120 / 800)) $((h * 18 / 600)) "$f" >/dev/null ||
        { echo "$JOB: a club or player badge has no caption over it (at $y)" >&2; status=1; }
    done
  done
  # The screen goes back by itself: the time left stands under its Skip.
  "$BIN/imagecheck" --colour 0 0 0 80 $((w * h / 12000)) --box $((w * 548 / 800)) $((h * 578 / 600)) \
    $((w * 240 / 800)) $((h * 21 / 600)) "${SHOTS[0]}" >/dev/null ||
    { echo "$JOB: the result screen shows no time left before it goes back to the room" >&2; status=1; }
  # The person's own figure steps forward at the end, left of the boards,
  # his name over it in his side's colour; nobody stands there before.
  "$BIN/imagecheck" --colour 40 80 200 40 $((w * h / 4000)) --box $((w * 50 / 800)) $((h * 150 / 600)) \
    $((w * 138 / 800)) $((h * 50 / 600)) "${SHOTS[5]}" >/dev/null ||
    { echo "$JOB: the person's named figure does not stand forward beside the ranking" >&2; status=1; }
  "$BIN/imagecheck" --colour 40 80 200 40 $((w * h / 4000)) --box $((w * 50 / 800)) $((h * 150 / 600)) \
    $((w * 138 / 800)) $((h * 50 / 600)) "${SHOTS[0]}" >/dev/null &&
    { echo "$JOB: a name stands at the forward place before anybody steps forward" >&2; status=1; }
  # The own grade's round mark (its dark rim, whatever the letter) at the
  # ranking's lower left.
  "$BIN/imagecheck" --colour 30 30 40 40 $((w * h / 8000)) --box $((w * 212 / 800)) $((h * 356 / 600)) \
    $((w * 40 / 800)) $((h * 36 / 600)) "${SHOTS[5]}" >/dev/null ||
    { echo "$JOB: the ranking shows no grade" >&2; status=1; }
else
  echo "$JOB: no rewards to look for (pictures ${#SHOTS[@]}, the server's values ${ccoins:-?} ${pvalue:-?})" >&2
  status=1
fi
exit "$status"
