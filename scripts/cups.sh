#!/usr/bin/env bash
# A PDF printer for the printing tests: `start` makes sure CUPS and the cups-pdf driver are
# installed, starts the CUPS server if none is running (there is no systemd to do it), adds a
# cups-pdf queue, makes it the default printer and prints, as the only line on stdout, the
# folder where the queue writes its PDFs. `stop` puts back what `start` changed: it removes
# the queue and restores the default printer, and stops the server only if `start` started it.
#
#   pdfs=$(bash scripts/cups.sh start) && lp some.txt && ls "$pdfs"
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

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

say() { echo "cups.sh: $*" >&2; }

server_running() { lpstat -r 2>/dev/null | grep -q "is running"; }

alive() { ps -p "$1" >/dev/null 2>&1; }

install_missing() {
    local missing=() p
    for p in cups printer-driver-cups-pdf poppler-utils; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    if ((${#missing[@]})); then
        say "installing ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >&2
    fi
}

start_server() {
    # A second server would fight the first for its socket and port.
    if server_running; then
        say "using the CUPS server that is already running"
        return
    fi
    $sudo mkdir -p /run/cups
    $sudo cupsd -f >"$state/cupsd.log" 2>&1 &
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
        $sudo lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" \
            -o pdftops-renderer-default=pdftocairo
        touch "$state/queue-added"
    fi
    if [ ! -e "$state/previous-default" ]; then
        lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p' >"$state/previous-default"
    fi
    $sudo lpadmin -d "$queue"
}

start() {
    install_missing
    mkdir -p "$state"
    start_server
    add_queue
    say "default printer $queue; its PDFs go to $pdf_dir"
    echo "$pdf_dir"
}

stop() {
    if server_running; then
        if [ -e "$state/queue-added" ]; then
            $sudo lpadmin -x "$queue" || true
        fi
        if [ -s "$state/previous-default" ]; then
            $sudo lpadmin -d "$(cat "$state/previous-default")" || true
        fi
    fi
    rm -f "$state/queue-added" "$state/previous-default"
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
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *)
        echo "usage: $0 start|stop" >&2
        exit 2
        ;;
esac
