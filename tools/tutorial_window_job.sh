#!/usr/bin/env bash
# The practice's tutorial book in the game window by real X input events:
# under xvfb-run, xdotool logs in, opens the practice from the menu bar,
# opens the book from the practice screen's Tutorial button, presses Print
# Screen on the cover's spread, turns to the first controls spread (the next
# arrow) and to the last (the right page's corner), to the fury spread (the
# right arrow key) and jumps to the items chapter (its tab), with a picture
# of each spread but the fury one, closes the book and leaves the practice
# through Stop and Yes
# (tools/testserver/scenarios/tutorial_window.*, on the tutorial book's
# scenario). Success: the console lines of tutorial_window.wants; in each
# picture both pages show their drawn picture (the pitch's green in the
# picture's box) and their lesson's dark text in the box under it
# (imagecheck --colour --box); the chapter tabs each show their word in the
# last; each picture differs from the one before; no
# click on the open book gave an own-control record (the pitch's).
#   tools/tutorial_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: tutorial_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="tutorial window job"
. "$HERE/xinput_common.sh"
start_client tutorial_window tutorial_book

# The half time's fade dims the whole screen, the book with it: a picture
# taken in the half time waits for the second half's kick-off.
settled_picture() {
  if seen ": half time" && ! seen "kick-off (Second)"; then
    step "kick-off (Second)" 120 || return 1
    sleep 1
  fi
  sleep 0.3
  picture "$1"
}

# The own control's records the console has logged so far.
own_controls() { console | grep -c "own control: kind"; }

# The practice's match is short (its second half ends some 26 s in): the
# steps take their pictures without waiting longer than the frame needs.
drive() {
  into_practice || return 1
  step "tutorial book opened" 30 750 20 || return 1   # the practice screen's Tutorial
  point 400 20
  BEFORE=$(own_controls)
  settled_picture 1 || return 1
  click 467 478   # the next arrow under the spread
  step "tutorial book: pages 2 and 3" 20 || return 1
  settled_picture 2 || return 1
  click 672 446   # the right page's corner
  step "tutorial book: pages 6 and 7" 20 || return 1
  settled_picture 3 || return 1
  xdotool key Right
  step "tutorial book: pages 8 and 9" 20 || return 1
  click 707 257   # the items chapter's tab
  step "tutorial book: pages 14 and 15" 20 || return 1
  settled_picture 4 || return 1
  AFTER=$(own_controls)
  click 700 74   # the book's close button
  sleep 1
  stop_practice
}
drive_client
status=$?
saved_pictures 4 || exit 1
# The book's clicks are its own: none of them reached the pitch.
if [ "${BEFORE:-x}" != "${AFTER:-y}" ]; then
  echo "$JOB: clicks on the open book ran the own player (own control records ${BEFORE:-?} -> ${AFTER:-?})" >&2
  status=1
fi
# Each spread's two pictures and two lessons.
for shot in "${SHOTS[@]}"; do
  read -r w h < <(picture_size "$shot")
  box() { echo $((w * $1 / 800)) $((h * $2 / 600)) $((w * $3 / 800)) $((h * $4 / 600)); }
  shown=$(book_spread_shown "$shot")
  echo "$JOB: $(basename "$shot"): $shown of 4 (two pictures, two lessons)"
  [ "$shown" -eq 4 ] || status=1
  # The page arrows (gold discs) stand above the item bar's slots, which
  # show none of their gold (300, 506, 190 x 34).
  # shellcheck disable=SC2046
  if ! "$BIN/imagecheck" --away $(box 300 506 190 34) 220 165 45 45 99 "$shot" >/dev/null; then
    echo "$JOB: $(basename "$shot"): the page arrows stand over the item bar's slots" >&2
    status=1
  fi
done
# Every chapter's tab, past the book's right edge, says its chapter: the
# white pixels of its word on each of the eight ribbons where they stand
# out of the book (722 to 758 across, from 108 down a row of 43.2, 38
# high, of the layout) in the items chapter's picture.
last=${SHOTS[3]}
read -r w h < <(picture_size "$last")
for k in 0 1 2 3 4 5 6 7; do
  y=$((108 + 432 * k / 10))
  # shellcheck disable=SC2046
  if ! "$BIN/imagecheck" --colour 255 255 255 60 12 --box $((w * 722 / 800)) $((h * y / 600)) $((w * 36 / 800)) $((h * 38 / 600)) "$last" >/dev/null; then
    echo "$JOB: $(basename "$last"): chapter tab $((k + 1)) shows no word" >&2
    status=1
  fi
done
for i in 1 2 3; do
  if cmp -s "${SHOTS[$((i - 1))]}" "${SHOTS[$i]}"; then
    echo "$JOB: pictures $i and $((i + 1)) are the same" >&2
    status=1
  fi
done
mkdir -p "$BIN/tutorial_window_job" && cp -f "${SHOTS[@]}" "$BIN/tutorial_window_job/"
exit "$status"
