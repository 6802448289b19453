#!/usr/bin/env python3
"""Plays a hostile game server for one joined player window and prints the window's peak memory.

    bench/flood_window.py build/vindle unterminated|chat [seconds]

Listens on 127.0.0.1 port 7772 (the port a joining window uses), starts the window joining it,
then either sends bytes that never end a message or floods chat lines, for the given time.
"""
import os, socket, subprocess, sys, tempfile, time

program, mode = sys.argv[1], sys.argv[2]
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 7772))
listener.listen(1)

home = tempfile.mkdtemp()
env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
window = subprocess.Popen([program, "Flood", "127.0.0.1", "join"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
listener.settimeout(10)
peer, _ = listener.accept()
peer.sendall(b"CMD_sendlogininfo+2\xff")
peer.setblocking(False)

chunk = b"x" * 65536 if mode == "unterminated" else b"CMD_chat+Bob chats: hello there|clRed\xff" * 1000
sent = 0
end = time.time() + seconds
while time.time() < end and window.poll() is None:
    try:
        sent += peer.send(chunk)
    except BlockingIOError:
        time.sleep(0.001)
    except OSError:
        break  # the window closed the connection

def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        return None

peak = peak_kib(window.pid)
alive = window.poll() is None
window.terminate()
window.wait(5)
print(f"{mode}: sent {sent / 1e6:.1f} MB in {seconds:.0f} s, window peak RSS "
      f"{peak / 1024:.1f} MB, window still running: {alive}")
