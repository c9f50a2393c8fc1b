# SPDX-License-Identifier: GPL-3.0-or-later
# The checks of a test script, sourced by it: `check DESCRIPTION COMMAND...` runs the command and
# says "ok", or "FAIL" with what the command printed; $fail is 1 once a check has failed. The
# script's folder $work holds the output meanwhile.
fail=0
check() { # description, command...
  local what=$1; shift
  if "$@" >"$work/out.log" 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what"; sed 's/^/     /' "$work/out.log"; fail=1
  fi
}
