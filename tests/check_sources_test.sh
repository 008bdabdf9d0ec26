#!/usr/bin/env bash
# scripts/check-sources on small trees: a tree that keeps to its layers passes; each kind
# of include that breaks them fails, naming the include.
set -euo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/scripts/check-sources"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of two layers, a subsystem, the program, tests and a server.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{src/engine,src/ui,src/match,src/app,tests/ui,tests/match,tests/support,devserver/src/room}
  cd "$work/tree"
  cat > layers.txt <<'TABLE'
layer engine     engine  src/engine
layer ui         ui      src/ui
layer subsystems client  src/match
layer app        app     src/app
support engine     engine_fixture
support subsystems room_double
TABLE
  echo '#pragma once' > src/engine/engine.h
  printf '#pragma once\n#include "engine/engine.h"\n' > src/ui/widget.h
  printf '#include "ui/widget.h"\n#include "match/lobby.h"\n' > src/match/lobby.cpp
  echo '#pragma once' > src/match/lobby.h
  printf '#include "match/lobby.h"\n#include "engine/engine.h"\n' > src/app/app.cpp
  printf '#pragma once\n#include "engine/engine.h"\n' > tests/support/engine_fixture.h
  printf '#pragma once\n#include "match/lobby.h"\n#include "support/engine_fixture.h"\n' > tests/support/room_double.h
  printf '#include "support/engine_fixture.h"\n#include "ui/widget.h"\n' > tests/ui/widget_test.cpp
  printf '#include "support/room_double.h"\n' > tests/match/lobby_test.cpp
  echo '#pragma once' > devserver/src/room/room.h
  printf '#include "room/room.h"\n' > devserver/src/room/room.cpp
  cd - >/dev/null
}

# expect <name> <0|1> <text the output must hold, or "">
expect() {
  local name=$1 want=$2 text=$3 out rc=0
  out=$("$check" "$work/tree" 2>&1) || rc=$?
  if [ "$rc" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: exit $rc (wanted $want), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_tree
expect "a tree that keeps to its layers" 0 ""

make_tree
echo '#include "ui/widget.h"' >> "$work/tree/src/engine/engine.h"
expect "the engine including the ui" 1 'src/engine/engine.h:2: "ui/widget.h" points up from the engine layer to the ui layer'

make_tree
echo '#include "app/app.h"' > "$work/tree/src/app/app.h"
echo '#include "app/app.h"' >> "$work/tree/src/match/lobby.cpp"
expect "a subsystem including the program" 1 '"app/app.h" points up from the subsystems layer to the app layer'

make_tree
echo '#include "support/room_double.h"' >> "$work/tree/tests/ui/widget_test.cpp"
expect "a ui test using the support of a subsystem" 1 '"support/room_double.h" points up from the ui layer to the subsystems layer'

make_tree
echo '#include "match/lobby.h"' >> "$work/tree/tests/ui/widget_test.cpp"
expect "a ui test including a subsystem" 1 '"match/lobby.h" points up from the ui layer to the subsystems layer'

make_tree
echo '#include "match/lobby.h"' >> "$work/tree/devserver/src/room/room.cpp"
expect "the server including the client" 1 'devserver/ and the client share nothing'

make_tree
echo '#include "../../devserver/src/room/room.h"' >> "$work/tree/src/match/lobby.cpp"
expect "the client including the server" 1 'the client shares nothing with devserver/'

make_tree
echo '#pragma once' > "$work/tree/tests/support/unlisted.h"
echo '#include "support/unlisted.h"' >> "$work/tree/tests/match/lobby_test.cpp"
expect "a support file without a layer" 1 'tests/support that layers.txt gives no layer'

make_tree
echo '#include "app/app.h"' >> "$work/tree/src/match/lobby.cpp"
echo '#pragma once' > "$work/tree/src/app/app.h"
echo 'except src/match/lobby.cpp app/app.h' >> "$work/tree/layers.txt"
expect "an upward include with an exception" 0 ""

make_tree
echo 'except src/match/lobby.cpp app/app.h' >> "$work/tree/layers.txt"
expect "an exception no longer needed" 1 'the exception for "app/app.h" is no longer needed'

[ "$failures" -eq 0 ]
