#!/usr/bin/python3
"""Clients of the LAN view for vesk-lanview-bench, on the loopback only, bounded in count and
time: they stop by themselves after --seconds.

  listeners N   N pages on the event stream, each from a loopback address of its own group
                (as phones have addresses of their own); every update's arrival is noted
  idle N        N connections opened and left idle, reopened whenever the program drops one
  slow N        N clients sending a request one byte a second, reopened when cut off
  big           one client sending a 64 MB header as fast as the program takes it
  pipeline N    N connections from 127.0.0.2 sending valid requests back to back and never
                reading an answer, each reopened when the program drops it
  streams A S   S event streams from each of A addresses (127.0.0.2 on), read and thrown away;
                a stream the program drops is reopened a second later, as a page would
  probe         a phone of an address of its own (127.0.0.18) that loads the page and its
                data every half second; each load's time is noted

Prints READY when the listeners are on the stream and the streams opened, then at the end one
JSON line: {"arrivals": {"<version>": [monotonic ns, ...]}, "connected": n, "refused": n,
"probes": [[ms, ok], ...], "pipelined": requests sent, "reopened": n}."""

import argparse
import asyncio
import json
import sys
import time

HOST = "127.0.0.1"
PORT = 0


def source(i):
    # 127.0.<group>.<n>: four pages an address, the streams the program keeps for one address.
    return "127.0.%d.%d" % (1 + i // 200, 2 + (i % 200) // 4)


async def listener(i, port, token, arrivals, ready, stats, stop):
    try:
        reader, writer = await asyncio.open_connection(HOST, port, local_addr=(source(i), 0))
    except OSError:
        stats["refused"] += 1
        ready.release()
        return
    writer.write(("GET /%s/events HTTP/1.1\r\nHost: %s:%d\r\n\r\n" % (token, HOST, port)).encode())
    await writer.drain()
    stats["connected"] += 1
    first = True
    version = None
    try:
        while not stop.is_set():
            line = await reader.readline()
            if not line:
                break
            if line.startswith(b"id: "):
                version = line[4:].strip().decode()
            elif line.startswith(b"data: ") and version is not None:
                arrivals.setdefault(version, []).append(time.monotonic_ns())
                if first:
                    first = False
                    ready.release()
    except (ConnectionError, asyncio.IncompleteReadError):
        pass
    if first:
        ready.release()
    writer.close()


async def idler(i, port, stop, stats):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(
                HOST, port, local_addr=("127.0.%d.%d" % (100 + i // 250, 1 + i % 250), 0))
        except OSError:
            stats["refused"] += 1
            await asyncio.sleep(0.5)
            continue
        try:
            await asyncio.wait_for(reader.read(1), timeout=30)
        except (asyncio.TimeoutError, ConnectionError):
            pass
        writer.close()
        await asyncio.sleep(0.1)


async def slowpoke(i, port, stop):
    request = ("GET / HTTP/1.1\r\nHost: %s:%d\r\nX-Padding: %s\r\n\r\n"
               % (HOST, port, "x" * 64)).encode()
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(
                HOST, port, local_addr=("127.0.200.%d" % (1 + i), 0))
            for k in range(len(request)):
                if stop.is_set():
                    break
                writer.write(request[k:k + 1])
                await writer.drain()
                await asyncio.sleep(1)
            writer.close()
        except (OSError, ConnectionError):
            await asyncio.sleep(0.2)


async def big(port, stop):
    chunk = b"a" * 65536
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(
                HOST, port, local_addr=("127.0.201.1", 0))
            writer.write(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: ")
            for _ in range(1024):  # 64 MB
                if stop.is_set():
                    break
                writer.write(chunk)
                await writer.drain()
            writer.close()
        except (OSError, ConnectionError):
            await asyncio.sleep(0.2)


def request(token, path, close=False):
    return ("GET /%s/%s HTTP/1.1\r\nHost: %s:%d\r\n%s\r\n"
            % (token, path, HOST, PORT, "Connection: close\r\n" if close else "")).encode()


async def pipeliner(token, stop, stats):
    # One request a segment, a millisecond apart: no more than the program reads, so that it
    # answers every one of them, and no answer is ever read.
    one = request(token, "data.json")
    while not stop.is_set():
        try:
            _, writer = await asyncio.open_connection(HOST, PORT, local_addr=("127.0.0.2", 0))
        except OSError:
            stats["refused"] += 1
            await asyncio.sleep(0.2)
            continue
        try:
            while not stop.is_set():
                writer.write(one)
                stats["pipelined"] += 1
                try:
                    await asyncio.wait_for(writer.drain(), timeout=0.5)
                except asyncio.TimeoutError:
                    pass  # held back by the program: go on pushing while it keeps the line
                await asyncio.sleep(0.001)
        except (ConnectionError, OSError):
            stats["reopened"] += 1
        writer.close()


async def streamer(address, token, stop, stats):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(HOST, PORT, local_addr=(address, 0))
            writer.write(request(token, "events"))
            await writer.drain()
        except (OSError, ConnectionError):
            stats["refused"] += 1
            await asyncio.sleep(1)
            continue
        stats["connected"] += 1
        # Read and thrown away, as a hostile page that holds its place would.
        while not stop.is_set():
            try:
                if not await asyncio.wait_for(reader.read(65536), timeout=0.5):
                    break
            except asyncio.TimeoutError:
                pass
            except (ConnectionError, OSError):
                break
        if not stop.is_set():
            stats["reopened"] += 1
        writer.close()
        await asyncio.sleep(1)


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    body = await reader.readexactly(length)
    return head, body


async def probe(token, stop, probes):
    while not stop.is_set():
        start = time.monotonic_ns()
        ok = False
        try:
            async def load():
                reader, writer = await asyncio.open_connection(
                    HOST, PORT, local_addr=("127.0.0.18", 0))
                try:
                    writer.write(request(token, ""))
                    head, page = await read_answer(reader)
                    if not head.startswith(b"HTTP/1.1 200") or b"page.js" not in page:
                        return False
                    writer.write(request(token, "data.json", close=True))
                    head, data = await read_answer(reader)
                    return head.startswith(b"HTTP/1.1 200") and "standings" in json.loads(data)
                finally:
                    writer.close()
            ok = await asyncio.wait_for(load(), timeout=5)
        except (OSError, ConnectionError, asyncio.TimeoutError, asyncio.IncompleteReadError,
                ValueError):
            pass
        probes.append([(time.monotonic_ns() - start) / 1e6, ok])
        await asyncio.sleep(0.5)


async def main():
    global PORT
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--token", required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--listeners", type=int, default=0)
    parser.add_argument("--idle", type=int, default=0)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--big", action="store_true")
    parser.add_argument("--pipeline", type=int, default=0)
    parser.add_argument("--streams", type=int, nargs=2, default=[0, 0])
    parser.add_argument("--probe", action="store_true")
    args = parser.parse_args()
    PORT = args.port

    stop = asyncio.Event()
    arrivals = {}
    stats = {"connected": 0, "refused": 0, "pipelined": 0, "reopened": 0}
    probes = []
    ready = asyncio.Semaphore(0)
    tasks = [asyncio.create_task(listener(i, args.port, args.token, arrivals, ready, stats, stop))
             for i in range(args.listeners)]
    for _ in range(args.listeners):
        await ready.acquire()
    tasks += [asyncio.create_task(idler(i, args.port, stop, stats)) for i in range(args.idle)]
    tasks += [asyncio.create_task(slowpoke(i, args.port, stop)) for i in range(args.slow)]
    if args.big:
        tasks.append(asyncio.create_task(big(args.port, stop)))
    tasks += [asyncio.create_task(pipeliner(args.token, stop, stats))
              for _ in range(args.pipeline)]
    addresses, per_address = args.streams
    tasks += [asyncio.create_task(streamer("127.0.0.%d" % (2 + a), args.token, stop, stats))
              for a in range(addresses) for _ in range(per_address)]
    if addresses:
        await asyncio.sleep(2)  # every stream opened, or refused, before the phone comes
    if args.probe:
        tasks.append(asyncio.create_task(probe(args.token, stop, probes)))
    print("READY", flush=True)
    await asyncio.sleep(args.seconds)
    stop.set()
    if tasks:
        await asyncio.wait(tasks, timeout=2)
    for task in tasks:
        task.cancel()
    print(json.dumps({"arrivals": arrivals, "probes": probes, **stats}), flush=True)


if __name__ == "__main__":
    asyncio.run(main())
    sys.exit(0)
