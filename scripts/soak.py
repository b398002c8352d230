#!/usr/bin/env python3
"""Soak and load run: a headless host and N headless clients on 127.0.0.1, each client
playing its own seeded random input, then one table of what was measured.

Every peer writes its state (--dump-state) when it gets the signal USR1; the tool asks all
of them at once, so their answers describe one moment. Exits 1 when a client was
disconnected or the peers disagree on the players, their limbs and health; 2 when the session
could not be set up.
"""

import argparse
import json
import os
import random
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

LOOPBACK = "127.0.0.1"
# The limit a host's connection may queue before it is closed (TcpTransport's
# maxSendQueueBytes).
SEND_QUEUE_LIMIT = 4 * 1024 * 1024
SCRIPT_START = 3.0  # seconds of game time before a client's input begins


# ---- input scripts ------------------------------------------------------------------------

def input_script(rng, seconds):
    """Lines of a --play-input script: walking, sprinting, jumping, going limp, grabbing
    (a held mouse button aims the arms, whose hands grip what they touch) and using."""
    lines = ["# soak input"]
    t = SCRIPT_START

    def event(at, text):
        lines.append("%.3f %s" % (at, text))

    while t < seconds:
        action = rng.choices(["walk", "sprint", "jump", "limp", "grab", "use", "rest"],
                             [30, 15, 15, 8, 20, 8, 4])[0]
        length = rng.uniform(0.3, 2.0)
        side = rng.choice(["Left", "Right"])
        if action in ("walk", "sprint"):
            if action == "sprint":
                event(t, "key down LeftShift")
            event(t, "key down " + side)
            if rng.random() < 0.3:
                event(t + length / 2, "key down Up")
                event(t + length / 2 + 0.1, "key up Up")
            event(t + length, "key up " + side)
            if action == "sprint":
                event(t + length, "key up LeftShift")
        elif action == "jump":
            length = 0.15
            event(t, "key down Up")
            event(t + length, "key up Up")
        elif action == "limp":
            event(t, "key down Down")
            event(t + length, "key up Down")
        elif action == "grab":
            x, y = rng.uniform(340, 940), rng.uniform(160, 560)
            event(t, "mouse move %.0f %.0f" % (x, y))
            event(t, "mouse down left %.0f %.0f" % (x, y))
            steps = rng.randint(1, 4)
            for i in range(1, steps + 1):
                x, y = rng.uniform(340, 940), rng.uniform(160, 560)
                event(t + length * i / (steps + 1), "mouse move %.0f %.0f" % (x, y))
            if rng.random() < 0.5:
                event(t + length * 0.8, "key down E")
                event(t + length * 0.8 + 0.05, "key up E")
            event(t + length, "mouse up left %.0f %.0f" % (x, y))
        elif action == "use":
            length = 0.1
            event(t, "key down E")
            event(t + length, "key up E")
        t += length + rng.uniform(0.05, 0.4)
    return "\n".join(lines) + "\n"


# ---- the arena ----------------------------------------------------------------------------

def piece(name, x, y, dynamic, color=(0.6, 0.6, 0.6)):
    return {"prefabName": name, "position": {"x": x, "y": y}, "scale": {"x": 1, "y": 1},
            "rotation": 0, "physics": dynamic,
            "color": {"x": color[0], "y": color[1], "z": color[2], "w": 1}}


def arena_file(folder):
    """A saved level for the custom level's ground and walls: every firearm and dynamite
    within a few steps of the spawn, crates, and training bots on both sides."""
    pieces = []
    for x, name in [(2, "Pistol"), (4, "Rifle"), (6, "Sniper"), (-2, "Pistol"), (-4, "Rifle"),
                    (-6, "Sniper")]:
        pieces.append(piece(name, x, 0.3, True))
    for x in (-8, -9, 8, 9):
        pieces.append(piece("Dynamite", x, 0.3, True, (0.8, 0.2, 0.2)))
    for x in (-14, 14):
        pieces.append(piece("Crate", x, 0.5, True, (0.73, 0.52, 0.28)))
    for x in (-20, -16, 16, 20):
        pieces.append(piece("Bot", x, 0, True))
    path = os.path.join(folder, "soak_arena.json")
    with open(path, "w") as f:
        json.dump({"levelObjects": pieces}, f)
    return path


