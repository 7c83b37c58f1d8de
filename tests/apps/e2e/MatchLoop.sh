#!/usr/bin/env bash
# Headless clients against a real web service and a real real-time server, each on a free
# loopback port: every client must go from the title into a battle and back at least once and
# report the battle's end to the web service, and some battle must play on until one player
# stands and wins. With MATCHES, each client stops after that many battles.
# Usage: MatchLoop.sh BIN_DIR RESOURCES_DIR [SECONDS] [CLIENTS] [MATCHES]
set -euo pipefail
bin=$1
resources=$2
seconds=${3:-90}
clients=${4:-4}
matches=()
if [[ -n ${5:-} ]]; then matches=(--matches "$5"); fi
magic=e2emagicvalue0123456789abcdefghi

source "$(dirname "$0")/Processes.sh" e2e

"$bin/ringout-web" --port 0 --magic "$magic" --db "$work/web.sqlite3" \
    --flags "$resources/web/flags.json" --log-requests >"$work/web.log" 2>&1 &
pids+=($!)
"$bin/ringout-realtime" --port 0 --bind 127.0.0.1 >"$work/realtime.log" 2>&1 &
pids+=($!)
web_port=$(port_of "$work/web.log" 'port [0-9]+')
rt_port=$(port_of "$work/realtime.log" '^port [0-9]+')

client_pids=()
for i in $(seq "$clients"); do
    mkdir -p "$work/c$i"
    RINGOUT_DATA_DIR=$work/c$i/data RINGOUT_CONFIG_DIR=$work/c$i/config \
        RINGOUT_CACHE_DIR=$work/c$i/cache RINGOUT_RESOURCES_DIR=$resources \
        "$bin/ringout" --headless --seconds "$seconds" --server "127.0.0.1:$rt_port" \
        --web-url "http://127.0.0.1:$web_port" --web-magic "$magic" "${matches[@]}" >"$work/c$i/client.log" 2>&1 &
    client_pids+=($!)
    pids+=($!)
done
failed=0
for pid in "${client_pids[@]}"; do
    wait "$pid" || failed=1
done

for i in $(seq "$clients"); do
    log=$work/c$i/client.log
    # Into the battle, its end reported and accepted, and back at the title afterwards.
    if ! awk '/== Joined channel \(battl2\)/ { joined = 1 }
              joined && /Sending url : .*\/players\/end/ { sent = 1; next }
              sent && /responseCode: / { if ($0 ~ /responseCode: 20[04]/) ended = 1; sent = 0 }
              ended && /== local addresses:/ { back = 1 }
              END { exit !(joined && ended && back) }' "$log"; then
        echo "client $i did not complete a match (log: $log)" >&2
        failed=1
    fi
done
wins=$(cat "$work"/c*/client.log | grep -c '== ShowResult : win' || true)
if ((wins < 1)); then
    echo "no battle went on until one player stood" >&2
    failed=1
fi
ends=$(grep -cE 'web: POST /players/end -> 20[04]' "$work/web.log" || true)
if ((ends < clients)); then
    echo "the web service saw $ends battle ends from $clients clients" >&2
    failed=1
fi
if ((failed)); then
    keep=1
    echo "logs kept in $work" >&2
    exit 1
fi
echo "every client of $clients completed a match; $ends battle ends reported, $wins wins"
