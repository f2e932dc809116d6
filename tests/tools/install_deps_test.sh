#!/usr/bin/env bash
# tools/install-deps.sh with stand-ins for dpkg-query, apt-get and sudo that log their calls: with every
# package installed it prints nothing and runs no apt-get, twice in a row; with one package missing it
# runs one apt-get update and one install of exactly that package. Then against the machine's real dpkg
# (the tests run after the set-up step, so everything is installed): quiet again, which fails for a name
# that dpkg never reports installed, such as a virtual package.
set -u
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package="${!#}"
if grep -qx "$package" "$STUB_MISSING" 2>/dev/null; then echo -n "unknown ok not-installed"; exit 1; fi
echo -n "install ok installed"
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$STUB_LOG"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
"$@"
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" STUB_LOG="$work/apt.log" STUB_MISSING="$work/missing"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

: > "$work/missing"
for run in 1 2; do
  out=$(bash "$script" 2>&1) || fail "run $run exited non-zero"
  [ -z "$out" ] || fail "run $run printed: $out"
done
[ ! -s "$STUB_LOG" ] || fail "apt-get ran with everything installed: $(cat "$STUB_LOG")"

echo qt6-svg-dev > "$work/missing"
out=$(bash "$script" 2>&1) || fail "the install run exited non-zero"
grep -q "qt6-svg-dev" <<< "$out" || fail "the install run did not name the missing package: $out"
expected=$'apt-get update -q\napt-get install -y -q --no-install-recommends qt6-svg-dev'
[ "$(cat "$STUB_LOG" 2>/dev/null)" = "$expected" ] || fail "apt-get calls: $(cat "$STUB_LOG" 2>/dev/null)"

if command -v dpkg-query >/dev/null && [ -x /usr/bin/dpkg-query ]; then
  rm "$work/bin/dpkg-query"
  : > "$STUB_LOG"
  out=$(bash "$script" 2>&1) || fail "the run against the real dpkg exited non-zero"
  [ -z "$out" ] || fail "against the real dpkg the script printed: $out"
  [ ! -s "$STUB_LOG" ] || fail "against the real dpkg apt-get ran: $(cat "$STUB_LOG")"
fi

if [ "$failed" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; exit 1; fi
