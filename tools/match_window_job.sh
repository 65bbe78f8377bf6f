#!/usr/bin/env bash
# A normal match as a person sees it, driven by real X input events (the
# way of tools/xinput_job.sh): under its own xvfb-run, xdotool logs in and
# clicks into the room and its start; in the match it clicks on the pitch,
# presses Space, a quick-chat key, types a chat line between two Enters,
# and presses Print Screen every two
# seconds through the first half, half time, the second half and the end,
# until the client is back in the room. Each picture's console record
# ("match view: ...", where the own player, the ball and each field player
# stood in it) says where to look.
# Success: the console shows every line of match_window.wants; the own
# player is in four fifths of the match pictures whose camera looks at
# him, the ball in nine tenths of those whose camera F2 turned onto it
# (when it did, once its turn is over), and the ball, or the pointer at
# the screen's edge that shows where it is, in nine tenths of all (the
# wheel having rolled the camera back to its furthest at kick-off; that
# pointer always whole in the picture's open part, clear of the top 12%
# and the bottom sixth, where the HUD's plates and bars stand), and a
# camera following the own player never has him under the HUD's bottom
# panels; each F2
# press is read by exactly one of the match's steps; no stand the camera
# has left solid stands in front of the own player or the ball under a
# camera following either, nor over the ground the lower band of such a
# camera's picture shows, and no such picture has the flat blue past the
# ground's end (the void) over a third of its lower half over the bars, no figure left solid stands in front of the own
# player under a camera following him, and no camera (a goal's shots too)
# stands inside a stand;
# a picture taken while a goal's broadcast holds shows its "GOAL!" plate;
# the own player's gold ring shows on the minimap, and the key beside it
# names its marks, in nine tenths of the pictures that show the team
# counters and the minimap clear of tips;
# the labels checked show each team's colour (team 0 blue, team 1 red)
# far more than the other's, the players checked stand on their team's
# ring, the kits checked their side's colour (each shirt and each pair of
# shorts drawn in it over the clothes the player wears, whichever they
# are; no pair reads as the other side's) with each side's seen, the
# keepers' shirts checked their side's light shade and their shorts its
# colour, and the team
# counters their teams' colours; every Space press kicked while play was
# on; the typed line comes back, shown in the open chat while typed and
# in the closed chat's game view once sent; after half time the person
# runs for the ball and a take of the ball gets pictures with its flash's
# gold glow round the ball where the HUD leaves it to be seen; the
# match's end shows its result's words on their plate, with its sound and
# music, before the fade; the result board in place shows its plates, row
# labels and the final score in its large digits; the cursor
# picture shows in the room picture; each match picture's HUD record has no
# element on another and no solid name on the HUD or on another name, and
# the clock shows its time in numbers; an arrow key pressed under the mouse
# control has its hint enter the notice bar whole, and Z with nothing on it
# says why over the special-action slots, and Alt without the ball has the own
# player's speech bubble call for it over his name. The drive and the picture checks go
# by the console's marks (each control, kick, picture and the board's
# arrival recorded), not by wall time: a watcher of its own pictures the
# board from its arrival, wherever the drive is when the match ends. The pictures stay in build/<kind>/bin/match_window_job/.
#   tools/match_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: match_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="match window job"
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "$JOB: no installation folder in $BUILD" >&2; exit 1; }
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "$JOB: $tool is missing" >&2; exit 1; }
done
[ -x "$BIN/imagecheck" ] || { echo "$JOB: $BIN/imagecheck is missing" >&2; exit 1; }
# An X server of its own, so the events reach only this client.
if [ -z "${YB_XINPUT_DISPLAY:-}" ]; then
  exec "$HERE/x_server.sh" 1280x1024x24 env YB_XINPUT_DISPLAY=1 "$0" "$@"
fi
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-400}
# Halves of 30 s: the second half's drive (a focus press, both slots'
# tips, their pictures) takes a loaded machine more than a 20 s half
# leaves once a goal's shots have taken their part of it.
export YB_MAIN_JOB_PERIOD=${YB_MAIN_JOB_PERIOD:-30}
. "$HERE/xinput_common.sh"
start_client match_window play match_window
CONSOLE=$BIN/match_window_job.console.html
picture() { xdotool key Print; }
# Waits until the console has more than $2 lines matching $1, up to $3
# half seconds; false when they did not come. With a fourth argument (the
# number of the match's course lines, "match <frame>: ...", when the wait
# began) it stops early once the course goes on (a goal or half time,
# which take play away).
more_than() {
  local t=0
  until [ "$(console | grep -c -- "$1")" -gt "$2" ]; do
    kill -0 "$CLIENT" 2>/dev/null || return 1
    [ "$t" -ge "$3" ] && return 1
    [ -n "${4:-}" ] && [ "$(console | grep -c '^match [0-9]*: ')" -gt "$4" ] && return 0
    sleep 0.5
    t=$((t + 1))
  done
}
course() { console | grep -c '^match [0-9]*: '; }
# A picture, waiting until it is saved.
saved_picture() {
  local n
  n=$(console | grep -c '^screenshot: ')
  xdotool key Print
  more_than '^screenshot: ' "$n" 120
}
# Space, waiting until the own player's kick (control kind 12) is recorded.
kick() {
  local n c
  n=$(console | grep -c '^own control: kind 12 at')
  c=$(course)
  xdotool key space
  more_than '^own control: kind 12 at' "$n" 40 "$c" || echo "$JOB: a Space press kicked nothing" >&2
}

