#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# validate.sh <tool> <arguments>...: runs a validator, which must print
# nothing at all (no error, no warning, no hint) for the file to pass;
# skipped (status 77) when the validator is not installed.
tool=$1
if ! command -v "$tool" >/dev/null; then
  echo "$tool is not installed (scripts/deps installs it): skipped"
  exit 77
fi
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || exit 1
case "$tool" in
  # appstreamcli always ends with its verdict; pedantic notes are allowed.
  appstreamcli) printf '%s\n' "$output" | grep -qv -e '^$' -e '^P: ' -e 'Validation was successful' && exit 1 ;;
  *) [ -z "$output" ] || exit 1 ;;
esac
exit 0
