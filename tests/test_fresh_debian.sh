#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README on a freshly made Debian 12: a minbase system from debootstrap, a new user with sudo, the
# project cloned into that user's home, and the README's commands run there as written: the apt line for
# make and git, `make run` without a display (it must say so last, and fail), `make test` (it must pass
# whole), then the package built, installed and removed as the README says. Then, offline: with nothing
# missing the install step needs no network; with a package missing it says so in three lines, and so it
# does when sudo refuses the account. Needs root, the network and many minutes; .ci/run runs it.
#   test_fresh_debian.sh [MIRROR]   (default: the first Debian mirror in the machine's apt sources)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
t_start=$SECONDS
[ "$(id -u)" -eq 0 ] || { echo "FAIL: this test makes a Debian system with debootstrap and needs root"; exit 1; }
for tool in debootstrap git unshare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh test installs it)"; exit 1; }
done
mirror=${1:-$(
  { grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk '{print $2}'
    grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'; } | grep -v security | head -n1
)}
[ -n "$mirror" ] || { echo "FAIL: no Debian mirror in /etc/apt/sources.list*"; exit 1; }
# The tests inside build with as many jobs as they see cores: let them see eight.
cores=$(($(nproc) < 8 ? $(nproc) : 8))

root=$(mktemp -d /var/tmp/lab2-fresh.XXXXXX)
chmod 755 "$root"
mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -R "${mounts[i]}" 2>/dev/null || umount -lR "${mounts[i]}"; done
  # Only once nothing is mounted below it any more.
  if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; else echo "left mounted: $root"; fi
}
trap cleanup EXIT
mount_in() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounts+=("$root$2"); }

log() { echo "fresh-debian [$(date -u +%H:%M:%S)] $*"; }
fail() { echo "FAIL: $*"; exit 1; }

log "debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase --include=sudo,adduser bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log"; rm -f "$root.debootstrap.log"; fail "debootstrap"; }
rm -f "$root.debootstrap.log"
packages_before=$(chroot "$root" dpkg-query -W -f='${binary:Package}\n' | wc -l)

mount_in proc /proc -t proc
mount_in /sys /sys --rbind
mount --make-rslave "$root/sys"
mount_in /dev /dev --rbind
mount --make-rslave "$root/dev"
# A /tmp and /run of its own: no lock file nor socket of the machine's X servers is seen inside. The
# abstract X sockets are shared, so a display number taken outside is taken inside too; the tests
# inside ask Xvfb for a free number (-displayfd) and so never touch one outside.
mount_in tmpfs /tmp -t tmpfs -o mode=1777
mount_in tmpfs /run -t tmpfs -o mode=755
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The chroot keeps the machine's host name; sudo wants to find it, as on an installed system.
hostname >"$root/etc/hostname"
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$root/etc/hosts"

# A user as an administrator makes one, allowed sudo without a password (nothing here can type one), and
# one whom sudo refuses.
chroot "$root" adduser --disabled-password --gecos 'Pupil' pupil >/dev/null
chroot "$root" adduser --disabled-password --gecos 'Guest' guest >/dev/null
echo 'pupil ALL=(ALL:ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/pupil"
chmod 0440 "$root/etc/sudoers.d/pupil"
# The project as the CI has it, where the README's clone line can fetch it.
git clone -q --bare "$src" "$root/srv/lab2.git"
chroot "$root" chown -R pupil: /srv/lab2.git

# as USER COMMAND: a login shell of USER inside, without a display, on eight cores.
as() {
  local user=$1
  shift
  chroot "$root" taskset -c "0-$((cores - 1))" runuser -l "$user" -c "$*"
}
# The first ```sh block after a heading of the README, one command a line, without the comments.
readme_block() {
  awk -v head="$1" '$0 == head { found = 1; next } found && /^```sh$/ { on = 1; next } on && /^```$/ { exit } on' \
    "$src/README.md" | sed -e 's/[[:space:]]\{2,\}#.*$//' -e '/^[[:space:]]*$/d'
}
# run_readme USER LINE: a README line as USER types it, answering yes where apt asks.
run_readme() { log "\$ $2"; as "$1" "yes | { $2 ; }"; }