drive() {
  into_room || return 1
  # The cursor over the room: each picture's record says where the drawn
  # cursor stands as it is saved, the next one shows it there.
  point 400 300 || return 1
  local k
  for k in $(seq 1 20); do
    saved_picture || return 1
    console | grep '^picture cursor: ' | tail -1 | awk '{
      x = $3 * 800 / $6; y = $4 * 600 / $7; exit !(x >= 398 && x <= 402 && y >= 298 && y <= 302) }' && break
  done
  saved_picture || return 1
  CURSOR_SHOT=$(console | grep -c '^screenshot: ')
  sleep 2
  step "match started" 150 616 535 || return 1   # the room's start
  step "kick-off (First)" 120 || return 1
  board_watch &
  WATCHER=$!
  rest_watch &
  REST_WATCHER=$!
  end_watch &
  END_WATCHER=$!
  # The person rolls the wheel back until the camera stands at its
  # furthest, to see more of the pitch round him.
  zoom_out
  picture
  # An arrow key under the mouse control: its hint on the notice bar at
  # the top, pictured as soon as the console says it was told.
  local hints
  hints=$(console | grep -c '^own control: an arrow key under mouse control')
  xdotool key Left
  if more_than '^own control: an arrow key under mouse control' "$hints" 20; then
    saved_picture && HINT_SHOT=$(console | grep -c '^screenshot: ')
  else
    echo "$JOB: the arrow key's hint was not told" >&2
  fi
  # Z with nothing on it: the bar says why it does not fire, over its slots.
  local refused
  refused=$(console | grep -c '^special-action bar: key of slot 0 refused')
  xdotool key z
  if more_than '^special-action bar: key of slot 0 refused' "$refused" 20; then
    saved_picture && REFUSED_SHOT=$(console | grep -c '^screenshot: ')
  else
    echo "$JOB: the Z key was not refused" >&2
  fi
  # Alt without the ball calls for it: the own player's speech bubble says
  # so over his name (a press while he holds the ball passes it instead,
  # so a few tries, a second apart).
  local calls try
  for try in 1 2 3 4; do
    calls=$(console | grep -c '^own control: ball called (speech bubble)')
    xdotool key alt
    if more_than '^own control: ball called (speech bubble)' "$calls" 4; then
      saved_picture && CALL_SHOT=$(console | grep -c '^screenshot: ')
      break
    fi
  done
  [ -n "$CALL_SHOT" ] || echo "$JOB: the call for the ball showed no speech bubble" >&2
  # The first half: runs to points round the middle, two Space taps after
  # each, a quick-chat key, a picture every two seconds.
  local n=0
  for p in "560 300" "240 300" "400 200" "400 420" "560 420" "240 200"; do
    # A loaded client's half may end before its runs do: the rest of them
    # would wait out their kicks through half time (the chat comes after).
    seen ": half time" && break
    # Each step once the client has recorded the one before: the run,
    # then each tap's kick, so no two land in one frame.
    local runs c
    runs=$(console | grep -c '^own control: kind 0 at')
    c=$(course)
    # shellcheck disable=SC2086
    click $p
    more_than '^own control: kind 0 at' "$runs" 60 "$c" || echo "$JOB: the click at $p ran nowhere" >&2
    sleep 0.5
    kick
    sleep 0.4
    kick
    picture
    n=$((n + 1))
    # The chats early in the half: a loaded client's half may end three
    # runs in, and its fade would darken the typed chat's pictures.
    [ "$n" -eq 1 ] && quick_chat
    [ "$n" -eq 2 ] && typed_chat
    sleep 1
  done
  [ "$n" -lt 1 ] && quick_chat
  [ "$n" -lt 2 ] && typed_chat
  # Half time, the second half and the end: a picture every two seconds
  # until the client is back in the room.
  local t=0
  # The person runs for the ball where the last picture saw it (or its
  # edge pointer showed it); a player who takes the ball gets pictures at
  # once, while its flash plays. Once the second half is under way F2
  # turns the camera onto the ball (the focus key's "Ball"), pressed again
  # whenever a picture saved after the last press still shows it on the
  # own player (a kick-off's or goal's camera sets him as its target);
  # beside the ball in the last picture, Space tackles its holder.
  local takes shots focusAt=-1
  takes=$(console | grep -c '^ball taken by player')
  while ! seen "back to the room (seat"; do
    kill -0 "$CLIENT" 2>/dev/null || break
    [ "$t" -ge 150 ] && { echo "$JOB: not back in the room" >&2; return 1; }
    # Once the match is over the watcher has the result screen: no click
    # or key of the drive's may reach it.
    [ -z "$RESULT_AT" ] && seen ": match over" && RESULT_AT=$(date +%s)
    if [ -z "$RESULT_AT" ] && [ $((t % 3)) -eq 0 ]; then
      # A ball off the screen: towards it, on the way from the middle to
      # it, inside the screen's edge.
      # shellcheck disable=SC2046
      click $(console | grep '^match view:' | tail -1 | sed -n 's/.* ball \([-0-9.]*\) \([-0-9.]*\) [a-z ]*;.*/\1 \2/p' |
        awk '{ dx = $1 - 0.5; dy = $2 - 0.5; m = 1
               if ((dx < 0 ? -dx : dx) / 0.44 > m) m = (dx < 0 ? -dx : dx) / 0.44
               if ((dy < 0 ? -dy : dy) / 0.44 > m) m = (dy < 0 ? -dy : dy) / 0.44
               printf "%d %d\n", (0.5 + dx / m) * 800, (0.5 + dy / m) * 600 } END { if (NR == 0) print "400 300" }')
    fi
    shots=$(console | grep -c '^screenshot: ')
    # The first press as soon as the second half's kick-off is seen (its
    # camera has him as its target): a goal soon after it leaves a short
    # half no picture of the camera on him.
    if [ -z "$RESULT_AT" ] && [ "$shots" -gt "$focusAt" ] && seen "kick-off (Second)" &&
      { [ "$F2_SENT" -eq 0 ] || console | grep '^match view:' | tail -1 | grep -q ' camera [016] 1 fixed;'; }; then
      # Each press the window gets is read by one game step, which says
      # so; a loaded client's steps may come seconds later: the next
      # picture that decides on another press is one saved after that
      # step. (A press the X server never handed the window is pressed
      # again when a later picture still shows the camera on him.)
      reads=$(console | grep -c '^match keys: F2 read at step')
      got=$(console | grep -c '^match keys: F2 seen by the window')
      xdotool key F2
      F2_SENT=$((F2_SENT + 1))
      if more_than '^match keys: F2 seen by the window' "$got" 20; then
        more_than '^match keys: F2 read at step' "$reads" 60 || echo "$JOB: F2 was not read" >&2
      else
        echo "$JOB: the window did not get an F2" >&2
      fi
      focusAt=$(console | grep -c '^screenshot: ')
    fi
    take_pictures
    # From half time's rest on (the bars stand through it; a loaded
    # client's second half alone left time for one slot) the pointer rests
    # on the Z slot, then on the second item slot (usable or not); once the
    # console says its tip shows, a picture (the checks below look at its
    # box in it). A slot whose tip did not come (its bar hidden by a goal),
    # or whose picture a goal's fade may have darkened, is tried again on
    # the next round.
    if [ -z "$RESULT_AT" ] && seen ": half time"; then
      for slot in "47 553 85" "359 521 959"; do
        read -r sx sy id <<< "$slot"
        case " $TIPS_SEEN " in *" $id "*) continue ;; esac
        n=$(console | grep -c "^tip $id: ")
        c=$(course)
        # From elsewhere: a tip shows (and says so) as the pointer enters
        # its slot, not while it rests there from the round before.
        point 400 300
        sleep 0.3
        point "$sx" "$sy"
        # The picture a few frames after the tip's line: a frame's pixels
        # are drawn from the widgets as the frame before left them. The
        # half-time rest's watcher pictures the screen at the same time,
        # so the first picture saved after this Print may be its, taken
        # before the tip was drawn: each one saved since the Print is
        # looked at, once this one's has had its second to come.
        shots=$(console | grep -c '^screenshot: ')
        if more_than "^tip $id: " "$n" 6 && sleep 0.5 && saved_picture && sleep 1 && [ "$(course)" = "$c" ]; then
          read -r bx by bw bh < <(console | tail -n 300 | awk -v id="$id" '$1 == "tip" && $2 == id ":" && match($0, /\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/) {
              b = substr($0, RSTART + 5, RLENGTH - 6); gsub(/[,x]/, " ", b); last = b } END { print last }')
          shown=
          while read -r f; do
            [ -n "${bh:-}" ] && [ -e "$f" ] && tip_shown "$bx" "$by" "$bw" "$bh" "$f" && shown=$f
          done < <(console | sed -n 's/^screenshot: //p' | tail -n +"$((shots + 1))")
          if [ -n "$shown" ]; then
            TIPS_SEEN="$TIPS_SEEN $id"
          else
            echo "$JOB: the tip $id did not show in the pictures since its Print; the pointer goes back to it" >&2
          fi
        fi
        take_pictures
      done
    fi
    # Near the ball in the last picture: Space, a tackle on its holder.
    [ -z "$RESULT_AT" ] && console | grep '^match view:' | tail -1 |
      sed -n 's/.* own \([-0-9.]*\) \([-0-9.]*\) in;.* ball \([-0-9.]*\) \([-0-9.]*\) in;.*/\1 \2 \3 \4/p' |
      awk '{ dx = $1 - $3; dy = $2 - $4; near = (dx < 0 ? -dx : dx) < 0.1 && (dy < 0 ? -dy : dy) < 0.15 }
        END { exit !near }' &&
      xdotool key space
    [ -z "$RESULT_AT" ] && picture
    for _ in 1 2 3 4; do
      sleep 0.5
      take_pictures
    done
    t=$((t + 1))
  done
  wait "$WATCHER"
  wait "$REST_WATCHER"
  wait "$END_WATCHER"
  [ -n "$RESULT_AT" ] && echo "$JOB: back in the room $(($(date +%s) - RESULT_AT)) s after the match was over"
  [ -s "$DOCS/continued" ] && echo "$JOB: back in the room $(($(date +%s) - $(cat "$DOCS/continued"))) s after Continue was pressed"
  picture
}
# The console's own lines, unfiltered: a mark without markup or entities
# is found there without rewriting the whole log each look.
raw_seen() { [ -s "$DOCS/work" ] && grep -qF -- "$1" "$(cat "$DOCS/work")/install/console.html" 2>/dev/null; }
# The result board stays in place for its seconds and so many of the
# client's frames from the console's mark of its arrival: pictures from
# that mark, each saved before the next, until it slides out (three are
# enough), then its Continue button takes the person back to the room.
board_watch() {
  until raw_seen "result screen: gui_result_result in place"; do
    kill -0 "$CLIENT" 2>/dev/null || return 1
    if raw_seen "Loading state: the cover closes over the result screen"; then
      echo "$JOB: the result board did not come" >&2
      break
    fi
    sleep 0.2
  done
  while raw_seen "result screen: gui_result_result in place" && ! raw_seen "result screen: gui_result_result slides out"; do
    [ "$(console | sed -n '/^result screen: gui_result_result in place/,$p' | grep -c '^screenshot: ')" -ge 3 ] && break
    saved_picture || return 1
  done
  # Not once the screen has closed by itself: the room is under the
  # pointer then.
  raw_seen "Loading state: the cover closes over the result screen" && return 1
  click 604 555
  date +%s > "$DOCS/continued"
}
# Two pictures, $3 seconds apart, from the console's mark $1 (none once
# the mark $2 that comes after it has come instead).
mark_pictures() {
  until raw_seen "$1"; do
    kill -0 "$CLIENT" 2>/dev/null || return 1
    raw_seen "$2" && return 1
    sleep 0.2
  done
  saved_picture && sleep "$3" && saved_picture
}
# Half time's rest: from the console's mark of its banner (the checks
# below judge its banner and the count's words in them).
rest_watch() { mark_pictures "match presentation: the half-time rest shows" "kick-off (Second)" 1; }
# The match's end: from the console's mark of its result's words (once
# the server's result is in), before the way back (the checks below judge
# the plate in them; the fade follows the words' seconds).
end_watch() { mark_pictures "match presentation: the result shows:" "Back from the match" 0.7; }
# A take of the ball since the last look (the drive's count of them in
# `takes`): pictures through the flash's three seconds, each saved before
# the next: the glow pulses, and the holder or a passer-by may stand over
# it in some. Looked for between the drive's slower steps (F2's reads, the
# tips), so the pictures come while the flash still plays. Not once the
# match is over: the result's board comes then.
take_pictures() {
  local now
  now=$(console | grep -c '^ball taken by player')
  if [ "$now" -gt "$takes" ] && ! seen "match over"; then
    takes=$now
    for _ in 1 2 3 4; do saved_picture || break; sleep 0.3; done
  fi
}
quick_chat() { xdotool key 1 && sleep 0.5 && picture; }
# Wheel notches back (button 5), each one step of the camera's distance,
# until the console says it stands at the furthest, -30.
zoom_out() {
  local k
  for k in $(seq 1 8); do
    [ "$(console | grep -c '^match camera: zoom distance -30')" -gt 0 ] && return 0
    xdotool click 5
    sleep 0.3
  done
  more_than '^match camera: zoom distance -30' 0 20  # the checks at the end tell when it did not
}
# A typed line: Enter opens the chat, the second Enter sends it and
# closes the chat again; a picture of each.
typed_chat() {
  sleep 1
  CHAT_SHOT=$(console | grep -c '^screenshot: ')
  # The typing once a match step has read the Enter and opened the input.
  local opened back
  opened=$(console | grep -c "^match keys: chat input opened")
  xdotool key Return
  more_than "^match keys: chat input opened" "$opened" 60 || echo "$JOB: Enter did not open the chat" >&2
  xdotool type --delay 60 "well played" && sleep 0.3
  picture
  sleep 0.8
  # The closed chat's picture once the line has come back to it.
  back=$(console | grep -c '^chat line of type 1: \[Striker\]:>well played')
  xdotool key Return
  more_than '^chat line of type 1: \[Striker\]:>well played' "$back" 60 || echo "$JOB: the typed line did not come back" >&2
  sleep 0.3
  picture
}
# A slot's tip in a picture: its box (layout pixels, the console's line)
# dark in its middle third, with its white words.
tip_shown() {
  local pw ph x y w h words
  read -r pw ph < <("$BIN/imagecheck" "$5" | sed -n 's/.*: \([0-9]*\) *x *\([0-9]*\).*/\1 \2/p' | head -1)
  pw=${pw:-800} ph=${ph:-600}
  x=$(($1 * pw / 800)) y=$(($2 * ph / 600)) w=$(($3 * pw / 800)) h=$(($4 * ph / 600))
  "$BIN/imagecheck" --dark $((x + w / 3)) $((y + h / 3)) $((w / 3)) $((h / 3)) "$5" > /dev/null || return 1
  words=$("$BIN/imagecheck" --colour 255 255 255 50 0 --box "$x" "$y" "$w" "$h" "$5" | sed -n 's/.*: \([0-9]*\) pixels near.*/\1/p')
  [ "${words:-0}" -ge 20 ]
}
RESULT_AT=
WATCHER=
REST_WATCHER=
END_WATCHER=
CHAT_SHOT=
CURSOR_SHOT=
HINT_SHOT=
REFUSED_SHOT=
CALL_SHOT=
F2_SENT=0
TIPS_SEEN=
drive_client
status=$?
shots=("$DOCS"/VORA/*.jpg)
[ -e "${shots[0]}" ] || { echo "$JOB: no picture was saved" >&2; exit 1; }
mkdir -p "$BIN/match_window_job" && rm -f "$BIN/match_window_job"/*.jpg && cp -f "${shots[@]}" "$BIN/match_window_job/"
echo "$JOB: ${#shots[@]} pictures in $BIN/match_window_job"
# The checks' lines wait in a report until all are done: the failed ones
# are named first, where a log cut short after its first lines still
# shows them.
FAILED_CHECKS=()
[ "$status" -eq 0 ] || FAILED_CHECKS+=("the drive (status $status)")
REPORT=$(mktemp)
exec 3>&1 1>"$REPORT"
# A failed check: named by its message, else by the report's last line.
failed_check() {
  status=1
  if [ -n "${1:-}" ]; then
    echo "$JOB: $1" >&2
    FAILED_CHECKS+=("$1")
  else
    FAILED_CHECKS+=("$(tail -n 1 "$REPORT" | sed "s/^$JOB: //" | cut -c1-200)")
  fi
}
plain() { sed "s/<[^>]*>//g; s/&quot;/\"/g; s/&#39;/'/g" "$CONSOLE"; }
# The pixels of a picture near a colour inside a box (clipped to it).
near() {
  local r=$1 g=$2 b=$3 tol=$4 x=$5 y=$6 w=$7 h=$8 f=$9
  [ "$x" -lt 0 ] && { w=$((w + x)); x=0; }
  [ "$y" -lt 0 ] && { h=$((h + y)); y=0; }
  [ $((x + w)) -gt "$PW" ] && w=$((PW - x))
  [ $((y + h)) -gt "$PH" ] && h=$((PH - y))
  [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || { echo 0; return; }
  "$BIN/imagecheck" --colour "$r" "$g" "$b" "$tol" 0 --box "$x" "$y" "$w" "$h" "$f" | sed -n 's/.*: \([0-9]*\) pixels near.*/\1/p'
}
# Whose colour a box of a picture reads as: the pixels near the own side's
# colour (its first three arguments) against the other's (the next three),
# within a tolerance, in a box: "right" with more of the own, "wrong"
# otherwise, "none" when fewer than three show either.
side_reads() {
  local mine theirs
  mine=$(near "$1" "$2" "$3" "$7" "$8" "$9" "${10}" "${11}" "${12}")
  theirs=$(near "$4" "$5" "$6" "$7" "$8" "$9" "${10}" "${11}" "${12}")
  if [ $((${mine:-0} + ${theirs:-0})) -lt 3 ]; then echo none
  elif [ "${mine:-0}" -gt "${theirs:-0}" ]; then echo right
  else echo wrong; fi
}
# The pictures' size (the window's).
read -r PW PH < <("$BIN/imagecheck" "${shots[1]}" | sed -n 's/.*: \([0-9]*\) *x *\([0-9]*\).*/\1 \2/p' | head -1)
PW=${PW:-800} PH=${PH:-600}
# Each match picture and its record: the own player and the ball in view,
# each field player's label (text above his head in his team's colour,
# Resource/xml/TeamKit.xml) and kit
# (his shirt in his side's dark blue or red at his body), for those with nobody else
# near enough to bring his own colours into the boxes.
# The field players whose shirt the match draws in their side's colour
# over their own clothes, by figure id, from the line the match logs as it
# dresses each (others are not judged).
declare -A sided=() sideKits=() sideJudged=()
while read -r fid; do
  sided[$fid]=1
