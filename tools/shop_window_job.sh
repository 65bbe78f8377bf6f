#!/usr/bin/env bash
# The shops in the game window (an X server of xvfb-run when no display is
# set, else SDL's offscreen driver): the item shop opened from the room
# list, a purchase with coins and one with full stars, then the item store
# and the action coach, with Print Screen after each
# (tools/testserver/scenarios/shop_window.*). Success: the console lines of
# shop_window.wants and the server log's of shop_window.server.wants, and
# in the pictures: the menu bar's coin and full-star figures read from
# their digits equal to the balances the server sent (the account's coins
# and the character's full stars before, each purchase's new balance
# after), each figure's caption above it; on the item shop the menu bar's
# labels along the top, each
# group button once (the Shop group's in a gold rim), the shown category
# tab's gold picture face, the
# selected cell's gold frame with its item's icon and price showing inside
# it, and the shop scene's figure (its red shirt) through the shop's frame,
# whole down to its shoes with no button over its legs;
# the item store's pressed cell and the action coach's pressed slot drawn
# selected (gold) beside a plain one, the item store's and the action
# coach's shown tab alone in a gold rim, and the store's buy question's
# text in full contrast (black, not the grey of disabled text: the box's
# text is disabled to keep it read-only); on every picture the star points
# as one figure on its plate after their caption, and the menu bar's
# Buy row holding the button of the screen shown (Fashion, the shop opened;
# Store; Coach) in its pushed look, the others not; the lottery's prize (a
# card, which has no model to turn) and the backpack's pressed card each
# showing the card's icon in the preview window; the wardrobe's two lines
# under the bought tracksuit's WRAPPED plate (what it means, how it is
# opened) and its Open button; the item box over the
# jersey's cell, where its console line puts it, on its dark ground; and
# the Buy row's Coins answered by a message naming the charging page.
#   tools/shop_window_job.sh <build folder>
set -uo pipefail
BUILD=${1:?usage: shop_window_job.sh <build folder>}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOB="shop window job"
. "$HERE/window_job_common.sh"
S=$HERE/testserver/scenarios
export YB_MAIN_JOB_SCENARIO=$S/shop_window.scn YB_MAIN_JOB_SCRIPT=$S/shop_window.script
export YB_MAIN_JOB_WANTS=$S/shop_window.wants YB_MAIN_JOB_SERVER_WANTS=$S/shop_window.server.wants
export YB_MAIN_JOB_SECONDS=${YB_MAIN_JOB_SECONDS:-300}
export YB_MAIN_JOB_FREE_PORT=1 YB_MAIN_JOB_NAME=shop_window YB_MAIN_JOB_CONSOLE_COPY=$BIN/shop_window.console.html
CONSOLE=$YB_MAIN_JOB_CONSOLE_COPY
SERVER_LOG=$BIN/shop_window.server.log
run_in_window
status=$?
collect_shots "$CONSOLE" shop_window
if [ "${#shots[@]}" -lt 11 ]; then
  echo "shop window job: ${#shots[@]} of 11 pictures were saved" >&2
  exit 1
