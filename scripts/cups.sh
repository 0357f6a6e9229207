#!/usr/bin/env bash
# A PDF printer for the printing tests: `start` makes sure CUPS and the cups-pdf driver are
# installed, starts a CUPS server if none is running (there is no systemd to do it), adds a
# cups-pdf queue, makes it the default printer and prints, as the only line on stdout, the
# folder where the queue writes its PDFs. `stop` puts back what `start` changed: it removes
# the queue and restores the default printer, and stops the server only if `start` started it.
#
# A server that runs but will not let us administer it (another user's, or one in another
# container: "lpadmin: Unauthorized") is left alone: `start` then runs a private server of its
# own, listening only on a socket in the state folder, and `server` prints that socket, for
# CUPS_SERVER; `stop` ends that server and removes what it made, nothing else.
#
#   pdfs=$(bash scripts/cups.sh start) && export CUPS_SERVER=$(bash scripts/cups.sh server)
#   lp some.txt && ls "$pdfs"
#   bash scripts/cups.sh stop
#
# HOURMILL_PDF_DIR chooses the PDF folder (default /var/spool/cups-pdf/hourmill);
# HOURMILL_CUPS_STATE the folder where start leaves what stop undoes (default /tmp/hourmill-cups).
set -euo pipefail

queue=HourMill-PDF
instance=hourmill # the queue's device is cups-pdf:/hourmill, which reads the file below
instance_conf=/etc/cups/cups-pdf-$instance.conf
pdf_dir=${HOURMILL_PDF_DIR:-/var/spool/cups-pdf/hourmill}
state=${HOURMILL_CUPS_STATE:-/tmp/hourmill-cups}
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
private=$state/server # the private server's configuration, spool, logs and socket

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

say() { echo "cups.sh: $*" >&2; }

# The server every command talks to: the private one once start made it, else the default.
if [ -e "$state/private" ]; then
    export CUPS_SERVER=$private/cups.sock
fi
# sudo drops the environment, and with it the choice of server. Without a terminal, so that a
# server that wants a password answers "Unauthorized" rather than asking for one.
as_admin() { $sudo env ${CUPS_SERVER:+CUPS_SERVER="$CUPS_SERVER"} setsid -w "$@" </dev/null; }

server_running() { lpstat -r 2>/dev/null | grep -q "is running"; }

alive() { [ -e "/proc/$1" ]; }

install_missing() {
    bash "$(dirname "$0")/deps.sh" cups
}

# cupsd, in the foreground, with its pid in $state/cupsd.pid; returns once it answers.
run_cupsd() {
    $sudo cupsd -f "$@" >"$state/cupsd.log" 2>&1 &
    echo $! >"$state/cupsd.pid"
    local i
    for ((i = 0; i < 100; i++)); do
        server_running && return
        if ! alive "$(cat "$state/cupsd.pid")"; then
            rm -f "$state/cupsd.pid"
            say "cupsd ended at once:"
            cat "$state/cupsd.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    say "cupsd does not answer after 10 seconds"
    exit 1
}

# A server of our own beside one we may not administer: the system's settings, but its own
# folders, and a socket in place of the port and socket the other one holds.
start_private_server() {
    $sudo rm -rf "$private"
    mkdir -p "$private"
    $sudo mkdir -p "$private"/{etc/ppd,etc/ssl,spool/tmp,cache,run,log}
    sed -E '/^[[:space:]]*(Listen|Port|Browsing|BrowseLocalProtocols|WebInterface|IdleExitTimeout)[[:space:]]/d' \
        /etc/cups/cupsd.conf | { echo "Listen $private/cups.sock"; echo "Browsing No"; cat; } |
        $sudo tee "$private/etc/cupsd.conf" >/dev/null
    sed -E '/^[[:space:]]*(ServerRoot|RequestRoot|CacheDir|StateDir|TempDir|AccessLog|ErrorLog|PageLog)[[:space:]]/d' \
        /etc/cups/cups-files.conf | $sudo tee "$private/etc/cups-files.conf" >/dev/null
    printf '%s\n' "ServerRoot $private/etc" "RequestRoot $private/spool" "TempDir $private/spool/tmp" \
        "CacheDir $private/cache" "StateDir $private/run" "AccessLog $private/log/access_log" \
        "ErrorLog $private/log/error_log" "PageLog $private/log/page_log" |
        $sudo tee -a "$private/etc/cups-files.conf" >/dev/null
    # Its job numbers go on from the clock's seconds, not from 1 again: each PDF is named after
    # its job, and a new one must not take the name of one an earlier run left in the folder.
    echo "NextJobId $(date +%s)" | $sudo tee "$private/cache/job.cache" >/dev/null
    touch "$state/private"
    export CUPS_SERVER=$private/cups.sock
    run_cupsd -c "$private/etc/cupsd.conf" -s "$private/etc/cups-files.conf"
    say "started a private CUPS server on $CUPS_SERVER"
}