done < <(plain | sed -n "s/^player .* dressed: .* as figure \([0-9]*\), shirt and shorts in the side's colour$/\1/p")
# The pictures of the match's end: the result's plate over the screen's
# middle covers whoever stands there (the followed own player's feet).
declare -A endShot=()
while read -r f; do
  endShot[$(basename "$f")]=1
done < <(plain | awk '/^match presentation: the result shows:/ { on = 1 } /^Back from the match/ { on = 0 }
  on && /^screenshot: .*\.jpg$/ { print $2 }')
hidden=0 figureHides=0 figureSeenThrough=0 inside=0 covered=0 lowBand=0 voidPics=0 seenThrough=0 pics=0 playPics=0 ownPics=0 ownIn=0 ballPics=0 ballFocusIn=0 ballIn=0 ballFound=0 labels=0 labelsRight=0 kits=0 kitsRight=0 shorts=0 shortsRight=0 keeperShorts=0 keeperShortsRight=0 keeperShirts=0 keeperShirtsRight=0 rungs=0 rungsRight=0 taken=0 takenSeen=0
while IFS='|' read -r file view focus; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] || continue
  pics=$((pics + 1))
  # The flash on the ball of a player who has just taken it: its gold glow
  # round the ball, judged where its box can show it: wholly inside the
  # picture and clear of the HUD's plates drawn over the pitch (in the
  # 800 x 600 layout: the counters' band and the clock at the top, the
  # kick gauge's band at the bottom and the item bar over it, the
  # special-action slots in the bottom left corner, the ultra slot over
  # the minimap's corner plate at the bottom right).
  if read -r TX TY < <(sed -n 's/.* taken \([0-9.]*\) \([0-9.]*\) in;.*/\1 \2/p' <<<"$view" |
    awk -v w="$PW" -v h="$PH" '{ x = $1 * 800; y = $2 * 600; r = 30 * 800 / w
      if (x - r < 0 || x + r > 800 || y - r < 85 || y + r > 535 || (x - r < 110 && y - r < 135) ||
          (x + r > 449 && y + r > 360) || (x + r > 288 && x - r < 528 && y + r > 480) ||
          (x - r < 240 && y + r > 510)) exit
      printf "%d %d\n", $1 * w, $2 * h }'); then
    taken=$((taken + 1))
    gold=$(near 255 225 110 70 $((TX - 30)) $((TY - 30)) 60 60 "$file")
    [ "${gold:-0}" -ge 30 ] && takenSeen=$((takenSeen + 1))
  fi
  # The cameras that look at the own player, and at the ball once F2
  # asked for it.
  ownIs=$(sed -n 's/.* own [-0-9.]* [-0-9.]* \([a-z]*\);.*/\1/p' <<<"$view")
  if [[ $view == *" camera "[016]" 1 "* ]]; then
    ownPics=$((ownPics + 1))
    [ "$ownIs" = in ] && ownIn=$((ownIn + 1))
  fi
  ball=$(sed -n 's/.* ball [-0-9.]* [-0-9.]* \([a-z ]*\);.*/\1/p' <<<"$view")
  read -r BX BY < <(sed -n 's/.* ball \([-0-9.]*\) \([-0-9.]*\) .*/\1 \2/p' <<<"$view")
  [ "$ball" = in ] && ballIn=$((ballIn + 1))
  # The camera turns onto the ball a fifth of the way each step: a picture
  # within 15 steps of the F2 that asked for it may catch it on the way.
  shown=$(sed -n 's/.* frame \([0-9]*\);.*/\1/p' <<<"$view")
  if [[ $view == *" camera "[016]" 2 "* ]] && { [ -z "$focus" ] || [ "${shown:-0}" -ge $((focus + 15)) ]; }; then
    ballPics=$((ballPics + 1))
    [ "$ball" = in ] && ballFocusIn=$((ballFocusIn + 1))
  fi
  # The goal camera's shots (kind 4) replay the goal while play stands:
  # they look at the scorer and the net, and the edge pointer is no help
  # to anyone then.
  if [[ $view != *" camera 4 "* ]]; then
    playPics=$((playPics + 1))
    # (A ball under a plate of the HUD, "in pointer", shows its pointer
    # just clear of that plate.)
    [ "$ball" = in ] || [ "$ball" = "out pointer" ] || [ "$ball" = "in pointer" ] && ballFound=$((ballFound + 1))
  fi
  # No camera stands inside a stand (the goal's shots included).
  if [[ $view == *" camera inside "* ]]; then
    inside=$((inside + 1))
    echo "$JOB: $(basename "$file"): the camera stands inside a stand" >&2
  fi
  # Under a camera that follows a figure round the pitch, no solid stand
  # stands over the ground the picture's lower band shows: the camera
  # looks past it onto the pitch, or it fades.
  if [[ $view == *" camera "[0167]" "* ]]; then
    lowBand=$((lowBand + 1))
    if [[ $view == *" over the ground: "*" solid;"* ]]; then
      covered=$((covered + 1))
      echo "$JOB: $(basename "$file"): a solid stand covers the picture's lower band" >&2
    fi
    # Nor does it look past the ground's end: the flat blue where neither
    # ground nor stand is drawn (the void past the stands) fills no third
    # of the picture's lower half over the bottom bars (a view backed over
    # a goal line showed it over half the picture; the sky, the same blue,
    # stands in the upper half, over the far stand).
    bandTop=$((PH / 2)) bandH=$((PH * 5 / 6 - PH / 2))
    blue=$(near 0 148 245 30 0 "$bandTop" "$PW" "$bandH" "$file")
    if [ "${blue:-0}" -gt $((PW * bandH / 3)) ]; then
      voidPics=$((voidPics + 1))
      echo "$JOB: $(basename "$file"): the void fills $blue pixels of the picture's lower half" >&2
    fi
  fi
  # Under a camera that follows the own player or the ball, a stand in
  # front of either of them in the picture is faded, never solid.
  if [[ $view == *" camera "[016]" "[12]" "* ]]; then
    for who in own ball; do
      is=$ownIs
      [ "$who" = ball ] && is=$ball
      [ "$is" = in ] || continue
      case "$view" in
        *" in front of $who: "*" solid;"*) hidden=$((hidden + 1)); echo "$JOB: $(basename "$file"): a solid stand hides the $who" >&2 ;;
        *" in front of $who: "*" faded;"*) seenThrough=$((seenThrough + 1)) ;;
      esac
    done
  fi
  # Nor a figure standing in front of the own player: it is seen through.
  # Not judged in a picture the half's or a goal's fade has turned black:
  # on the step play restarts the players stand on their spots before the
  # view has come after them, and nothing of either shows.
  black=0
  [[ $view == *" figure before own: "*" solid;"* ]] && black=$(near 0 0 0 12 0 0 "$PW" "$PH" "$file")
  if [[ $view == *" camera "[016]" 1 "* && $ownIs == in ]] && [ $((10 * ${black:-0})) -lt $((9 * PW * PH)) ]; then
    case "$view" in
      *" figure before own: "*" solid;"*) figureHides=$((figureHides + 1)); echo "$JOB: $(basename "$file"): a solid figure hides the own player" >&2 ;;
      *" figure before own: "*" faded;"*) figureSeenThrough=$((figureSeenThrough + 1)) ;;
    esac
  fi
  # A body that a stand the camera left solid covers is recorded
  # "behind": his label, drawn over the scene, still shows; his kit not.
  mapfile -t figs < <(grep -oE 'figure [0-9]* [01] [-0-9.]* [-0-9.]* [-0-9.]* [-0-9.]* (in|behind)' <<<"$view")
  lit=
  # Everybody, in the view or not, the keepers too: a figure just past
  # the edge still hangs his label into the picture.
  mapfile -t allFigs < <(grep -oE '(figure|keeper) [0-9]* [01] [-0-9.]* [-0-9.]* [-0-9.]* [-0-9.]* [a-z]*' <<<"$view")
  # The picture of the open chat: its panel covers the left of the pitch,
  # the feet of whoever stands there with it.
  chatOpen=
  [ -n "$CHAT_SHOT" ] && [ "$(basename "$file")" = "$(basename "${shots[$CHAT_SHOT]:-none}")" ] && chatOpen=1
  for fig in "${figs[@]}"; do
    read -r _ id team bx by hx hy shows <<<"$fig"
    clear=1
    for other in "${allFigs[@]}"; do
      read -r okind oid _ ox oy _ ohy _ <<<"$other"
      [ "$okind" = figure ] && [ "$oid" = "$id" ] && continue
      # Nobody else's label or body where this label and body are (the
      # legs of one standing just above reach down into the label), nor
      # the ring round his feet over this one's label or feet (a ring
      # reaches 1.7 body-to-head rises to either side of his feet, which
      # stand two rises under his body's middle).
      awk -v a="$bx" -v b="$by" -v c="$ox" -v d="$oy" -v e="$hy" -v f="$ohy" -v w="$PW" -v h="$PH" 'BEGIN {
        dx = a - c; dy = b - d; ax = dx < 0 ? -dx : dx; r = h / w; s = d - f; t = b - e; fy = d + 2 * s
        label = ax < 1.7 * s * r + 0.075 && fy + 1.5 * s > e - 0.057 && fy - 0.3 * s < e - 0.021
        feet = ax < 1.7 * (s + t) * r && fy + 1.5 * s > b + 1.7 * t && fy - 0.3 * s < b + 3.2 * t
        exit !((ax < 0.18 && dy > -0.12 && dy < 0.17) || label || feet) }' && clear=0
    done
    # Nor the ball's edge pointer (red): it stands on the picture's edge
    # where the line from the middle to the ball leaves it.
    if [ "$ball" = "out pointer" ]; then
      awk -v a="$hx" -v b="$hy" -v p="${BX:-0.5}" -v q="${BY:-0.5}" 'BEGIN { dx = p - 0.5; dy = q - 0.5
        ax = dx < 0 ? -dx : dx; ay = dy < 0 ? -dy : dy; t = 0.5 / (ax > ay ? ax : ay)
        ux = a - (0.5 + t * dx); uy = b - 0.04 - (0.5 + t * dy)
        exit !((ux < 0 ? -ux : ux) < 0.12 && (uy < 0 ? -uy : uy) < 0.12) }' && clear=0
    fi
    [ "$clear" -eq 1 ] || continue
    read -r X Y LX LY < <(awk -v a="$bx" -v b="$by" -v c="$hx" -v d="$hy" -v w="$PW" -v h="$PH" \
      'BEGIN { printf "%d %d %d %d\n", a * w, b * h, c * w, d * h }')
    # The labels' colours: the jerseys' hues at full brightness.
    own=(51 102 255) other=(255 51 51)
    [ "$team" = 1 ] && own=(255 51 51) other=(51 102 255)
    # The rings round the feet: the sides' ground marks' blue and red.
    ownRing=(31 89 255) otherRing=(242 31 20)
    [ "$team" = 1 ] && ownRing=(242 31 20) otherRing=(31 89 255)
    # The kit: his shirt in his side's colour, whichever clothes he wears.
    ownKit=()
    if [ -n "${sided[$id]:-}" ]; then
      ownKit=(30 50 110) otherKit=(110 30 25)
      [ "$team" = 1 ] && ownKit=(110 30 25) otherKit=(30 50 110)
    fi
    # The label's line: its top 40 px over the head point, 20 high, from
    # 30 left of it; not where the counters' band (the top 82 rows) is nor
    # over the special-action bar and the corner plate (from (449, 360) of
    # the layout to the bottom right, team 0's blue in their frames) or the
    # special-action slots (the bottom left corner from (240, 510)), and
    # only a box wholly inside the picture (a label cut by the edge shows
    # too little of itself); nor under the goal camera, whose shots fade
    # in and out and darken a skin to the red's shade.
    mine=0 theirs=0
    if [[ $view != *" camera 4 "* ]] && [ $((LY - 44)) -ge $((82 * PH / 600)) ] && [ $((LX - 34)) -ge 0 ] && [ $((LX + 76)) -le "$PW" ] &&
      [ $((LY - 16)) -le "$PH" ] && { [ $((LX + 76)) -le $((449 * PW / 800)) ] || [ $((LY - 16)) -le $((360 * PH / 600)) ]; } &&
      { [ $((LX - 34)) -ge $((240 * PW / 800)) ] || [ $((LY - 16)) -le $((510 * PH / 600)) ]; }; then
      # Within 50 on each channel: the light blue stripe along the pitch's
      # far edge (about 2A87C4) is no team 0 label.
      mine=$(near "${own[@]}" 50 $((LX - 34)) $((LY - 44)) 110 28 "$file")
      theirs=$(near "${other[@]}" 50 $((LX - 34)) $((LY - 44)) 110 28 "$file")
    fi
    if [ "${mine:-0}" -ge 6 ] || [ "${theirs:-0}" -ge 6 ]; then
      labels=$((labels + 1))
      if [ "${mine:-0}" -gt $((2 * ${theirs:-0})) ]; then
        labelsRight=$((labelsRight + 1))
      else
        echo "$JOB: $(basename "$file"): the label of figure $id (team $team) shows the other team's colour" >&2
      fi
    fi
    # His team's ring round his feet: the band 0.6 to 0.85 units out from
    # them, judged at its near half (the body hides the far one), in a box
    # as wide as the ring and as deep as it looks, below the body's middle
    # by twice the body-to-head rise (feet 1 unit under the middle, the
    # head point 0.5 over it), from a little over them (a far ring, seen
    # flat, is a thin line through them). Not under the HUD's plates (the
    # counters' band and the notice bar under it at the top, the bottom
    # ones), nor in the picture of the open chat, the match's end (its
    # result's plate), the goal camera's shots or a picture a fade darkens
    # (its grass no longer the pitch's green).
    mine=0 theirs=0
    read -r FX FY RW RH < <(awk -v x="$X" -v y="$Y" -v ly="$LY" 'BEGIN { s = y - ly; if (s < 4) s = 0
      printf "%d %d %d %d\n", x, y + 1.7 * s, 3.4 * s, 1.5 * s }')
    if [ -z "$lit" ]; then
      lit=0
      "$BIN/imagecheck" --colour 50 150 50 25 $((PW * PH / 40)) "$file" >/dev/null && lit=1
    fi
    if [ "$lit" = 1 ] && [ -z "$chatOpen" ] && [ -z "${endShot[$(basename "$file")]:-}" ] && [[ $view != *" camera 4 "* ]] &&
      [ "$shows" = in ] && [ "$RW" -ge 12 ] &&
      [ $((FX - RW / 2)) -ge 0 ] && [ $((FX + RW / 2)) -le "$PW" ] && [ $((FY * 600 / PH)) -ge 140 ] &&
      [ $(((FY + RH) * 600 / PH)) -le 535 ] &&
      { [ $(((FX + RW / 2) * 800 / PW)) -le 449 ] || [ $(((FY + RH) * 600 / PH)) -le 360 ]; } &&
      { [ $(((FX - RW / 2) * 800 / PW)) -ge 240 ] || [ $(((FY + RH) * 600 / PH)) -le 510 ]; }; then
      mine=$(near "${ownRing[@]}" 55 $((FX - RW / 2)) "$FY" "$RW" "$RH" "$file")
      theirs=$(near "${otherRing[@]}" 55 $((FX - RW / 2)) "$FY" "$RW" "$RH" "$file")
      rungs=$((rungs + 1))
      if [ "${mine:-0}" -ge 6 ] && [ "${mine:-0}" -gt $((2 * ${theirs:-0})) ]; then
        rungsRight=$((rungsRight + 1))
      else
        echo "$JOB: $(basename "$file"): figure $id (team $team) shows no ring of his team's colour at his feet ($mine, $theirs)" >&2
      fi
    fi
    # Nor a body under the HUD's plates (the kick gauge's band at the
    # bottom, the ultra slot and corner plate at the bottom right, the
    # special-action slots at the bottom left),
    # whose blue reads as team 0's kit, nor one behind a solid stand.
    mine=0 theirs=0
    if [ "${#ownKit[@]}" -eq 3 ] && [ "$shows" = in ] && [ $(((Y + 10) * 600 / PH)) -le 535 ] && { [ $(((X + 7) * 800 / PW)) -le 449 ] || [ $(((Y + 10) * 600 / PH)) -le 360 ]; } &&
      { [ $(((X - 7) * 800 / PW)) -ge 240 ] || [ $(((Y + 10) * 600 / PH)) -le 510 ]; }; then
      mine=$(near "${ownKit[@]}" 40 $((X - 7)) $((Y - 10)) 14 20 "$file")
      theirs=$(near "${otherKit[@]}" 40 $((X - 7)) $((Y - 10)) 14 20 "$file")
    fi
    if [ $((${mine:-0} + ${theirs:-0})) -ge 6 ]; then
      kits=$((kits + 1))
      sideJudged[$team]=$((${sideJudged[$team]:-0} + 1))
      if [ "${mine:-0}" -gt "${theirs:-0}" ]; then
        kitsRight=$((kitsRight + 1))
        sideKits[$team]=$((${sideKits[$team]:-0} + 1))
      else
        echo "$JOB: $(basename "$file"): the kit of figure $id (team $team) reads as the other side's colour" >&2
      fi
    fi
    # His shorts, just under his body's middle (the keepers' box below),
    # where he stands near enough to show them: his side's colour, never
    # the other's (his own shorts may be the other side's).
    if [ "${#ownKit[@]}" -eq 3 ] && [ "$shows" = in ] && [[ $view != *" camera 4 "* ]]; then
      read -r SX SY SW SH < <(awk -v x="$X" -v y="$Y" -v ly="$LY" 'BEGIN { s = y - ly
        printf "%d %d %d %d\n", x - 0.3 * s, y + 0.1 * s, 0.6 * s, 0.4 * s }')
      if [ $((Y - LY)) -ge 12 ] && [ $(((SY + SH) * 600 / PH)) -le 535 ] && [ $((SY * 600 / PH)) -ge 85 ] &&
        { [ $(((SX + SW) * 800 / PW)) -le 449 ] || [ $(((SY + SH) * 600 / PH)) -le 360 ]; } &&
        { [ $((SX * 800 / PW)) -ge 240 ] || [ $(((SY + SH) * 600 / PH)) -le 510 ]; }; then
        case $(side_reads "${ownKit[@]}" "${otherKit[@]}" 40 "$SX" "$SY" "$SW" "$SH" "$file") in
          right) shorts=$((shorts + 1)) shortsRight=$((shortsRight + 1)) ;;
          wrong) shorts=$((shorts + 1))
            echo "$JOB: $(basename "$file"): the shorts of figure $id (team $team) read as the other side's colour" >&2 ;;
        esac
      fi
    fi
  done
  # Each keeper's shorts, just under his body's middle, in his side's
  # colour: judged where he stands near enough to show them (a rise from
  # body to head of 12 px or more), clear of every other figure and of the
  # HUD's plates, and not in the goal camera's shots.
  for kp in "${allFigs[@]}"; do
    read -r kind id team bx by hx hy shows <<<"$kp"
    [ "$kind" = keeper ] && [ "$shows" = in ] && [[ $view != *" camera 4 "* ]] || continue
    read -r KX KY KS < <(awk -v a="$bx" -v b="$by" -v d="$hy" -v w="$PW" -v h="$PH" \
      'BEGIN { printf "%d %d %d\n", a * w, b * h, (b - d) * h }')
    [ "$KS" -ge 12 ] || continue
    clear=1
    for other in "${allFigs[@]}"; do
      read -r _ oid _ ox oy _ _ _ <<<"$other"
      [ "$oid" = "$id" ] && continue
      awk -v a="$bx" -v b="$by" -v c="$ox" -v d="$oy" 'BEGIN { dx = a - c; dy = b - d
        exit !((dx < 0 ? -dx : dx) < 0.12 && (dy < 0 ? -dy : dy) < 0.2) }' && clear=0
    done
    [ "$clear" -eq 1 ] || continue
    SX=$((KX - KS * 3 / 10)) SY=$((KY + KS / 10)) SW=$((KS * 6 / 10)) SH=$((KS * 4 / 10))
    [ $(((SY + SH) * 600 / PH)) -le 535 ] && [ $((SY * 600 / PH)) -ge 85 ] &&
      { [ $(((SX + SW) * 800 / PW)) -le 449 ] || [ $(((SY + SH) * 600 / PH)) -le 360 ]; } &&
      { [ $((SX * 800 / PW)) -ge 240 ] || [ $(((SY + SH) * 600 / PH)) -le 510 ]; } || continue
    own=(30 50 110) other=(110 30 25)
    [ "$team" = 1 ] && own=(110 30 25) other=(30 50 110)
    mine=$(near "${own[@]}" 40 "$SX" "$SY" "$SW" "$SH" "$file")
    theirs=$(near "${other[@]}" 40 "$SX" "$SY" "$SW" "$SH" "$file")
    [ $((${mine:-0} + ${theirs:-0})) -ge 3 ] || continue
    # His shirt over his body's middle: his side's light shade (TeamKit.xml's
    # keeper colour as the match draws it, darker or brighter with the light
    # on him), not the other side's.
    ownLight=(112 142 215) otherLight=(235 115 115)
    [ "$team" = 1 ] && ownLight=(235 115 115) otherLight=(112 142 215)
    TX=$((KX - KS / 4)) TY=$((KY - KS / 2)) TW=$((KS / 2)) TH=$((KS * 4 / 10))
    if [ $((TY * 600 / PH)) -ge 85 ]; then
      case $(side_reads "${ownLight[@]}" "${otherLight[@]}" 55 "$TX" "$TY" "$TW" "$TH" "$file") in
        right) keeperShirts=$((keeperShirts + 1)) keeperShirtsRight=$((keeperShirtsRight + 1)) ;;
        wrong) keeperShirts=$((keeperShirts + 1))
          echo "$JOB: $(basename "$file"): keeper $id's shirt (team $team) reads as the other side's shade" >&2 ;;
      esac
    fi
    keeperShorts=$((keeperShorts + 1))
    if [ "${mine:-0}" -gt "${theirs:-0}" ]; then
      keeperShortsRight=$((keeperShortsRight + 1))
    else
      echo "$JOB: $(basename "$file"): keeper $id's shorts (team $team) read as the other side's colour" >&2
    fi
  done
