#!/usr/bin/env bash
# The capture mode end to end: four headless clients started in its start scene against one
# real-time server on a free loopback port. Each joins the mode's battle channel, sees the four
# characters, and while the bots play, bombs are thrown, rings taken and someone is hit or
# captured; every client stops by itself and cleanly. Usage: CaptureMode.sh BIN_DIR RESOURCES_DIR
set -euo pipefail
bin=$1
resources=$2
# Rings drop 16 s after a character starts and every 16 s after; bots that keep bombing one
# another may miss the first ones, so the run sees two drops.
seconds=40

source "$(dirname "$0")/Processes.sh" capture

"$bin/ringout-realtime" --port 0 --bind 127.0.0.1 >"$work/realtime.log" 2>&1 &
pids+=($!)
rt_port=$(port_of "$work/realtime.log" '^port [0-9]+')

client_pids=()
for i in 1 2 3 4; do
    mkdir -p "$work/c$i"
    RINGOUT_DATA_DIR=$work/c$i/data RINGOUT_CONFIG_DIR=$work/c$i/config \
        RINGOUT_CACHE_DIR=$work/c$i/cache RINGOUT_RESOURCES_DIR=$resources \
        "$bin/ringout" --headless --scene Start --seconds "$seconds" \
        --server "127.0.0.1:$rt_port" >"$work/c$i/client.log" 2>&1 &
    client_pids+=($!)
    pids+=($!)
    # The others start once the first is in its channel, and find it open.
    if ((i == 1)); then
        for _ in $(seq 100); do
            grep -q '== Joined channel (battle) #' "$work/c1/client.log" && break
            sleep 0.1
        done
    fi
done
failed=0
for i in 1 2 3 4; do
    if ! wait "${client_pids[$((i - 1))]}"; then
        echo "client $i did not stop cleanly" >&2
        failed=1
    fi
done

channels=()
for i in 1 2 3 4; do
    log=$work/c$i/client.log
    channels+=("$(grep -oE '== Joined channel \(battle\) #[0-9]+ true' "$log" | head -1)")
    owners=$(grep -oE '== MakeCharacterOld : ownerId [0-9]+' "$log" | sort -u | wc -l)
    if ((owners < 4)); then
        echo "client $i saw $owners characters, not four (log: $log)" >&2
        failed=1
    fi
    if ! grep -q "ringout: ran [0-9]* frames in scene 'Battle', quitting" "$log"; then
        echo "client $i did not play on until its end in the battle scene (log: $log)" >&2
        failed=1
    fi
done
for i in 2 3 4; do
    if [[ -z ${channels[0]} || ${channels[0]} != "${channels[$((i - 1))]}" ]]; then
        echo "client $i is not in the first client's channel: '${channels[$((i - 1))]}'" >&2
        failed=1
    fi
done
# What every copy applies, read from every client's log.
throws=$(cat "$work"/c*/client.log | grep -c '== ThrowBom : ownerId' || true)
rings=$(cat "$work"/c*/client.log | grep -c '== LevelUp : ownerId' || true)
hits=$(cat "$work"/c*/client.log | grep -cE '=== Roll : ownerId|=== Captured : ' || true)
for what in throws rings hits; do
    if ((${!what} < 1)); then
        echo "no $what in $seconds s of play" >&2
        failed=1
    fi
done
if ((failed)); then
    keep=1
    echo "logs kept in $work" >&2
    exit 1
fi
echo "four clients shared ${channels[0]% true}: $throws throws, $rings rings taken, $hits hits or captures seen"
