#!/usr/bin/env bash
# Takes the screenshots that need an X server on a private Xvfb: x11_shots.sh PROGRAM OUTPUT_DIR DEMO_SONG
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: the X11 shots are skipped"; exit 0; }
VANTOR_SCREENSHOTS_X11=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