start_server() {
    if [ -e "$state/private" ]; then
        server_running && return
        rm -f "$state/private"
        unset CUPS_SERVER
    fi
    if server_running; then
        say "using the CUPS server that is already running"
        return
    fi
    # None runs: the system's own, as systemd would start it.
    $sudo mkdir -p /run/cups
    run_cupsd
}

add_queue() {
    # The folder is shared by whoever prints, as /tmp is: anyone may add, each removes only
    # their own PDFs.
    $sudo mkdir -p "$pdf_dir"
    $sudo chmod 1777 "$pdf_dir"
    if [ ! -e "$instance_conf" ]; then
        # Each PDF is named after the job's title and number ("tape-job_7.pdf"), so no job
        # overwrites another and a test finds its own.
        printf '%s\n' "Out $pdf_dir" "Label 2" "TitlePref 1" "UserUMask 0022" "Grp lpadmin" |
            $sudo tee "$instance_conf" >/dev/null
        touch "$state/conf-added"
    fi
    if ! lpstat -v "$queue" >/dev/null 2>&1; then
        # The default renderer turns text into Type 3 glyphs that pdftotext cannot read back;
        # pdftocairo keeps the fonts as fonts.
        as_admin lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" \
            -o pdftops-renderer-default=pdftocairo || return 1
        touch "$state/queue-added"
    fi
    if [ ! -e "$state/previous-default" ]; then
        lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$state/previous-default"
    fi
    as_admin lpadmin -d "$queue" || return 1
}

start() {
    install_missing
    mkdir -p "$state"
    start_server
    if ! add_queue 2>"$state/lpadmin.log"; then
        cat "$state/lpadmin.log" >&2
        if [ -e "$state/private" ] || ! grep -qE "Unauthorized|Forbidden" "$state/lpadmin.log"; then
            exit 1
        fi
        # Someone else's server: it keeps its printers and its default as they are.
        say "the CUPS server that runs does not let us administer it"
        rm -f "$state/previous-default"
        start_private_server
        add_queue || exit 1
    fi
    say "default printer $queue; its PDFs go to $pdf_dir"
    echo "$pdf_dir"
}

stop() {
    # A private server goes with everything in it; the queue and default are its own.
    if [ ! -e "$state/private" ] && server_running; then
        if [ -e "$state/queue-added" ]; then
            as_admin lpadmin -x "$queue" || true
        fi
        if [ -s "$state/previous-default" ]; then
            as_admin lpadmin -d "$(cat "$state/previous-default")" || true
        fi
    fi
    rm -f "$state/queue-added" "$state/previous-default" "$state/lpadmin.log"
    if [ -e "$state/conf-added" ]; then
        $sudo rm -f "$instance_conf"
        rm -f "$state/conf-added"
    fi
    if [ -e "$state/cupsd.pid" ]; then
        local pid i
        pid=$(cat "$state/cupsd.pid")
        if alive "$pid"; then
            $sudo kill -TERM "$pid"
            for ((i = 0; i < 100; i++)); do
                alive "$pid" || break
                sleep 0.1
            done
            alive "$pid" && say "cupsd $pid has not ended yet"
        fi
        rm -f "$state/cupsd.pid"
        say "stopped cupsd $pid"
    fi
    if [ -e "$state/private" ]; then
        $sudo rm -rf "$private"
        rm -f "$state/private"
    fi
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    # The address for CUPS_SERVER that reaches the queue: empty for the default server.
    server) echo "${CUPS_SERVER:-}" ;;
    *)
        echo "usage: $0 start|stop|server" >&2
        exit 2
        ;;
esac
