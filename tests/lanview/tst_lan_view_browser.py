#!/usr/bin/python3
"""The LAN view as a phone shows it: the real program (the test driver, which runs it as main()
does) started with --lan-view=0 on a copy of a sample session, and Debian's chromium, headless
at a phone's viewport, on the page it prints. Hanchans are recorded and taken back through the
program's own windows while the page is open. Also: without the option the program opens no
port at all.

Exits 77 (skipped) only when chromium or its driver is not installed."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
HOSTILE = "<img src=x onerror=alert(1)>"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def make_session(folder, samples, driver):
    os.makedirs(folder)
    # Player 6's name is markup an attacker would type.
    with open(os.path.join(samples, "six-players", "veskini.qrl"), encoding="utf-8") as f:
        fields = f.read().strip().split(",")
    fields[5] = '"' + HOSTILE + '"'
    with open(os.path.join(folder, "veskini.qrl"), "w", encoding="utf-8", newline="") as f:
        f.write(",".join(fields) + "\r\n")
    shutil.copy(os.path.join(samples, "six-players", "veskten.qrl"), folder)
    program = os.path.join(folder, "vesk-test-driver")
    try:
        os.link(driver, program)
    except OSError:
        shutil.copy2(driver, program)
    return program


def start(program, arguments, log):
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "VESK_DRIVER_LOG": log,
        "VESK_DRIVER_STDIN": "1",
        "VESK_DRIVER_ANSWER": "yes",
        "VESK_DRIVER_LIFETIME": "180000",
        "XDG_CONFIG_HOME": os.path.dirname(log),
        "LANGUAGE": "",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    })
    return subprocess.Popen([program] + arguments, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, env=env)


def wait_for_log(log, word, count=1, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(log):
            with open(log, encoding="utf-8") as f:
                lines = [l for l in f if l.startswith(word + " ")]
            if len(lines) >= count:
                return
            with open(log, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("BOX ") or line.startswith("EXIT "):
                        fail("the program stopped: " + line.strip())
        time.sleep(0.05)
    fail("the program did not log %s %d times" % (word, count))


def listening_ports(pid):
    """The TCP ports the process listens on, from its own sockets."""
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    ports = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            next(f)
            for line in f:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in inodes:
                    ports.add(int(fields[1].split(":")[1], 16))
    return ports


def report_standings(report, folder):
    """{name: balance} as vesk-report prints them."""
    out = subprocess.run([report, folder], capture_output=True, check=True).stdout.decode()
    rows = {}
    for line in out.splitlines()[1:]:
        cells = [c for c in line.strip().split("  ") if c.strip()]
        # "#", the name (which may hold single spaces), the balance, the hanchans.
        cells = [c.strip() for c in cells]
        rows[cells[1]] = cells[2] if len(cells) == 4 else ""
    return rows


def browser(language):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 "--lang=" + language, "--window-size=390,844",
                 "--user-data-dir=" + tempfile.mkdtemp(prefix="vesk-chromium-")):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    # An upright phone: 390 × 844 CSS pixels at three device pixels each.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
    return driver


def save_screenshots(driver, folder, name):
    """The phone's screen, and the whole page as one long picture."""
    import base64
    driver.save_screenshot(os.path.join(folder, name + ".png"))
    whole = driver.execute_cdp_cmd("Page.captureScreenshot", {"captureBeyondViewport": True})
    with open(os.path.join(folder, name + "-whole.png"), "wb") as f:
        f.write(base64.b64decode(whole["data"]))


def page_standings(driver):
    rows = driver.execute_script("""
        return Array.from(document.querySelectorAll('#standings tr')).slice(1).map(
            (row) => [row.cells[1].textContent, row.cells[2].textContent]);""")
    return {name: balance for name, balance in rows}


