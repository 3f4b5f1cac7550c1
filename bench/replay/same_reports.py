#!/usr/bin/env python3
"""vesk-report of two builds over the same sessions, byte for byte: standard output, standard
error and exit status of every form (standings, --csv, --csv --excel, --amounts, --season,
--season --excel).

The sessions are made at random from a fixed seed: 4, 5 or 6 players, absences, negative
scores, ties, skipped hanchan numbers, both tie rules, the uma off, a rate that is not whole,
rates and scores large enough that some nights are refused, names a spreadsheet would take
for formulas or numbers, and half of them with a veskrule.ini (return line, rounding, zero-sum, tobi,
chips and table fee). The folders of tests/samples are compared as well.

Where an Excel form differs only in text cells that the after build starts with a "'" and
the before build did not, the run counts as "defused anew", and each such cell is listed
once: a change of which cells a spreadsheet is kept from reading as a formula or a number,
and nothing else.

    bench/replay/same_reports.py BEFORE_BUILD AFTER_BUILD [COUNT]   (default 300)
"""
import csv, io, os, random, subprocess, sys, tempfile
before, after = sys.argv[1], sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
work = tempfile.TemporaryDirectory()
root = work.name
rng = random.Random(26)
names_pool = ['佐藤', '鈴木', '', '=SUM(A1)', 'a,b', 'q"q', '-3', '@x', 'Ｔａｒｏ', '+1',
              ' =2+2', '＝1+2', '15', '１５', '3号']
folders = []
for k in range(count):
    d = os.path.join(root, f's{k}')
    os.makedirs(d)
    players = rng.choice([4, 5, 6])
    seats = sorted(rng.sample(range(6), players))
    names = [rng.choice(names_pool) if i in seats or rng.random() < 0.2 else '' for i in range(6)]
    rate = rng.choice(['50', '100', '12.5', '0', '1000', '30', '2000000', '100000'])
    uma = rng.choice([('500', '250'), ('0', '0'), ('1000', '0'), ('0', '300'), ('-500', '250'), ('10000', '5000')])
    tie = rng.choice(['0', '1'])
    with open(os.path.join(d, 'veskini.qrl'), 'w', encoding='utf-8', newline='') as f:
        f.write(','.join('"%s"' % n.replace('"', '') for n in names) +
                f',"{rate}","25000","{uma[0]}","{uma[1]}","{tie}"\r\n')
    lines = ['0,0,0,0,0,0,0']
    number = 0
    n = rng.choice([0, 1, 3, 12, 40, 200, 700])
    for h in range(n):
        number += 1 if rng.random() < 0.9 else rng.randint(2, 5)
        table = sorted(rng.sample(seats, 4))
        scores = []
        for s in range(6):
            if s in table:
                kind = rng.random()
                if kind < 0.7:
                    v = rng.randint(-300, 900) * 100
                elif kind < 0.85:
                    v = rng.choice([30000, 29900, 29100, 29000, 0, -100, 25000, 30100])
                elif kind < 0.99:
                    v = rng.randint(-99999, 199999)
                else:
                    v = rng.randint(-2**31 + 1, 2**31 - 1)
                if v == 999:
                    v = 1000
                scores.append(v)
            else:
                scores.append(999)
        if rng.random() < 0.2:  # a tie
            a, b = rng.sample(table, 2)
            scores[b] = scores[a]
        lines.append(','.join(map(str, [number] + scores)))
    with open(os.path.join(d, 'veskten.qrl'), 'w', newline='') as f:
        f.write('\r\n'.join(lines) + '\r\n')
    if rng.random() < 0.5:
        rules = ['[rules]']
        if rng.random() < 0.3: rules.append('return=' + rng.choice(['25000', '30000', '35000']))
        if rng.random() < 0.3: rules.append('rounding=' + rng.choice(['standard', 'none', 'half-up', 'five-down', 'down']))
        if rng.random() < 0.3: rules.append('settle=' + rng.choice(['standard', 'zero-sum']))
        if rng.random() < 0.3: rules.append('tobi=' + rng.choice(['0', '300', '1000']))
        if rng.random() < 0.4: rules.append('fee=' + rng.choice(['100', '500']))
        if rng.random() < 0.4:
            rules.append('chip=' + rng.choice(['100', '500']))
            a, b = rng.sample(range(1, 7), 2)
            c = rng.randint(1, 30)
            rules += ['[chips]', f'p{a}={c}', f'p{b}={-c}']
        with open(os.path.join(d, 'veskrule.ini'), 'w', newline='') as f:
            f.write('\r\n'.join(rules) + '\r\n')
    folders.append(d)
samples = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'samples')
folders += sorted(os.path.join(samples, s) for s in os.listdir(samples)
                  if os.path.isdir(os.path.join(samples, s)))
forms = [[], ['--csv'], ['--csv', '--excel'], ['--amounts'], ['--season'], ['--season', '--excel']]


def defused_anew(before, after):
    """The cells the after build starts with "'" where the before build has the same text
    without it, when that is the only difference; None otherwise."""
    bom = b'\xef\xbb\xbf'
    if not (before.startswith(bom) and after.startswith(bom)):
        return None
    rows = [list(csv.reader(io.StringIO(o[3:].decode(), newline=''))) for o in (before, after)]
    if len(rows[0]) != len(rows[1]):
        return None
    cells = set()
    for b, a in zip(*rows):
        if len(b) != len(a):
            return None
        for x, y in zip(b, a):
            if x != y:
                if y != "'" + x:
                    return None
                cells.add(x)
    return cells


runs = differ = anew = 0
defused = set()
codes = {}
for d in folders:
    for form in forms:
        out = []
        for b in (before, after):
            p = subprocess.run([b + '/tools/report/vesk-report'] + form + [d], capture_output=True,
                               env=dict(os.environ, LANG='C.UTF-8'))
            out.append((p.returncode, p.stdout, p.stderr))
        runs += 1
        codes[out[0][0]] = codes.get(out[0][0], 0) + 1
        cells = defused_anew(out[0][1], out[1][1]) if out[0][0::2] == out[1][0::2] else None
        if out[0] != out[1] and cells:
            anew += 1
            defused |= cells
        elif out[0] != out[1]:
            differ += 1
            print('differ:', os.path.basename(d), ' '.join(form), 'status', out[0][0], out[1][0], out[0][2][:200], out[1][2][:200])
print(f'{runs} runs over {len(folders)} folders, exit statuses {codes}, {differ} different, '
      f'{anew} defused anew: {sorted(defused)}')