done < <(plain | awk '/^match keys: F2 read at step/ { focus = $7 + 0 } /^screenshot: /{ f = $2; next }
  /^match view:/{ if (f != "") print f "|" $0 "|" focus; f = "" }')
# The team counters at the top, each plate in its team's jersey colour
# (team 0 left of the middle, team 1 right of it), not the other's; a
# picture of the half time's fade, which darkens them, shows neither.
# Half time's rest (from its mark to the second half's) shows its own
# scene without them: its pictures are not judged.
counters=0 countersSeen=0 playing=0 rings=0 minimaps=0 keys=0
while IFS='|' read -r file rest; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] && [ "$rest" = 0 ] || continue
  playing=$((playing + 1))
  c0=$(near 40 80 200 45 $((PW / 2 - 220)) 14 150 50 "$file")
  c1=$(near 200 40 40 45 $((PW / 2 + 70)) 14 150 50 "$file")
  x0=$(near 200 40 40 45 $((PW / 2 - 220)) 14 150 50 "$file")
  x1=$(near 40 80 200 45 $((PW / 2 + 70)) 14 150 50 "$file")
  # (A few stray pixels of a fade's dark are no counters.)
  [ $((${c0:-0} + ${c1:-0} + ${x0:-0} + ${x1:-0})) -gt 100 ] || continue
  countersSeen=$((countersSeen + 1))
  [ "${c0:-0}" -ge 800 ] && [ "${c1:-0}" -ge 800 ] && [ "${x0:-0}" -lt 100 ] && [ "${x1:-0}" -lt 100 ] &&
    counters=$((counters + 1))
  # The own player's gold ring on the minimap's pitch (the HUD's 800 x 600
  # units, anchored bottom right, with the ring's reach round the pitch),
  # where no tip's black band or fade lies over the pitch.
  mx=$((PW - 176 * PW / 800)) my=$((PH - 141 * PH / 600)) mw=$((128 * PW / 800)) mh=$((79 * PH / 600))
  dark=$(near 0 0 0 30 "$mx" "$my" "$mw" "$mh" "$file")
  if [ "${dark:-0}" -lt 500 ]; then
    minimaps=$((minimaps + 1))
    ring=$(near 255 209 38 60 "$mx" "$my" "$mw" "$mh" "$file")
    [ "${ring:-0}" -ge 15 ] && rings=$((rings + 1))
    # The wing left of the minimap is its key: its four words' light
    # letters (YOU, BLUE, RED, BALL; 555 to 605 across, 498 to 592 down).
    key=$(near 235 240 245 40 $((PW - 245 * PW / 800)) $((PH - 102 * PH / 600)) $((50 * PW / 800)) $((94 * PH / 600)) "$file")
    [ "${key:-0}" -ge $((300 * PW * PH / 480000)) ] && keys=$((keys + 1))
  fi
