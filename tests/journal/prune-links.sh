#!/usr/bin/env bash
# Pruning and reading a journal root whose old run folders hold links out of it. Wine makes no links
# itself, so they are made here, on the Unix side, and the Windows test is pointed at them. Afterwards
# the targets outside the journal must all still be there. $1: wine-exec, $2: journal_tests.exe.
set -euo pipefail
fixture="$(mktemp -d)"
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/target/inner" "$fixture/root/20200101T000000Z" "$fixture/root/20200101T000100Z"
echo keep > "$fixture/target/keep.txt"
echo keep > "$fixture/target/inner/keep.txt"
printf '{"journal":2,"run":"20200101T000100Z","started":"2020-01-01 00:01:00 UTC"}\r\n' > "$fixture/target/secret.txt"
# An old run with nothing to put back, so pruning removes it: its links must go without their targets.
printf '{"journal":2,"run":"20200101T000000Z","started":"2020-01-01 00:00:00 UTC"}\r\n' > "$fixture/root/20200101T000000Z/manifest.jsonl"
ln -s ../../target "$fixture/root/20200101T000000Z/folder-link"
ln -s ../../target/keep.txt "$fixture/root/20200101T000000Z/file-link"
ln -s ../../target/inner "$fixture/root/20200101T000000Z/0001.tree"
# A run whose manifest is a link to a file outside the journal: never read.
ln -s ../../target/secret.txt "$fixture/root/20200101T000100Z/manifest.jsonl"

TARVO_LINK_FIXTURE="Z:$(printf '%s' "$fixture/root" | tr / '\\')" "$1" "$2" --gtest_brief=1 --gtest_filter='PruneWithLinks.*'
for kept in target/keep.txt target/inner/keep.txt target/secret.txt; do
  [ -f "$fixture/$kept" ] || { echo "prune-links: $kept outside the journal was removed" >&2; exit 1; }
done
echo "prune-links: nothing outside the journal was touched"