def wait_until(condition, seconds, message):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return time.monotonic()
        time.sleep(0.02)
    fail(message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not (os.path.exists(CHROMIUM) and os.path.exists(CHROMEDRIVER)):
        print("SKIP: chromium and chromium-driver are not installed (scripts/install-deps)")
        return 77

    scratch = tempfile.mkdtemp(prefix="vesk-lanview-")
    processes = []
    drivers = []
    restarted = []  # the copies the program started itself
    try:
        # Off unless asked for: not one listening socket.
        quiet = make_session(os.path.join(scratch, "quiet"), args.samples, args.driver)
        quiet_log = os.path.join(scratch, "quiet.log")
        processes.append(start(quiet, [], quiet_log))
        wait_for_log(quiet_log, "SHOWN")
        time.sleep(0.5)
        check(listening_ports(processes[-1].pid) == set(),
              "the program listens without --lan-view")

        folder = os.path.join(scratch, "night")
        program = make_session(folder, args.samples, args.driver)
        log = os.path.join(scratch, "night.log")
        process = start(program, ["--lan-view=0"], log)
        processes.append(process)
        urls = []
        while not any(u.startswith("http://127.0.0.1:") for u in urls):
            line = process.stdout.readline().decode().strip()
            check(line != "" or process.poll() is None, "the program printed no address")
            if line:
                check(line.startswith("http://") and line.endswith("/"), "not a URL: " + line)
                urls.append(line)
        token = urls[-1].rsplit("/", 2)[-2]
        check(len(token) >= 22, "a token shorter than 128 bits")
        check(all(u.endswith("/" + token + "/") for u in urls), "one token for every address")
        port = int(urls[-1].split(":")[2].split("/")[0])
        check(port in listening_ports(process.pid), "the printed port is not open")

        ja = browser("ja")
        drivers.append(ja)
        ja.get(urls[-1])
        wait_until(lambda: len(page_standings(ja)) > 0, 15, "the page shows no standings")
        expected = report_standings(args.report, folder)
        check(page_standings(ja) == expected,
              "page %r, vesk-report %r" % (page_standings(ja), expected))

        # The hostile name is text: shown exactly, no image made, no script run.
        names = ja.execute_script(
            "return Array.from(document.querySelectorAll('td.name')).map((c) => c.textContent);")
        check(HOSTILE in names, "the name is not shown as typed")
        check(ja.execute_script("return document.getElementsByTagName('img').length") == 0,
              "the name became markup")
        from selenium.common.exceptions import NoAlertPresentException
        try:
            ja.switch_to.alert
            fail("the name ran a script")
        except NoAlertPresentException:
            pass

        # A hanchan through the score-entry dialog, and the open page follows without a reload.
        ja.execute_script("window.vesk_not_reloaded = true;")
        before = ja.execute_script("return document.body.dataset.version")
        sent = time.monotonic()
        process.stdin.write(b"record 40000 30000 20000 10000 - -\n")
        process.stdin.flush()
        wait_for_log(log, "RECORDED")
        expected = report_standings(args.report, folder)
        shown = wait_until(lambda: page_standings(ja) == expected, 10,
                           "the page did not follow the recorded hanchan")
        delay = shown - sent
        print("recorded hanchan on the page after %.0f ms" % (delay * 1000))
        check(delay <= 2.0, "the page took %.2f s" % delay)
        check(ja.execute_script("return window.vesk_not_reloaded === true"), "page reloaded")
        check(ja.execute_script("return document.body.dataset.version") != before,
              "no new version")
        latest = ja.execute_script(
            "return document.querySelector('#latest .hanchan h3').textContent")
        check(latest == "半荘 15", "latest hanchan is %r" % latest)
        os.makedirs(args.out, exist_ok=True)
        save_screenshots(ja, args.out, "lanview-ja")

        # Taken back through the menu: the page follows again.
        sent = time.monotonic()
        process.stdin.write(b"undo\n")
        process.stdin.flush()
        wait_for_log(log, "UNDONE")
        expected = report_standings(args.report, folder)
        shown = wait_until(lambda: page_standings(ja) == expected, 10,
                           "the page did not follow the undone hanchan")
        print("undone hanchan on the page after %.0f ms" % ((shown - sent) * 1000))
        check(shown - sent <= 2.0, "the page took %.2f s" % (shown - sent))

        # A correction of the settings restarts the program: the next copy takes the view
        # over, port and token, and the open page follows it there.
        sent = time.monotonic()
        process.stdin.write(b"rate 100\n")
        process.stdin.flush()
        wait_for_log(log, "SHOWN", count=2, seconds=60)
        expected = report_standings(args.report, folder)
        shown = wait_until(lambda: page_standings(ja) == expected, 30,
                           "the page did not follow the restarted program")
        print("settings saved and program restarted: on the page after %.0f ms"
              % ((shown - sent) * 1000))
        check(ja.execute_script("return window.vesk_not_reloaded === true"), "page reloaded")
        with open(log, encoding="utf-8") as f:
            restarted.extend(pid for pid in (int(l.split()[1]) for l in f
                                             if l.startswith("SHOWN ")) if pid != process.pid)
        check(port in listening_ports(restarted[-1]), "the next copy serves another port")

        # A browser that asks for English gets the page in English.
        en = browser("en-US")
        drivers.append(en)
        en.get(urls[-1])
        wait_until(lambda: len(page_standings(en)) > 0, 15, "the English page shows nothing")
        heading = en.execute_script("return document.querySelector('#standings h2').textContent")
        check(heading == "Standings", "English heading is %r" % heading)
        check(en.execute_script("return document.documentElement.lang") == "en", "lang")
        save_screenshots(en, args.out, "lanview-en")

        # Nothing it loaded came from anywhere but the program.
        for driver in drivers:
            hosts = driver.execute_script(
                "return performance.getEntriesByType('resource').map((e) => new URL(e.name).host);")
            check(all(h == "127.0.0.1:%d" % port for h in hosts), "outside request: %r" % hosts)
        print("1 passed, 0 failed")
        return 0
    finally:
        for driver in drivers:
            try:
                driver.quit()
            except Exception:
                pass
        for process in processes:
            process.kill()
            process.wait()
        for pid in restarted:
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