# ---- processes and their dumps -------------------------------------------------------------

class Peer:
    def __init__(self, name, command, folder):
        self.name = name
        self.said_running = False
        self.dump = os.path.join(folder, name + ".json")
        self.log_path = os.path.join(folder, name + ".log")
        self.log = open(self.log_path, "w")
        data = os.path.join(folder, name + "-data")
        os.makedirs(data, exist_ok=True)
        self.process = subprocess.Popen(command + ["--dump-state", self.dump, "--data-dir", data],
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def alive(self):
        return self.process.poll() is None

    def listening(self):
        """Running, with its handler of USR1 in place (it says so once it runs)."""
        self.said_running = self.said_running or "running headless" in self.output()
        return self.alive() and self.said_running

    def output(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def read_dump(peer, since_ms):
    try:
        with open(peer.dump) as f:
            state = json.load(f)
    except (OSError, ValueError):
        return None
    return state if state.get("measures", {}).get("steadyMs", 0) >= since_ms else None


def snapshot(peers, patience=30.0):
    """Asks every living peer for its state at once; their dumps by name (None: no answer)."""
    asked = time.monotonic() * 1000
    living = [p for p in peers if p.listening()]
    for peer in living:
        peer.process.send_signal(signal.SIGUSR1)
    states = {}
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline and len(states) < len(living):
        for peer in living:
            if peer.name not in states:
                state = read_dump(peer, asked)
                if state is not None:
                    states[peer.name] = state
        time.sleep(0.05)
    return {p.name: states.get(p.name) for p in peers}


def rss_mb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return float("nan")


def wait_for_line(peer, pattern, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = re.search(pattern, peer.output())
        if found:
            return found
        if not peer.alive():
            return None
        time.sleep(0.1)
    return None


# ---- what the dumps say --------------------------------------------------------------------

def players_of(state):
    """nickname -> (has a body, limbs, health), the facts every peer must share."""
    return {p["nickname"]: (p["hasBody"], p["limbs"], round(p["health"], 3))
            for p in state["players"]}


def everyone_in(states, count):
    """Every peer in the host's scene, each seeing `count` players with a body and a name."""
    host = states.get("host")
    for state in states.values():
        if state is None or host is None or state["scene"] != host["scene"]:
            return False
        players = state["players"]
        if len(players) != count or not all(p["hasBody"] and p["nickname"] for p in players):
            return False
    return True


def disagreements(states):
    """The peers whose players differ from the host's, with what they see."""
    host = players_of(states["host"])
    return {name: players_of(state) for name, state in states.items()
            if name != "host" and players_of(state) != host}


def merged_bins(states, key, baseline):
    """Histogram bins summed over peers, less what each had at the baseline."""
    total = {}
    for name, state in states.items():
        if state is None:
            continue
        before = baseline.get(name)
        earlier = {}
        if before is not None:
            earlier = {edge: count for edge, count in before["measures"][key]["bins"]}
        for edge, count in state["measures"][key]["bins"]:
            total[edge] = total.get(edge, 0) + count - earlier.get(edge, 0)
    return sorted((edge, count) for edge, count in total.items() if count > 0)


def quantile(bins, q):
    count = sum(c for _, c in bins)
    if count == 0:
        return float("nan")
    rank = max(1, int(q * count + 0.999999))
    seen = 0
    for edge, c in bins:
        seen += c
        if seen >= rank:
            return edge
    return bins[-1][0]


# ---- a client that stops reading -----------------------------------------------------------

def protocol_version():
    """The game's kProtocolVersion, as its source says (a packed number below 241 is one byte)."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "net",
                          "messages.h")
    with open(source) as f:
        return int(re.search(r"kProtocolVersion = (\d+);", f.read()).group(1))


def frame(*messages):
    body = b"".join(bytes([len(m)]) + m for m in messages)
    return struct.pack("<I", len(body)) + body


class SlowReader(threading.Thread):
    """Shakes hands like a client, becomes ready, keeps pinging, and never reads: the host's
    send queue to it fills until the host closes it."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port = port
        self.started = None
        self.closed_after = None
        self.stopping = threading.Event()

    def run(self):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.connect((LOOPBACK, self.port))
        self.started = time.monotonic()
        hello, ready = bytes([1, protocol_version()]), bytes([4])  # kHello, kReady
        try:
            sock.sendall(frame(hello))
            time.sleep(0.5)
            sock.sendall(frame(ready))
            while not self.stopping.wait(1.0):
                sock.sendall(frame(bytes([11]) + struct.pack("<Q", 0)))  # kPing
        except OSError:
            self.closed_after = time.monotonic() - self.started
        sock.close()


# ---- the run -------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--minutes", type=float, default=5)
    parser.add_argument("--clients", type=int, default=8)
    parser.add_argument("--level", default="",
                        help="a catalogue level or arena, or a saved level's .json file "
                             "(default: an arena of firearms, dynamite and bots)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--slow-reader", action=argparse.BooleanOptionalAction, default=True,
                        help="also connect a client that never reads")
    args = parser.parse_args()

    os.environ["VENDLE_DISCOVERY_BROADCAST"] = "127.255.255.255"
    os.environ["VENDLE_ADS"] = "off"
    folder = tempfile.mkdtemp(prefix="vendle-soak-")
    seconds = args.minutes * 60
    patience = 120 + 3 * args.clients
    lifetime = str(seconds + patience + 120)
    peers = []
    slow = None
    try:
        if args.level.endswith(".json") or not args.level:
            chosen = ["--level-file", os.path.abspath(args.level) if args.level
                      else arena_file(folder)]
        else:
            chosen = ["--level", args.level]
        host = Peer("host", [args.binary, "--headless", "--host"] + chosen +
                    ["--port", "0", "--discovery-port", "0", "--start-after", "0",
                     "--nickname", "Host", "--quit-after", lifetime], folder)
        peers.append(host)
        found = wait_for_line(host, r"Hosting (.+) on port (\d+)", 120)
        if not found:
            print("soak: the host did not start:\n" + host.output(), file=sys.stderr)
            return 2
        level, port = found.group(1), int(found.group(2))
        for i in range(args.clients):
            name = "c%02d" % (i + 1)
            script = os.path.join(folder, name + "-input.txt")
            with open(script, "w") as f:
                f.write(input_script(random.Random(args.seed * 1000 + i), seconds + patience + 60))
            peers.append(Peer(name, [args.binary, "--headless", "--join", "%s:%d" % (LOOPBACK, port),
                                     "--nickname", "Soak %02d" % (i + 1), "--play-input", script,
                                     "--stamp-syncs", "--quit-after", lifetime], folder))

        # Everyone in the level with a body, as every peer sees it.
        deadline = time.monotonic() + patience
        states = {}
        while time.monotonic() < deadline:
            states = snapshot(peers, 10)
            if everyone_in(states, args.clients + 1):
                break
            if not all(p.alive() for p in peers):
                break
            time.sleep(1)
        if not everyone_in(states, args.clients + 1):
            print("soak: not every peer came into %s with a body within %d s (files in %s)"
                  % (level, patience, folder), file=sys.stderr)
            for peer in peers:
                if not peer.alive():
                    print("%s ended early:\n%s" % (peer.name, peer.output()[-3000:]),
                          file=sys.stderr)
            return 2

        began = time.monotonic()
        baseline = states
        rss = {"start": rss_mb(host.process.pid)}
        if args.slow_reader:
            slow = SlowReader(port)
            slow.start()
        ended = {}
        while time.monotonic() - began < seconds:
            elapsed = time.monotonic() - began
            if "minute" not in rss and elapsed >= 60:
                rss["minute"] = rss_mb(host.process.pid)
            for peer in peers:
                if not peer.alive() and peer.name not in ended:
                    ended[peer.name] = elapsed
            if "host" in ended:
                break
            time.sleep(0.5)
        rss["end"] = rss_mb(host.process.pid)
        if slow:
            slow.stopping.set()  # gone before the moment the peers are compared
            slow.join(5)
            time.sleep(2)

        # One moment: every peer's state at once; a limb breaking in between is retried.
        tries, different, final = 0, {}, {}
        for tries in range(1, 6):
            final = snapshot(peers)
            missing = [name for name, state in final.items() if state is None]
            if final.get("host") is None:
                break
            different = disagreements({n: s for n, s in final.items() if s is not None})
            if not different and not missing:
                break
            time.sleep(1)
        elapsed = time.monotonic() - began
        host_output = host.output()
    finally:
        for peer in peers:
            peer.stop()

    lost = set(ended)
    for name, state in final.items():
        if name == "host":
            continue
        if state is None or state["scene"] != baseline["host"]["scene"] or not any(
                p["isLocal"] for p in state["players"]):
            lost.add(name)
    host_state = final.get("host")
    if host_state is not None:
        seen = {p["nickname"] for p in host_state["players"]}
        for i in range(args.clients):
            if "Soak %02d" % (i + 1) not in seen:
                lost.add("c%02d" % (i + 1))

    agree = host_state is not None and not different and all(s is not None for s in final.values())
    step_bins = merged_bins({"host": host_state} if host_state else {}, "fixedStepMs",
                            {"host": baseline["host"]})
    delay_bins = merged_bins({n: s for n, s in final.items() if n != "host"}, "syncDelayMs",
                             baseline)
    measures = host_state["measures"] if host_state else None
    span = elapsed
    if measures:
        span = (measures["steadyMs"] - baseline["host"]["measures"]["steadyMs"]) / 1000
    moment = [s["measures"]["steadyMs"] for s in final.values() if s is not None]

    def rate(key):
        if not measures:
            return float("nan")
        return (measures[key] - baseline["host"]["measures"][key]) / span / 1024

    def fmt(value, digits=2):
        return "-" if value != value else ("%." + str(digits) + "f") % value

    print()
    print("Vendle soak: %d clients for %.1f min on %s (seed %d; this machine is shared, so "
          "times are noisy)" % (args.clients, span / 60, level, args.seed))
    rows = [
        ("disconnects", "%d%s" % (len(lost), (" (" + ", ".join(sorted(lost)) + ")") if lost else "")),
        ("host RSS start / 1 min / end (MB)", "%s / %s / %s" % (
            fmt(rss["start"], 1), fmt(rss.get("minute", float("nan")), 1), fmt(rss["end"], 1))),
        ("host physics step (ms)", "median %s  p99 %s  max %s  (%d steps)" % (
            fmt(quantile(step_bins, 0.5), 3), fmt(quantile(step_bins, 0.99), 3),
            fmt(measures["fixedStepMs"]["max"] if measures else float("nan"), 3),
            sum(c for _, c in step_bins))),
        ("CmdSync to other clients (ms)", "median %s  p99 %s  (%d copies)" % (
            fmt(quantile(delay_bins, 0.5), 1), fmt(quantile(delay_bins, 0.99), 1),
            sum(c for _, c in delay_bins))),
        ("host in / out (KiB/s)", "%s / %s" % (fmt(rate("bytesReceived"), 1),
                                               fmt(rate("bytesSent"), 1))),
        ("syncs the host refused (log lines)", "%d" % len(re.findall(r"CmdSync .*refused", host_output))),
        ("peers agree (players, limbs, health)", "%s: %d peers, %d players, asked %d time(s), "
         "answers within %s ms" % ("yes" if agree else "NO", len(final),
                                   len(host_state["players"]) if host_state else 0, tries,
                                   fmt(max(moment) - min(moment), 0) if moment else "-")),
    ]
    if slow:
        full = re.search(r"Connection (\d+) cannot keep up \(send queue full\)", host_output)
        if full and slow.closed_after is not None:
            verdict = "closed by the host after %.0f s: send queue full at %d KiB" % (
                slow.closed_after, SEND_QUEUE_LIMIT // 1024)
        elif full:
            verdict = "the host reported a full send queue (%d KiB) and closed it" % (
                SEND_QUEUE_LIMIT // 1024)
        else:
            verdict = "still open after %.0f s (queue limit %d KiB not reached)" % (
                span, SEND_QUEUE_LIMIT // 1024)
        rows.append(("a client that never reads", verdict))
    width = max(len(r[0]) for r in rows)
    for label, value in rows:
        print("  %-*s  %s" % (width, label, value))
    if not agree:
        print("\nThe host sees %s" % (players_of(host_state) if host_state else "nothing"))
        for name, seen in different.items():
            print("%s sees %s" % (name, seen))
    print("(logs and dumps in %s)" % folder)
    return 0 if agree and not lost else 1


if __name__ == "__main__":
    sys.exit(main())
