# Shared by scripts/run and scripts/test: install what is missing, build, make a Wine prefix, start Xvfb.
# Sourced, not run. Everything it starts is recorded by PID so the caller stops only what it started.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest
          wine wine64 xvfb xauth fonts-wine x11-utils imagemagick python3 git)

log() { printf '==> %s\n' "$*" >&2; }

install_missing_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures $BUILD_DIR once (Release, the mingw-w64 toolchain, ccache where the machine has it).
configure_project() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    # A compiler cache, where the machine has one, makes rebuilds of a fresh clone quick.
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
}

# Builds everything, or only the targets named.
build_project() {
  log "building in $BUILD_DIR"
  configure_project
  if [ $# -gt 0 ]; then
    cmake --build "$BUILD_DIR" --target "$@" -- -j"$(nproc)"
  else
    cmake --build "$BUILD_DIR" -- -j"$(nproc)"
  fi
}

# A dedicated 64-bit prefix under build/ (never ~/.wine). $1: folder name; $2: "fresh" to start anew.
prepare_wine_prefix() {
  export WINEPREFIX="$BUILD_DIR/$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ "${2:-}" = fresh ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  install_marlett
}

# Debian's Wine does not look in /usr/share/wine/fonts (fonts-wine), so without a copy in the prefix's own
# Fonts folder the caption buttons, drawn with Marlett glyphs, show as letters and digits ("0 1 r").
install_marlett() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] && return 0
  if [ ! -f /usr/share/wine/fonts/marlett.ttf ]; then
    log "warning: /usr/share/wine/fonts/marlett.ttf (fonts-wine) is missing; caption buttons will show as letters"
    return 0
  fi
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
}

# Y: a window manager decorates and moves Wine's windows (a real display). N: unmanaged windows, for
# Xvfb without a window manager, where every hide or close of a managed window costs 2 s.
set_window_management() {
  grep -q "\"Managed\"=\"$1\"" "$WINEPREFIX/user.reg" 2>/dev/null && return 0
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f </dev/null >/dev/null 2>&1
  wineserver -w
  grep -q "\"Managed\"=\"$1\"" "$WINEPREFIX/user.reg" || log "warning: could not set Wine's window management to $1"
}

STARTED_XVFB_PID=""
STARTED_WINESERVER=""

# $1: the screen's size (default 1280x1024).
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${1:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  STARTED_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${n}" ] && return 0
    kill -0 "$STARTED_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  log "Xvfb did not start on :$n"
  return 1
}

start_wineserver() {
  wineserver -p
  STARTED_WINESERVER=1
  # Start Wine's background services now, detached from our output: a test that started them would
  # hand them its stdout, and ctest would wait for that pipe to close long after the test ended.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

PROGRAM_TITLE='Tarvo Registry & USB Fixer 2.0.1'

# Prints the X window id of the program's main window once it is mapped (up to 30 s), or fails.
wait_for_program_window() {
  local i window
  for i in $(seq 1 150); do
    window=$(xwininfo -name "$PROGRAM_TITLE" 2>/dev/null | awk '/Window id:/ {print $4}') && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { log "the program's window did not appear"; return 1; }
  echo "$window"
}

# Saves the X window $1 as the PNG $2: the whole screen is taken and cropped, since import's own crop can
# mix up colour channels.
capture_window() {
  local geometry
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                      /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')
  import -window root "$2.full.png"
  convert "$2.full.png" -crop "$geometry" +repage "$2"
  rm -f "$2.full.png"
}

stop_started() {
  if [ -n "$STARTED_WINESERVER" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$STARTED_XVFB_PID" ]; then kill "$STARTED_XVFB_PID" 2>/dev/null || true; wait "$STARTED_XVFB_PID" 2>/dev/null || true; fi
}