fi
# The balances the server sent: the account's coins with the account data
# and the character's full stars with its data block, then each purchase's.
coins0=$(sed -n 's/^testserver: account data: coins \(-*[0-9]*\)$/\1/p' "$SERVER_LOG" | tail -1)
stars0=$(sed -n 's/^testserver: character data 7001: .*, full stars \([0-9]*\)$/\1/p' "$SERVER_LOG" | tail -1)
coins1=$(sed -n 's/^testserver: bought 1701 for [0-9]* (currency 2, balance \(-*[0-9]*\)).*$/\1/p' "$SERVER_LOG" | head -1)
stars2=$(sed -n 's/^testserver: bought 1401 for [0-9]* (currency 1, balance \(-*[0-9]*\)).*$/\1/p' "$SERVER_LOG" | head -1)
echo "shop window job: the server's balances: coins $coins0, full stars $stars0; after the coins purchase $coins1; after the full-star purchase $stars2"
# The menu bar's figures: eight coin digits and four full-star digits of
# 16 x 24 along the bottom edge (their light glyphs).
figure() {
  "$BIN/imagecheck" --figure $(gui_box "$1" 573 "$2" 24) "$3" 255 236 160 60 "$f" | sed -n 's/^.*: figure //p'
}
want_figures() {
  local coins stars
  coins=$(figure 16 128 8) stars=$(figure 268 64 4)
  echo "shop window job: $(basename "$f"): the menu bar shows coins $coins, full stars $stars (the server's $1 and $2)"
  [ -n "$1" ] && [ "$coins" = "$1" ] || failed+=("coin figure ($f)")
  [ -n "$2" ] && [ "$stars" = "$2" ] || failed+=("full-star figure ($f)")
}
# The star points' figure after its caption: one word of the caption's
# light colour, as wide as a few digits.
want_star_figure() {
  local words
  words=$("$BIN/imagecheck" --words $(gui_box 533 567 49 18) 255 236 160 60 6 "$f" | sed -n 's/^.*: words \([0-9]*\): \([0-9]*\)-\([0-9]*\)$/\1 \2 \3/p')
  read -r n from to <<<"$words"
  [ "${n:-0}" = 1 ] && [ $((to - from)) -ge $((20 * w / 800)) ] || failed+=("star-point figure ($f)")
  # Before the caption the points' own mark, the shop's violet star piece.
  gui_colour 150 95 210 45 $((w * h / 20000)) 445 567 18 18 || failed+=("star points' violet mark ($f)")
}
# The Buy row's button of the screen shown in its pushed (dark) look, the
# others not: the top band of each of Coach, Fashion, Luxury and Store.
want_row_pushed() {
  local x
  for x in 229 278 332 476; do
    if [ "$x" = "$1" ]; then
      check "the row's button at $x pushed ($f)" gui_colour 20 45 115 35 $((w * h / 4000)) "$x" 4 34 6
    else
      check "the row's button at $x not pushed ($f)" eval "! gui_colour 20 45 115 35 $((w * h / 20000)) $x 4 34 6"
    fi
  done
}
for k in 0 1 2; do
  use_picture "${shots[$k]}"
  want_star_figure
  want_row_pushed 278
  case $k in
    0) want_figures "$coins0" "$stars0" ;;
    1) want_figures "$coins1" "$stars0" ;;
    2) want_figures "$coins1" "$stars2" ;;
  esac
  # Each figure's caption in the line above it (the figures' light
  # colour): Coins, Empty stars, Full stars, and Star points over the star.
  check "coins caption ($f)" gui_colour 255 236 160 60 $((w * h / 30000)) 16 561 76 12
  check "empty stars caption ($f)" gui_colour 255 236 160 60 $((w * h / 30000)) 170 561 80 12
  check "full stars caption ($f)" gui_colour 255 236 160 60 $((w * h / 30000)) 253 561 80 12
  check "star points caption ($f)" gui_colour 255 236 160 60 $((w * h / 30000)) 445 567 60 18
  # The item shop under the menu bar: the top row's white labels.
  check "menu bar labels over the item shop ($f)" gui_colour 255 255 255 60 $((w * h / 5000)) 0 0 690 24
  # The selected cell (the first): its gold frame, and inside it the
  # item's icon in the item's colour (the tracksuit's green, then the speed
  # boots' black) and its dark price figures.
  check "selected cell's frame ($f)" gui_colour 250 200 40 60 $((w * h / 1600)) 40 78 150 95
  [ "$k" = 2 ] && piece="30 30 30" || piece="40 140 70"
  check "icon inside the selected cell ($f)" gui_colour $piece 40 $((w * h / 4800)) 46 84 56 50
  check "price inside the selected cell ($f)" gui_colour 0 0 0 70 $((w * h / 48000)) 120 80 50 16
  # The menu bar shows each group button once: the Shop group's in its gold
  # rim, and no repeated group switchers (green faces) after the row.
  check "the Shop group's gold rim ($f)" gui_colour 250 200 40 60 $((w * h / 12000)) 140 0 66 27
  check "no repeated group buttons on the menu bar ($f)" "$BIN/imagecheck" --away $(gui_box 561 3 82 21) 30 120 80 40 97 "$f"
  # The category tabs are picture tabs, not a second row of labelled
  # buttons: the shown one (Top, then Shoes for the last) on its gold face.
  check "the item shop's shown tab on gold ($f)" gui_colour 230 195 100 50 $((w * h / 1200)) $((k == 2 ? 248 : 144)) 30 48 36
  # The shop scene's figure through the shop's frame: its red shirt.
  check "the figure through the shop's frame ($f)" gui_colour 205 35 35 45 $((w * h / 800)) 637 315 105 77
  # Down to his blue shoes above the window's bottom edge, and none of a
  # button's light face over his legs (the Back button stands at the top).
  check "the figure's shoes in the picture ($f)" gui_colour 40 80 200 40 $((w * h / 4000)) 658 494 70 35
  check "no button over the figure's legs ($f)" "$BIN/imagecheck" --away $(gui_box 665 476 67 42) 209 214 224 12 97 "$f"
