# The window jobs' shared set-up, sourced after BUILD, HERE and JOB (the
# job's name in its messages) are set: BIN (the installation folder, with
# imagecheck), DOCS (the run's documents folder, removed at exit, where the
# pictures go), the leak check's suppression, YB_WINDOW, and run_in_window,
# which runs the main job in the game window (an X server of its own when
# no display is set, else SDL's offscreen driver) and returns its status.
BIN="$(cd "$BUILD/bin" && pwd)" || { echo "$JOB: no installation folder in $BUILD" >&2; exit 1; }
[ -x "$BIN/imagecheck" ] || { echo "$JOB: $BIN/imagecheck is missing" >&2; exit 1; }
DOCS=$(mktemp -d)
# YB_KEEP_DOCS set: the run's documents (its pictures) stay for a look.
trap '[ -n "${YB_KEEP_DOCS:-}" ] || rm -rf "$DOCS"' EXIT
# A sanitized build's leak check: the desktop bus library keeps a buffer
# for the process's life.
printf 'leak:libdbus-1\n' > "$DOCS/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$DOCS/lsan.supp}
export YB_WINDOW=1 XDG_DOCUMENTS_DIR=$DOCS

# The X server's screen is 1280 x 1024, a common desktop: the login list
# offers three resolutions there and preselects 1024 x 768, the size the
# jobs' pictures are checked at (on a 1024 x 768 screen it would be 800 x 600).
run_in_window() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    "$HERE/x_server.sh" 1280x1024x24 "$HERE/main_job.sh" "$BUILD"
  else
    [ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
    "$HERE/main_job.sh" "$BUILD"
  fi
}

# The pictures the console of a run names ("screenshot: <file>.jpg"), in
# order, into the array `shots`, copied beside the installation into
# <name>_job for a look afterwards.
collect_shots() {
  local console=$1 name=$2
  mapfile -t shots < <(sed 's/<[^>]*>//g' "$console" | sed -n 's/^screenshot: \(.*\.jpg\)$/\1/p')
  mkdir -p "$BIN/${name}_job" && [ "${#shots[@]}" -gt 0 ] && cp -f "${shots[@]}" "$BIN/${name}_job/"
  return 0
}
# The picture checked next (`f`) with its size (`w`, `h`).
use_picture() {
  f=$1
  read -r w h < <("$BIN/imagecheck" "$f" | sed -n 's/^.*: \([0-9]*\)x\([0-9]*\),.*$/\1 \2/p')
}
# A rectangle of the 800 x 600 GUI in the picture's pixels.
gui_box() { echo $(($1 * w / 800)) $(($2 * h / 600)) $(($3 * w / 800)) $(($4 * h / 600)); }
# At least N pixels within a tolerance of a colour inside a rectangle of
# the GUI: gui_colour R G B TOLERANCE N X Y W H.
gui_colour() {
  local r=$1 g=$2 b=$3 t=$4 n=$5
  shift 5
  "$BIN/imagecheck" --colour "$r" "$g" "$b" "$t" "$n" --box $(gui_box "$@") "$f" >/dev/null
}
# check WHAT COMMAND...: a failed command's WHAT joins `failed`.
failed=()
check() { local what=$1; shift; "$@" || failed+=("$what"); }
