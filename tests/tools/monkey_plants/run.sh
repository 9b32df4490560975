#!/usr/bin/env bash
# The monkey's every check can fail: for each planted fault (tests/tools/
# monkey_plants/<kind>: a scene list of "Main Menu" and a scene with the
# fault) the monkey must exit non-zero and name it; the same scenes with no
# fault ("fine") must pass, so it is the fault that fails the run.
#   run.sh MONKEY_BINARY
set -uo pipefail
monkey="$1"
here="$(cd "$(dirname "$0")" && pwd)"
status=0
check() {  # kind, expected exit (0 or "fail"), text the output must hold
  local kind="$1" want="$2" text="$3" out rc
  out="$(FIZZ_DATA_PATH="$here/$kind:$here" "$monkey" --events 2000 --seed 1 --slow-reply 1 --quiet 2>&1)"
  rc=$?
  if [[ "$want" == 0 && $rc -ne 0 ]] || [[ "$want" != 0 && $rc -eq 0 ]] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL $kind: exit $rc, wanted $want and \"$text\"; output:"
    echo "$out" | head -40
    status=1
  else
    echo "ok   $kind: exit $rc, $(echo "$out" | grep -m1 -F -- "$text")"
  fi
}
check fine 0 "nothing found"
check errorReply fail "an error reply"
check errorLine fail "an error line: MonkeyPlant: a planted error line"
check slow fail "a slow reply"
check stuck fail "the back key does not leave \"Planted\""
check crash fail "crashed (signal 6)"
check frozen fail "the clock stood still"
exit $status
