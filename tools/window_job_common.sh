# The window jobs' shared set-up, sourced after BUILD, HERE and JOB (the
# job's name in its messages) are set: BIN (the installation folder, with
# imagecheck), DOCS (the run's documents folder, removed at exit, where the
# pictures go), the leak check's suppression, YB_WINDOW, and run_in_window,
# which runs the main job in the game window (an X server of xvfb-run when
# no display is set, else SDL's offscreen driver) and returns its status.
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "$JOB: no installation folder in $BUILD" >&2; exit 1; }
[ -x "$BIN/imagecheck" ] || { echo "$JOB: $BIN/imagecheck is missing" >&2; exit 1; }
DOCS=$(mktemp -d)
trap 'rm -rf "$DOCS"' EXIT
# A sanitized build's leak check: the desktop bus library keeps a buffer
# for the process's life.
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS

run_in_window() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1024x768x24" "$HERE/main_job.sh" "$BUILD"
  else
    [ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
    "$HERE/main_job.sh" "$BUILD"
  fi
}
