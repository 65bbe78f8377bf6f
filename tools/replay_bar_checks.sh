# The replay control bar's picture checks, sourced by the replay window
# jobs after window_job_common.sh. The speed plates' gold (a chosen speed's
# button is hidden over its plate); the boxes are the plates of 1x, 4x and
# half speed in the GUI's 800 x 600, on the bar along the foot of the screen.
lit() { gui_colour 240 192 64 40 $((w * h / 3000)) "$@"; }
unlit() { ! lit "$@"; }
PLATE_1X="196 540 34 28" PLATE_4X="275 540 34 28" PLATE_HALF="314 540 34 28"
# The lit plates of the pictures at the start (1x), after a click on 4x
# and after the number key 4 (half speed): speed_plate_checks P1 P2 P3
# (P3 stays the picture checked next).
speed_plate_checks() {
  use_picture "$1"
  check "the 1x plate lit at the start" lit $PLATE_1X
  check "the 4x plate covered at the start" unlit $PLATE_4X
  use_picture "$2"
  check "the 4x plate lit after its click" lit $PLATE_4X
  check "the 1x plate covered after the click on 4x" unlit $PLATE_1X
  use_picture "$3"
  check "the half speed's plate lit after the key" lit $PLATE_HALF
  check "the 4x plate covered after the key" unlit $PLATE_4X
}
