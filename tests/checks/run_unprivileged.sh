#!/usr/bin/env bash
# Runs a test program as a user without root's rights: as it is for any other user, as the user
# nobody when run as root, whose rights would let the tests through what they check. The
# program's exit status is this script's; 77 (skipped) when there is no such user here.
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
# A home and a runtime folder of its own: the user's are not there, and root's are closed to it.
# The program runs from a copy there, with the palette file beside it, since a clone in a folder
# closed to others (as mktemp -d makes) keeps the build out of that user's reach.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime" "$home/bin"
cp "$program" "$home/bin/"
beside="$(dirname "$program")/quorvane.bin"
[ -f "$beside" ] && cp "$beside" "$home/bin/"
chown -R "$uid:$gid" "$home"
HOME="$home" XDG_RUNTIME_DIR="$home/runtime" "${as_user[@]}" "$home/bin/$(basename "$program")" "$@"
