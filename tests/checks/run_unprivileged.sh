#!/usr/bin/env bash
# Runs a test program as a user without root's rights: as it is for any other user, as the user
# nobody when run as root, whose rights would let the tests through what they check. The
# program's exit status is this script's; 77 (skipped) when nobody cannot run it here.
set -uo pipefail
program="$1"
shift
if [ "$(id -u)" != 0 ]; then
  exec "$program" "$@"
fi
user=nobody
if ! id "$user" > /dev/null 2>&1 || ! command -v setpriv > /dev/null; then
  echo "run_unprivileged: no user $user or no setpriv to run as it" >&2
  exit 77
fi
uid="$(id -u "$user")"
gid="$(id -g "$user")"
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --)
if ! "${as_user[@]}" test -x "$program"; then
  echo "run_unprivileged: $user cannot run $program (a folder on its way is closed to it)" >&2
  exit 77
fi
# A home and a runtime folder of its own: the user's are not there, and root's are closed to it.
home="$(mktemp -d)"
mkdir -m 700 "$home/runtime"
chown -R "$uid:$gid" "$home"
HOME="$home" XDG_RUNTIME_DIR="$home/runtime" "${as_user[@]}" "$program" "$@"
status=$?
rm -rf "$home"
exit $status