done
# The item store: the pressed first cell's pale gold ground beside the
# second's plain light one (their bottom right corners, clear of texts).
use_picture "${shots[3]}"
want_figures "$coins1" "$stars2"
want_star_figure
want_row_pushed 476
near() { "$BIN/imagecheck" --near $(gui_box "$1" "$2" "$3" "$4") "$5" "$6" "$7" "$8" 60 "$f" >/dev/null; }
check "item store's selected cell ($f)" near 150 178 35 14 255 236 170 35
check "item store's plain cell ($f)" near 310 178 35 14 232 236 244 30
# The shown tab (Items, the first) in a gold rim, the other two without.
check "item store's shown tab in a gold rim ($f)" gui_colour 250 200 40 60 $((w * h / 4000)) 40 30 76 30
check "item store's other tabs without a gold rim ($f)" eval '! gui_colour 250 200 40 60 20 124 34 148 22'
# The item store's buy question: its words black on the box's white field.
use_picture "${shots[4]}"
check "item store's question in black ($f)" gui_colour 0 0 0 60 $((w * h / 3000)) 258 228 280 60
# The action coach: the pressed second slot's gold rim, none round the
# third, whose plain ground shows; the first, a learned action, its icon
# greyed under the band that says so; the pressed action's star-point
# sign and fury flame beside their figures.
use_picture "${shots[5]}"
want_star_figure
want_row_pushed 229
# The coach's shown tab (Actions, the first) in a gold rim, the other without.
check "action coach's shown tab in a gold rim ($f)" gui_colour 250 200 40 60 $((w * h / 4000)) 40 30 96 30
check "action coach's other tab without a gold rim ($f)" eval '! gui_colour 250 200 40 60 20 148 34 88 22'
check "action coach's selected slot ($f)" gui_colour 250 200 40 60 $((w * h / 4000)) 120 108 76 78
check "action coach's plain slot without a gold rim ($f)" eval '! gui_colour 250 200 40 60 20 204 112 68 70'
check "action coach's plain slot ($f)" near 210 120 56 56 232 236 244 30
check "action coach's learned slot without a gold rim ($f)" eval '! gui_colour 250 200 40 60 20 40 108 76 78'
check "action coach's learned slot's band ($f)" gui_colour 70 135 82 30 $((w * h / 4000)) 44 150 68 28
check "action coach's learned slot's icon greyed, not hidden ($f)" gui_colour 140 80 114 25 $((w * h / 4000)) 48 112 60 28
check "action coach's star-point sign ($f)" gui_colour 150 95 210 45 $((w * h / 6000)) 284 368 32 32
check "action coach's fury flame ($f)" gui_colour 220 70 30 45 $((w * h / 8000)) 284 398 32 32
# The won card (the Yellow Card) and then the backpack's pressed card: the
# icon's yellow inside the preview window's rim (window 474,268 112 x 124,
# the icon its middle three fifths).
use_picture "${shots[6]}"
check "the won card's icon in the lottery's prize window ($f)" gui_colour 250 205 40 30 $((w * h / 1600)) 496 293 67 74
# The wardrobe on the bought tracksuit, still wrapped: the two dark lines
# under its plate (32 to 388 across, 405 to 440 down), and under them the
# Open button's light face, left of the places of Wear and Remove.
use_picture "${shots[7]}"
check "the wrapped piece's first line in the wardrobe ($f)" gui_colour 0 0 0 70 $((w * h / 6000)) 32 405 356 18
check "the wrapped piece's second line in the wardrobe ($f)" gui_colour 0 0 0 70 $((w * h / 6000)) 32 429 356 18
check "the wardrobe's Open button ($f)" gui_colour 209 214 224 12 $((w * h / 2000)) 36 471 80 24
use_picture "${shots[8]}"
check "the card's icon in the backpack's preview window ($f)" gui_colour 250 205 40 30 $((w * h / 1600)) 496 293 67 74
# The jersey's item box (its prices in points are the console's line): the
# middle third of the box its line names is the box's dark ground.
use_picture "${shots[9]}"
box=$(sed 's/<[^>]*>//g' "$CONSOLE" | sed -n 's/^item tip: Blue Jersey | .*(box \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\))$/\1 \2 \3 \4/p' | tail -1)
if [ -n "$box" ]; then
  read -r x y pw ph < <(gui_box $box)
  check "the jersey's item box over the shop ($f)" "$BIN/imagecheck" --dark $((x + pw / 3)) $((y + ph / 3)) $((pw / 3)) $((ph / 3)) "$f"
else
  failed+=("the jersey's item box line")
fi
# The Buy row's Coins: the message box's words (the charging page's
# address) in the box's white field over the shop.
use_picture "${shots[10]}"
check "the Coins message's words ($f)" gui_colour 0 0 0 70 $((w * h / 6000)) 230 205 340 48
for what in "${failed[@]}"; do echo "shop window job: the picture check failed: $what" >&2; done
[ "${#failed[@]}" -eq 0 ] && echo "shop window job: the figures match the server's balances; the selected cells and slots, the menu bar and the figure show" || status=1
exit "$status"