done < <(plain | awk '/^match [0-9]*: half time/ { rest = 1 } /^match [0-9]*: second half/ { rest = 0 }
  /^screenshot: /{ f = $2; next } /^match view:/{ if (f != "") print f "|" (rest + 0); f = "" }')
echo "$JOB: the team counters show their jerseys' colours in $counters of the $countersSeen of $playing match pictures outside half time's rest they show in"
# A picture as a goal's or the half's fade begins may darken them part way.
[ $((10 * counters)) -ge $((9 * countersSeen)) ] && [ $((5 * countersSeen)) -ge $((4 * playing)) ] || failed_check
echo "$JOB: the own player's ring shows on the minimap in $rings of the $minimaps of those pictures with the minimap clear"
[ "$minimaps" -gt 0 ] && [ $((10 * rings)) -ge $((9 * minimaps)) ] || failed_check
echo "$JOB: the minimap's key names its marks in $keys of those $minimaps pictures"
[ $((10 * keys)) -ge $((9 * minimaps)) ] || failed_check
# A goal's broadcast at the right: a picture taken while its plate holds
# (15 to 75 steps after the goal, its slide in over, its 90 frames' hold
# not) shows the plate's "GOAL!" caption, gold over its dark blue, or an
# own goal's plate. A run
# without a goal, or without a picture then, has none to check; nor has a
# picture once half time or the end came after the goal (their fade
# darkens the whole screen).
goalPics=0 goalShown=0
while IFS='|' read -r file goal frame ended; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] && [ "$goal" -gt 0 ] && [ "$frame" -ge $((goal + 15)) ] && [ "$frame" -le $((goal + 75)) ] || continue
  [ "$ended" -gt 0 ] && [ "$frame" -ge "$ended" ] && continue
  goalPics=$((goalPics + 1))
  gold=$(near 250 200 40 60 $((PW * 546 / 800)) $((PH * 91 / 600)) $((PW * 150 / 800)) $((PH * 32 / 600)) "$file")
  navy=$(near 20 32 80 30 $((PW * 546 / 800)) $((PH * 91 / 600)) $((PW * 236 / 800)) $((PH * 58 / 600)) "$file")
  if [ "${gold:-0}" -ge 150 ] && [ "${navy:-0}" -ge 400 ]; then
    goalShown=$((goalShown + 1))
  else
    # An own goal's plate: "OWN GOAL" in peach on dark red, a little lower.
    peach=$(near 252 195 128 40 $((PW * 546 / 800)) $((PH * 117 / 600)) $((PW * 236 / 800)) $((PH * 62 / 600)) "$file")
    red=$(near 80 26 26 30 $((PW * 546 / 800)) $((PH * 117 / 600)) $((PW * 236 / 800)) $((PH * 62 / 600)) "$file")
    [ "${peach:-0}" -ge 150 ] && [ "${red:-0}" -ge 400 ] && goalShown=$((goalShown + 1))
  fi
done < <(plain | awk '/^match [0-9]*: goal for team/ { g = $2 + 0; e = 0 }
  /^match [0-9]*: (half time|match over)/ { if (g > 0 && e == 0) e = $2 + 0 } /^screenshot: /{ f = $2; next }
  /^match view:/{ if (f != "" && match($0, / frame [0-9]+;/)) print f "|" (g + 0) "|" (substr($0, RSTART + 7, RLENGTH - 8) + 0) "|" (e + 0); f = "" }')
echo "$JOB: the goal's plate shows in $goalShown of the $goalPics pictures taken while the broadcast holds it"
[ "$goalShown" -eq "$goalPics" ] || failed_check
# The bars' slots show their tips under the pointer, usable or not: of the
# pictures saved after each tip's console line (the Z slot's "Special Action
# [Z]", the second item slot's), before the next tip's and at most three,
# one has the tip's box where the line says, dark, with its white words.
# Not only the first: a watcher's picture of half time's rest, pressed as
# the tip came, may be saved first, of the frame before the tip was drawn
# (and one taken as a goal's fade began may be darkened: each tip once is
# enough).
tipPics=0 shown85=0 shown959=0 tipSeen=
while read -r tip id bx by bw bh file; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] || continue
  tipPics=$((tipPics + 1))
  case " $tipSeen " in *" $tip "*) continue ;; esac
  tip_shown "$bx" "$by" "$bw" "$bh" "$file" || continue
  tipSeen="$tipSeen $tip"
  [ "$id" = 85 ] && shown85=$((shown85 + 1))
  [ "$id" = 959 ] && shown959=$((shown959 + 1))
