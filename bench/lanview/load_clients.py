#!/usr/bin/python3
"""Clients of the LAN view for vesk-lanview-bench, on the loopback only, bounded in count and
time: they stop by themselves after --seconds.

  listeners N   N pages on the event stream, each from a loopback address of its own group
                (as phones have addresses of their own); every update's arrival is noted
  idle N        N connections opened and left idle, reopened whenever the program drops one
  slow N        N clients sending a request one byte a second, reopened when cut off
  big           one client sending a 64 MB header as fast as the program takes it

Prints READY when the listeners are on the stream, then at the end one JSON line:
{"arrivals": {"<version>": [monotonic ns, ...]}, "connected": n, "refused": n}."""

import argparse
import asyncio
import json
import sys
import time

HOST = "127.0.0.1"


def source(i):
    # 127.0.<group>.<n>: fourteen pages an address at most, under the program's cap of 16.
    return "127.0.%d.%d" % (1 + i // 200, 2 + (i % 200) // 14)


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


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--token", required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--listeners", type=int, default=0)
    parser.add_argument("--idle", type=int, default=0)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--big", action="store_true")
    args = parser.parse_args()

    stop = asyncio.Event()
    arrivals = {}
    stats = {"connected": 0, "refused": 0}
    ready = asyncio.Semaphore(0)
    tasks = [asyncio.create_task(listener(i, args.port, args.token, arrivals, ready, stats, stop))
             for i in range(args.listeners)]
    for _ in range(args.listeners):
        await ready.acquire()
    tasks += [asyncio.create_task(idler(i, args.port, stop, stats)) for i in range(args.idle)]
    tasks += [asyncio.create_task(slowpoke(i, args.port, stop)) for i in range(args.slow)]
    if args.big:
        tasks.append(asyncio.create_task(big(args.port, stop)))
    print("READY", flush=True)
    await asyncio.sleep(args.seconds)
    stop.set()
    if tasks:
        await asyncio.wait(tasks, timeout=2)
    for task in tasks:
        task.cancel()
    print(json.dumps({"arrivals": arrivals, **stats}), flush=True)


if __name__ == "__main__":
    asyncio.run(main())
    sys.exit(0)
