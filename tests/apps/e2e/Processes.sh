# Shared by the end-to-end scripts (sourced): a work folder that goes with every process started
# into `pids` when the script ends (kept when `keep` is 1), and the wait for a server's port.

work=$(mktemp -d "${TMPDIR:-/tmp}/ringout-${1:-e2e}.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [[ ${keep:-0} == 0 ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT

# Waits for a "port N" line in a log and prints N.
port_of() {
    local log=$1 pattern=$2
    for _ in $(seq 100); do
        if port=$(grep -oE "$pattern" "$log" | grep -oE '[0-9]+$' | head -1) && [[ -n $port ]]; then
            echo "$port"
            return 0
        fi
        sleep 0.1
    done
    echo "no port in $log" >&2
    return 1
}
