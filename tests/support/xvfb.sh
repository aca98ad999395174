# The one way the window's tests and scripts get a display: their own Xvfb on a free display
# number (never a display that happens to be running), drawn by Mesa's software renderer so every
# machine gives the same pictures. Source it, then `start_xvfb [WxHxD]`; the server's pid is in
# $xvfb_pid (empty once stopped) and DISPLAY points at it until `stop_xvfb [SIGNAL]` ends it (and
# gives DISPLAY back as it was); a script's EXIT trap should call it too.

xvfb_pid=""
xvfb_display_before="${DISPLAY-}"

start_xvfb() {
    local screen="${1:-1280x1024x24}" fd_file
    fd_file="$(mktemp)"
    # The server picks a free display and writes its number to fd 3 once it takes clients.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    disown "$xvfb_pid"
    for _ in $(seq 1000); do
        [ -s "$fd_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.01
    done
    if [ ! -s "$fd_file" ]; then
        rm -f "$fd_file"
        stop_xvfb
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -1 "$fd_file")"
    rm -f "$fd_file"
    export LIBGL_ALWAYS_SOFTWARE=1
}

stop_xvfb() {
    [ -z "$xvfb_pid" ] || kill -"${1:-TERM}" "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    if [ -n "$xvfb_display_before" ]; then export DISPLAY="$xvfb_display_before"; else unset DISPLAY; fi
}
