#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both CSV files, a run's and the class table, through LibreOffice Calc's own import with the separators
# its Text Import dialog ticks by default (Tab, comma and semicolon) under Russian settings: every row
# keeps its columns, and the numbers arrive as numbers. One headless start converts all the files.
#   test_libreoffice.sh LAB2 BUILD_DIR
set -euo pipefail
build=$2
if ! command -v soffice >/dev/null 2>&1; then
  echo "SKIP: LibreOffice is not installed (libreoffice-calc-nogui, tools/install-deps.sh test)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"

# The sample run and class table, written by the program's own code; the PDFs' pictures are not needed.
"$build/tools/tool_reportsample" "$work/in" >/dev/null 2>&1 || true
for f in sample-report.csv sample-class-table.csv; do
  [ -s "$work/in/$f" ] || { echo "FAIL: tool_reportsample wrote no $f"; exit 1; }
done

# Import: Tab/comma/semicolon, quote ", UTF-8 (76), from line 1, no column formats, Russian (1049).
# Calc's HTML export marks every number cell with its value (sdval): that tells numbers from text.
in_filter='Text - txt - csv (StarCalc):9/44/59,34,76,1,,1049'
LANG=ru_RU.UTF-8 timeout 120 soffice --headless --norestore \
  "-env:UserInstallation=file://$work/profile" --infilter="$in_filter" --convert-to html \
  --outdir "$work/out" "$work/in/sample-report.csv" "$work/in/sample-class-table.csv" >"$work/soffice.log" 2>&1 || {
  cat "$work/soffice.log"
  echo "FAIL: LibreOffice did not convert the files"
  exit 1
}

python3 - "$work/out" <<'PY'
import html.parser, os, sys
out = sys.argv[1]
failed = False

class Cells(html.parser.HTMLParser):
    """The table's rows, each cell as (text, number value or None)."""
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag == 'td':
            value = dict(attrs).get('sdval')
            self.cell = ['', None if value is None else float(value.replace(',', '.'))]
            self.rows[-1].append(self.cell)
    def handle_endtag(self, tag):
        if tag == 'td':
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell[0] += data

def check(name, columns, numbers, values):
    global failed
    parser = Cells()
    with open(os.path.join(out, name), encoding='utf-8') as f:
        parser.feed(f.read())
    table = parser.rows
    for n, row in enumerate(table, 1):
        if len(row) != columns:
            print(f"FAIL: {name} row {n}: {len(row)} columns, expected {columns}")
            failed = True
    for line, col in numbers:
        text, value = table[line - 1][col - 1]
        if value is None:
            print(f"FAIL: {name} row {line} column {col}: {text.strip()!r} arrived as text, not as a number")
            failed = True
    for line, col, expected in values:
        text, value = table[line - 1][col - 1]
        if value is None or abs(value - expected) > 1e-9:
            print(f"FAIL: {name} row {line} column {col}: {text.strip()!r}, expected the number {expected}")
            failed = True
    print(f"{name}: {len(table)} rows checked for {columns} columns and their numbers")

# The run: 11 columns; row 2 is the height (0,196 m, error 0,001), rows 3 to 15 carry answers.
check("sample-report.html", 11, [(r, c) for r in range(3, 16) for c in (8, 9, 10)], [(2, 8, 0.196), (2, 9, 0.001)])
# The class table: time, computer, class, pupil, login, four per quantity, the count: 62 columns; the
# last row holds the shares.
runs = range(2, 5)
check("sample-class-table.html", 5 + 4 * 14 + 1,
      [(r, c) for r in runs for c in (6 + 4, 7 + 4, 8 + 4, 62)] + [(5, 5 + 4 * 2), (5, 62)], [(2, 7, 0.196)])
sys.exit(1 if failed else 0)
PY
