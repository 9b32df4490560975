#!/usr/bin/env bash
# The game's readers of outside lines, as a process: an overlong driver line
# is answered with its line number and skipped (the session goes on), and a
# replay of what is not a regular file is refused at once.
#   outside_lines.sh FIZZWORKS_BINARY
set -uo pipefail
game="$1"
status=0
expect() {  # what, text, the output
  if [[ "$3" != *"$2"* ]]; then
    echo "FAIL $1: wanted \"$2\" in:"
    echo "$3" | cut -c1-300
    status=1
  else
    echo "ok   $1"
  fi
}
long="$(head -c 1100000 /dev/zero | tr '\0' x)"
replies="$(printf '%s\n{"cmd":"scene"}\n' "$long" | "$game" --driver --quiet 2>&1)"
expect "an overlong driver line" '{"error":"stdin: line 1: longer than 1 MiB; the line is skipped"}' "$replies"
expect "the line after it" '{"scene":null}' "$replies"
out="$(timeout 20 "$game" --replay /dev/zero 2>&1)"
expect "a replay of a device" "/dev/zero: not a regular file" "$out"
fifo="$(mktemp -u)"
mkfifo "$fifo"
out="$(timeout 20 "$game" --replay "$fifo" 2>&1)"
expect "a replay of a FIFO with no writer" "$fifo: not a regular file" "$out"
rm -f "$fifo"
exit $status