mapfile -t getting < <(readme_block '## Getting it')
mapfile -t two < <(readme_block '## The two commands')
mapfile -t package < <(readme_block '## For administrators: installing it on a school'"'"'s computers')
((${#getting[@]} == 3 && ${#two[@]} == 2 && ${#package[@]} >= 3)) ||
  fail "the README's blocks are not as this test reads them: ${getting[*]} | ${two[*]} | ${package[*]}"

for line in "${getting[@]}"; do
  run_readme pupil "${line//ADDRESS-OF-THE-PROJECT//srv/lab2.git}" || fail "README: $line"
done
[ "$(stat -c %a "$root/home/pupil")" = 700 ] || log "note: the home folder is not private: $(stat -c %a "$root/home/pupil")"

# make run without a display: it fails, and its last lines are the note naming a command that works.
[ "${two[0]}" = "make run" ] || fail "the README's first command is not make run: ${two[0]}"
log "\$ make run   (no display)"
set +e
as pupil "cd lab2 && make run" 2>&1 | tee "$root/make-run.log"
code=${PIPESTATUS[0]}
set -e
[ "$code" -ne 0 ] || fail "make run without a display reported success"
tail -n 3 "$root/make-run.log" | grep -q 'sudo apt install xvfb' ||
  fail "make run without a display does not end on the package to add"
tail -n 1 "$root/make-run.log" | grep -q 'no graphical session' || fail "make run's last line is not its note"
grep -q 'make: \*\*\*' "$root/make-run.log" && fail "make run still ends with make's error line"

log "\$ ${two[1]}"
as pupil "cd lab2 && ${two[1]}" || fail "make test"

# The package, as the README says, then the program from it.
for line in "${package[@]}"; do
  case $line in *"apt remove"*) break ;; esac
  run_readme pupil "cd lab2 && $line" || fail "README: $line"
done
as pupil "lab2 --help" >"$root/help.log" 2>&1 && grep -q -- '--class-table' "$root/help.log" ||
  { cat "$root/help.log"; fail "lab2 --help from the package"; }
log "the package's lab2 --help: $(grep -m1 -- '--class-table' "$root/help.log")"
for f in /usr/bin/lab2 /usr/share/doc/lab2/README.md.gz /usr/share/doc/lab2/guide-ru.md.gz /usr/share/man/man1/lab2.1.gz; do
  [ -e "$root$f" ] || fail "the package did not install $f"
done
packages_installed=$(chroot "$root" dpkg-query -W -f='${binary:Package}\n' | wc -l)
removing=0
for line in "${package[@]}"; do
  case $line in *"apt remove"*) removing=1 ;; esac
  [ $removing = 1 ] || continue
  run_readme pupil "$line" || fail "README: $line"
done
[ ! -e "$root/usr/bin/lab2" ] || fail "lab2 is still installed after the README's removal"

# Offline, nothing missing: no word, no network. A package missing: three lines naming it.
offline() { chroot "$root" unshare -n runuser -l "$1" -c "cd /home/pupil/lab2 && bash tools/install-deps.sh test" </dev/null; }
log "offline, nothing missing"
out=$(offline pupil 2>&1) || fail "offline with nothing missing: $out"
[ -z "$out" ] || fail "offline with nothing missing still says: $out"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -q -y remove xdotool >/dev/null 2>&1
log "offline, xdotool missing"
out=$(offline pupil 2>&1) && fail "offline with xdotool missing reported success"
echo "$out"
[ "$(echo "$out" | wc -l)" = 3 ] && [[ "$out" == *"missing: xdotool"* ]] || fail "offline is not three lines naming xdotool"
log "sudo refuses the account"
mkdir -p "$root/home/guest/lab2"
cp -r "$root/home/pupil/lab2/tools" "$root/home/guest/lab2/"
chroot "$root" chown -R guest: /home/guest/lab2
out=$(chroot "$root" runuser -l guest -c "cd lab2 && bash tools/install-deps.sh test" </dev/null 2>&1) &&
  fail "the account sudo refuses reported success"
echo "$out"
[[ "$out" == *"missing: xdotool"* && "$out" == *"su -c 'bash tools/install-deps.sh test'"* ]] ||
  fail "the account sudo refuses is not told to have root run the script"
# On a terminal the script asks sudo itself (it could want a password); sudo refuses, the same answer follows.
out=$(printf 'not-the-password\n%.0s' 1 2 3 |
  chroot "$root" runuser -l guest -c "script -qec 'cd lab2 && bash tools/install-deps.sh test' /dev/null" 2>&1) &&
  fail "the account sudo refuses on a terminal reported success"
echo "$out" | tail -n 4
[[ "$out" == *"may not run sudo"* && "$out" == *"su -c 'bash tools/install-deps.sh test'"* ]] ||
  fail "the account sudo refuses on a terminal is not told to have root run the script"

elapsed=$((SECONDS - t_start))
echo "PASS: a fresh Debian 12 (minbase, $packages_before packages) ran the README's commands; they installed" \
  "$((packages_installed - packages_before)) packages; $((elapsed / 60)) min $((elapsed % 60)) s in all"
