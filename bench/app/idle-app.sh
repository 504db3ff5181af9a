#!/usr/bin/env bash
# The idle app at 30 fps: CPU share of one core and resident memory, once in a
# real window under Xvfb and once headless at the wall-clock pace.
#
#   bench/app/idle-app.sh [path/to/tobrin ...]    (SECONDS_MEASURED=20 by default)
#
# Several binaries (say an older build as the reference) are measured one
# after the other in the same run.
#
# CPU time is utime+stime from /proc/PID/stat over the measured stretch, after
# a warm-up; memory is VmRSS and VmHWM from /proc/PID/status at its end.
set -euo pipefail

binaries=("${@:-build/h-benchui/apps/tobrin/tobrin}")
measured=${SECONDS_MEASURED:-20}
warmup=${SECONDS_WARMUP:-3}
for tobrin in "${binaries[@]}"; do
    [[ -x $tobrin ]] || { echo "no tobrin binary at $tobrin (build a Release tree first)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run missing (Debian package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime; the command name may hold spaces, so cut after its ')'
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

status_mb() {  # a Vm* line of /proc/PID/status in MB
    awk -v key="$2:" '$1 == key { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Measures the running process $2 and prints one line headed $1.
measure() {
    local label=$1 pid=$2
    sleep "$warmup"
    local start_ticks start_ns end_ticks end_ns
    start_ticks=$(cpu_ticks "$pid")
    start_ns=$(date +%s%N)
    sleep "$measured"
    end_ticks=$(cpu_ticks "$pid")
    end_ns=$(date +%s%N)
    awk -v label="$label" -v ticks=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
        -v ns=$((end_ns - start_ns)) -v rss="$(status_mb "$pid" VmRSS)" -v hwm="$(status_mb "$pid" VmHWM)" \
        'BEGIN { printf "%-9s CPU %5.2f %% of one core over %.1f s, VmRSS %6.1f MB, VmHWM %6.1f MB\n",
                 label, 100 * ticks / hz / (ns / 1e9), ns / 1e9, rss, hwm }'
}

# Data and preferences in a scratch folder: nothing of the user's is read or written.
run_args=(--data "$work/data" --config "$work/config")
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy

measure_binary() {
    local tobrin=$1
    echo "$tobrin"
    # Window: xvfb-run starts tobrin as its child; find it by parent id.
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tobrin" "${run_args[@]}" >"$work/window.log" 2>&1 &
    local xvfb=$! window=""
    for _ in $(seq 100); do
        window=$(pgrep -P "$xvfb" -x tobrin || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "tobrin did not start under Xvfb:" >&2; cat "$work/window.log" >&2; exit 1; }
    measure window "$window"
    kill -TERM "$window"
    wait "$xvfb" || true

    # Headless at 30 frames a second of wall time, long enough to cover the measurement.
    local frames=$(((warmup + measured + 2) * 30))
    "$tobrin" --headless --realtime --frames "$frames" "${run_args[@]}" >"$work/headless.log" 2>&1 &
    local headless=$!
    measure headless "$headless"
    wait "$headless"
}

for tobrin in "${binaries[@]}"; do
    measure_binary "$tobrin"
done