done < <(plain | awk '/^tip (85|959): .*\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/ {
    id = substr($2, 1, length($2) - 1)
    match($0, /\(box [0-9]+,[0-9]+ [0-9]+x[0-9]+\)$/); b = substr($0, RSTART + 5, RLENGTH - 6)
    gsub(/[,x]/, " ", b); tips++; pending = tips " " id " " b; left = 3; next }
  /^tip / { pending = "" }
  /^screenshot: / && pending != "" { print pending, $2; if (--left == 0) pending = "" }')
echo "$JOB: of $tipPics pictures taken under the slots' tips, the Z slot's shows in those of $shown85 of its showings, the item slot's in $shown959"
[ "$shown85" -ge 1 ] && [ "$shown959" -ge 1 ] || failed_check
# Half time's rest: in the pictures from the console's mark of its banner
# until the second half, the banner (a navy plate in a gold rim) over the
# upper middle, its gold never on the own player's name label (60 to 20
# layout pixels over his head, where the match view's record puts him),
# and before the count's seconds under the clock their gold words
# ("Second half in", from the plate's left, the digits after them).
restPics=0 restUp=0 restClear=0 restWords=0
while IFS='|' read -r file ox oy; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] || continue
  restPics=$((restPics + 1))
  plate=$(near 10 15 41 18 $((PW / 2 - PW * 100 / 800)) $((PH * 27 / 100 - PH * 25 / 600)) $((PW * 200 / 800)) $((PH * 50 / 600)) "$file")
  [ "${plate:-0}" -ge $((PW * PH / 200)) ] && restUp=$((restUp + 1))
  lx=$(awk -v x="$ox" -v w="$PW" 'BEGIN { printf "%d", x * w }') ly=$(awk -v y="$oy" -v h="$PH" 'BEGIN { printf "%d", y * h }')
  # Only where his label's box meets the banner's place: gold beside him
  # elsewhere is a fair-haired figure's head, not the banner.
  x0=$((lx - PW * 60 / 800)) x1=$((lx + PW * 60 / 800)) y0=$((ly - PH * 60 / 600)) y1=$((ly - PH * 20 / 600))
  bx0=$((PW / 2 - PW * 110 / 800)) bx1=$((PW / 2 + PW * 110 / 800))
  by0=$((PH * 27 / 100 - PH * 30 / 600)) by1=$((PH * 27 / 100 + PH * 30 / 600))
  [ "$x0" -lt "$bx0" ] && x0=$bx0
  [ "$x1" -gt "$bx1" ] && x1=$bx1
  [ "$y0" -lt "$by0" ] && y0=$by0
  [ "$y1" -gt "$by1" ] && y1=$by1
  onLabel=0
  [ "$x1" -gt "$x0" ] && [ "$y1" -gt "$y0" ] && onLabel=$(near 242 199 51 40 "$x0" "$y0" $((x1 - x0)) $((y1 - y0)) "$file")
  [ "${onLabel:-0}" -lt 30 ] && restClear=$((restClear + 1))
  words=$(near 255 217 77 60 $((PW * 12 / 800)) $((PH * 133 / 600)) $((PW * 80 / 800)) $((PH * 42 / 600)) "$file")
  [ "${words:-0}" -ge 30 ] && restWords=$((restWords + 1))
