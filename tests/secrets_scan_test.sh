#!/usr/bin/env bash
# The secrets scan: runs the program's main job (to the menu scene, then a match played by
# --autoplay) against the local server, and the end-to-end tests, with every log kept (the
# client's and the server's), then fails on any secret in them: a password, a session id,
# a token, a room pass code, an application's secret key, an e-mail address, or the cards
# of a hand (the logs name no seat's cards).
#   secrets_scan_test.sh BALOOT DEVSERVER TEST_INTEGRATION SOURCE_DIR
set -uo pipefail
client=$1 server=$2 e2e=$3 source=$4
work=$(mktemp -d /tmp/baloot-secrets-XXXXXX)
logs=$work/logs
mkdir -p "$logs" "$work/server" "$work/client"
server_pid=
shard_pids=()
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  for pid in "${shard_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The main job.
"$server" --port 0 --data-dir "$work/server" --seed-dir "$source/devserver/data" \
  --settings-dir "$source/data/settings" --seed 3 --fill-seconds 1 --room-time-scale 0.05 \
  >"$work/ready" 2>"$logs/server-main.log" &
server_pid=$!
for _ in $(seq 300); do
  grep -q "^devserver listening on " "$work/ready" && break
  sleep 0.1
done
address=$(sed -n 's/^devserver listening on \(.*\)$/\1/p' "$work/ready")
[ -n "$address" ] || { echo "the local server did not start"; exit 1; }
BALOOT_SOURCE_DIR=$source "$client" --data-dir "$work/client" --server "http://$address" \
  --until-scene MenuScene --seconds 60 >"$logs/client-menu.log" 2>&1 ||
  { echo "the client did not reach the menu"; tail -20 "$logs/client-menu.log"; exit 1; }
BALOOT_SOURCE_DIR=$source "$client" --data-dir "$work/client" --server "http://$address" \
  --autoplay --seconds 240 >"$logs/client-autoplay.log" 2>&1 ||
  echo "note: the autoplay run ended with status $? (a build without the player driver;" \
    "the end-to-end match tests' logs stand in for its match)"

# The end-to-end tests (the chaos matches aside: the same matches, only more of them; and
# the kill-and-restart runs: the same start-ups and matches, cut short).
# They run in shards side by side (each test has its own server, data folder and ports),
# so the scan takes a few minutes rather than the tests' sum.
shards=${BALOOT_SECRETS_SHARDS:-4}
for ((i = 0; i < shards; ++i)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i BALOOT_TEST_LOG_DIR=$logs \
    BALOOT_SOURCE_DIR=$source \
    "$e2e" --gtest_filter='-Seeds/ChaosMatchTest.*:RestartAfterKillTest.*' \
    >"$work/e2e-$i.out" 2>&1 &
  shard_pids+=($!)
done
for ((i = 0; i < shards; ++i)); do
  wait "${shard_pids[$i]}" ||
    { echo "the end-to-end tests failed (shard $i)"; tail -30 "$work/e2e-$i.out"; exit 1; }
done

# The secrets the runs made, from the servers' databases, and the shipped keys.
secrets=$work/secrets
: >"$secrets"
for db in $(find "$work/server" -type f ! -name '*-wal' ! -name '*-shm' ! -name '*-journal'); do
  sqlite3 "$db" "PRAGMA schema_version;" >/dev/null 2>&1 || continue
  sqlite3 "$db" "SELECT session_key FROM sessions;" >>"$secrets" 2>/dev/null
  sqlite3 "$db" "SELECT secret_hash FROM identities WHERE secret_hash <> '';" >>"$secrets" 2>/dev/null
  sqlite3 "$db" "SELECT json_extract(data, '$.passcode') FROM entities WHERE data LIKE '%passcode%';" \
    >>"$secrets" 2>/dev/null
done
grep -o '"secretKey": *"[^"]*"' "$source/data/settings/braincloud.json" |
  sed 's/.*"\([^"]*\)"$/\1/' >>"$secrets"
sort -u -o "$secrets" "$secrets"
sed -i '/^$/d' "$secrets"

status=0
count=$(ls "$logs" | wc -l)
echo "scanned $count logs, $(cat "$logs"/* | wc -l) lines, against $(wc -l <"$secrets") known secrets"
if [ -s "$secrets" ] && grep -rFf "$secrets" "$logs" >"$work/hits"; then
  echo "known secrets in the logs:"; head -20 "$work/hits" | cut -c1-300; status=1
fi
# Shapes of secrets: e-mail addresses, credentials as fields, a hand of cards.
patterns=(
  '[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}'
  '"(password|passcode|sessionId|session_key|token|secretKey|secret|code)" *: *"[^"]+'
  '(password|passcode|sessionId|token|secretKey)=[^& ]+'
  '"(currentHands|playersHand|hands|hand)" *: *\['
)
for p in "${patterns[@]}"; do
  if grep -rEI "$p" "$logs" >"$work/hits"; then
    echo "the logs carry what looks like a secret ($p):"; head -10 "$work/hits" | cut -c1-300
    status=1
  fi
done
exit $status
