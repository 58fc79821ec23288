#!/usr/bin/env bash
# Runs every benchmark program of a Release build and writes
# docs/performance.md from their FIGURE lines (format: bench/figure.h).
#
#   tools/run-bench.sh BUILD_DIR              (./dev bench calls it)
#   tools/run-bench.sh --report FIGURES       the markdown of a file of FIGURE
#                                             and NOTRUN lines, on stdout
#
# The 100 000-item catalogues are seeded once into BUILD_DIR/bench-data and
# reused. When Debian's PostgreSQL server programs are installed
# (/usr/lib/postgresql/*/bin), a private cluster in BUILD_DIR/bench-data/pg
# is started on a free loopback port for the server figures and stopped
# afterwards; as root it runs as the user "nobody".
#
# Environment: ZELVORI_BENCH_OUT (default docs/performance.md of the
# repository) is where the report goes.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
die() { echo "run-bench: $*" >&2; exit 1; }

# ---------------------------------------------------------------- report
# FIGURE lines to markdown. Header lines come from the variables
# BENCH_DATE, BENCH_MACHINE, BENCH_LOAD_START, BENCH_LOAD_END, BENCH_COMMIT
# and BENCH_FAILED (names of programs that failed), all optional.
report() {
  local figures="$1"
  [ -r "$figures" ] || die "cannot read $figures"
  cat <<HEADER
# Performance

Written by \`./dev bench\` (tools/run-bench.sh); do not edit by hand.

- Date: ${BENCH_DATE:-unknown}
- Machine: ${BENCH_MACHINE:-unknown}
- Load average (1, 5, 15 min) at the start: ${BENCH_LOAD_START:-unknown}; at the end: ${BENCH_LOAD_END:-unknown}
- Commit: ${BENCH_COMMIT:-unknown}

Each figure is the median of repeated runs; the spread is the lowest and
the highest run. The floor is the bare work the figure is compared with,
measured in the same run; the ratio is the figure's median over the floor's
median. Targets: \`<N\` and \`>=N\` apply to the median, \`max<N\` to the
worst run, \`ratio<N\` to the ratio. A figure measured on a loaded machine
is slower than on a quiet one: read the load average first.

HEADER
  if [ -n "${BENCH_FAILED:-}" ]; then
    echo "**Programs that failed (their figures are missing):** ${BENCH_FAILED}"
    echo
  fi
  awk -F'\t' '
    function num(x) { return x + 0 }
    # Evaluates one condition such as "<300", "ratio<2", "max<50", ">=5000".
    function check(cond, median, max, ratio,    subject, value, op, limit) {
      subject = "median"; value = median
      if (cond ~ /^ratio/) { subject = "ratio"; value = ratio; cond = substr(cond, 6) }
      else if (cond ~ /^max/) { subject = "max"; value = max; cond = substr(cond, 4) }
      if (subject == "ratio" && ratio == "") return "no floor"
      if (match(cond, /^(<=|>=|<|>)/) == 0) return "bad target"
      op = substr(cond, 1, RLENGTH); limit = num(substr(cond, RLENGTH + 1))
      value = num(value)
      if (op == "<") return value < limit ? "met" : "missed"
      if (op == "<=") return value <= limit ? "met" : "missed"
      if (op == ">") return value > limit ? "met" : "missed"
      return value >= limit ? "met" : "missed"
    }
    # Rows are kept per section and printed by section, in the order first seen.
    function add(s, line) {
      if (!(s in rows)) order[++nsections] = s
      rows[s] = rows[s] line "\n"
    }
    $1 == "FIGURE" && NF >= 11 {
      ratio = ""
      if ($8 != "-" && num($9) > 0) ratio = sprintf("%.2f", num($4) / num($9))
      result = "—"
      if ($10 != "-") {
        result = "met"
        n = split($10, conds, ",")
        for (i = 1; i <= n; i++) {
          r = check(conds[i], $4, $6, ratio)
          if (r != "met") { result = r; break }
        }
        if (result != "met") missed[++nmissed] = $2 ": " $3 " (" $4 " " $7 (ratio != "" ? ", ratio " ratio : "") ", target " $10 ")"
      }
      add($2, sprintf("| %s | %s | %s–%s | %s | %s | %s | %s | %s | %s | %s |", $3, $4, $5, $6, $7, \
             ($8 == "-" ? "—" : $8), ($9 == "-" ? "—" : $9), (ratio == "" ? "—" : ratio), \
             ($10 == "-" ? "—" : $10), result, ($11 == "-" ? "" : $11)))
      next
    }
    $1 == "NOTRUN" && NF >= 5 {
      add($2, sprintf("| %s | not run | — | — | — | — | — | %s | not run | %s |", $3, ($4 == "-" ? "—" : $4), $5))
      if ($4 != "-") missed[++nmissed] = $2 ": " $3 " (not run: " $5 ")"
      next
    }
    END {
      for (i = 1; i <= nsections; i++) {
        printf "\n## %s\n\n", order[i]
        print "| figure | median | spread (min–max) | unit | floor | floor median | ratio | target | result | note |"
        print "|---|---:|---:|---|---|---:|---:|---|---|---|"
        printf "%s", rows[order[i]]
      }
      print "\n## Targets not met\n"
      if (nmissed == 0) print "None."
      for (i = 1; i <= nmissed; i++) print "- " missed[i]
    }
  ' "$figures"
}

if [ "${1:-}" = "--report" ]; then
  [ -n "${2:-}" ] || die "usage: run-bench.sh --report FIGURES"
  report "$2"
  exit 0
fi

# ---------------------------------------------------------------- run
BUILD_DIR="${1:-}"
[ -n "$BUILD_DIR" ] || die "usage: run-bench.sh BUILD_DIR | --report FIGURES"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
BENCH="$BUILD_DIR/bench"
OUT="${ZELVORI_BENCH_OUT:-$ROOT/docs/performance.md}"
DATA="$BUILD_DIR/bench-data"
mkdir -p "$DATA"
FIGURES="$DATA/figures.tsv"
LOG="$DATA/bench.log"
: >"$FIGURES"
: >"$LOG"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

BENCH_DATE="$(date -u '+%Y-%m-%d %H:%M UTC')"
BENCH_MACHINE="$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true), $(nproc) cores, $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory"
BENCH_LOAD_START="$(cut -d' ' -f1-3 /proc/loadavg)"
BENCH_COMMIT="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
BENCH_FAILED=""
SQLITE_DB="$DATA/catalogue-100k.sqlite"

# ---- PostgreSQL: a private cluster, when the server programs are installed.
PG_BIN=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && PG_BIN="$d"
done
PG_URL=""
PG_DATA="$DATA/pg"
PG_SOCK=""
as_pg() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
stop_pg() {
  if [ -n "$PG_URL" ]; then
    as_pg "$PG_BIN/pg_ctl" -D "$PG_DATA" -m fast -w stop >>"$LOG" 2>&1 || echo "run-bench: could not stop PostgreSQL (log: $LOG)" >&2
    PG_URL=""
  fi
  [ -z "$PG_SOCK" ] || rm -rf "$PG_SOCK"
}
trap stop_pg EXIT
# A port below the kernel's range for outgoing connections: the server
# figures leave thousands of client sockets behind on loopback ports of that
# range, and one of them once held the port PostgreSQL was to listen on.
free_port() {
  local p low=32768
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  [ "$low" -gt 1124 ] || low=32768
  for p in $(seq $((low - 1100)) $((low - 1000))); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return 0; }
  done
  return 1
}
start_pg() {
  [ -n "$PG_BIN" ] || { echo "run-bench: no PostgreSQL server programs in /usr/lib/postgresql/*/bin" >>"$LOG"; return 1; }
  mkdir -p "$PG_DATA"
  PG_SOCK="$(mktemp -d "${TMPDIR:-/tmp}/zelvori-bench-pg.XXXXXX")"
  if [ "$(id -u)" = 0 ]; then chown nobody "$PG_DATA" "$PG_SOCK"; fi
  chmod 700 "$PG_DATA"
  if [ ! -f "$PG_DATA/PG_VERSION" ]; then
    as_pg "$PG_BIN/initdb" -D "$PG_DATA" -U zelvori -A trust -E UTF8 --locale=C.UTF-8 >>"$LOG" 2>&1 \
      || { echo "run-bench: initdb failed (log: $LOG)" >&2; return 1; }
  fi
  local port
  port="$(free_port)" || { echo "run-bench: no free port for PostgreSQL" >&2; return 1; }
  as_pg "$PG_BIN/pg_ctl" -D "$PG_DATA" -l "$PG_SOCK/server.log" -w -t 120 \
    -o "-p $port -k $PG_SOCK -c listen_addresses=127.0.0.1" start >>"$LOG" 2>&1 \
    || { cat "$PG_SOCK/server.log" >>"$LOG" 2>/dev/null; echo "run-bench: PostgreSQL did not start (log: $LOG)" >&2; return 1; }
  PG_URL="postgresql://zelvori:zelvori@127.0.0.1:$port/zelvori"
  if ! as_pg "$PG_BIN/psql" -h 127.0.0.1 -p "$port" -U zelvori -d postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = 'zelvori'" 2>>"$LOG" | grep -q 1; then
    as_pg "$PG_BIN/createdb" -h 127.0.0.1 -p "$port" -U zelvori zelvori >>"$LOG" 2>&1 \
      || { echo "run-bench: createdb failed (log: $LOG)" >&2; stop_pg; return 1; }
  fi
  echo "run-bench: PostgreSQL $("$PG_BIN/postgres" --version | awk '{ print $3 }') on 127.0.0.1:$port" | tee -a "$LOG"
}

# ---- one program: its FIGURE lines to $FIGURES, everything to the log.
run() {
  local name="$1"; shift
  local program="$BENCH/$name"
  [ -x "$program" ] || { BENCH_FAILED+="$name (not built) "; return 0; }
  echo "== $name $*" | tee -a "$LOG"
  local start=$SECONDS
  set +e
  "$program" "$@" 2>>"$LOG" | tee -a "$LOG" | grep -E $'^(FIGURE|NOTRUN)\t' >>"$FIGURES"
  local rc=${PIPESTATUS[0]}
  set -e
  if [ "$rc" = 0 ]; then
    echo "   $((SECONDS - start)) s" | tee -a "$LOG"
  else
    echo "run-bench: $name failed with exit code $rc (log: $LOG)" >&2
    BENCH_FAILED+="$name "
  fi
}

run bench_dataset
run bench_wire
run bench_transport
run bench_grid
# The first run seeds the 100 000-item catalogue (minutes); later runs reuse it.
run bench_search --database "$SQLITE_DB"
# A statement of 10 000 and 100 000 lines; each size's database is made once.
run bench_history
run bench_startup --database "$SQLITE_DB"
if start_pg; then
  run bench_appserver --database "$SQLITE_DB" --postgres "$PG_URL"
  stop_pg
else
  run bench_appserver --database "$SQLITE_DB"
fi

BENCH_LOAD_END="$(cut -d' ' -f1-3 /proc/loadavg)"
export BENCH_DATE BENCH_MACHINE BENCH_LOAD_START BENCH_LOAD_END BENCH_COMMIT BENCH_FAILED
report "$FIGURES" >"$OUT.tmp" && mv "$OUT.tmp" "$OUT"
echo "run-bench: wrote $OUT (figures: $FIGURES, log: $LOG)"
[ -z "$BENCH_FAILED" ] || die "failed: $BENCH_FAILED"