done < <(plain | awk '/^match presentation: the half-time rest shows/ { rest = 1 } /^match [0-9]*: second half/ { rest = 0 }
  /^screenshot: /{ f = $2; next }
  /^match view:/{ if (f != "" && rest && match($0, / own [-0-9.]+ [-0-9.]+ in;/)) {
      split(substr($0, RSTART + 5, RLENGTH - 9), o, " "); print f "|" o[1] "|" o[2] }; f = "" }')
echo "$JOB: of $restPics pictures of half time's rest, its banner over the upper middle in $restUp, clear of the own player's name in $restClear, the count's words beside the clock in $restWords"
# (The rest's last picture may fall in its fade back, the count done.)
[ "$restPics" -ge 1 ] && [ "$restUp" -ge 1 ] && [ "$restClear" -eq "$restPics" ] && [ "$restWords" -ge 1 ] || failed_check
# The end: the pictures between the result's words and the way back show
# them on their plate in the middle of the screen (the plate's dark navy,
# the words' cream), and the console says the sound and music that came with
# them (the fade to the result screen follows their three seconds).
endPics=0 endShown=0
while read -r file; do
  file=$BIN/match_window_job/$(basename "$file")
  [ -e "$file" ] || continue
  endPics=$((endPics + 1))
  # (The plate stands from (280, 270) to (520, 334) of the 800 x 600 layout.)
  box="$((PW * 300 / 800)) $((PH * 280 / 600)) $((PW * 200 / 800)) $((PH * 44 / 600))"
  # shellcheck disable=SC2086
  plate=$(near 28 30 46 25 $box "$file")
  # shellcheck disable=SC2086
  words=$(near 250 235 160 40 $box "$file")
  [ "${plate:-0}" -ge $((PW * PH * 200 * 44 * 2 / 5 / 480000)) ] && [ "${words:-0}" -ge $((PW * PH / 1000)) ] &&
    endShown=$((endShown + 1))
done < <(plain | awk '/^match presentation: the result shows:/ { on = 1 } /^Back from the match/ { on = 0 }
  on && /^screenshot: .*\.jpg$/ { print $2 }')
echo "$JOB: of $endPics pictures of the match's end, its result's words show in $endShown"
[ "$endPics" -ge 1 ] && [ "$endShown" -ge 1 ] || failed_check
grep -q '^match presentation: the result shows: eff_you[a-z_]*, SYS_Game[A-Za-z]*, music [A-Za-z]*$' <(plain) ||
  { failed_check "the end's result came without its sound and music"; }
echo "$JOB: the own player is in $ownIn of the $ownPics match pictures whose camera looks at him, the ball in $ballFocusIn of the $ballPics whose camera looks at it"
# A camera following him round the pitch keeps him over the HUD's bottom
# panels, with room under him for a ball a few steps nearer the camera:
# his chest (the record's point, a metre over his feet) never lower than
# 0.68 of the picture down (the minimap's plate begins at three quarters,
# the bars reach a sixth up it); while play lasts: once the match is over
# the result's camera takes over from the frame it ended on.
read -r followed under < <(plain | awk '/^match [0-9]+: match over / { over = 1 }
  !over && /^match view: camera [016] 1 / && match($0, / own [-0-9.]+ [-0-9.]+ in;/) {
    split(substr($0, RSTART + 5, RLENGTH - 9), o, " "); n++; if (o[2] + 0 > 0.68) u++ }
  END { print n + 0, u + 0 }')
echo "$JOB: of $followed views following the own player, $under put him under the HUD's bottom panels"
[ "$under" -eq 0 ] || failed_check
echo "$JOB: the ball is in $ballIn of $pics match pictures, the ball or its edge pointer in $ballFound of the $playPics outside the goal camera's shots"
# The wheel's notches took the camera back to its furthest.
[ "$(plain | grep -c '^match camera: zoom distance -30')" -gt 0 ] || { failed_check "the wheel did not take the camera back"; }
echo "$JOB: the own player or the ball behind a faded stand in $seenThrough pictures, behind a solid one in $hidden"
[ "$hidden" -eq 0 ] || failed_check
echo "$JOB: the own player behind a see-through figure in $figureSeenThrough pictures, behind a solid one in $figureHides"
[ "$figureHides" -eq 0 ] || failed_check
echo "$JOB: the camera stands inside a stand in $inside pictures"
# The ball's edge pointer, wherever it shows, stands whole in the picture's
# open part: under the score plates' band (the top 12%) and over the bars'
# band (the bottom sixth), inside the side edges.
read -r arrows arrowsOut < <(plain | sed -n 's/^match view: .* pointer box \([0-9.-]*\) \([0-9.-]*\) \([0-9.-]*\) \([0-9.-]*\);.*$/\1 \2 \3 \4/p' |
  awk '{ n++; if ($1 < -0.002 || $2 < 0.118 || $3 > 1.002 || $4 > 5 / 6 + 0.002) out++ } END { print n + 0, out + 0 }')
echo "$JOB: the ball's edge pointer shows in $arrows pictures, in the HUD's bands or off the edges in $arrowsOut"
[ "$arrowsOut" -eq 0 ] || failed_check "the ball's edge pointer stands in the HUD's bands in $arrowsOut pictures"
echo "$JOB: a solid stand covers the lower band of $covered of the $lowBand pictures of cameras that follow a figure"
[ "$covered" -eq 0 ] || failed_check
echo "$JOB: the void fills a third of the lower half over the bars in $voidPics of those pictures"
[ "$voidPics" -eq 0 ] || failed_check "the void fills a third of the lower half over the bars in $voidPics pictures"
[ "$inside" -eq 0 ] || failed_check "the camera stands inside a stand in $inside pictures"
# Every F2 the window got reached one game step: none lost, none read
# twice.
f2Seen=$(plain | grep -c '^match keys: F2 seen by the window')
f2Read=$(plain | grep -c '^match keys: F2 read at step')
echo "$JOB: $F2_SENT F2 presses sent, $f2Seen got by the window, $f2Read read by the match's steps"
[ "$f2Seen" -gt 0 ] && [ "$f2Read" -eq "$f2Seen" ] || failed_check
echo "$JOB: $labelsRight of $labels labels checked show their team's colour and $kitsRight of $kits kits their side's (team 0 ${sideKits[0]:-0}, team 1 ${sideKits[1]:-0})"
echo "$JOB: $rungsRight of $rungs players checked stand on a ring of their team's colour"
echo "$JOB: the taken ball's flash shows in $takenSeen of the $taken pictures that have it clear of the HUD"
# The glow pulses and a figure may stand over the ball: some pictures, not
# every one, show it. A run whose takes fell between its pictures (one or
# two caught, the holder over the ball in them) says nothing either way;
# three or more must show it at least once.
if [ "$taken" -ge 3 ]; then
  [ "$takenSeen" -gt 0 ] || failed_check
else
  echo "$JOB: too few pictures of a taken ball ($taken) to judge its flash"
fi
[ "$pics" -gt 10 ] && [ "$ownPics" -ge 5 ] && [ $((5 * ownIn)) -ge $((4 * ownPics)) ] &&
  [ $((10 * ballFocusIn)) -ge $((9 * ballPics)) ] && [ $((10 * ballFound)) -ge $((9 * playPics)) ] ||
  failed_check "the own player or the ball missing from the pictures that should show them"
# (Each of these three wants at least three figures judged: a loaded run
# takes fewer pictures, and the steady view on the own player has fewer
# figures near enough in them.)
# A label crossed by another figure's kit or a keeper's head, or one in the
# half's fade, may read as the other colour: nine labels in ten must show
# their own. Labels in the wrong colours fail one team's half of them, or all.
[ "$labels" -ge 3 ] && [ $((10 * labelsRight)) -ge $((9 * labels)) ] ||
  failed_check "$labelsRight of $labels name labels show their team's colour (nine in ten wanted)"
# Every player wears his team's ring, whatever clothes he has on: a
# passing figure or the ball over it may hide it now and then (nine in
# ten wanted; rings missing or in the wrong colours fail half, or all).
[ "$rungs" -ge 3 ] && [ $((10 * rungsRight)) -ge $((9 * rungs)) ] ||
  failed_check "$rungsRight of $rungs players stand on their team's ring (nine in ten wanted)"
# A kit is a small box at the body's place, which a passing figure of the
# other team covers in a picture now and then: four in five (kits in the
# wrong colours fail half of them, or all).
[ "$kits" -ge 3 ] && [ $((5 * kitsRight)) -ge $((4 * kits)) ] ||
  failed_check "$kitsRight of $kits kits show their side's colour (four in five wanted)"
# The keepers' shorts show their sides' colours where they are judged (a
# keeper comes near enough in some runs only).
echo "$JOB: $shortsRight of $shorts field players' shorts checked show their side's colour"
[ $((5 * shortsRight)) -ge $((4 * shorts)) ] ||
  failed_check "$shortsRight of $shorts field players' shorts show their side's colour (four in five wanted)"
echo "$JOB: $keeperShirtsRight of $keeperShirts keepers' shirts checked show their side's light shade"
[ $((5 * keeperShirtsRight)) -ge $((4 * keeperShirts)) ] ||
  failed_check "$keeperShirtsRight of $keeperShirts keepers' shirts show their side's light shade (four in five wanted)"
echo "$JOB: $keeperShortsRight of $keeperShorts keepers' shorts checked show their side's colour"
[ $((5 * keeperShortsRight)) -ge $((4 * keeperShorts)) ] ||
  failed_check "$keeperShortsRight of $keeperShorts keepers' shorts show their side's colour (four in five wanted)"
# Each side's figures show its colour: one team colour per team. The own
# side is always near the camera that follows him; the other side's come
# near enough to judge in most runs only (a run without one says so).
[ "${sideJudged[1]:-0}" -gt 0 ] || echo "$JOB: no kit of team 1 came near enough to judge"
[ "${sideKits[0]:-0}" -gt 0 ] && { [ "${sideJudged[1]:-0}" -eq 0 ] || [ "${sideKits[1]:-0}" -gt 0 ]; } ||
  failed_check "the kits of a side never showed its colour (team 0 ${sideKits[0]:-0} of ${sideJudged[0]:-0}, team 1 ${sideKits[1]:-0} of ${sideJudged[1]:-0})"
# The Space taps kick: the two taps after each of the first half's runs
# (those more than two seconds before half time, which takes play away)
# against the kicks recorded in those runs. A tap landing between two
# frames kicked only now and then before.
read -r taps kicks < <(plain | awk '
  /^own control: kind 0 at/ { match($0, /frame [0-9]+/); f = substr($0, RSTART + 6, RLENGTH - 6); run[++n] = f }
  /^own control: kind 12 at/ { match($0, /frame [0-9]+/); k[++m] = substr($0, RSTART + 6, RLENGTH - 6) }
  /^match [0-9]*: half time/ { split($2, a, ":"); half = a[1] + 0; exit }
  END {
    for (i = 1; i <= n; ++i) if (run[i] + 0 < half - 60) { t += 2; for (j = 1; j <= m; ++j)
      if (k[j] + 0 > run[i] + 0 && (i == n || k[j] + 0 < run[i + 1] + 0)) c++ }
    print t + 0, c + 0
  }')
echo "$JOB: $kicks kicks for the $taps Space taps of the first half's runs"
# The half is some seven seconds of play: a loaded machine's client and
# X server leave time for one run and its two taps, an idle one for three.
[ "$taps" -ge 2 ] && [ $((5 * kicks)) -ge $((4 * taps)) ] || failed_check
# The quick-chat key: its line comes back and shows.
lines=$(plain | grep -c "chat line of type 1: \[Striker\]")
[ "${lines:-0}" -gt 0 ] || { failed_check "the quick chat's line did not come"; }
# The typed line: it comes back as a normal line; while typed, the open
# chat's white view lies over the pitch at the left, from (14, 278) to
# (334, 438) of the layout; once sent the chat is closed and the line shows
# in its game view there, black text over the pitch.
[ "$(plain | grep -c "^chat line of type 1: \[Striker\]:&gt;well played")" -gt 0 ] || { failed_check "the typed line did not come"; }
if [ -n "$CHAT_SHOT" ] && [ -e "${shots[$((CHAT_SHOT + 1))]:-}" ]; then
  box=($((20 * PW / 800)) $((300 * PH / 600)) $((300 * PW / 800)) $((120 * PH / 600)))
  openWhite=$(near 255 255 255 30 "${box[@]}" "${shots[$CHAT_SHOT]}")
  closedWhite=$(near 255 255 255 30 "${box[@]}" "${shots[$((CHAT_SHOT + 1))]}")
  text=$(near 0 0 0 70 $((14 * PW / 800)) $((280 * PH / 600)) $((120 * PW / 800)) $((18 * PH / 600)) "${shots[$((CHAT_SHOT + 1))]}")
  echo "$JOB: the typed chat: $openWhite white pixels open, $closedWhite after the send, $text of its line's text"
  [ "${openWhite:-0}" -ge $((box[2] * box[3] * 8 / 10)) ] && [ "${closedWhite:-0}" -lt $((box[2] * box[3] / 10)) ] &&
    [ "${text:-0}" -ge 40 ] || { failed_check "the typed chat did not show open and then closed with its line"; }
else
  failed_check "no pictures of the typed chat"
fi
# The result screen: Continue was pressed and went on; on the pictures
# of its result board in place (its left edge at 188 of the layout: taken
# between the console's marks of its arrival and its slide out) each
# side's plate shows its jersey's colour (team 0 2850C8, team 1 C82828,
# Resource/xml/TeamKit.xml) and the rows' labels show between the columns.
grep -q "^result screen: Continue pressed" < <(plain) &&
  grep -q "^Loading state: the person goes on from the result screen" < <(plain) ||
  { failed_check "the result screen's Continue did not go on"; }
boards=0 platesRight=0 labelled=0 scored=0 drawn=0 bare=0
# The final score the screen was given (the console's goals line), as its
# two large digits of each side show it.
read -r goal0 goal1 < <(plain | sed -n 's/^result screen: [0-9]* players, goals \([0-9]*\):\([0-9]*\)$/\1 \2/p' | tail -1)
while read -r f; do
  f=$BIN/match_window_job/$(basename "$f")
  [ -e "$f" ] || continue
  sx() { echo $(($1 * PW / 800)); }
  sy() { echo $(($1 * PH / 600)); }
  # The pictures with team 0's plate where the board in place has it.
  blue=$(near 40 80 200 40 "$(sx 210)" "$(sy 74)" "$(sx 240)" "$(sy 52)" "$f")
  [ "${blue:-0}" -ge $((PW * PH / 400)) ] || continue
  # Only the board in place: while it still slides in, its plates stand
  # to the right of their places, and the plate's left end is sky.
  edge=$(near 40 80 200 40 "$(sx 208)" "$(sy 80)" "$(sx 12)" "$(sy 40)" "$f")
  [ "${edge:-0}" -ge $(($(sx 12) * $(sy 40) * 6 / 10)) ] || continue
  boards=$((boards + 1))
  red=$(near 200 40 40 40 "$(sx 480)" "$(sy 74)" "$(sx 250)" "$(sy 52)" "$f")
  wrong=$(near 40 80 200 40 "$(sx 480)" "$(sy 74)" "$(sx 250)" "$(sy 52)" "$f")
  [ "${red:-0}" -ge $((PW * PH / 400)) ] && [ "${wrong:-0}" -lt 50 ] &&
    platesRight=$((platesRight + 1))
  # The labels' column (Goals to Items) between the two columns of numbers.
  text=$(near 0 0 0 90 "$(sx 420)" "$(sy 135)" "$(sx 130)" "$(sy 200)" "$f")
  [ "${text:-0}" -ge 150 ] && labelled=$((labelled + 1))
  # The board's pictures are drawn with its words from its arrival (its
  # light face under the rows; its schemes once came a second or more
  # after it), and the score's large digits show the result's goals: the
  # light glyphs in each side's two cells at the plate's right end, (390,
  # 78) and (659, 78), 67 x 45 of the layout.
  face=$(near 228 232 242 35 "$(sx 260)" "$(sy 350)" "$(sx 400)" "$(sy 50)" "$f")
  if [ "${face:-0}" -lt $(($(sx 400) * $(sy 50) * 6 / 10)) ]; then
    bare=$((bare + 1))
    continue
  fi
  drawn=$((drawn + 1))
  blueDigits=$("$BIN/imagecheck" --figure "$(sx 390)" "$(sy 78)" "$(sx 67)" "$(sy 45)" 2 255 255 255 70 "$f" | sed -n 's/.*: figure //p')
  redDigits=$("$BIN/imagecheck" --figure "$(sx 659)" "$(sy 78)" "$(sx 67)" "$(sy 45)" 2 255 255 255 70 "$f" | sed -n 's/.*: figure //p')
  [ -n "${goal0:-}" ] && [ "$blueDigits" = "$(printf '%02d' "$goal0")" ] && [ "$redDigits" = "$(printf '%02d' "$goal1")" ] &&
    scored=$((scored + 1))
done < <(plain | awk '/^result screen: gui_result_result in place/ { on = 1 }
  /^result screen: gui_result_result slides out/ || /^Loading state: the cover closes over the result screen/ { on = 0 }
  on && /^screenshot: .*\.jpg$/ { print $2 }')
echo "$JOB: the result board shows in $boards pictures, its team plates in the kits' colours in $platesRight, its row labels in $labelled, its pictures in $drawn ($bare without), the final score ${goal0:-?}:${goal1:-?} in its digits in $scored"
[ "$boards" -gt 0 ] && [ "$platesRight" -eq "$boards" ] && [ "$labelled" -eq "$boards" ] && [ "$drawn" -eq "$boards" ] &&
  [ "$scored" -eq "$boards" ] || failed_check
# The drawn cursor in the room picture taken once the client had it at the
# pointer, (400, 300) of the layout: its light arrow with the dark rim there,
# white at rest, cream while it moves (a loaded client's frames keep the
# moving state for longer), light blue pressed (Resource/xml/mouse.xml).
cursor=0
if [ -n "$CURSOR_SHOT" ] && [ -e "${shots[$((CURSOR_SHOT - 1))]:-}" ]; then
  for c in "255 255 255" "255 250 200" "200 210 230"; do
    # shellcheck disable=SC2086
    n=$(near $c 30 $((400 * PW / 800)) $((300 * PH / 600)) 24 30 "${shots[$((CURSOR_SHOT - 1))]}")
    cursor=$((cursor + ${n:-0}))
  done
fi
echo "$JOB: the cursor shows $cursor white pixels under the pointer in the room"
[ "${cursor:-0}" -ge 20 ] || failed_check
# The arrow key's hint on the notice bar (in a match the bar stands under
# the score plate, rows 83 to 110 of the layout, from the clock's right at
# 111: its words in rows 86 to 110, gold over the bar's blue; the
# screenshot line's black plate under the bar) enters whole and stands so:
# the picture saved once it was told shows its words, and none of them in
# the bar's first or last 16 columns, where a text that creeps in from
# beyond the right edge, or scrolls on out at the left, is cut; none stand
# in the rows of the score plate above it (the old band's stretch right of
# the team counters, where a hint there showed; the counters' own light
# rims are of a near colour).
hintWords=0 hintCut=0 hintHigh=0
if [ -n "$HINT_SHOT" ] && [ -e "${shots[$((HINT_SHOT - 1))]:-}" ]; then
  f=${shots[$((HINT_SHOT - 1))]}
  band=($((86 * PH / 600)) $((12 * PH / 600)))
  hintWords=$(near 215 145 30 75 0 "${band[0]}" "$PW" "${band[1]}" "$f")
  hintHigh=$(near 215 145 30 75 $((640 * PW / 800)) $((7 * PH / 600)) $((144 * PW / 800)) "${band[1]}" "$f")
  left=$(near 215 145 30 75 $((111 * PW / 800)) "${band[0]}" $((16 * PW / 800)) "${band[1]}" "$f")
  right=$(near 215 145 30 75 $((PW - 16 * PW / 800)) "${band[0]}" $((16 * PW / 800)) "${band[1]}" "$f")
  hintCut=$((${left:-0} + ${right:-0}))
fi
echo "$JOB: the arrow key's hint shows $hintWords of its words' pixels, $hintCut of them at the bar's ends, $hintHigh in the score plate's rows"
[ "${hintWords:-0}" -ge 60 ] && [ "${hintCut:-0}" -lt 3 ] && [ "${hintHigh:-0}" -lt 3 ] ||
  { failed_check "the arrow key's hint did not enter whole under the score plate"; }
# The HUD each match picture shows, from its record ("match hud: ..."):
# no element's box (the clock with its time's plate, the counters, the
# score plate, the kick gauge, the corner plate, the ultra action's
# picture, the bars over the match) lies on another's (the ultra action's
# slot stands on its picture); no name drawn solid lies on a piece of the
# HUD or on another solid name (one that no row cleared of a nearer one is
# drawn faded under it). Boxes in the HUD screen's units, y down.
read -r hudPics hudMeet labelPics labelOnHud labelOnLabel < <(plain | awk '
  function meet(a, b, k) { split(a, p, " "); split(b, q, " ")
    return p[1] < q[3] - k && q[1] < p[3] - k && p[2] < q[4] - k && q[2] < p[4] - k }
  /^match hud: elements / { n = split(substr($0, 21), e, ";"); m = 0
    for (i = 1; i <= n; i++) { if (split(e[i], f, " ") < 5) continue; m++; name[m] = f[1]; box[m] = f[2] " " f[3] " " f[4] " " f[5] }
    pics++; bad = 0
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) {
      pair = name[i] "+" name[j]
      if (pair == "ultra+game_ua_bar" || pair == "game_ua_bar+ultra") continue
      if (meet(box[i], box[j], 0.5)) { bad = 1; if (!told[pair]++) print name[i] " " box[i] " meets " name[j] " " box[j] > "/dev/stderr" } }
    meets += bad; next }
  /^match hud: pieces / { n = split(substr($0, 19), e, ";"); np = 0
    for (i = 1; i <= n; i++) if (split(e[i], f, " ") >= 4) piece[++np] = f[1] " " f[2] " " f[3] " " f[4]; next }
  /^match hud: labels / { n = split(substr($0, 19), e, ";"); nl = 0
    for (i = 1; i <= n; i++) if (split(e[i], f, " ") >= 5 && f[1] == "solid") label[++nl] = f[2] " " f[3] " " f[4] " " f[5]
    if (nl == 0) next
    lpics++; onHud = 0; onLabel = 0
    for (i = 1; i <= nl; i++) {
      for (j = 1; j <= np; j++) if (meet(label[i], piece[j], 0.5)) onHud = 1
      for (j = i + 1; j <= nl; j++) if (meet(label[i], label[j], 0.5)) onLabel = 1 }
    hud += onHud; lab += onLabel }
  END { print pics + 0, meets + 0, lpics + 0, hud + 0, lab + 0 }')
echo "$JOB: of $hudPics pictures' HUD records, $hudMeet have an element on another; of $labelPics with names drawn, $labelOnHud have one on the HUD and $labelOnLabel two solid names on each other"
[ "${hudPics:-0}" -gt 0 ] && [ "${hudMeet:-1}" -eq 0 ] || failed_check "the HUD's elements lie on each other"
[ "${labelPics:-0}" -gt 0 ] && [ "${labelOnHud:-1}" -eq 0 ] && [ "${labelOnLabel:-1}" -eq 0 ] ||
  failed_check "a name lies on the HUD or on another name"
# The clock's time in numbers on its plate right of the dial (108 to 166
# across, 20 to 46 down, of the 800 x 600 layout): its white digits in
# nine tenths of the pictures whose record shows the clock, but those a
# fade darkens (their grass no longer the pitch's green, the white grey).
clockPics=0 clockDigits=0
while read -r f; do
  f=$BIN/match_window_job/$(basename "$f")
  [ -e "$f" ] || continue
  "$BIN/imagecheck" --colour 50 150 50 25 $((PW * PH / 40)) "$f" >/dev/null || continue
  clockPics=$((clockPics + 1))
  d=$(near 255 255 255 60 $((110 * PW / 800)) $((22 * PH / 600)) $((54 * PW / 800)) $((22 * PH / 600)) "$f")
  [ "${d:-0}" -ge 15 ] && clockDigits=$((clockDigits + 1))
done < <(plain | awk '/^screenshot: / { f = $2 } /^match hud: elements .*clock / && f != "" { print f; f = "" }')
echo "$JOB: the clock's time shows in numbers in $clockDigits of the $clockPics pictures of the clock no fade darkens"
[ "$clockPics" -gt 0 ] && [ $((10 * clockDigits)) -ge $((9 * clockPics)) ] || failed_check "the clock's time did not show in numbers"
# The refused Z key's reason over the special-action slots (from (6, 462)
# of the layout, 288 wide and 45 high, clear of the item bar): light gold
# words on a dark plate.
refusedWords=0
if [ -n "$REFUSED_SHOT" ] && [ -e "${shots[$((REFUSED_SHOT - 1))]:-}" ]; then
  refusedWords=$(near 255 230 128 60 $((6 * PW / 800)) $((462 * PH / 600)) $((288 * PW / 800)) $((45 * PH / 600)) "${shots[$((REFUSED_SHOT - 1))]}")
fi
echo "$JOB: the refused Z key's reason shows $refusedWords of its words' pixels over the slots"
[ "${refusedWords:-0}" -ge 40 ] || { failed_check "the refused key said nothing"; }
# The call for the ball in the own player's speech bubble over his name:
# its light plate and its dark words in the box over the picture's own
# point (one unit over his feet), clear of the notice bar above.
callPlate=0 callWords=0
if [ -n "$CALL_SHOT" ] && [ -e "${shots[$((CALL_SHOT - 1))]:-}" ]; then
  read -r ox oy < <(plain | awk -v n="$CALL_SHOT" '/^screenshot: /{ k++; next }
    /^match view:/{ if (k == n && match($0, / own [-0-9.]+ [-0-9.]+ in;/)) {
      split(substr($0, RSTART + 5, RLENGTH - 9), o, " "); print o[1], o[2]; exit } }')
  if [ -n "${ox:-}" ]; then
    cx=$(awk -v f="$ox" -v w="$PW" 'BEGIN { printf "%d", f * w }')
    cy=$(awk -v f="$oy" -v h="$PH" 'BEGIN { printf "%d", f * h }')
    box="$((cx - 60 * PW / 800)) $((cy - 140 * PH / 600)) $((130 * PW / 800)) $((100 * PH / 600))"
    # shellcheck disable=SC2086
    callPlate=$(near 235 235 230 25 $box "${shots[$((CALL_SHOT - 1))]}")
    # shellcheck disable=SC2086
    callWords=$(near 0 0 0 60 $box "${shots[$((CALL_SHOT - 1))]}")
  fi
fi
echo "$JOB: the call for the ball shows $callPlate of its bubble's pixels and $callWords of its words' over the own player"
[ "${callPlate:-0}" -ge 400 ] && [ "${callWords:-0}" -ge 30 ] || failed_check "the call for the ball showed no speech bubble"
# The arrow keys go the way the team-side view shows: its pictures'
# records say the right arrow runs along the picture's right, not against
# it (nine in ten: one caught in the camera's short turn back from a goal's
# shots, or at the second half's start, may have it otherwise), while the
# match runs (its end gives the keys back their first half's way, the view
# stays).
read -r sideViews sideAlong sideAgainst < <(plain | awk '/^match [0-9]*: match over/ { exit }
  /^match view: camera 0 / { n++; if (/ arrows along;/) a++; if (/ arrows against;/) b++ }
  END { print n + 0, a + 0, b + 0 }')
echo "$JOB: the right arrow runs to the picture's right in $sideAlong and to its left in $sideAgainst of the $sideViews team-side pictures"
[ "$sideViews" -gt 0 ] && [ $((10 * sideAlong)) -ge $((9 * sideViews)) ] || failed_check
exec 1>&3 3>&-
for c in "${FAILED_CHECKS[@]}"; do echo "$JOB: FAILED: $c"; done
cat "$REPORT"
rm -f "$REPORT"
exit "$status"
