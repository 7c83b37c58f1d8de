#!/usr/bin/env bash
# Two headless clients as processes against one real-time server on a free loopback port (each
# with its own embedded web service): both join the same battle channel, and each sees two
# characters and two room players there. Usage: SharedChannel.sh BIN_DIR RESOURCES_DIR
set -euo pipefail
bin=$1
resources=$2
seconds=15

source "$(dirname "$0")/Processes.sh" shared

"$bin/ringout-realtime" --port 0 --bind 127.0.0.1 >"$work/realtime.log" 2>&1 &
pids+=($!)
rt_port=$(port_of "$work/realtime.log" '^port [0-9]+')

client_pids=()
for i in 1 2; do
    mkdir -p "$work/c$i"
    RINGOUT_DATA_DIR=$work/c$i/data RINGOUT_CONFIG_DIR=$work/c$i/config \
        RINGOUT_CACHE_DIR=$work/c$i/cache RINGOUT_RESOURCES_DIR=$resources \
        "$bin/ringout" --headless --seconds "$seconds" --server "127.0.0.1:$rt_port" \
        >"$work/c$i/client.log" 2>&1 &
    client_pids+=($!)
    pids+=($!)
    # The second one starts once the first one is in its channel, and finds it open.
    for _ in $(seq 100); do
        grep -q '== Joined channel' "$work/c$i/client.log" && break
        sleep 0.1
    done
done
failed=0
for pid in "${client_pids[@]}"; do
    wait "$pid" || failed=1
done

channels=()
for i in 1 2; do
    log=$work/c$i/client.log
    channels+=("$(grep -oE '== Joined channel \(battl2\) #[0-9]+' "$log" | head -1)")
    # Within the first channel: this client's character and room player and the other's.
    if ! awk '/== Joined channel \(battl2\)/ { if (seen++) exit } seen && /== MakeCharacter\./ { chars++ }
              seen && /== MakeCPlayer\./ { players++ } /== Left channel/ { if (seen) exit }
              END { exit !(chars >= 2 && players >= 2) }' "$log"; then
        echo "client $i did not see two characters and two room players (log: $log)" >&2
        failed=1
    fi
done
if [[ -z ${channels[0]} || ${channels[0]} != "${channels[1]}" ]]; then
    echo "the clients did not share a channel: '${channels[0]}' and '${channels[1]}'" >&2
    failed=1
fi
if ((failed)); then
    keep=1
    echo "logs kept in $work" >&2
    exit 1
fi
echo "both clients shared ${channels[0]#== Joined channel (battl2) } with two characters and two room players"
